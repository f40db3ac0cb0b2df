// Texture decoding and the texture cache.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "runtime/gs/gs.h"

namespace {

struct Up {
    u32 id;
    int w, h;
    u32 first_pixel;
    u32 region_w;
};
std::vector<Up> ups;
std::vector<u32> released;
void log_upload(const TexUpload& u) {
    u32 p0 = 0;
    std::memcpy(&p0, u.pixels, 4);
    ups.push_back({u.id, u.width, u.height, p0, u.region_w});
    std::free(u.pixels);
}
void log_release(u32 id) { released.push_back(id); }

int replace_scale = 0;  // the replacement hook's picture: 0 none, else scale
u8* fake_replace(u32, const u32* px, u32, u32, u32, int w, int h, u32, u32, u32, u64, int* ow, int* oh) {
    if (!replace_scale) return nullptr;
    *ow = w * replace_scale;
    *oh = h * replace_scale;
    u32* r = (u32*)std::malloc((size_t)*ow * *oh * 4);
    for (int i = 0; i < *ow * *oh; i++) r[i] = px[0] ^ 0xFFFFFFFFu;
    return (u8*)r;
}

u64 tex0(u32 tbp, u32 tbw, u32 psm, u32 tw, u32 th, u32 cbp = 0, u32 cpsm = 0, u32 csa = 0) {
    return (u64)tbp | (u64)tbw << 14 | (u64)psm << 20 | (u64)tw << 26 | (u64)th << 30 |
           (u64)cbp << 37 | (u64)cpsm << 51 | (u64)csa << 56;
}

struct Qw {
    u64 lo, hi;
};
void upload(u32 dbp, u32 dbw, u32 dpsm, u32 x, u32 y, u32 w, u32 h, const std::vector<u8>& bytes) {
    reg_write(0x50, (u64)dbp << 32 | (u64)dbw << 48 | (u64)dpsm << 56);
    reg_write(0x51, (u64)x << 32 | (u64)y << 48);
    reg_write(0x52, w | (u64)h << 32);
    reg_write(0x53, 0);
    u32 nq = (u32)((bytes.size() + 15) / 16);
    std::vector<Qw> d(1 + nq);
    d[0] = {(u64)nq | (u64)1 << 15 | (u64)2 << 58, 0};
    std::memcpy(&d[1], bytes.data(), bytes.size());
    gif_dma((const u8*)d.data(), (u32)d.size());
}

class TexTest : public ::testing::Test {
protected:
    void SetUp() override {
        gs_reset();
        saved = gs_hooks;
        gs_hooks.upload = log_upload;
        gs_hooks.released = log_release;
        gs_hooks.replace = fake_replace;
        replace_scale = 0;
        ups.clear();
        released.clear();
        gs_rec_frame = 1;
    }
    void TearDown() override {
        gs_reset();
        gs_hooks = saved;
        gs_rec_frame = 1;
    }
    int lookup(u64 t0, int ctx = 0) {
        gs_regs.tex0[ctx] = t0;
        int w, h;
        return gs_tex_lookup(ctx, &w, &h);
    }
    GsHooks saved;
};

}  // namespace

TEST(TexExpand, Cases) {
    const u64 texa = 0x40 | (u64)0x90 << 32;  // TA0 0x40, TA1 0x90, AEM off
    const u64 aem = texa | 1 << 15;
    struct {
        u32 v, psm;
        u64 texa;
        u32 want;
    } cases[] = {
        {0x12345678, PSMCT32, aem, 0x12345678},
        {0xFF000000, PSMCT24, aem, 0},           // colour 0 with AEM: transparent black
        {0xFF000000, PSMCT24, texa, 0x40000000}, // without AEM: TA0
        {0x00123456, PSMCT24, aem, 0x40123456},
        {0x8000, PSMCT16, aem, 0x90000000},      // the alpha bit takes TA1 even with AEM
        {0x0000, PSMCT16, aem, 0},
        {0x0000, PSMCT16, texa, 0x40000000},
        {0x7FFF, PSMCT16S, texa, 0x40F8F8F8},    // no copying of high bits into low bits
        {0x001F | 0x8000, PSMZ16, texa, 0x900000F8},
        {0x00000000, PSMZ24, aem, 0},
    };
    for (auto& c : cases) EXPECT_EQ(gs_expand(c.v, c.psm, c.texa), c.want) << std::hex << c.v << " " << c.psm;
}

