// GS local memory: layout tables, uploads per format, change tracking,
// de-duplication and the state blocks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "runtime/gs/gs.h"

namespace {

struct Qw {
    u64 lo, hi;
};

void set_transfer(u32 dbp, u32 dbw, u32 dpsm, u32 x, u32 y, u32 w, u32 h) {
    reg_write(0x50, (u64)dbp << 32 | (u64)dbw << 48 | (u64)dpsm << 56);
    reg_write(0x51, (u64)x << 32 | (u64)y << 48);
    reg_write(0x52, w | (u64)h << 32);
    reg_write(0x53, 0);
}

// Sends bytes as IMAGE data on PATH3 (padded to whole quadwords).
void send_image(const std::vector<u8>& bytes) {
    u32 nq = (u32)((bytes.size() + 15) / 16);
    std::vector<Qw> q(nq);
    std::memcpy(q.data(), bytes.data(), bytes.size());
    std::vector<Qw> d;
    for (u32 at = 0; at < nq; at += 0x7FFF) {  // NLOOP holds 15 bits
        u32 n = nq - at < 0x7FFF ? nq - at : 0x7FFF;
        d.push_back({(u64)n | (u64)(at + n == nq) << 15 | (u64)2 << 58, 0});
        d.insert(d.end(), q.begin() + at, q.begin() + at + n);
    }
    gif_dma((const u8*)d.data(), (u32)d.size());
}

void upload(u32 dbp, u32 dbw, u32 dpsm, u32 x, u32 y, u32 w, u32 h, const std::vector<u8>& bytes) {
    set_transfer(dbp, dbw, dpsm, x, y, w, h);
    send_image(bytes);
}

// Pixel i of packed transfer data.
u32 packed_pixel(const std::vector<u8>& b, u32 bpp, u32 i) {
    switch (bpp) {
    case 32: return b[4 * i] | b[4 * i + 1] << 8 | b[4 * i + 2] << 16 | (u32)b[4 * i + 3] << 24;
    case 24: return b[3 * i] | b[3 * i + 1] << 8 | b[3 * i + 2] << 16;
    case 16: return b[2 * i] | b[2 * i + 1] << 8;
    case 8: return b[i];
    default: return (b[i / 2] >> (4 * (i & 1))) & 0xF;
    }
}

class GsMemTest : public ::testing::Test {
protected:
    void SetUp() override { gs_reset(); }
    void TearDown() override {
        gs_t8_fast_path(1);
        unsetenv("QORVEL_UPLOAD_DEDUP");
        gs_reset();
    }
};

template <size_t N>
bool bijection(const u16* t, size_t n) {
    std::vector<int> seen(N, 0);
    for (size_t i = 0; i < n; i++) {
        if (t[i] >= N || seen[t[i]]++) return false;
    }
    return n == N;
}

}  // namespace

TEST_F(GsMemTest, EveryTableIsABijectionOntoItsPage) {
    EXPECT_TRUE(bijection<2048>(&gs_tab.in32[0][0][0], 2048));
    EXPECT_TRUE(bijection<2048>(&gs_tab.in32[1][0][0], 2048));
    for (int t = 0; t < 4; t++) EXPECT_TRUE(bijection<4096>(&gs_tab.in16[t][0][0], 4096)) << t;
    EXPECT_TRUE(bijection<8192>(&gs_tab.in8[0][0], 8192));
    EXPECT_TRUE(bijection<16384>(&gs_tab.in4[0][0], 16384));
    EXPECT_TRUE(bijection<512>(&gs_tab.col4[0][0], 512));
    std::vector<int> c8(256, 0);
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++) c8[gs_tab.col8[y][x]]++;
    for (int v : c8) EXPECT_EQ(v, 1);
    // Spot checks of the arrangements: blocks, columns and the Z variants.
    EXPECT_EQ(gs_tab.in32[0][0][8], 64);    // block 1
    EXPECT_EQ(gs_tab.in32[0][8][0], 128);   // block 2
    EXPECT_EQ(gs_tab.in32[0][2][0], 16);
    EXPECT_EQ(gs_tab.in32[1][0][0], 24 * 64);
    EXPECT_EQ(gs_tab.in16[0][0][16], 2 * 128);
    EXPECT_EQ(gs_tab.in16[2][0][32], 16 * 128);
    EXPECT_EQ(gs_tab.in16[1][0][0], 24 * 128);
    EXPECT_EQ(gs_tab.col8[4][0], 96);
    EXPECT_EQ(gs_tab.col8[4][4], 64);
    EXPECT_EQ(gs_tab.col4[4][0], 192);
    EXPECT_EQ(gs_tab.in4[0][32], 2 * 512);
}

