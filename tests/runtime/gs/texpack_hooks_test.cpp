// The texture packs in the texture cache and the draws: replacements at
// creation and at later draws, the hash-named pack's per-frame budget and
// wait list, named sub-pictures with HD pictures, and a replay whose
// uploads a pack replaces.
#include <gtest/gtest.h>

#include "runtime/ee/cpu.h"
#include "runtime/gs/gs_frame.h"
#include "runtime/gs/gsrec.h"
#include "runtime/gs/texpack_fixture.h"
#include "support/runtime/gs/gsrec_builder.h"
#include "support/tools/stderr_capture.h"

using namespace texfix;

namespace {

struct Up {
    u32 id;
    int w, h;
    std::vector<u32> px;
};
std::vector<Up> ups;
void log_upload(const TexUpload& u) {
    Up e{u.id, u.width, u.height, {}};
    e.px.assign((const u32*)u.pixels, (const u32*)u.pixels + (size_t)u.width * u.height);
    ups.push_back(std::move(e));
    std::free(u.pixels);
}
void no_release(u32) {}

u32 gs_alpha(u32 c) { return (c & 0xFFFFFF) | ((((c >> 24) << 7) | 0x7F) / 255) << 24; }

void upload(u32 dbp, u32 dbw, u32 psm, u32 x, u32 y, u32 w, u32 h, const void* data, size_t bytes) {
    GifPacket p;
    p.upload(dbp, dbw, psm, x, y, w, h, data, bytes);
    gif_dma((const u8*)p.qw.data(), (u32)p.qwc());
}

class PackHooks : public PackTest {
protected:
    void SetUp() override {
        PackTest::SetUp();
        gs_reset();
        saved = gs_hooks;
        gs_hooks.upload = log_upload;
        gs_hooks.released = no_release;
        ups.clear();
        gs_rec_frame = 1;
    }
    void TearDown() override {
        gs_reset();
        gs_hooks = saved;
        gs_rec_frame = 1;
        PackTest::TearDown();
    }
    int lookup(u64 t0) {
        gs_regs.tex0[0] = t0;
        int w, h;
        return gs_tex_lookup(0, &w, &h);
    }
    // Decoded pixels of a texture as the cache will name them.
    std::vector<u32> decoded(u32 tbp, u32 tbw, u32 psm, int w, int h, u32 cbp = 0) {
        std::vector<u32> px((size_t)w * h);
        tex_decode(px.data(), tbp, tbw, psm, w, h, cbp, 0, 0);
        return px;
    }
    GsHooks saved;
};

// A replacement not decoded yet leaves the texture as GS memory shows it;
// the first draw after its load finished replaces it with a new upload.
// Once decoded, a new texture of the same name is replaced at once.
TEST_F(PackHooks, ReplacementArrivesAtALaterDraw) {
    std::vector<u32> tex(16 * 16);
    for (u32 i = 0; i < tex.size(); i++) tex[i] = i * 0x00030507u | 0x80000000u;
    upload(0, 1, PSMCT32, 0, 0, 16, 16, tex.data(), tex.size() * 4);
    upload(64, 1, PSMCT32, 0, 0, 16, 16, tex.data(), tex.size() * 4);
    u64 name = texpack_name(decoded(0, 1, PSMCT32, 16, 16).data(), 16, 16);
    std::string file = hex(name);
    for (char& c : file) c = (char)std::toupper(c);
    write_png(dir + "/" + file + ".png", 32, 24, PALETTE8, [](u32 x, u32) { return x < 16 ? 0xFF0000FFu : 0x40FF0000u; });
    texpack_reset();  // the folder is read once per run

    u32 since = texpack_hashpack_done();
    int id = lookup(gs_tex0_reg(0, 1, PSMCT32, 4, 4, 1, 0));
    ASSERT_GT(id, 0);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_TRUE(ups[0].w == 16 && ups[0].px[5] == tex[5]);
    EXPECT_EQ(texpack_waiting(), 1u);
    ASSERT_TRUE(wait_done(since));
    EXPECT_EQ(lookup(gs_tex0_reg(0, 1, PSMCT32, 4, 4, 1, 0)), id);
    ASSERT_EQ(ups.size(), 2u);
    EXPECT_TRUE(ups[1].id == (u32)id && ups[1].w == 32 && ups[1].h == 24);
    EXPECT_EQ(ups[1].px[0], gs_alpha(0xFF0000FFu));
    EXPECT_EQ(ups[1].px[31], gs_alpha(0x40FF0000u));
    EXPECT_TRUE(gs_tex_ents[id].width == 32 && gs_tex_ents[id].height == 24);
    EXPECT_EQ(texpack_waiting(), 0u);

    int other = lookup(gs_tex0_reg(64, 1, PSMCT32, 4, 4, 1, 0));
    ASSERT_GT(other, 0);
    ASSERT_EQ(ups.size(), 3u);
    EXPECT_TRUE(ups[2].id == (u32)other && ups[2].w == 32);
    EXPECT_EQ(gs_tex_bytes.load(), 2u * 32 * 24 * 4);
}

// The hash-named pack: a frame takes more than 0x5FFFFF bytes of its
// pictures only up to the texture that crosses the line; the rest wait for
// the next frame. A picture still loading waits too.
TEST_F(PackHooks, HashPackBudgetAndWaits) {
    mkdirs("KXBT-60392/replacements");
    std::string pack = dir + "/KXBT-60392/replacements";
    const u32 CBP = 3000;
    std::vector<u32> pal(256);
    for (u32 k = 0; k < 256; k++) {
        u32 x, y;
        gs_clut_pos(k, &x, &y);
        pal[y * 16 + x] = k * 0x010101u | 0x80000000u;
    }
    upload(CBP, 1, PSMCT32, 0, 0, 16, 16, pal.data(), pal.size() * 4);
    u64 t0s[4];
    for (u32 t = 0; t < 4; t++) {
        std::vector<u8> idx(16 * 16);
        for (u32 i = 0; i < idx.size(); i++) idx[i] = (u8)(i * (t + 3));
        u32 tbp = 32 * t;
        upload(tbp, 2, PSMT8, 0, 0, 16, 16, idx.data(), idx.size());
        u64 th = texpack_hashpack_texture_hash(tbp, 2, PSMT8, 16, 16);
        u64 ph = texpack_hashpack_palette_hash(PSMT8, CBP, PSMCT32, 0);
        u32 fmt = 4 << 10 | 4 << 6 | PSMT8;
        char name[80];
        std::snprintf(name, sizeof name, "/sub/%llx-%llx-%08x.png", (unsigned long long)th,
                      (unsigned long long)ph, fmt);
        mkdirs("KXBT-60392/replacements/sub");
        u32 side = t < 3 ? 1024 : 8;
        write_solid(pack + name, side, side, 0xFF000010u + t);
        t0s[t] = gs_tex0_reg(tbp, 2, PSMT8, 4, 4, 1, 0, CBP, PSMCT32, 1);
    }
    ASSERT_EQ(texpack_hashpack_count(), 4u);
    // Pictures 0-2 (4 MB each) decoded beforehand.
    u32 since = texpack_hashpack_done();
    for (u32 t = 0; t < 3; t++) {
        int w, h, failed;
        gs_regs.tex0[0] = t0s[t];
        u64 th = texpack_hashpack_texture_hash(32 * t, 2, PSMT8, 16, 16);
        int i = texpack_hashpack_find(th, texpack_hashpack_palette_hash(PSMT8, CBP, PSMCT32, 0), 4 << 10 | 4 << 6 | PSMT8);
        ASSERT_GE(i, 0);
        EXPECT_EQ(texpack_hashpack_get(i, &w, &h, 0, &failed), nullptr);
    }
    ASSERT_TRUE(wait_done(since, 3));
    gs_rec_frame = 5;
    int ids[4];
    for (u32 t = 0; t < 3; t++) ids[t] = lookup(t0s[t]);
    ASSERT_EQ(ups.size(), 3u);
    EXPECT_TRUE(ups[0].w == 1024 && ups[0].px[0] == 0xFF000010u);  // PNG alpha kept
    EXPECT_TRUE(ups[1].w == 1024 && ups[1].px[0] == 0xFF000011u);
    EXPECT_EQ(ups[2].w, 16);  // over the budget: waits
    EXPECT_EQ(texpack_waiting(), 1u);
    ids[3] = lookup(t0s[3]);  // over the budget too: waits without loading
    EXPECT_EQ(ups.back().w, 16);
    EXPECT_EQ(texpack_waiting(), 2u);
    // The next frame takes the decoded picture and queues the other's load.
    since = texpack_hashpack_done();
    gs_rec_frame = 6;
    lookup(t0s[0]);
    ASSERT_EQ(ups.size(), 5u);
    EXPECT_TRUE(ups[4].id == (u32)ids[2] && ups[4].w == 1024 && ups[4].px[0] == 0xFF000012u);
    EXPECT_EQ(texpack_waiting(), 1u);
    ASSERT_TRUE(wait_done(since));
    lookup(t0s[0]);  // a load finished: polled again in the same frame
    ASSERT_EQ(ups.size(), 6u);
    EXPECT_TRUE(ups[5].id == (u32)ids[3] && ups[5].w == 8 && ups[5].px[0] == 0xFF000013u);
    EXPECT_EQ(texpack_waiting(), 0u);
}

// With 4096 textures waiting, further matches of the pack are neither
// replaced nor put on the list.
TEST_F(PackHooks, FullWaitList) {
    mkdirs("KXBT-60392/replacements");
    std::string pack = dir + "/KXBT-60392/replacements";
    const u32 N = 4097, BIG = 6000;
    auto file_of = [&](u32 tbp) {
        char name[64];
        std::snprintf(name, sizeof name, "/%llx-00000cc0.png",
                      (unsigned long long)texpack_hashpack_texture_hash(tbp, 1, PSMCT32, 8, 8));
        return pack + name;
    };
    for (u32 k = 0; k < N + 2; k++) {
        u32 tbp = k < N ? k : BIG + (k - N);
        gs_vram[tbp * 64] = k + 1;  // texel (0, 0) of the block
        if (k < N) spit(file_of(tbp), "");  // never loaded
        else write_solid(file_of(tbp), 1024, 1024, 0xFF000000u);
    }
    ASSERT_EQ(texpack_hashpack_count(), N + 2);
    u32 since = texpack_hashpack_done();
    for (u32 b = 0; b < 2; b++) {
        int w, h, failed;
        int i = texpack_hashpack_find(texpack_hashpack_texture_hash(BIG + b, 1, PSMCT32, 8, 8), 0, 0xCC0);
        ASSERT_GE(i, 0);
        texpack_hashpack_get(i, &w, &h, 0, &failed);
    }
    ASSERT_TRUE(wait_done(since, 2));
    gs_rec_frame = 3;
    for (u32 b = 0; b < 2; b++) lookup(gs_tex0_reg(BIG + b, 1, PSMCT32, 3, 3, 1, 0));
    ASSERT_EQ(ups.size(), 2u);
    EXPECT_EQ(ups[1].w, 1024);  // the budget is spent
    for (u32 k = 0; k < N; k++) ASSERT_GT(lookup(gs_tex0_reg(k, 1, PSMCT32, 3, 3, 1, 0)), 0) << k;
    EXPECT_EQ(texpack_waiting(), 4096u);
    ASSERT_EQ(ups.size(), 2u + N);
    EXPECT_TRUE(ups.back().w == 8 && ups.back().px[0] == N);
}

// A texture built from uploads has named sub-pictures; a draw inside one
// with an HD picture draws from it (half a texel of slack, clamped where
// the picture does not span the texture), one outside does not.
TEST_F(PackHooks, HdPictureSubstitution) {
    std::vector<u32> top(64 * 32), bottom(32 * 32);
    for (u32 i = 0; i < top.size(); i++) top[i] = i * 0x00010101u | 0x80000000u;
    for (u32 i = 0; i < bottom.size(); i++) bottom[i] = i * 0x00020001u | 0x80000000u;
    // The names of the two rectangles of the texture's decoded pixels.
    upload(0, 1, PSMCT32, 0, 0, 64, 32, top.data(), top.size() * 4);
    upload(0, 1, PSMCT32, 0, 32, 32, 32, bottom.data(), bottom.size() * 4);
    std::vector<u32> px = decoded(0, 1, PSMCT32, 64, 64);
    u64 a = texpack_rect_name(px.data(), 64, 0, 0, 64, 32);
    u64 b = texpack_rect_name(px.data(), 64, 0, 32, 32, 32);
    u64 unlisted = texpack_rect_name(px.data(), 64, 0, 0, 64, 64);
    spit(dir + "/index.txt", hex(a) + " 64 32 0 x\n" + hex(b) + " 32 32 0 x\n");
    mkdirs("hd");
    write_solid(dir + "/hd/" + hex(a) + ".png", 128, 64, 0xFF0000AAu);
    write_solid(dir + "/hd/" + hex(b) + ".png", 64, 64, 0xFF0000BBu);
    write_solid(dir + "/hd/" + hex(unlisted) + ".png", 64, 64, 0xFF0000CCu);
    texpack_reset();
    gs_reset();
    ups.clear();
    ASSERT_TRUE(texpack_pictures_on());
    upload(0, 1, PSMCT32, 0, 0, 64, 32, top.data(), top.size() * 4);
    upload(0, 1, PSMCT32, 0, 32, 32, 32, bottom.data(), bottom.size() * 4);

    gpu_on = 1;
    gpu_frames_reset();
    reg_write(0x4C, gs_frame_reg(100, 10, PSMCT32));
    reg_write(0x40, gs_scissor_reg(0, 639, 0, 447));
    reg_write(0x06, gs_tex0_reg(0, 1, PSMCT32, 6, 6, 1, 0));
    reg_write(0x08, 0);  // CLAMP: repeat both ways
    auto sprite = [&](float u0, float v0, float u1, float v1) -> DrawRecord {
        reg_write(0x00, 6 | 0x10 | 0x100);
        reg_write(0x03, gs_uv(u0, v0));
        reg_write(0x05, gs_xyz(0, 0, 0));
        reg_write(0x03, gs_uv(u1, v1));
        reg_write(0x05, gs_xyz(100, 100, 0));
        std::lock_guard<std::recursive_mutex> hold(gs_frame_lock());
        const SealedFrame* f = gs_frame_building();
        return f->draws[f->ndraws - 1];
    };
    setenv("QORVEL_HD_LOG", "1", 1);  // read at the first draw
    StderrCapture cap;
    u32 since = texpack_hashpack_done();
    DrawRecord first = sprite(0, 0, 64, 32);
    ASSERT_GT(first.tex, 0);
    const TexEntry& base = gs_tex_ents[first.tex];
    ASSERT_EQ(base.npics, 2u);  // the unlisted whole texture is no picture
    EXPECT_EQ(first.pic_w, 0);  // the HD picture is still loading
    EXPECT_EQ(sprite(0, 31.5f, 32.5f, 64).pic_w, 0);
    ASSERT_TRUE(wait_done(since, 2));
    struct {
        float u0, v0, u1, v1;
        bool hd;
        s32 px, py, pw, ph;
        u32 cu, cv;
    } cases[] = {
        {0, 0, 64, 32, true, 0, 0, 64, 32, 0, 1},      // whole width: clamp_u from CLAMP
        {0, 31.5f, 32.5f, 64, true, 0, 32, 32, 32, 1, 1},  // half a texel beyond
        {0, 40, 33.5f, 60, false, 0, 0, 0, 0, 0, 0},    // a texel further: outside both
    };
    for (int round = 0; round < 2; round++)  // the second round reuses the HD slots
        for (auto& c : cases) {
            DrawRecord d = sprite(c.u0, c.v0, c.u1, c.v1);
            if (!c.hd) {
                EXPECT_EQ(d.tex, first.tex);
                EXPECT_EQ(d.pic_w, 0);
                continue;
            }
            ASSERT_NE(d.tex, first.tex) << c.u1;
            EXPECT_EQ(gs_tex_ents[d.tex].hd_name, c.pw == 64 ? a : b);
            EXPECT_TRUE(d.pic_x == c.px && d.pic_y == c.py && d.pic_w == c.pw && d.pic_h == c.ph) << c.u1;
            EXPECT_TRUE(d.clamp_u == c.cu && d.clamp_v == c.cv) << c.u1;
        }
    std::string log = cap.text();
    unsetenv("QORVEL_HD_LOG");
    // Each (name, outcome) once: two replaced, both pictures outside once.
    auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) n++;
        return n;
    };
    EXPECT_EQ(count(hex(a) + " replaced: tex 64x64 fst 1 uv 0.0..64.0 x 0.0..32.0"), 1u) << log;
    EXPECT_EQ(count(hex(b) + " replaced: "), 1u) << log;
    EXPECT_EQ(count(" outside: "), 2u) << log;
    EXPECT_EQ(count(hex(a) + " no replacement loaded: "), 1u) << log;  // while loading
    u32 hd_uploads = 0;
    for (const Up& u : ups)
        if (u.w == 128 || (u.w == 64 && u.h == 64 && u.px[0] == gs_alpha(0xFF0000BBu))) hd_uploads++;
    EXPECT_EQ(hd_uploads, 2u);  // each HD picture uploaded once
    gpu_frames_reset();
}