TEST_F(TexTest, DecodeDirectFormats) {
    for (u32 y = 0; y < 40; y++)
        for (u32 x = 0; x < 80; x++) {
            gs_pixel_write(gs_fmt(PSMCT32), 64, 2, x, y, x | y << 8 | 0x80000000u);
            gs_pixel_write(gs_fmt(PSMCT16S), 640, 2, x, y, (x & 0x1F) | (y & 0x1F) << 10 | 0x8000);
            gs_pixel_write(gs_fmt(PSMZ32), 1280, 2, x, y, x * 7 + y);
        }
    gs_regs.texa = (u64)0x77 << 32;
    std::vector<u32> out(80 * 40);
    tex_decode(out.data(), 64, 2, PSMCT32, 80, 40, 0, 0, 0);
    EXPECT_EQ(out[39 * 80 + 79], 79u | 39u << 8 | 0x80000000u);
    tex_decode(out.data(), 640, 2, PSMCT16S, 80, 40, 0, 0, 0);
    EXPECT_EQ(out[33 * 80 + 70], (70u & 0x1F) << 3 | (33u & 0x1F) << 19 | 0x77000000u);
    tex_decode(out.data(), 1280, 2, PSMZ32, 80, 40, 0, 0, 0);
    EXPECT_EQ(out[21 * 80 + 65], 65u * 7 + 21);
}

// The 16-bit decoder's own alpha rule against the one expansion rule, for
// every kind of texel (black, alpha bit alone, each colour channel, all
// set) in both 16-bit arrangements, with AEM on and off.
TEST_F(TexTest, Decode16BitAlphaFollowsTheExpansion) {
    const u32 kinds[] = {0x0000, 0x8000, 0x0001, 0x0020, 0x0400, 0x7FFF, 0xFFFF, 0x8001};
    for (u32 psm : {PSMCT16, PSMCT16S})
        for (u64 aem : {0ull, 1ull << 15}) {
            SCOPED_TRACE(testing::Message() << "psm " << psm << " aem " << (aem != 0));
            std::memset(gs_vram, 0, GS_VRAM_WORDS * 4);
            for (u32 y = 0; y < 16; y++)
                for (u32 x = 0; x < 16; x++) gs_pixel_write(gs_fmt(psm), 320, 1, x, y, kinds[(x + y) % 8]);
            gs_regs.texa = 0x40 | aem | (u64)0x90 << 32;
            std::vector<u32> out(16 * 16);
            tex_decode(out.data(), 320, 1, psm, 16, 16, 0, 0, 0);
            for (u32 i = 0; i < 256; i++) {
                u32 v = kinds[(i % 16 + i / 16) % 8];
                ASSERT_EQ(out[i], gs_expand(v, psm, gs_regs.texa)) << std::hex << "texel " << v;
            }
        }
    // The rule itself for the cases that differ with AEM.
    EXPECT_EQ(gs_expand(0x0000, PSMCT16, 0x40 | 1 << 15), 0u);
    EXPECT_EQ(gs_expand(0x8000, PSMCT16, 0x40 | 1 << 15 | (u64)0x90 << 32), 0x90000000u);
    EXPECT_EQ(gs_expand(0x0001, PSMCT16, 0x40 | 1 << 15), 0x40000008u);
}