// The whole PSMT8 page against a reference built here from the GS
// arrangement: 16 x 16 blocks placed as PSMCT32 blocks, and inside a block
// four columns of four rows from the seed rows, plus 64 per column, with the
// pixel index XOR 4 in the odd columns.
TEST_F(GsMemTest, T8PageEqualsTheReferenceArrangement) {
    const int blocks[4][8] = {{0, 1, 4, 5, 16, 17, 20, 21},
                              {2, 3, 6, 7, 18, 19, 22, 23},
                              {8, 9, 12, 13, 24, 25, 28, 29},
                              {10, 11, 14, 15, 26, 27, 30, 31}};
    const int seed[4][16] = {{0, 4, 16, 20, 32, 36, 48, 52, 2, 6, 18, 22, 34, 38, 50, 54},
                             {8, 12, 24, 28, 40, 44, 56, 60, 10, 14, 26, 30, 42, 46, 58, 62},
                             {33, 37, 49, 53, 1, 5, 17, 21, 35, 39, 51, 55, 3, 7, 19, 23},
                             {41, 45, 57, 61, 9, 13, 25, 29, 43, 47, 59, 63, 11, 15, 27, 31}};
    int wrong = 0;
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 128; x++) {
            int by = y % 16, column = by / 4;
            int in_block = seed[by % 4][(x % 16) ^ (column & 1 ? 4 : 0)] + 64 * column;
            int want = blocks[y / 16][x / 16] * 256 + in_block;
            if (y < 16 && x < 16) EXPECT_EQ(gs_tab.col8[y][x], in_block) << x << "," << y;
            if (gs_tab.in8[y][x] != want && wrong++ < 8)
                ADD_FAILURE() << "PSMT8 pixel (" << x << ", " << y << "): byte " << gs_tab.in8[y][x] << ", want "
                              << want;
        }
    EXPECT_EQ(wrong, 0);
}

// Upload then read back every pixel, for every format, at random
// rectangles over random memory: the bits outside the format stay.
TEST_F(GsMemTest, UploadReadBackEveryFormat) {
    const u32 fmts[] = {PSMCT32, PSMCT24, PSMCT16, PSMCT16S, PSMT8,  PSMT4, PSMT8H,
                        PSMT4HL, PSMT4HH, PSMZ32,  PSMZ24,   PSMZ16, PSMZ16S};
    std::mt19937 rng(1234);
    for (u32 psm : fmts) {
        for (int round = 0; round < 3; round++) {
            SCOPED_TRACE(::testing::Message() << "psm " << std::hex << psm << " round " << round);
            for (u32 i = 0; i < GS_VRAM_WORDS; i += 7) gs_vram[i] = rng();
            for (u32 i = 0; i < 0x8000; i++) gs_vram[rng() & (GS_VRAM_WORDS - 1)] = rng();
            GsFmt f = gs_fmt(psm);
            u32 bpp = gs_bpp(psm);
            bool small = f.kind == GK_8 || f.kind == GK_4;
            u32 dbw = small ? 2 * (1 + rng() % 4) : 1 + rng() % 6;
            u32 width = small ? 64 * dbw : 64 * dbw;
            u32 dbp = rng() % 16384;
            u32 w = 1 + rng() % 70, h = 1 + rng() % 40;
            if (w > width) w = width;
            u32 x = rng() % (width - w + 1), y = rng() % 300;
            std::vector<u8> data(((u64)w * h * bpp + 7) / 8);
            for (auto& b : data) b = (u8)rng();
            // The word of every pixel before the upload, for the kept bits.
            std::vector<u32> before(w * h);
            auto word_of = [&](u32 px, u32 py) { return gs_word32(dbp, dbw, px, py, f.z); };
            for (u32 i = 0; i < w * h; i++) before[i] = gs_vram[word_of(x + i % w, y + i / w)];
            upload(dbp, dbw, psm, x, y, w, h, data);
            ASSERT_EQ(gs_regs.pixels_written, w * h);
            for (u32 i = 0; i < w * h; i++) {
                u32 px = x + i % w, py = y + i / w;
                ASSERT_EQ(gs_pixel_read(f, dbp, dbw, px, py), packed_pixel(data, bpp, i))
                    << "pixel " << px << "," << py;
                u32 keep = f.kind == GK_24 ? 0xFF000000u : f.kind == GK_8H ? 0x00FFFFFFu
                         : f.kind == GK_4HL ? 0xF0FFFFFFu : f.kind == GK_4HH ? 0x0FFFFFFFu : 0;
                if (keep) {
                    ASSERT_EQ(gs_vram[word_of(px, py)] & keep, before[i] & keep);
                }
            }
        }
    }
    // T4 takes the low nibble of each byte first.
    gs_reset();
    upload(0, 2, PSMT4, 0, 0, 2, 1, {0x21});
    EXPECT_EQ(gs_pixel_read(gs_fmt(PSMT4), 0, 2, 0, 0), 1u);
    EXPECT_EQ(gs_pixel_read(gs_fmt(PSMT4), 0, 2, 1, 0), 2u);
}

