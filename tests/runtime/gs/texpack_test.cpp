// Texture packs: names, file-name and index parsing, the pack folder with
// replacement and HD pictures, dumps, picture recognition and the
// hash-named pack with its loader threads.
#include <gtest/gtest.h>

#include <thread>
#include <unistd.h>
#include <xxhash.h>

#include "runtime/gs/gs.h"
#include "support/tools/stderr_capture.h"
#include "runtime/gs/texpack_fixture.h"

using namespace texfix;

namespace {

constexpr u64 G = 0x9E3779B97F4A7C15ULL;

// The PNG's RGBA value with alpha on the GS scale.
u32 gs_alpha(u32 c) { return (c & 0xFFFFFF) | ((((c >> 24) << 7) | 0x7F) / 255) << 24; }

std::string xxhsum_of(const std::string& path) {
    std::string cmd = "xxhsum -H3 '" + path + "' 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return "";
    char line[512] = {};
    if (!std::fgets(line, sizeof line, p)) line[0] = 0;
    pclose(p);
    std::string s = line;
    size_t eq = s.rfind("= ");
    return eq == std::string::npos ? s : s.substr(eq + 2, 16);
}

}  // namespace

// The name of a 1 x 1 texture takes both single-pixel steps and the fixed
// e, which is the pair step's formula applied to its starting value.
TEST(TexpackNames, WholeTextureName) {
    const u64 c0 = 0xC2B2AE3D27D4EB4FULL;
    EXPECT_EQ((c0 << 7) ^ (c0 >> 29), 0x59571E95FFE0D669ULL);
    const u32 p = 0x80112233;
    u64 d = ((1ULL << 32) | 1) ^ G;
    d = (d ^ p) * 0x100000001B3ULL;
    EXPECT_EQ(texpack_name(&p, 1, 1), (d ^ 0x59571E95FFE0D669ULL) * G);
    // Width and height both count: 2 x 1 and 1 x 2 of the same pixels differ.
    const u32 two[2] = {1, 2};
    EXPECT_NE(texpack_name(two, 2, 1), texpack_name(two, 1, 2));
}

TEST(TexpackParse, FileNamesAndIndexLines) {
    u64 n = 0;
    EXPECT_TRUE(texpack_parse_name("0123456789abcdef.png", &n));
    EXPECT_EQ(n, 0x0123456789ABCDEFULL);
    u64 m = 0;
    EXPECT_TRUE(texpack_parse_name("0123456789ABCDEF.png", &m));
    EXPECT_EQ(m, n);
    for (const char* bad : {"0123456789abcdef.PNG", "0123456789abcde.png", "0123456789abcdeg.png",
                            "00123456789abcdef.png", "0123456789abcdef.pngx", ""})
        EXPECT_FALSE(texpack_parse_name(bad, &n)) << bad;

    struct {
        const char* name;
        int ok;
        u64 tex, pal;
        u32 fmt;
    } hp[] = {
        {"1234abcd-5-00004013.png", 1, 0x1234abcd, 5, 0x13},  // bit 14 cleared
        {"ff-00004000.png", 1, 0xff, 0, 0},
        {"ff-00000280.png", 1, 0xff, 0, 0x280},
        {"ff-00000280.PNG", 0, 0, 0, 0},
        {".ff-00000280.png", 0, 0, 0, 0},
        {"ff-00000280x.png", 0, 0, 0, 0},
        {"notes.png", 0, 0, 0, 0},
        {".png", 0, 0, 0, 0},
    };
    for (auto& c : hp) {
        u64 t = 0, p = 0;
        u32 f = 0;
        ASSERT_EQ(texpack_parse_hashpack_name(c.name, &t, &p, &f), c.ok) << c.name;
        if (c.ok) {
            EXPECT_TRUE(t == c.tex && p == c.pal && f == c.fmt) << c.name;
        }
    }

    u64 name, row0;
    u32 w, h;
    ASSERT_TRUE(texpack_parse_index_line("00000000000000ab 640 64 1234 dump/00000000000000ab.png\n",
                                         &name, &w, &h, &row0));
    EXPECT_TRUE(name == 0xab && w == 640 && h == 64 && row0 == 0x1234);
    for (const char* bad : {"ab 0 64 1", "ab 1025 64 1", "ab 64 1025 1", "ab 64 -1 1", "ab 64 64", "# x"})
        EXPECT_FALSE(texpack_parse_index_line(bad, &name, &w, &h, &row0)) << bad;
}