// Palettes come from the 256-entry layout; the 4-bit ones with CSA follow
// the same layout (and the first such use is logged).
TEST_F(TexTest, DecodePalettes) {
    const u32 cbp = 4000;
    for (u32 i = 0; i < 256; i++) {
        u32 x = (i & 7) + 8 * ((i >> 4) & 1), y = ((i >> 3) & 1) + 2 * (i >> 5);
        gs_pixel_write(gs_fmt(PSMCT32), cbp, 1, x, y, 0x01000000u * (i & 0x7F) | i * 0x010101u);
    }
    auto pal = [](u32 i) { return 0x01000000u * (i & 0x7F) | i * 0x010101u; };
    for (u32 y = 0; y < 64; y++)
        for (u32 x = 0; x < 128; x++) {
            gs_pixel_write(gs_fmt(PSMT8), 0, 2, x, y, (x + 3 * y) & 0xFF);
            gs_pixel_write(gs_fmt(PSMT4), 320, 2, x, y, (x + y) & 0xF);
            gs_pixel_write(gs_fmt(PSMT8H), 640, 2, x, y, (x * 5 + y) & 0xFF);
            gs_pixel_write(gs_fmt(PSMT4HL), 960, 2, x, y, x & 0xF);
            gs_pixel_write(gs_fmt(PSMT4HH), 960, 2, x, y, y & 0xF);
        }
    std::vector<u32> out(128 * 64);
    tex_decode(out.data(), 0, 2, PSMT8, 128, 64, cbp, PSMCT32, 0);
    for (u32 i = 0; i < 128 * 64; i += 37) ASSERT_EQ(out[i], pal((i % 128 + 3 * (i / 128)) & 0xFF)) << i;
    tex_decode(out.data(), 640, 2, PSMT8H, 128, 64, cbp, PSMCT32, 0);
    EXPECT_EQ(out[10 * 128 + 20], pal((20 * 5 + 10) & 0xFF));
    tex_decode(out.data(), 960, 2, PSMT4HL, 64, 64, cbp, PSMCT32, 0);
    EXPECT_EQ(out[3 * 64 + 13], pal(13));
    tex_decode(out.data(), 960, 2, PSMT4HH, 64, 64, cbp, PSMCT32, 0);
    EXPECT_EQ(out[11 * 64 + 3], pal(11));
    testing::internal::CaptureStderr();
    tex_decode(out.data(), 320, 2, PSMT4, 128, 64, cbp, PSMCT32, 0);
    EXPECT_EQ(out[5 * 128 + 6], pal(11));
    tex_decode(out.data(), 320, 2, PSMT4, 128, 64, cbp, PSMCT32, 3);
    EXPECT_EQ(out[5 * 128 + 6], pal(48 + 11));
    tex_decode(out.data(), 320, 2, PSMT4, 128, 64, cbp, PSMCT32, 1);
    EXPECT_EQ(out[0], pal(16));  // entry 16 sits at (8, 0), not at (0, 2)
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("4-bit palette with CSA 3"), std::string::npos) << log;
    EXPECT_EQ(log.find("CSA 1"), std::string::npos) << "logged once";
    // A 16-bit palette and the index image.
    for (u32 i = 0; i < 16; i++) {
        u32 x = (i & 7) + 8 * ((i >> 4) & 1), y = ((i >> 3) & 1) + 2 * (i >> 5);
        gs_pixel_write(gs_fmt(PSMCT16), 5000, 1, x, y, 0x8000 | i);
    }
    gs_regs.texa = (u64)0x33 << 32;
    tex_decode(out.data(), 320, 2, PSMT4, 16, 16, 5000, PSMCT16, 0);
    EXPECT_EQ(out[2 * 16 + 7], ((9u & 0x1F) << 3) | 0x33000000u);
    gs_decode_indices = 1;
    tex_decode(out.data(), 320, 2, PSMT4, 16, 16, 5000, PSMCT16, 0);
    gs_decode_indices = 0;
    EXPECT_EQ(out[2 * 16 + 7], 9u);
}

TEST_F(TexTest, FootprintPages) {
    u32 first, n;
    tex_footprint(64, 4, PSMCT32, 256, 256, &first, &n);
    EXPECT_EQ(first, 2u);
    EXPECT_EQ(n, 3u + 4 * 7 + 1);
    tex_footprint(65, 4, PSMT8, 256, 256, &first, &n);
    EXPECT_EQ(n, 3u * 2 + 1 + 2);
    tex_footprint(0, 63, PSMCT16, 1024, 1024, &first, &n);
    EXPECT_EQ(n, 512u);
}