TEST_F(GsMemTest, T8FastPathEqualsSlowPathOverWholeMemory) {
    std::mt19937 rng(99);
    std::vector<u8> data(2048 * 2048);
    for (auto& b : data) b = (u8)rng();
    std::vector<u32> fast;
    for (int on : {1, 0}) {
        gs_reset();
        gs_t8_fast_path(on);
        upload(96, 32, PSMT8, 0, 0, 2048, 2048, data);  // every byte, wrapping at the top
        ASSERT_EQ(gs_regs.pixels_written, 2048u * 2048u);
        if (on) fast.assign(gs_vram, gs_vram + GS_VRAM_WORDS);
    }
    EXPECT_TRUE(std::equal(fast.begin(), fast.end(), gs_vram));
    // An offset rectangle on the fast path too.
    std::vector<u8> part(48 * 8);
    for (auto& b : part) b = (u8)rng();
    for (int on : {1, 0}) {
        gs_reset();
        gs_t8_fast_path(on);
        upload(3, 4, PSMT8, 16, 4, 48, 8, part);
        if (on) fast.assign(gs_vram, gs_vram + GS_VRAM_WORDS);
    }
    EXPECT_TRUE(std::equal(fast.begin(), fast.end(), gs_vram));
    for (u32 i = 0; i < 48 * 8; i++)
        ASSERT_EQ(gs_pixel_read(gs_fmt(PSMT8), 3, 4, 16 + i % 48, 4 + i / 48), part[i]);
}

TEST_F(GsMemTest, AddressesWrapAtFourMegabytes) {
    gs_pixel_write(gs_fmt(PSMCT32), 16384, 1, 0, 0, 0xCAFEBABE);
    EXPECT_EQ(gs_vram[0], 0xCAFEBABEu);
    upload(16383, 1, PSMCT32, 8, 0, 1, 1, {1, 2, 3, 4});  // block 16383 + 1 = block 0
    EXPECT_EQ(gs_vram[0], 0x04030201u);
}

TEST_F(GsMemTest, PageCounters) {
    // A range that ends exactly on a page boundary raises the next page.
    pages_written(0, 32);
    EXPECT_EQ(gs_page_gen[0], 1u);
    EXPECT_EQ(gs_page_gen[1], 1u);
    EXPECT_EQ(gs_page_gen[2], 0u);
    EXPECT_EQ(gs_vram_writes, 1u);
    // A range past the top of memory goes on at page 0.
    pages_written(511 * 32 + 5, 64);
    EXPECT_EQ(gs_page_gen[511], 1u);
    EXPECT_EQ(gs_page_gen[0], 2u);
    EXPECT_EQ(gs_page_gen[1], 2u);
    EXPECT_EQ(gs_page_gen[2], 0u);
    // At most every page once.
    std::memset(gs_page_gen, 0, sizeof gs_page_gen);
    pages_written(100, 0x100000);
    for (u32 p = 0; p < GS_PAGES; p++) ASSERT_EQ(gs_page_gen[p], 1u);
    // An upload near the top raises the pages it wraps onto.
    std::memset(gs_page_gen, 0, sizeof gs_page_gen);
    upload(16352, 1, PSMCT32, 0, 0, 64, 64, std::vector<u8>(64 * 64 * 4, 7));
    EXPECT_GT(gs_page_gen[511], 0u);
    EXPECT_GT(gs_page_gen[0], 0u);
    EXPECT_GT(gs_page_gen[1], 0u);
    EXPECT_EQ(gs_vram[gs_word32(16352, 1, 0, 32, 0)], 0x07070707u);  // row 32 lives in page 0
}