TEST(TexpackParse, PngHeader) {
    u8 head[33] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    auto size = [&](u32 w, u32 h) {
        for (int i = 0; i < 4; i++) {
            head[16 + i] = (u8)(w >> (24 - 8 * i));
            head[20 + i] = (u8)(h >> (24 - 8 * i));
        }
    };
    u32 w = 0, h = 0;
    size(8192, 1);
    EXPECT_EQ(texpack_png_header(head, sizeof head, &w, &h), 0);
    EXPECT_TRUE(w == 8192 && h == 1);
    size(8193, 16);
    EXPECT_EQ(texpack_png_header(head, sizeof head, &w, &h), -2);
    size(16, 0xFFFFFFFF);
    EXPECT_EQ(texpack_png_header(head, sizeof head, &w, &h), -1);
    size(0, 16);
    EXPECT_EQ(texpack_png_header(head, sizeof head, &w, &h), -1);
    size(16, 16);
    EXPECT_EQ(texpack_png_header(head, 23, &w, &h), -1);  // cut short
    head[1] = 'p';
    EXPECT_EQ(texpack_png_header(head, sizeof head, &w, &h), -1);
}

// ---- The pack folder ----------------------------------------------------------

class TexpackFolder : public PackTest {};

// Replacements are found by name (hex in either case), converted to GS
// alpha whatever the PNG's kind; an upper-case .PNG is not a replacement.
TEST_F(TexpackFolder, ReplacementsOfEveryPngKind) {
    auto colour = [](u32 x, u32 y) { return (x * 40) | (y * 30) << 8 | 0x77 << 16 | (x == 0 ? 0 : 255u) << 24; };
    write_png(dir + "/00000000000000AA.png", 4, 3, RGBA8, colour);
    write_png(dir + "/00000000000000bb.png", 4, 3, PALETTE8, colour);
    write_png(dir + "/00000000000000cc.png", 4, 3, GREY8, [](u32 x, u32) { return x * 60; });
    write_png(dir + "/00000000000000dd.png", 4, 3, RGB16, colour);
    write_solid(dir + "/00000000000000EE.PNG", 2, 2, 0xFFFFFFFF);
    int w = 0, h = 0;
    for (u64 name : {0xAAULL, 0xBBULL}) {
        u32* px = texpack_find(name, &w, &h);
        ASSERT_TRUE(px) << std::hex << name;
        EXPECT_TRUE(w == 4 && h == 3);
        for (u32 y = 0; y < 3; y++)
            for (u32 x = 0; x < 4; x++) EXPECT_EQ(px[y * 4 + x], gs_alpha(colour(x, y))) << x << "," << y;
        EXPECT_EQ(px[1] >> 24, 128u);  // 255 -> 128
        EXPECT_EQ(px[0] >> 24, 0u);
        std::free(px);
    }
    u32* grey = texpack_find(0xCC, &w, &h);
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey[2], 0x80787878u);
    std::free(grey);
    u32* deep = texpack_find(0xDD, &w, &h);
    ASSERT_TRUE(deep);
    EXPECT_EQ(deep[5], (colour(1, 1) & 0xFFFFFF) | 0x80000000u);
    std::free(deep);
    EXPECT_EQ(texpack_find(0xEE, &w, &h), nullptr);
    EXPECT_EQ(texpack_find(0x1234, &w, &h), nullptr);
}

// Pictures that cannot be used are logged by path and treated as absent for
// the rest of the run: too large (from the header), damaged, or linked to a
// file outside the pack folder (never listed).
TEST_F(TexpackFolder, UnusablePicturesAreSkipped) {
    write_solid(dir + "/0000000000000001.png", 8193, 16, 0xFF00FF00);
    write_solid(dir + "/0000000000000002.png", 8, 8, 0xFF00FF00);
    std::string png = slurp(dir + "/0000000000000002.png");
    png[png.size() / 2] ^= 0x55;  // a corrupted data chunk
    spit(dir + "/0000000000000002.png", png);
    spit(dir + "/0000000000000003.png", "not a picture");
    write_solid(root + "/outside.png", 2, 2, 0xFF0000FF);
    ASSERT_EQ(symlink((root + "/outside.png").c_str(), (dir + "/0000000000000004.png").c_str()), 0);
    write_solid(dir + "/inside.png", 2, 2, 0xFF0000FF);
    ASSERT_EQ(symlink((dir + "/inside.png").c_str(), (dir + "/0000000000000005.png").c_str()), 0);
    int w, h;
    StderrCapture cap;
    for (u64 name = 1; name <= 4; name++) EXPECT_EQ(texpack_find(name, &w, &h), nullptr) << name;
    u32* inside = texpack_find(5, &w, &h);
    EXPECT_NE(inside, nullptr);
    std::free(inside);
    EXPECT_EQ(texpack_find(1, &w, &h), nullptr);  // not read again
    std::string log = cap.text();
    EXPECT_NE(log.find(dir + "/0000000000000001.png: larger than 8192"), std::string::npos) << log;
    EXPECT_NE(log.find(dir + "/0000000000000002.png: "), std::string::npos) << log;
    EXPECT_NE(log.find(dir + "/0000000000000003.png: "), std::string::npos) << log;
    EXPECT_EQ(log.find("0000000000000004"), std::string::npos) << log;
    EXPECT_EQ(log.find("0000000000000001.png: larger"), log.rfind("0000000000000001.png: larger"));
}