// A texture inside a wider PSMCT32 upload at (0, 0) is named whole; a
// name the pack does not list is dumped with its index line.
TEST_F(PackHooks, WholeTextureOfAWiderUpload) {
    setenv("QORVEL_TEX_DUMP", "1", 1);
    std::vector<u32> wide(128 * 32);
    for (u32 i = 0; i < wide.size(); i++) wide[i] = i * 0x00050403u | 0x80000000u;
    upload(0, 2, PSMCT32, 0, 0, 128, 32, wide.data(), wide.size() * 4);
    std::vector<u32> px = decoded(0, 2, PSMCT32, 64, 32);
    u64 whole = texpack_rect_name(px.data(), 64, 0, 0, 64, 32);
    spit(dir + "/index.txt", hex(whole) + " 64 32 0 x\n");
    texpack_reset();
    gs_reset();
    upload(0, 2, PSMCT32, 0, 0, 128, 32, wide.data(), wide.size() * 4);
    int id = lookup(gs_tex0_reg(0, 2, PSMCT32, 6, 5, 1, 0));
    ASSERT_GT(id, 0);
    ASSERT_EQ(gs_tex_ents[id].npics, 1u);
    const TexPicture& p = gs_tex_ents[id].pics[0];
    EXPECT_TRUE(p.name == whole && p.x == 0 && p.y == 0 && p.w == 64 && p.h == 32);
    EXPECT_EQ(slurp(dir + "/dump/index.txt"), "");  // listed: not dumped as a picture
    // Another texture of the same upload, not listed: dumped, no picture.
    int other = lookup(gs_tex0_reg(0, 2, PSMCT32, 5, 5, 1, 0));
    ASSERT_GT(other, 0);
    EXPECT_EQ(gs_tex_ents[other].npics, 0u);
    std::vector<u32> px32 = decoded(0, 2, PSMCT32, 32, 32);
    u64 name32 = texpack_rect_name(px32.data(), 32, 0, 0, 32, 32);
    EXPECT_NE(slurp(dir + "/dump/index.txt").find(hex(name32) + " 32 32 "), std::string::npos);
    EXPECT_TRUE(exists(dir + "/dump/" + hex(name32) + ".png"));
    unsetenv("QORVEL_TEX_DUMP");
}