TEST_F(GsMemTest, TransferBlocksSkipWholePageRows) {
    u32 first, count;
    set_transfer(64, 2, PSMCT32, 0, 70, 16, 4);
    transfer_blocks(&first, &count);
    u32 total = (2 * 32 * (70 + 4 + 64) * 64 / 8 + 255) / 256;
    EXPECT_EQ(first, 64u + 2 * 2 * 32);
    EXPECT_EQ(count, total - 2 * 2 * 32);
    set_transfer(0, 3, PSMT4, 0, 130, 16, 4);
    transfer_blocks(&first, &count);
    EXPECT_EQ(first, 2u * 32);  // one 128-row page row of (3 + 1) / 2 pages
}

TEST_F(GsMemTest, PageHashesFollowTheCounters) {
    u64 h0 = pages_hash(3, 2);
    gs_vram[3 * 2048 + 10] = 5;  // not through a transfer: the cache keeps its value
    EXPECT_EQ(pages_hash(3, 2), h0);
    pages_written(3 * 32, 1);
    u64 h1 = pages_hash(3, 2);
    EXPECT_NE(h1, h0);
    gs_vram[3 * 2048 + 10] = 0;
    gs_page_gen[3]++;
    EXPECT_EQ(pages_hash(3, 2), h0);
    EXPECT_NE(pages_hash(4, 2), h0);
    // Lanes: every byte counts, the seed counts.
    std::vector<u8> a(64, 1);
    u64 ha = hash_lanes(a.data(), 64, 0);
    a[63] = 2;
    EXPECT_NE(hash_lanes(a.data(), 64, 0), ha);
    EXPECT_NE(hash_lanes(a.data(), 64, 1), hash_lanes(a.data(), 64, 0));
}

TEST_F(GsMemTest, RepeatedUploadsAreSkipped) {
    std::vector<u8> tex(32 * 32 * 4);
    for (size_t i = 0; i < tex.size(); i++) tex[i] = (u8)(i * 13);
    upload(320, 1, PSMCT32, 0, 0, 32, 32, tex);
    EXPECT_EQ(gs_upload_written.load(), 1u);
    u32 gen = gs_page_gen[10];
    upload(320, 1, PSMCT32, 0, 0, 32, 32, tex);
    EXPECT_EQ(gs_upload_written.load(), 1u);
    EXPECT_EQ(gs_upload_skipped.load(), 1u);
    EXPECT_EQ(gs_page_gen[10], gen);
    EXPECT_EQ(gs_regs.pixels_written, 32u * 32u);
    // Other bytes: written.
    tex[5] ^= 1;
    upload(320, 1, PSMCT32, 0, 0, 32, 32, tex);
    EXPECT_EQ(gs_upload_written.load(), 2u);
    // A local-to-local copy onto those pages makes the same upload write again.
    upload(320, 1, PSMCT32, 0, 0, 32, 32, tex);
    EXPECT_EQ(gs_upload_skipped.load(), 2u);
    reg_write(0x50, (u64)0 | (u64)1 << 16 | (u64)320 << 32 | (u64)1 << 48);
    reg_write(0x51, 0);
    reg_write(0x52, 4 | (u64)4 << 32);
    reg_write(0x53, 2);
    upload(320, 1, PSMCT32, 0, 0, 32, 32, tex);
    EXPECT_EQ(gs_upload_written.load(), 3u);
    EXPECT_EQ(gs_vram[gs_word32(320, 1, 0, 0, 0)], (u32)(tex[0] | tex[1] << 8 | tex[2] << 16 | tex[3] << 24));
}

TEST_F(GsMemTest, DeduplicationSwitchedOff) {
    setenv("QORVEL_UPLOAD_DEDUP", "0", 1);
    gs_reset();  // the switch is read again at the next flush
    std::vector<u8> tex(16 * 16 * 4, 3);
    upload(0, 1, PSMCT32, 0, 0, 16, 16, tex);
    upload(0, 1, PSMCT32, 0, 0, 16, 16, tex);
    EXPECT_EQ(gs_upload_written.load(), 2u);
    EXPECT_EQ(gs_upload_skipped.load(), 0u);
}