// Dumps are valid PNGs with GS alpha mapped back, written once per run;
// with packs off (QORVEL_TEXTURES=0) they go to the settings folder's
// textures, and no replacement is used.
TEST_F(TexpackFolder, DumpsWithPacksOff) {
    setenv("QORVEL_TEXTURES", "0", 1);
    setenv("QORVEL_TEX_DUMP", "1", 1);
    std::string def = root + "/data/textures";
    mkdir((root + "/data").c_str(), 0755);
    mkdir(def.c_str(), 0755);
    write_solid(def + "/0000000000000042.png", 2, 2, 0xFFFFFFFF);
    texpack_reset();
    const u32 px[4] = {0x80102030, 0x40405060, 0x00000000, 0x7F0000FF};
    texpack_dump(0x42, px, 2, 2);
    int w, h;
    EXPECT_EQ(texpack_find(0x42, &w, &h), nullptr);
    std::string file = def + "/dump/0000000000000042.png";
    u32 rw = 0, rh = 0;
    std::vector<u32> back = read_png(file, &rw, &rh);
    ASSERT_EQ(back.size(), 4u) << file;
    EXPECT_EQ(back[0], 0xFF102030u);
    EXPECT_EQ(back[1], 0x7F405060u);  // (0x40 * 255) >> 7
    EXPECT_EQ(back[2], 0u);
    EXPECT_EQ(back[3], 0xFD0000FFu);
    EXPECT_EQ(std::system(("pngcheck -q '" + file + "' >/dev/null").c_str()), 0);
    unlink(file.c_str());
    texpack_dump(0x42, px, 2, 2);
    EXPECT_FALSE(exists(file));  // once per run
}

// Picture dumps give index lines that, moved into index.txt, make the
// pictures known; recognition takes the largest picture whose rows match.
TEST_F(TexpackFolder, PictureDumpsAndRecognition) {
    setenv("QORVEL_TEX_DUMP", "1", 1);
    texpack_reset();
    const u32 W = 1024, H = 448;
    std::vector<u32> tex((size_t)W * H);
    for (size_t i = 0; i < tex.size(); i++) tex[i] = (u32)(i * 2654435761u) | 0x80000000u;
    u64 small = texpack_rect_name(tex.data(), W, 0, 0, 640, 64);
    u64 big = texpack_rect_name(tex.data(), W, 0, 0, 640, 448);
    texpack_dump_picture(small, tex.data(), W, 0, 0, 640, 64);
    texpack_dump_picture(big, tex.data(), W, 0, 0, 640, 448);
    texpack_dump_picture(big, tex.data(), W, 0, 0, 640, 448);  // once
    std::string index = slurp(dir + "/dump/index.txt");
    ASSERT_EQ(std::count(index.begin(), index.end(), '\n'), 2) << index;
    EXPECT_NE(index.find(hex(small) + " 640 64 "), std::string::npos);
    EXPECT_NE(index.find("dump/" + hex(big) + ".png\n"), std::string::npos);
    u32 pw = 0, ph = 0;
    EXPECT_EQ(read_png(dir + "/dump/" + hex(small) + ".png", &pw, &ph).size(), 640u * 64);

    spit(dir + "/index.txt", "garbage line\n" + index + std::string(600, 'x') + "\n");
    unsetenv("QORVEL_TEX_DUMP");
    texpack_reset();
    EXPECT_TRUE(texpack_known(small) && texpack_known(big));
    EXPECT_FALSE(texpack_known(small ^ 1));
    u32 cw = 0, rows = 0;
    EXPECT_EQ(texpack_identify(tex.data(), W, H, &cw, &rows), big);
    EXPECT_TRUE(cw == 640 && rows == 448);
    tex[(size_t)100 * W + 5] ^= 1;  // row 100 differs: only the top 64 rows match
    EXPECT_EQ(texpack_identify(tex.data(), W, H, &cw, &rows), small);
    EXPECT_TRUE(cw == 640 && rows == 64);
    EXPECT_EQ(texpack_identify(tex.data(), 512, H, &cw, &rows), 0u);  // narrower than the pictures
    tex[3] ^= 1;
    EXPECT_EQ(texpack_identify(tex.data(), W, H, &cw, &rows), 0u);
}