// The look-up layers: memo, page-counter signature, content hash, pixels.
TEST_F(TexTest, LayeredLookup) {
    // A 256 x 256 PSMT8 texture of zeros at TBP 0 with its palette at page 20.
    const u64 t8 = tex0(0, 4, PSMT8, 8, 8, 640, PSMCT32);
    for (u32 i = 0; i < 64; i++) gs_pixel_write(gs_fmt(PSMCT32), 640, 1, i % 16, i / 16, i * 0x01020304u);
    int id = lookup(t8);
    ASSERT_GT(id, 0);
    EXPECT_EQ(gs_tex_count.decodes, 1u);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].id, (u32)id);
    EXPECT_EQ(ups[0].w, 256);
    EXPECT_EQ(ups[0].region_w, 0u);
    EXPECT_EQ(gs_tex_ents[id].flat, 1u);  // every texel is entry 0
    // Same TEX0 and TEXA, no write between: one memo probe.
    EXPECT_EQ(lookup(t8), id);
    EXPECT_EQ(gs_tex_count.memo_hits, 1u);
    // A write elsewhere: the memo misses, the page counters still match.
    upload(32 * 100, 1, PSMCT32, 0, 0, 8, 8, std::vector<u8>(256, 9));
    EXPECT_EQ(lookup(t8), id);
    EXPECT_EQ(gs_tex_count.fast_hits, 1u);
    EXPECT_EQ(gs_tex_count.decodes, 1u);
    // An upload of the same zeros onto one of its pages: hashed again, same slot.
    upload(0, 4, PSMT8, 128, 64, 16, 16, std::vector<u8>(256, 0));
    EXPECT_EQ(lookup(t8), id);
    EXPECT_EQ(gs_tex_count.content_hits, 1u);
    EXPECT_EQ(gs_tex_count.decodes, 1u);
    // Other bytes: decoded again into a new slot.
    upload(0, 4, PSMT8, 128, 64, 16, 16, std::vector<u8>(256, 1));
    int id2 = lookup(t8);
    EXPECT_GT(id2, 0);
    EXPECT_NE(id2, id);
    EXPECT_EQ(gs_tex_count.decodes, 2u);
    // A palette change alone misses the memo and the signature too.
    upload(640, 1, PSMCT32, 0, 0, 8, 2, std::vector<u8>(64, 0x11));
    int id3 = lookup(t8);
    EXPECT_EQ(gs_tex_count.decodes, 3u);
    EXPECT_NE(id3, id2);
    // The same pixels under another TEX0: decoded, but the slot is shared.
    u32 created = (u32)gs_tex_count.created;
    const u64 ct = tex0(32 * 200, 1, PSMCT32, 3, 3);
    int a = lookup(ct);
    int b = lookup(tex0(32 * 300, 1, PSMCT32, 3, 3));
    EXPECT_EQ(a, b);
    EXPECT_EQ(gs_tex_count.pixel_hits, 1u);
    EXPECT_EQ(gs_tex_count.created, created + 1u);
    // TEXA is part of the key.
    gs_regs.texa = 1;
    EXPECT_EQ(lookup(ct), a);  // same pixels: shared slot again
    EXPECT_EQ(gs_tex_count.memo_hits, 1u);
}

TEST_F(TexTest, RenderTargetsAndSizes) {
    rt_fbp[10] = 1;
    EXPECT_EQ(lookup(tex0(320, 10, PSMCT32, 9, 8)), -12);
    EXPECT_EQ(lookup(tex0(320, 10, PSMZ24, 9, 8)), -12);
    EXPECT_GT(lookup(tex0(320, 10, PSMT8, 9, 8)), 0);     // decoded
    EXPECT_GT(lookup(tex0(321, 10, PSMCT32, 4, 4)), 0);   // not page-aligned
    EXPECT_GT(lookup(tex0(320, 10, PSMCT16, 4, 4)), 0);
    gs_regs.tex0[1] = tex0(0, 16, PSMCT32, 11, 0);
    int w, h;
    int id = gs_tex_lookup(1, &w, &h);
    EXPECT_GT(id, 0);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(gs_tex0_now, gs_regs.tex0[1]);
}

// Pending upload data is written before a textured draw looks its texture up.
TEST_F(TexTest, LookupFlushesPendingUpload) {
    std::vector<u8> px(8 * 8 * 4, 0x5A);
    reg_write(0x50, (u64)32 << 32 | (u64)1 << 48);
    reg_write(0x51, 0);
    reg_write(0x52, 8 | (u64)16 << 32);  // announces 16 rows, 8 arrive
    reg_write(0x53, 0);
    std::vector<Qw> d(1 + 16);
    d[0] = {16 | (u64)2 << 58, 0};
    std::memcpy(&d[1], px.data(), px.size());
    gif_dma((const u8*)d.data(), (u32)d.size());
    EXPECT_GT(lookup(tex0(32, 1, PSMCT32, 3, 3)), 0);
    ASSERT_FALSE(ups.empty());
    EXPECT_EQ(ups.back().first_pixel, 0x5A5A5A5Au);
}