// A transfer flushed early (as a textured draw does) goes on where it
// stopped, the bytes of a pixel cut in two included.
TEST_F(GsMemTest, EarlyFlushContinues) {
    std::vector<u8> data(10 * 3 * 3);
    for (size_t i = 0; i < data.size(); i++) data[i] = (u8)(i + 1);
    set_transfer(32, 1, PSMCT24, 4, 2, 10, 3);
    std::vector<u8> a(data.begin(), data.begin() + 16), b(data.begin() + 16, data.end());
    send_image(a);
    transfer_flush();
    EXPECT_EQ(gs_regs.pixels_written, 5u);
    EXPECT_EQ(gs_tbuf_len, 1u);
    send_image(b);
    EXPECT_EQ(gs_regs.pixels_written, 30u);
    for (u32 i = 0; i < 30; i++)
        ASSERT_EQ(gs_pixel_read(gs_fmt(PSMCT24), 32, 1, 4 + i % 10, 2 + i / 10), packed_pixel(data, 24, i));
    // Data past the end of the transfer is dropped.
    u32 w = gs_upload_written.load();
    send_image(std::vector<u8>(16, 0xEE));
    EXPECT_EQ(gs_upload_written.load(), w);
}

TEST_F(GsMemTest, StateRoundTrip) {
    std::mt19937 rng(5);
    for (u32 i = 0; i < GS_VRAM_WORDS; i += 3) gs_vram[i] = rng();
    gs_page_gen[7] = 77;
    rt_fbp[9] = 1;
    reg_write(0x4C, 0x123);
    set_transfer(0, 1, PSMCT32, 0, 0, 64, 64);
    send_image(std::vector<u8>(48, 0x42));  // 48 bytes pending
    gif_paths[2] = {0x8001, 0x55, 1, 0};
    gs_cur_path = 2;
    ASSERT_EQ(gs_tbuf_len, 48u);
    std::vector<u32> mem(gs_vram, gs_vram + GS_VRAM_WORDS);
    GsRegisters regs = gs_regs;
    GifPathState ps[3];
    std::memcpy(ps, gif_paths, sizeof ps);
    FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    gs_state_io(f, 1);
    gs_reset();
    u32 writes = gs_vram_writes;
    std::rewind(f);
    gs_state_io(f, 0);
    std::fclose(f);
    EXPECT_TRUE(std::equal(mem.begin(), mem.end(), gs_vram));
    EXPECT_EQ(std::memcmp(&regs, &gs_regs, sizeof gs_regs), 0);
    EXPECT_EQ(std::memcmp(ps, gif_paths, sizeof ps), 0);
    EXPECT_EQ(gs_page_gen[7], 77u);
    EXPECT_EQ(rt_fbp[9], 1u);
    EXPECT_EQ(gs_cur_path, 2u);
    ASSERT_EQ(gs_tbuf_len, 48u);
    EXPECT_EQ(gs_tbuf[47], 0x42);
    EXPECT_GT(gs_vram_writes, writes);
}

// A restored state may carry the same counters over other contents: no
// cached page hash or upload record outlives the restore.
TEST_F(GsMemTest, RestoreForgetsWhatCountersVouchedFor) {
    FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    pages_written(0, 80);  // a state of zero memory whose first pages count 1
    gs_state_io(f, 1);
    gs_reset();
    std::vector<u8> tex(16 * 16 * 4, 0x11);
    upload(0, 1, PSMCT32, 0, 0, 16, 16, tex);  // the same pages now count 1 over the texture
    u64 h_tex = pages_hash(0, 1);
    std::rewind(f);
    gs_state_io(f, 0);
    std::fclose(f);
    EXPECT_NE(pages_hash(0, 1), h_tex);
    upload(0, 1, PSMCT32, 0, 0, 16, 16, tex);  // not a repeat of the upload before the restore
    EXPECT_EQ(gs_upload_skipped.load(), 0u);
    EXPECT_EQ(gs_vram[0], 0x11111111u);
}

TEST_F(GsMemTest, DumpIsCt32AtWidth1024) {
    gs_pixel_write(gs_fmt(PSMCT32), 0, 16, 700, 900, 0x00123456);
    gs_pixel_write(gs_fmt(PSMCT32), 0, 16, 1023, 0, 0x80FFFFFF);
    std::vector<u32> out(1024 * 1024);
    gs_dump_vram(out.data());
    EXPECT_EQ(out[900 * 1024 + 700], 0xFF123456u);
    EXPECT_EQ(out[1023], 0xFFFFFFFFu);
    EXPECT_EQ(out[0], 0xFF000000u);
}