// ---- The hash-named pack ------------------------------------------------------------

class TexpackHashPack : public PackTest {
protected:
    std::string pack() { return dir + "/KXBT-60392/replacements"; }
};

// Files down to eight folders below the pack are found, nine are not;
// palette lookups fall back to the entry without palette only when none has
// the palette asked for.
TEST_F(TexpackHashPack, ScanAndLookup) {
    mkdirs("KXBT-60392/replacements/1/2/3/4/5/6/7/8/9");
    std::string deep8 = pack() + "/1/2/3/4/5/6/7/8", deep9 = deep8 + "/9";
    write_solid(deep8 + "/a-00000013.png", 1, 1, 0);
    write_solid(deep9 + "/b-00000013.png", 1, 1, 0);
    write_solid(pack() + "/c-5-00004013.png", 1, 1, 0);
    write_solid(pack() + "/c-00000013.png", 1, 1, 0);
    write_solid(pack() + "/d-00000013.png", 1, 1, 0);
    write_solid(pack() + "/.e-00000013.png", 1, 1, 0);
    spit(pack() + "/readme.txt", "x");
    ASSERT_EQ(symlink(root.c_str(), (pack() + "/loop").c_str()), 0);  // never entered
    EXPECT_EQ(texpack_hashpack_count(), 4u);
    ASSERT_TRUE(texpack_hashpack_on());
    EXPECT_GE(texpack_hashpack_find(0xa, 0, 0x13), 0);
    EXPECT_EQ(texpack_hashpack_find(0xb, 0, 0x13), -1);
    int with5 = texpack_hashpack_find(0xc, 5, 0x13), without = texpack_hashpack_find(0xc, 0, 0x13);
    ASSERT_TRUE(with5 >= 0 && without >= 0 && with5 != without);
    EXPECT_EQ(texpack_hashpack_find(0xc, 7, 0x13), without);
    EXPECT_EQ(texpack_hashpack_find(0xd, 7, 0x13), texpack_hashpack_find(0xd, 0, 0x13));
    EXPECT_EQ(texpack_hashpack_find(0xc, 5, 0x14), -1);
    texpack_hashpack_set(0);
    EXPECT_EQ(texpack_hashpack_find(0xa, 0, 0x13), -1);
    EXPECT_FALSE(texpack_hashpack_on());
}

// Pictures load in the background: queued at the first ask, then handed
// out with PNG alpha; a damaged file fails once and for good.
TEST_F(TexpackHashPack, LoadsInTheBackground) {
    mkdirs("KXBT-60392/replacements");
    write_solid(pack() + "/1-00000000.png", 3, 2, 0xFF204060);
    spit(pack() + "/2-00000000.png", "damaged");
    int good = texpack_hashpack_find(1, 0, 0), bad = texpack_hashpack_find(2, 0, 0);
    ASSERT_TRUE(good >= 0 && bad >= 0);
    int w = 0, h = 0, failed = 0;
    u32 since = texpack_hashpack_done();
    EXPECT_EQ(texpack_hashpack_get(good, &w, &h, 1, &failed), nullptr);
    EXPECT_EQ(failed, 0);
    {
        StderrCapture cap;
        EXPECT_EQ(texpack_hashpack_get(bad, &w, &h, 1, &failed), nullptr);
        ASSERT_TRUE(wait_done(since, 2));
        EXPECT_NE(cap.text().find("/2-00000000.png: "), std::string::npos);
    }
    u32* px = texpack_hashpack_get(good, &w, &h, 2, &failed);
    ASSERT_TRUE(px);
    EXPECT_TRUE(w == 3 && h == 2 && px[5] == 0xFF204060u);
    std::free(px);
    EXPECT_EQ(texpack_hashpack_bytes(), 24u);
    EXPECT_EQ(texpack_hashpack_get(bad, &w, &h, 2, &failed), nullptr);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(texpack_hashpack_get(99, &w, &h, 2, &failed), nullptr);
    EXPECT_EQ(failed, 1);
}