// A replay whose upload a pack replaces hands the replacement's pixels to
// the renderer.
TEST_F(PackHooks, ReplayShowsTheReplacement) {
    std::vector<u32> tex(16 * 16);
    for (u32 i = 0; i < tex.size(); i++) tex[i] = i * 0x01020304u | 0x80000000u;
    upload(0x800, 1, PSMCT32, 0, 0, 16, 16, tex.data(), tex.size() * 4);
    u64 name = texpack_name(decoded(0x800, 1, PSMCT32, 16, 16).data(), 16, 16);
    write_solid(dir + "/" + hex(name) + ".png", 64, 64, 0xFF3377EEu);
    texpack_reset();
    int w, h;
    u32* warm = texpack_find(name, &w, &h);  // decoded before the replay
    ASSERT_TRUE(warm);
    std::free(warm);

    GsrecBuilder rb;
    GifPacket p;
    p.tag_ad(5);
    p.ad(0x4C, gs_frame_reg(0, 1, PSMCT32));
    p.ad(0x40, gs_scissor_reg(0, 63, 0, 31));
    p.ad(0x18, 0);
    p.ad(0x47, 0);
    p.ad(0x3B, 0);
    p.upload(0x800, 1, PSMCT32, 0, 0, 16, 16, tex.data(), tex.size() * 4);
    p.tag_ad(7);
    p.ad(0x06, gs_tex0_reg(0x800, 1, PSMCT32, 4, 4, 1, 1));
    p.ad(0x08, 0);
    p.ad(0x00, 6 | 0x10 | 0x100);
    p.ad(0x03, gs_uv(0, 0));
    p.ad(0x05, gs_xyz(0, 0, 0));
    p.ad(0x03, gs_uv(16, 16));
    p.ad(0x05, gs_xyz(16, 16, 0));
    rb.path3(p).picture(gsrec_dispfb(0, 1), gsrec_display(64, 32));
    std::string file = rb.file();
    setenv("QORVEL_REPLAY_SW", "0", 1);
    ups.clear();
    int rc = gsrec_replay_mem("pack", (const u8*)file.data(), file.size(), 0, 1);
    unsetenv("QORVEL_REPLAY_SW");
    gpu_on = 1;
    ASSERT_EQ(rc, 0);
    bool seen = false;
    for (const Up& u : ups)
        if (u.w == 64 && u.h == 64 && u.px[0] == gs_alpha(0xFF3377EEu)) seen = true;
    EXPECT_TRUE(seen) << ups.size() << " uploads";
}

}  // namespace