TEST_F(TexTest, AgeTiers) {
    // 64 textures of 4 MB fill the 256 MB budget; ages decide who goes.
    struct Case {
        std::vector<u32> ages;      // age of each resident texture (frames)
        std::vector<int> released;  // indexes released by one more allocation
    };
    const Case cases[] = {
        {{700, 650, 200, 0}, {0, 1}},
        {{119, 200, 40, 3}, {1}},
        {{29, 40, 31, 2}, {1, 2}},
        {{1, 5, 3, 2}, {1, 2, 3}},
        {{1, 1, 0, 0}, {0, 1}},
    };
    for (const Case& c : cases) {
        gs_reset();
        released.clear();
        gs_rec_frame = 1000;
        std::vector<u32> ids;
        for (u32 i = 0; i < 64; i++) {
            u32 age = i < c.ages.size() ? c.ages[i] : 0;
            gs_rec_frame = 1000 - age;
            ids.push_back(tex_alloc(1024, 1024));
            ASSERT_NE(ids.back(), 0u);
        }
        gs_rec_frame = 1000;
        EXPECT_EQ(gs_tex_bytes.load(), 0x10000000ull);
        u32 id = tex_alloc(1024, 1024);
        EXPECT_NE(id, 0u);
        std::vector<u32> want;
        for (int k : c.released) want.push_back(ids[k]);
        EXPECT_EQ(released, want);
        EXPECT_LE(gs_tex_bytes.load(), 0x10000000ull);
    }
    // Nothing old enough: the new slot is taken over the budget.
    gs_reset();
    for (u32 i = 0; i < 64; i++) ASSERT_NE(tex_alloc(1024, 1024), 0u);
    EXPECT_NE(tex_alloc(1024, 1024), 0u);
    EXPECT_EQ(gs_tex_bytes.load(), 0x10000000ull + 0x400000);
    u64 bytes;
    EXPECT_EQ(gpu_tex_stats(&bytes), 65u);
    EXPECT_EQ(bytes, 0x10000000ull + 0x400000);
}

TEST_F(TexTest, AllSlotsLiveInThisFrame) {
    for (u32 i = 1; i < GS_TEX_SLOTS; i++) ASSERT_EQ(tex_alloc(1, 1), i);  // ids 1, 2, 3, ...
    EXPECT_EQ(lookup(tex0(0, 1, PSMCT32, 2, 2)), -1);
    EXPECT_EQ(gs_tex_count.failed, 1u);
    // A frame later the oldest tier frees them all and the draw gets its slot.
    gs_rec_frame++;
    EXPECT_GT(lookup(tex0(0, 1, PSMCT32, 2, 2)), 0);
    EXPECT_EQ(released.size(), GS_TEX_SLOTS - 1);
}

TEST_F(TexTest, ReplacementCountsItsOwnBytes) {
    replace_scale = 2;
    int id = lookup(tex0(0, 1, PSMCT32, 5, 5));
    ASSERT_GT(id, 0);
    EXPECT_EQ(gs_tex_ents[id].width, 64);
    EXPECT_EQ(gs_tex_bytes.load(), 4ull * 64 * 64);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].w, 64);
    EXPECT_EQ(ups[0].first_pixel, 0xFFFFFFFFu);
    tex_release((u32)id);
    EXPECT_EQ(gs_tex_bytes.load(), 0u);
}

TEST_F(TexTest, ResetAtTheNextSeal) {
    int a = lookup(tex0(0, 1, PSMCT32, 2, 2));
    int b = lookup(tex0(64, 1, PSMT8, 3, 3));
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    gs_textures_seal();
    EXPECT_TRUE(released.empty());
    gs_textures_reset();
    testing::internal::CaptureStderr();
    gs_textures_seal();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("textures dropped: decoded again"), std::string::npos);
    EXPECT_EQ(released.size(), 2u);
    u64 bytes;
    EXPECT_EQ(gpu_tex_stats(&bytes), 0u);
    EXPECT_EQ(bytes, 0u);
    EXPECT_GT(lookup(tex0(0, 1, PSMCT32, 2, 2)), 0);
    EXPECT_EQ(gs_tex_count.decodes, 3u);
}

TEST_F(TexTest, TextureLog) {
    std::string path = ::testing::TempDir() + "/tex_log.csv";
    setenv("QORVEL_TEX_LOG", path.c_str(), 1);
    gs_reset();
    for (u32 i = 0; i < 16; i++) gs_pixel_write(gs_fmt(PSMCT32), 900, 1, i & 7, i >> 3, 0x80000000u | i * 0x111111u);
    gs_pixel_write(gs_fmt(PSMT4), 0, 2, 1, 0, 3);
    lookup(tex0(0, 2, PSMT4, 2, 2, 900, PSMCT32));
    unsetenv("QORVEL_TEX_LOG");
    FILE* f = std::fopen(path.c_str(), "r");
    ASSERT_NE(f, nullptr);
    char line[512];
    ASSERT_TRUE(std::fgets(line, sizeof line, f));
    EXPECT_STREQ(line, "name,psm,w,h,indices,palette,plain,text,pics,pic,px,py,pw,ph,tbp,tbw\n");
    ASSERT_TRUE(std::fgets(line, sizeof line, f));
    std::fclose(f);
    std::string l = line;
    EXPECT_NE(l.find(",14,4,4,"), std::string::npos) << l;
    EXPECT_NE(l.find(",0,0,0,0000000000000000,0,0,0,0,0,2\n"), std::string::npos) << l;
}