// Above the byte limit the least recently asked pictures are freed first,
// never one asked for in this frame or the one before.
TEST_F(TexpackHashPack, EvictionWithALoweredLimit) {
    mkdirs("KXBT-60392/replacements");
    for (int i = 1; i <= 3; i++) write_solid(pack() + "/" + std::to_string(i) + "-00000000.png", 64, 64, 0xFF000000u | i);
    texpack_hashpack_limit(40000);  // room for two 16 KB pictures
    int idx[4];
    for (int i = 1; i <= 3; i++) idx[i] = texpack_hashpack_find((u64)i, 0, 0);
    int w, h, failed;
    auto load = [&](int i, s32 frame) {
        u32 since = texpack_hashpack_done();
        EXPECT_EQ(texpack_hashpack_get(idx[i], &w, &h, frame, &failed), nullptr);
        EXPECT_TRUE(wait_done(since));
        u32* px = texpack_hashpack_get(idx[i], &w, &h, frame, &failed);
        EXPECT_TRUE(px);
        std::free(px);
    };
    load(1, 10);
    load(2, 20);
    u32* again = texpack_hashpack_get(idx[1], &w, &h, 21, &failed);  // 1 is now the newer
    std::free(again);
    load(3, 30);
    EXPECT_EQ(texpack_hashpack_bytes(), 2u * 16384);
    u32* p1 = texpack_hashpack_get(idx[1], &w, &h, 30, &failed);
    EXPECT_TRUE(p1);
    std::free(p1);
    EXPECT_EQ(texpack_hashpack_get(idx[2], &w, &h, 30, &failed), nullptr);  // evicted: queued again
    EXPECT_EQ(failed, 0);
    // Pictures of this and the previous frame are spared even above the limit.
    texpack_hashpack_limit(0);
    u32* p3 = texpack_hashpack_get(idx[3], &w, &h, 31, &failed);
    EXPECT_TRUE(p3);
    std::free(p3);
    EXPECT_GE(texpack_hashpack_bytes(), 16384u);
}

