/*
 * Writes the smallest RenderWare streams the battle presentation can read, byte by byte in memory,
 * and lists them under their file numbers. Each builder returns a finished chunk as bytes; pack
 * joins several into one file behind an offset table, and files() turns them into strings and
 * hands the same few contents out under many numbers.
 */
#include "support/game/sento/sento_files.h"

#include <bit>

#include "game/main/rw/anim/rtanim.h"
#include "support/game/fmap/field/field_world.h"
#include "support/game/main/rw/world/world_fixture.h"

namespace sento_files {

namespace {
// A box two units wide and three high on the body's root, in a red the
// battle's pictures find.
constexpr field_world::Box ENEMY_BODY_BOX{{-1.0f, 0.0f, -1.0f}, {1.0f, 3.0f, 1.0f}, {220, 40, 40}};
}  // namespace

std::string text_of(const std::vector<u8>& b) { return std::string(b.begin(), b.end()); }
std::vector<u8> bytes_of(const std::string& s) { return std::vector<u8>(s.begin(), s.end()); }

std::vector<u8> texture_dictionary() {
    std::vector<u8> b;
    // The size counts what follows this header: the struct's 12-byte header, its 4 bytes, and the
    // empty extension's 12-byte header, 28 in all.
    RwFixture::chunk(b, rwID_TEXDICTIONARY, 12 + 4 + 12);
    RwFixture::chunk(b, rwID_STRUCT, 4);
    RwFixture::word(b, 0);
    RwFixture::chunk(b, rwID_EXTENSION, 0);
    return b;
}

std::vector<u8> model() { return WorldFixture::camera_clump_chunk(1.0f, 0.75f, 1.0f, 1000.0f); }

std::vector<u8> body_model() { return bytes_of(field_world::clump_stream(ENEMY_BODY_BOX)); }

std::vector<u8> animation() {
    constexpr u32 HANIM_SCHEME = 1, FRAMES = 2, KEY_BYTES = 36;
    std::vector<u8> b;
    // 20 bytes are the five words before the keyframes, the duration last; with two keyframes of
    // 36 bytes the chunk holds 92.
    RwFixture::chunk(b, RTANIM_CHUNK, 20 + KEY_BYTES * FRAMES);
    for (u32 w : {(u32)RTANIM_STREAM_VERSION, HANIM_SCHEME, FRAMES, 0u}) RwFixture::word(b, w);
    RwFixture::word(b, std::bit_cast<u32>(1.0f));
    for (u32 k = 0; k < FRAMES; k++) {
        // time, rotation {0, 0, 0, 1}, translation 0, the previous keyframe
        const float v[8] = {(float)k, 0, 0, 0, 1, 0, 0, 0};
        // Eight floats make 32 bytes, and the word after them completes KEY_BYTES.
        for (float x : v) RwFixture::word(b, std::bit_cast<u32>(x));
        RwFixture::word(b, 0);
    }
    return b;
}

std::string pack(const std::vector<std::vector<u8>>& entries) {
    std::string p(12 + 4 * entries.size(), '\0');
    for (size_t n = 0; n < entries.size(); n++) {
        // Three entries give a 24-byte head, so the first entry starts at 32.
        p.resize((p.size() + 15) & ~size_t(15), '\0');
        const u32 at = (u32)p.size();
        // The offset is known only now, so it is patched into the head, low byte first.
        for (int i = 0; i < 4; i++) p[12 + 4 * n + i] = (char)(at >> (8 * i));
        p += text_of(entries[n]);
    }
    return p;
}

std::vector<std::pair<u32, std::string>> files() {
    const std::string dict = text_of(texture_dictionary()), clump = text_of(model()), anim = text_of(animation());
    std::vector<std::pair<u32, std::string>> f = {
        {WEAPON_MODEL, clump},
        {WEAPON_TEX, dict},
        {EXTRA_MODEL, clump},
        {EXTRA_TEX, dict},
        {ENEMY_BODY_PACK, pack({body_model(), model(), texture_dictionary()})},
        {ENEMY_BODY_TEX, dict},
    };
    // Numbers 16001 to 16003: the shifted ones, not the base itself.
    for (u16 k = 0; k < SWING_ANIMS; k++) f.push_back({(u32)(SWING_ANIM_BASE + SWING_ANIM_SHIFT + k), anim});
    for (u16 a : SPECIAL_ANIM) f.push_back({a, anim});
    return f;
}

}  // namespace sento_files