// The texture hash over GS memory: raw 256-byte blocks, rows for textures
// smaller than a block; the palette hash over the expanded entries. Checked
// against xxhsum over the same bytes.
TEST_F(TexpackHashPack, HashesMatchTheToolOverTheSameBytes) {
    gs_reset();
    for (u32 y = 0; y < 16; y++)
        for (u32 x = 0; x < 64; x++) gs_pixel_write(gs_fmt(PSMCT32), 0, 1, x, y, x * 0x01030507u ^ y << 24);
    // 16 x 8 PSMCT32: blocks 0 and 1 of the page, the first 512 bytes.
    std::string blocks((const char*)gs_vram, 512);
    spit(root + "/blocks.bin", blocks);
    EXPECT_EQ(hex(texpack_hashpack_texture_hash(0, 1, PSMCT32, 16, 8)), xxhsum_of(root + "/blocks.bin"));
    EXPECT_EQ(texpack_hashpack_texture_hash(0, 1, PSMCT32, 16, 8), XXH3_64bits(blocks.data(), 512));
    // 64 x 16 (16 blocks, 4 KB) and 64 x 32 (a page, 8 KB) in the pack's order:
    // each block row left to right, rows top to bottom.
    for (int th : {16, 32}) {
        std::string order;
        for (u32 by = 0; by < (u32)th; by += 8)
            for (u32 bx = 0; bx < 64; bx += 8)
                order.append((const char*)gs_vram + (gs_word32(0, 1, bx, by, 0) & ~63u) * 4, 256);
        spit(root + "/page.bin", order);
        EXPECT_EQ(hex(texpack_hashpack_texture_hash(0, 1, PSMCT32, 64, th)), xxhsum_of(root + "/page.bin")) << th;
    }
    // 4 x 2: narrower than a block, row by row.
    std::string rows;
    for (u32 y = 0; y < 2; y++)
        for (u32 x = 0; x < 4; x++) {
            u32 v = gs_pixel_read(gs_fmt(PSMCT32), 0, 1, x, y);
            rows.append((const char*)&v, 4);
        }
    spit(root + "/rows.bin", rows);
    EXPECT_EQ(hex(texpack_hashpack_texture_hash(0, 1, PSMCT32, 4, 2)), xxhsum_of(root + "/rows.bin"));
    // PSMT4 rows: one byte per texel.
    for (u32 y = 0; y < 8; y++)
        for (u32 x = 0; x < 8; x++) gs_pixel_write(gs_fmt(PSMT4), 1024, 2, x, y, (x + y) & 0xF);
    std::string nib;
    for (u32 y = 0; y < 8; y++)
        for (u32 x = 0; x < 8; x++) nib += (char)((x + y) & 0xF);
    EXPECT_EQ(texpack_hashpack_texture_hash(1024, 2, PSMT4, 8, 8), XXH3_64bits(nib.data(), nib.size()));
    // The PSMT8 palette: 256 expanded entries.
    gs_regs.texa = 0;
    std::string pal;
    for (u32 i = 0; i < 256; i++) {
        u32 x, y;
        x = (i & 7) + 8 * ((i >> 4) & 1), y = ((i >> 3) & 1) + 2 * (i >> 5);
        gs_pixel_write(gs_fmt(PSMCT32), 2048, 1, x, y, i * 0x00010203u | 0x80000000u);
    }
    for (u32 i = 0; i < 256; i++) {
        u32 c = gs_clut_lookup(PSMT8, 2048, PSMCT32, 0, i, 0);
        ASSERT_EQ(c, i * 0x00010203u | 0x80000000u);
        pal.append((const char*)&c, 4);
    }
    spit(root + "/pal.bin", pal);
    EXPECT_EQ(hex(texpack_hashpack_palette_hash(PSMT8, 2048, PSMCT32, 0)), xxhsum_of(root + "/pal.bin"));
    EXPECT_EQ(texpack_hashpack_palette_hash(PSMCT32, 2048, PSMCT32, 0), 0u);
    // PSMT4 with CSA: the 16 entries from CSA x 16 on.
    u32 pal4[16];
    for (u32 i = 0; i < 16; i++) pal4[i] = gs_clut_lookup(PSMT4, 2048, PSMCT32, 3, i, 0);
    EXPECT_EQ(pal4[0], 48 * 0x00010203u | 0x80000000u);
    EXPECT_EQ(texpack_hashpack_palette_hash(PSMT4, 2048, PSMCT32, 3), XXH3_64bits(pal4, 64));
    gs_reset();
}

// The loader threads under many callers: asks, evictions and the stop at
// the end (run under ThreadSanitizer in CI).
TEST_F(TexpackHashPack, TexpackThreadsAskAndEvict) {
    mkdirs("KXBT-60392/replacements");
    for (int i = 0; i < 16; i++) write_solid(pack() + "/" + hex(i + 1) + "-00000000.png", 32, 32, 0xFF000000u | i);
    ASSERT_EQ(texpack_hashpack_count(), 16u);
    texpack_hashpack_limit(4 * 4096);
    std::atomic<int> got{0};
    auto caller = [&](int seed) {
        for (int round = 0; round < 400; round++) {
            int w, h, failed;
            int i = texpack_hashpack_find((u64)((round * 7 + seed) % 16 + 1), 0, 0);
            u32* px = texpack_hashpack_get(i, &w, &h, round, &failed);
            if (px) {
                EXPECT_TRUE(w == 32 && h == 32 && (px[0] & 0xFF) == (u32)((round * 7 + seed) % 16));
                got++;
                std::free(px);
            }
            if (round % 50 == 0) platform_sleep_ns(1000000);
        }
    };
    std::thread a(caller, 0), b(caller, 3);
    caller(5);
    a.join();
    b.join();
    // The callers may all have finished before a loader thread ran (a slow
    // or loaded machine): keep asking for one picture, for a bounded time,
    // until it has arrived.
    u64 until = platform_now_ns() + 20'000'000'000ull;
    for (int round = 400; got.load() == 0 && platform_now_ns() < until; round++) {
        int w, h, failed;
        u32* px = texpack_hashpack_get(texpack_hashpack_find(1, 0, 0), &w, &h, round, &failed);
        if (px) {
            EXPECT_TRUE(w == 32 && h == 32 && (px[0] & 0xFF) == 0u);
            got++;
            std::free(px);
        } else {
            platform_sleep_ns(1000000);
        }
    }
    EXPECT_GT(got.load(), 0);
    texpack_stop();
    texpack_stop();  // stopping twice is harmless
}
