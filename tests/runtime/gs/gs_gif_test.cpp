// GIF parsing on the three paths and GS register writes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "runtime/gs/gs.h"
#include "runtime/ee/prof.h"
#include "runtime/dma/vu.h"

namespace {

// One quadword in memory order, low half first. Arrays of it are passed to the parser as plain
// bytes, so it must stay exactly 16 bytes.
struct Qw {
    u64 lo, hi;
};

// A GIFtag quadword.
Qw tag(u32 nloop, int eop, u32 flg, u32 nreg, u64 regs, int pre = 0, u32 prim = 0) {
    // NLOOP is in bits 0 to 14, EOP in 15, PRE in 46, PRIM in 47 to 57, FLG in 58 and 59 and NREG
    // in 60 to 63. The high half lists the registers, four bits each, lowest first: 0x512 means
    // ST, RGBAQ, XYZ2.
    u64 lo = (nloop & 0x7FFF) | (u64)(eop & 1) << 15 | (u64)(pre & 1) << 46 |
             (u64)(prim & 0x7FF) << 47 | (u64)(flg & 3) << 58 | (u64)(nreg & 0xF) << 60;
    return {lo, regs};
}
// A quadword for the A+D descriptor: the value in the low half, the register address in the high
// half.
Qw ad(u32 addr, u64 v) { return {v, addr}; }
// The PACKED form of XYZ2. X and Y have 32 bits each to sit in, and ADC is bit 111 of the
// quadword, which is bit 47 of the high half.
Qw xyz2(u16 x, u16 y, u32 z, int adc = 0) {
    return {(u64)x | (u64)y << 32, (u64)z | (u64)(adc & 1) << 47};
}

// One call of the vertex hook together with the registers as they stood at that moment. This lets
// a test check that colour, texture coordinates and PRIM were written before the vertex and not
// after it.
struct VertexCall {
    u16 x, y;
    u32 z;
    int kick;
    u64 rgbaq, prim, st;
    u32 q;
    bool operator==(const VertexCall&) const = default;
};
// Global, so that log_vertex, a plain function, can reach it. SetUp empties it for each test.
std::vector<VertexCall> vlog;
struct Kick {
    u16 x, y;
    u32 z;
    int kick;
};
void log_vertex(u16 x, u16 y, u32 z, int kick) {
    vlog.push_back({x, y, z, kick, gs_regs.rgbaq, gs_regs.prim, gs_regs.st, gs_regs.q});
}

class GifTest : public ::testing::Test {
protected:
    // Puts log_vertex in place of the usual vertex hook, so these tests see what the parser sends
    // without assembling primitives. TearDown puts all the hooks back, including any that a test
    // changed itself.
    void SetUp() override {
        gs_reset();
        vlog.clear();
        saved = gs_hooks;
        gs_hooks.vertex = log_vertex;
    }
    void TearDown() override { gs_hooks = saved; }
    GsHooks saved;
};

// Feeds quadwords to one path and returns how many were used. The index counts from 0, so path 1
// is PATH2. With packet set, parsing stops at the end of a packet; otherwise it goes on to the end
// of the data.
u32 run(const std::vector<Qw>& d, int path, int packet = 0) {
    return gif(&gif_paths[path], (const u8*)d.data(), (u32)d.size(), packet);
}

std::vector<Qw> cat(std::initializer_list<std::vector<Qw>> parts) {
    std::vector<Qw> r;
    for (auto& p : parts) r.insert(r.end(), p.begin(), p.end());
    return r;
}

}  // namespace

// The edge cases of the parser, each a stream, a mode and what must follow.
TEST_F(GifTest, EdgeCases) {
    struct Case {
        const char* name;
        std::vector<Qw> data;
        int packet;
        // The quadwords used, tags included. REGLIST holds two values in a quadword, so 3 loops of
        // 1 register take 2 quadwords and the tag, 3 in all, and the unused fourth half is
        // dropped.
        u32 consumed;
        std::vector<Kick> verts;
        // Looks at the registers or the parser after the run; null where the vertices say enough.
        std::function<void()> check;
    };
    std::vector<Qw> sixteen(16);
    for (int i = 0; i < 16; i++) sixteen[i] = xyz2((u16)i, 0, 0);
    const Case cases[] = {
        {"NREG 0 means 16 registers",
         cat({{tag(1, 1, 0, 0, 0x5555555555555555ULL)}, sixteen}), 0, 17,
         {{0, 0, 0, 1}, {1, 0, 0, 1}, {2, 0, 0, 1}, {3, 0, 0, 1}, {4, 0, 0, 1}, {5, 0, 0, 1},
          {6, 0, 0, 1}, {7, 0, 0, 1}, {8, 0, 0, 1}, {9, 0, 0, 1}, {10, 0, 0, 1}, {11, 0, 0, 1},
          {12, 0, 0, 1}, {13, 0, 0, 1}, {14, 0, 0, 1}, {15, 0, 0, 1}},
         [] { EXPECT_EQ(gif_paths[1].loops, 0); }},
        {"FLG 3 is IMAGE: its quadwords are data, not tags",
         {tag(2, 0, 3, 1, 5), xyz2(1, 1, 1), xyz2(2, 2, 2), tag(1, 1, 0, 1, 5), xyz2(7, 8, 9)}, 0,
         5, {{7, 8, 9, 1}}, nullptr},
        {"REGLIST with odd NLOOP x NREG drops the last high half",
         {tag(3, 1, 1, 1, 0x5), {0x00050004ULL | (u64)3 << 32, 0x0007000AULL},
          {0x000B000CULL, 0x0000FFFFULL}},
         0, 3, {{4, 5, 3, 1}, {10, 7, 0, 1}, {12, 11, 0, 1}},
         [] { EXPECT_EQ(gif_paths[1].loops, 0); }},
        {"REGLIST descriptors E and F write nothing",
         {tag(1, 1, 1, 2, 0xEF), {0x1111, 0x2222}}, 0, 2, {}, [] {
             // The tag has no PRE bit and its descriptors are E and F, so both registers must
             // still hold the 0 from the reset.
             EXPECT_EQ(gs_regs.prim_written, 0u);
             EXPECT_EQ(gs_regs.rgbaq, 0u);
         }},
        {"PRE writes PRIM in REGLIST mode", {tag(0, 0, 1, 1, 0, 1, 0x14C)}, 0, 1, {},
         [] { EXPECT_EQ(gs_regs.prim_written, 0x14Cu); }},
        {"PRE writes PRIM in IMAGE mode", {tag(0, 0, 2, 1, 0, 1, 0x007)}, 0, 1, {},
         [] { EXPECT_EQ(gs_regs.prim_written, 7u); }},
        {"PRE with NLOOP 0 in PACKED mode", {tag(0, 1, 0, 1, 0, 1, 0x3)}, 0, 1, {},
         [] { EXPECT_EQ(gs_regs.prim, 3u); }},
        {"packet mode: EOP with NLOOP 0 returns after one quadword",
         {tag(0, 1, 0, 1, 5), tag(1, 1, 0, 1, 5), xyz2(1, 1, 1)}, 1, 1, {},
         [] { EXPECT_EQ(gif_paths[1].tag, 0u); }},
        {"packet mode stops after the EOP packet's data",
         {tag(1, 1, 0, 1, 5), xyz2(1, 2, 3), tag(1, 1, 0, 1, 5), xyz2(4, 5, 6)}, 1, 2,
         {{1, 2, 3, 1}}, [] { EXPECT_EQ(gif_paths[1].tag, 0u); }},
        {"stream mode goes on over NLOOP 0 tags and EOP",
         {tag(0, 1, 0, 1, 5), tag(1, 1, 0, 1, 5), xyz2(1, 1, 1)}, 0, 3, {{1, 1, 1, 1}}, nullptr},
        {"PACKED XYZ2 with ADC queues without a kick; XYZF2 drops fog",
         {tag(1, 1, 0, 3, 0xC45), xyz2(1, 2, 0x12345678, 1),
          {(u64)3 | (u64)4 << 32, (u64)0xAB << 36 | (u64)0xABCDEF << 4 | 0xF},
          {(u64)5 | (u64)6 << 32, (u64)0x777 << 4 | (u64)1 << 47}},
         0, 4, {{1, 2, 0x12345678, 0}, {3, 4, 0xABCDEF, 1}, {5, 6, 0x777, 0}}, nullptr},
        {"PACKED RGBAQ takes Q from a PACKED ST",
         {tag(1, 1, 0, 3, 0x512), {0x3F800000ULL, 0x40400000ULL},
          {0x11 | (u64)0x22 << 32, 0x33 | (u64)0x44 << 32}, xyz2(0, 0, 0)},
         0, 4, {{0, 0, 0, 1}}, [] {
             // The low half of the ST quadword is S and T, and the Q that follows is only latched.
             // The RGBAQ after it joins that Q, 0x40400000, with one byte from each colour word,
             // giving 0x44332211 in the low half.
             EXPECT_EQ(gs_regs.st, 0x3F800000ULL);
             EXPECT_EQ(gs_regs.rgbaq, 0x4040000044332211ULL);
             EXPECT_EQ(vlog.at(0).q, 0x40400000u);
         }},
        {"A+D RGBAQ sets the Q latch from its own bits",
         {tag(1, 1, 0, 1, 0xE), ad(0x01, 0x3F00000001020304ULL)}, 0, 2, {},
         [] { EXPECT_EQ(gs_regs.q, 0x3F000000u); }},
        {"PACKED UV and PRIM are masked",
         {tag(1, 1, 0, 2, 0x30), {0xFFFFFFFFFFFFFFFFULL, 0}, {0xFFFFFFFFFFFFFFFFULL, 0}}, 0, 3,
         {}, [] {
             // PRIM keeps 11 bits, and U and V keep 14 bits each.
             EXPECT_EQ(gs_regs.prim_written, 0x7FFu);
             EXPECT_EQ(gs_regs.uv, 0x3FFF3FFFu);
         }},
        {"IMAGE data without a transfer is consumed and dropped",
         {tag(2, 1, 2, 1, 0), {~0ull, ~0ull}, {~0ull, ~0ull}}, 0, 3, {}, [] {
             // No TRXDIR write started a transfer, so the two quadwords must reach neither memory
             // nor the transfer buffer.
             for (u32 i = 0; i < 64; i++) ASSERT_EQ(gs_vram[i], 0u);
             EXPECT_EQ(gs_tbuf_len, 0u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case may leave a path in the middle of a packet, so the whole state is reset before
        // the next.
        gs_reset();
        vlog.clear();
        EXPECT_EQ(run(c.data, 1, c.packet), c.consumed);
        // Must stop here if the sizes differ, because the loop below indexes both lists.
        ASSERT_EQ(vlog.size(), c.verts.size());
        for (size_t i = 0; i < vlog.size(); i++) {
            EXPECT_EQ(vlog[i].x, c.verts[i].x);
            EXPECT_EQ(vlog[i].y, c.verts[i].y);
            EXPECT_EQ(vlog[i].z, c.verts[i].z);
            EXPECT_EQ(vlog[i].kick, c.verts[i].kick);
        }
        if (c.check) c.check();
    }
}

// Writes registers directly, without the parser, and checks masking, vertex kicks, the effective
// PRIM, TEX2 and the two contexts.
TEST_F(GifTest, RegisterWrites) {
    // XYZ register forms and their kicks.
    reg_write(0x04, 0x00ABCDEF00020001ULL | 0xFF00000000000000ULL);
    reg_write(0x05, 0x1234567800040003ULL);
    reg_write(0x0C, 0x0000000500060005ULL);
    reg_write(0x0D, 0x0000000700080007ULL);
    ASSERT_EQ(vlog.size(), 4u);
    // XYZF2 keeps 24 bits of Z; the top byte is fog and is dropped. The two registers written
    // last, XYZF3 and XYZ3, queue without a kick.
    EXPECT_EQ(vlog[0].z, 0xABCDEFu);
    EXPECT_EQ(vlog[0].kick, 1);
    EXPECT_EQ(vlog[1].z, 0x12345678u);
    EXPECT_EQ(vlog[2].kick, 0);
    EXPECT_EQ(vlog[3].x, 7);
    EXPECT_EQ(vlog[3].y, 8);
    EXPECT_EQ(vlog[3].kick, 0);

    // The effective PRIM follows PRMODECONT.
    gs_regs.nverts = 2;
    reg_write(0x00, 0x7FF);
    EXPECT_EQ(gs_regs.prim, 0x7FFu);
    EXPECT_EQ(gs_regs.nverts, 0u);
    // PRMODECONT still selects PRIM as the source of the attributes, so this value is stored
    // without taking effect.
    reg_write(0x1B, 0x0A8);
    EXPECT_EQ(gs_regs.prim, 0x7FFu);
    // Now the primitive type, bits 0 to 2, comes from PRIM and the attributes above it come from
    // PRMODE: 0x0A8 | 7 = 0x0AF. The PRIM write that follows changes the type alone, giving 0x0AB.
    reg_write(0x1A, 0);
    EXPECT_EQ(gs_regs.prim, 0x0AFu);
    reg_write(0x00, 0x003);
    EXPECT_EQ(gs_regs.prim, 0x0ABu);
    EXPECT_EQ(gs_regs.prim_written, 3u);

    // TEX2 replaces PSM, CBP, CPSM, CSM and CSA only.
    reg_write(0x07, ~0ull);
    reg_write(0x17, 0);
    EXPECT_EQ(gs_regs.tex0[1], 0xE000001FFC0FFFFFULL);
    reg_write(0x16, ~0ull);
    EXPECT_EQ(gs_regs.tex0[0], 0x1FFFFFE003F00000ULL);

    // Pairs land in their context; FBA keeps bit 0; unknown addresses are ignored.
    reg_write(0x48, 0x48);
    // Most of these values equal the register's own address, so one that lands in the wrong field
    // or context is easy to recognise.
    reg_write(0x47, 0x47);
    reg_write(0x4B, 0xFF);
    reg_write(0x4D, 0x4D);
    reg_write(0x41, 0x41);
    reg_write(0x19, 0x19);
    EXPECT_EQ(gs_regs.test[0], 0x47u);
    EXPECT_EQ(gs_regs.test[1], 0x48u);
    EXPECT_EQ(gs_regs.fba[1], 1u);
    EXPECT_EQ(gs_regs.frame[1], 0x4Du);
    EXPECT_EQ(gs_regs.scissor[1], 0x41u);
    EXPECT_EQ(gs_regs.xyoffset[1], 0x19u);
    // Comparing the whole structure catches a stray write to any field, not just to the ones named
    // in this test.
    GsRegisters before = gs_regs;
    for (u32 a : {0x0Au, 0x1Cu, 0x3Cu, 0x44u, 0x45u, 0x46u, 0x49u, 0x54u, 0x60u, 0x61u, 0x62u, 0xFFu})
        reg_write(a, ~0ull);
    EXPECT_EQ(std::memcmp(&before, &gs_regs, sizeof gs_regs), 0);
}

// All the position and size bits are set to show the masks: 11 bits for the position and 12 for
// the size. The transfer counts as active once TRXDIR is written with 0.
TEST_F(GifTest, TrxdirLatchesAndDirections) {
    reg_write(0x50, (u64)0x20 << 32 | (u64)2 << 48);
    reg_write(0x51, (u64)0xFFFF << 32 | (u64)0xFFFF << 48);
    reg_write(0x52, 0xFFFFFFFFull | (u64)0xFFFFF << 32);
    reg_write(0x53, 0);
    EXPECT_EQ(gs_regs.dsax, 0x7FFu);
    EXPECT_EQ(gs_regs.dsay, 0x7FFu);
    EXPECT_EQ(gs_regs.rrw, 0xFFFu);
    EXPECT_EQ(gs_regs.rrh, 0xFFFu);
    EXPECT_EQ(gs_regs.trx_active, 1u);
    // Local to host reads nothing back and ends the upload.
    gs_vram[5] = 0x12345678;
    reg_write(0x53, 1);
    EXPECT_EQ(gs_regs.trx_active, 0u);
    EXPECT_EQ(gs_vram[5], 0x12345678u);
    // The upload was ended by the local-to-host write, so image data that comes now must be
    // dropped and not buffered.
    std::vector<Qw> img = {tag(1, 1, 2, 1, 0), {~0ull, ~0ull}};
    run(img, 2);
    EXPECT_EQ(gs_tbuf_len, 0u);
}

// A transfer cut short is flushed by the next TRXDIR: its data lands at the
// old transfer's latched position and size, in the buffer BITBLTBUF names now.
TEST_F(GifTest, TrxdirFlushesThePendingTransfer) {
    auto bitbltbuf = [](u32 dbp) { reg_write(0x50, (u64)dbp << 32 | (u64)1 << 48 | (u64)PSMCT32 << 56); };
    bitbltbuf(0x100);
    reg_write(0x51, (u64)4 << 32 | (u64)2 << 48);  // DSAX 4, DSAY 2
    reg_write(0x52, 8 | (u64)2 << 32);              // 8 x 2
    reg_write(0x53, 0);
    std::vector<Qw> img = {tag(2, 1, 2, 1, 0)};
    // Each quadword holds four PSMCT32 pixels. The first gives 1, 2, 3, 4, and the second adds 4
    // to each for 5, 6, 7, 8.
    for (u32 i = 0; i < 2; i++) img.push_back({0x0000000200000001ull + 0x0000000200000002ull * 2 * i,
                                               0x0000000400000003ull + 0x0000000200000002ull * 2 * i});
    run(img, 2);  // 8 of the 16 pixels: held back
    // Half of the 64 bytes have come, so nothing may be in memory yet.
    EXPECT_EQ(gs_pixel_read(gs_fmt(PSMCT32), 0x100, 1, 4, 2), 0u);
    bitbltbuf(0x200);
    reg_write(0x51, 0);
    reg_write(0x52, 1 | (u64)1 << 32);
    // This write flushes the 8 waiting pixels. They go to (4, 2), the old position, but into
    // buffer 0x200, because the buffer registers are read at the time of the flush.
    reg_write(0x53, 0);
    EXPECT_EQ(gs_tbuf_len, 0u);
    for (u32 x = 0; x < 8; x++) {
        EXPECT_EQ(gs_pixel_read(gs_fmt(PSMCT32), 0x200, 1, 4 + x, 2), x + 1) << x;
        EXPECT_EQ(gs_pixel_read(gs_fmt(PSMCT32), 0x100, 1, 4 + x, 2), 0u) << x;
    }
    EXPECT_EQ(gs_pixel_read(gs_fmt(PSMCT32), 0x200, 1, 4, 3), 0u);  // the missing row stays
    // The new transfer starts afresh at its own position.
    std::vector<Qw> one = {tag(1, 1, 2, 1, 0), {0x99, 0}};
    // The new transfer is 1 x 1 at (0, 0), so a single pixel completes it. Nothing from the old
    // position or its data may carry over.
    run(one, 2);
    EXPECT_EQ(gs_pixel_read(gs_fmt(PSMCT32), 0x200, 1, 0, 0), 0x99u);
}

// VU1 memory is 1024 quadwords and a packet may run past its end and go on at 0. The tag is at
// 0x3F0, vertices 1 to 15 fill the rest of the memory, and 16 to 31 lie at quadwords 0 to 15.
TEST_F(GifTest, XgkickWrapsRoundVu1Memory) {
    static u8 mem[VU1_MEM_SIZE];
    std::memset(mem, 0, sizeof mem);
    // Masks the index with 0x3FF, so packets can be written across the end in the same way as they
    // are read.
    auto put = [&](u32 qw, Qw q) { std::memcpy(mem + 16 * (qw & 0x3FF), &q, 16); };
    put(0x3F0, tag(31, 1, 0, 1, 5));
    for (u32 i = 1; i < 32; i++) put(0x3F0 + i, xyz2((u16)i, 0, 0));
    put(16, tag(1, 1, 0, 1, 5));  // the next packet must not be read
    put(17, xyz2(999, 0, 0));
    gif_path1(mem, 0x3F0 | 0x400);  // only the low 10 bits count
    ASSERT_EQ(vlog.size(), 31u);
    // Entry 14 is the last vertex before the wrap and entry 15 the first one after it.
    EXPECT_EQ(vlog[14].x, 15);
    EXPECT_EQ(vlog[15].x, 16);
    EXPECT_EQ(vlog[30].x, 31);
    EXPECT_EQ(gif_paths[0].tag, 0u);
    // A packet that ends exactly at the end of memory reads nothing from 0.
    vlog.clear();
    put(0x3FE, tag(1, 1, 0, 1, 5));
    put(0x3FF, xyz2(42, 0, 0));
    put(0, tag(1, 1, 0, 1, 5));
    put(1, xyz2(43, 0, 0));
    gif_path1(mem, 0x3FE);
    ASSERT_EQ(vlog.size(), 1u);
    EXPECT_EQ(vlog[0].x, 42);
    // PATH1 starts clean at every kick, whatever the last one left.
    gif_paths[0].loops = 5;
    gif_paths[0].tag = 0x123;
    vlog.clear();
    gif_path1(mem, 0);
    ASSERT_EQ(vlog.size(), 1u);
    EXPECT_EQ(vlog[0].x, 43);
}

// Time is added to the counter only while perf_timing is set, but kicks and tags are counted
// either way.
TEST_F(GifTest, PathsCountTheirTimeAndKicks) {
    static u8 mem[VU1_MEM_SIZE];
    // A long packet of 1999 vertices, so that the time spent on it shows in a nanosecond counter.
    std::vector<Qw> d(2000, xyz2(1, 2, 3));
    d[0] = tag(1999, 1, 0, 1, 5);
    // NLOOP 0 with EOP: the kick reads one tag and ends, so it counts as a kick and sends no
    // vertices.
    Qw end = tag(0, 1, 0, 0, 0);
    std::memcpy(mem, &end, 16);
    u64 kicks = perf_counters.xgkicks, ns = perf_counters.gs_ns;
    perf_timing = 0;
    gif_dma((const u8*)d.data(), (u32)d.size());
    EXPECT_EQ(perf_counters.gs_ns.load(), ns);
    perf_timing = 1;
    gif_path2((const u8*)d.data(), (u32)d.size());
    gif_path1(mem, 0);
    perf_timing = 0;
    EXPECT_GT(perf_counters.gs_ns.load(), ns);
    EXPECT_EQ(perf_counters.xgkicks.load(), kicks + 1);
    // One tag from each of the three packets, including the one sent with timing off.
    EXPECT_EQ(gs_stats_tags(), 3u);
}

// A DMA packet is over when the loop with EOP has all its data. A tag without EOP leads on to the
// next tag within the same packet.
TEST_F(GifTest, DmaPacketEnds) {
    std::vector<Qw> d = {tag(2, 0, 0, 1, 5), xyz2(1, 0, 0), xyz2(2, 0, 0),
                         tag(1, 1, 0, 1, 5), xyz2(3, 0, 0), tag(1, 1, 0, 1, 5), xyz2(4, 0, 0)};
    int ended = -1;
    // A packet cut short: not ended, the next call continues it.
    EXPECT_EQ(gif_dma_packet((const u8*)d.data(), 2, &ended), 2u);
    EXPECT_EQ(ended, 0);
    // Goes on with the second vertex of the first tag, then takes the EOP tag and its vertex: 3 of
    // the 5 quadwords offered. The other packet is left for the next call.
    EXPECT_EQ(gif_dma_packet((const u8*)&d[2], 5, &ended), 3u);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(gif_paths[2].tag, 0u);
    EXPECT_EQ(vlog.size(), 3u);
    EXPECT_EQ(gif_dma_packet((const u8*)&d[5], 2, &ended), 2u);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(vlog.size(), 4u);
}

// A stream fed one quadword at a time gives the same calls, registers and
// memory as one call: tags, loops and transfers carry over between calls.
TEST_F(GifTest, StreamSplitAtEveryQuadword) {
    // The first part sets up a 7 x 3 upload through A+D. A pixel of 3 bytes does not divide a
    // quadword evenly, so some pixels are split between calls when the stream is fed in pieces.
    std::vector<Qw> s = {
        tag(1, 0, 0, 4, 0xEEEE),
        ad(0x50, (u64)0x40 << 32 | (u64)1 << 48 | (u64)PSMCT24 << 56),
        ad(0x51, (u64)3 << 32 | (u64)5 << 48),
        ad(0x52, 7 | (u64)3 << 32),
        ad(0x53, 0),
        tag(4, 0, 2, 1, 0),  // 21 CT24 pixels = 63 bytes
    };
    for (u32 i = 0; i < 4; i++) s.push_back({0x0706050403020100ULL + i * 0x1010101010101010ULL,
                                             0x0F0E0D0C0B0A0908ULL + i * 0x1010101010101010ULL});
    // The second part mixes the modes: a PACKED tag with PRE and two loops, a REGLIST tag with
    // three loops of XYZ2 and UV, and an A+D write of TEX0. That makes 2 + 3 = 5 vertices.
    std::vector<Qw> more = {
        tag(2, 0, 0, 3, 0x512, 1, 0x4),
        {0x3F800000ULL, 0x40000000ULL}, {0x10 | (u64)0x20 << 32, 0x30 | (u64)0x40 << 32},
        xyz2(10, 20, 30), {0x3F000000ULL, 0x3E800000ULL}, {1, 2}, xyz2(11, 21, 31, 1),
        tag(3, 0, 1, 2, 0x35), {0x0000000100020003ULL, 0x0000000400050006ULL},
        {0x0000000700080009ULL, 0x3FFF}, {0x000A000B000C000DULL, 0},
        tag(1, 1, 0, 1, 0xE), ad(0x06, 0x123456789ULL)};
    s.insert(s.end(), more.begin(), more.end());
    for (int path : {1, 2}) {
        SCOPED_TRACE(path);
        gs_reset();
        vlog.clear();
        void (*feed)(const u8*, u32) = path == 1 ? gif_path2 : gif_dma;
        feed((const u8*)s.data(), (u32)s.size());
        // Everything the single call produced is copied before the reset: vertices, registers,
        // parser state and the part of memory that holds the upload.
        std::vector<VertexCall> whole = vlog;
        GsRegisters g = gs_regs;
        GifPathState p = gif_paths[path];
        std::vector<u32> mem(gs_vram, gs_vram + 0x4000);
        gs_reset();
        vlog.clear();
        for (size_t i = 0; i < s.size(); i++) feed((const u8*)&s[i], 1);
        EXPECT_EQ(vlog, whole);
        EXPECT_EQ(std::memcmp(&g, &gs_regs, sizeof gs_regs), 0);
        EXPECT_EQ(std::memcmp(&p, &gif_paths[path], sizeof p), 0);
        EXPECT_TRUE(std::equal(mem.begin(), mem.end(), gs_vram));
        // Checks that the stream had its effect at all, since two runs that both did nothing would
        // also compare equal.
        EXPECT_EQ(whole.size(), 5u);
        EXPECT_EQ(gs_regs.pixels_written, 21u);
        EXPECT_EQ(gs_regs.tex0[0], 0x123456789ULL);
    }
}

// Each path keeps its own place in its packet; one transfer's data may come
// over several tags, calls and paths.
TEST_F(GifTest, PathsInterleave) {
    std::vector<Qw> a = {tag(3, 1, 0, 1, 5), xyz2(1, 0, 0), xyz2(2, 0, 0), xyz2(3, 0, 0)};
    std::vector<Qw> b = {tag(1, 1, 0, 1, 0xE), ad(0x50, (u64)32 << 32 | (u64)1 << 48),
                         tag(3, 1, 0, 1, 0xE), ad(0x51, 0), ad(0x52, 4 | (u64)2 << 32),
                         ad(0x53, 0)};
    // Sends the tag and the first of three vertices, then leaves PATH2 waiting while PATH3 runs
    // two whole packets.
    gif_path2((const u8*)a.data(), 2);
    gif_dma((const u8*)b.data(), (u32)b.size());
    gif_path2((const u8*)&a[2], 2);
    ASSERT_EQ(vlog.size(), 3u);
    EXPECT_EQ(vlog[2].x, 3);
    EXPECT_EQ(gif_paths[1].loops, 0);
    // The transfer is 4 x 2 pixels, or 32 bytes. PATH2 brings the first quadword and PATH3 the
    // second, so the data must collect in one buffer shared by the paths.
    std::vector<Qw> img1 = {tag(1, 0, 2, 1, 0), {0x0000000200000001ULL, 0x0000000400000003ULL}};
    std::vector<Qw> img2 = {tag(1, 1, 2, 1, 0), {0x0000000600000005ULL, 0x0000000800000007ULL}};
    gif_path2((const u8*)img1.data(), 2);
    // Nothing is counted as written until the transfer is complete; then all 8 pixels are.
    EXPECT_EQ(gs_regs.pixels_written, 0u);
    gif_dma((const u8*)img2.data(), 2);
    EXPECT_EQ(gs_regs.pixels_written, 8u);
    for (u32 i = 0; i < 8; i++) EXPECT_EQ(gs_pixel_read(gs_fmt(PSMCT32), 32, 1, i % 4, i / 4), i + 1);
}

TEST_F(GifTest, LocalToLocalCopies) {
    // A copy onto an overlapping destination reads the whole source first.
    for (u32 x = 0; x < 64; x++) gs_pixel_write(gs_fmt(PSMCT32), 0, 1, x, 0, x + 1);
    reg_write(0x50, 0 | (u64)1 << 16 | (u64)0 << 32 | (u64)1 << 48);
    // The source starts at x = 0 and the destination at x = 8, with a width of 32. Copying pixel
    // by pixel in place would read x = 8 after it was overwritten and repeat the values 1 to 8.
    reg_write(0x51, 0 | (u64)8 << 32);
    reg_write(0x52, 32 | (u64)1 << 32);
    // The generation of a page must go up when a copy writes to it, which is how a change to the
    // page can be noticed.
    u32 gen = gs_page_gen[0];
    reg_write(0x53, 2);
    for (u32 x = 0; x < 32; x++) EXPECT_EQ(gs_pixel_read(gs_fmt(PSMCT32), 0, 1, 8 + x, 0), x + 1);
    EXPECT_GT(gs_page_gen[0], gen);
    // CT32 to CT24 keeps the destination's top byte; T8 to T4H formats.
    gs_vram[0x1000] = 0xAA000000;
    gs_pixel_write(gs_fmt(PSMCT32), 0, 1, 0, 0, 0x11223344);
    // Finds the word where the destination pixel is stored, so that its top byte can be set
    // beforehand and checked after the copy.
    u32 dst = gs_word32(0x1000 / 64, 1, 0, 0, 0);
    gs_vram[dst] = 0xAA000000;
    reg_write(0x50, 0 | (u64)1 << 16 | (u64)(0x1000 / 64) << 32 | (u64)1 << 48 | (u64)PSMCT24 << 56);
    reg_write(0x51, 0);
    reg_write(0x52, 1 | (u64)1 << 32);
    reg_write(0x53, 2);
    EXPECT_EQ(gs_vram[dst], 0xAA223344u);
    // More than 1,048,576 pixels: nothing.
    u32 w0 = gs_vram[0];
    gen = gs_page_gen[0];
    reg_write(0x50, (u64)1 << 16 | (u64)(0x100) << 32 | (u64)16 << 48);
    // 1024 x 1025 is 1,049,600 pixels, 1024 over the limit. Neither the memory word nor the page
    // generation looked at below may change.
    reg_write(0x52, 1024 | (u64)1025 << 32);
    reg_write(0x53, 2);
    EXPECT_EQ(gs_vram[0], w0);
    EXPECT_EQ(gs_page_gen[0], gen);
}

// The flag behind the pictures_on hook; upload rectangles are kept only while it is not 0.
int pictures = 0;
int pictures_on() { return pictures; }

TEST_F(GifTest, UploadRectangles) {
    // Starts an upload without sending its data. The rectangle is recorded at the TRXDIR write, so
    // no pixels are needed.
    auto up = [](u32 dbp, u32 psm, u32 x, u32 y, u32 w, u32 h) {
        reg_write(0x50, (u64)dbp << 32 | (u64)4 << 48 | (u64)psm << 56);
        reg_write(0x51, (u64)x << 32 | (u64)y << 48);
        reg_write(0x52, w | (u64)h << 32);
        reg_write(0x53, 0);
    };
    gs_hooks.pictures_on = pictures_on;
    pictures = 0;
    up(0, PSMCT32, 0, 0, 64, 64);
    EXPECT_EQ(gs_nuprects, 0u);  // no pictures in use: nothing kept
    pictures = 1;
    up(0, PSMCT32, 0, 0, 16, 16);     // a CT32 16 x 16: not kept
    up(0, PSMCT32, 0, 0, 1025, 1);    // too wide
    up(0, PSMCT32, 0, 0, 7, 9);       // fewer than 64 pixels
    EXPECT_EQ(gs_nuprects, 0u);
    up(0, PSMT8, 0, 0, 16, 16);
    up(0, PSMCT32, 0, 0, 32, 32);
    up(0, PSMCT32, 32, 0, 32, 32);    // touches, does not overlap
    up(64, PSMCT32, 0, 0, 32, 32);    // another buffer
    ASSERT_EQ(gs_nuprects, 4u);
    // Covers x 16 to 47 and y 16 to 23, so it meets both PSMCT32 rectangles at buffer 0 and
    // replaces them: 4 - 2 + 1 = 3. The PSMT8 rectangle lies under it too but has another format
    // and stays.
    up(0, PSMCT32, 16, 16, 32, 8);    // overlaps both CT32 rectangles at 0
    ASSERT_EQ(gs_nuprects, 3u);
    EXPECT_EQ(gs_uprects[0].dpsm, PSMT8);
    EXPECT_EQ(gs_uprects[1].dbp, 64u);
    EXPECT_EQ(gs_uprects[2].x, 16u);
    EXPECT_EQ(gs_uprects[2].w, 32u);
    EXPECT_EQ(gs_uprects[2].h, 8u);
    // At 1024 the oldest goes.
    for (u32 i = 0; i < 1030; i++) up(100 + i, PSMCT32, 0, 0, 8, 8);
    EXPECT_EQ(gs_nuprects, 1024u);
    EXPECT_EQ(gs_uprects[1023].dbp, 100u + 1029);
    EXPECT_EQ(gs_uprects[0].dbp, 100u + 6);
    pictures = 0;
}

// Conversion cuts towards zero and then holds the result between the two limits. NaN gives the
// lower limit.
TEST(GsHelpers, FloatToIntSaturates) {
    struct {
        double v;
        int want;
    } cases[] = {{0.0, 0}, {1.9, 1}, {-1.9, -1}, {1e30, 1024}, {-1e30, -8},
                 {__builtin_nan(""), -8}, {__builtin_inf(), 1024}, {-__builtin_inf(), -8}};
    for (auto& c : cases) EXPECT_EQ(gs_f2i(c.v, -8, 1024), c.want) << c.v;
    // 3e9 does not fit in 32 bits, so a plain cast would be undefined; it has to be limited first.
    EXPECT_EQ(gs_f2i(3e9, INT32_MIN, INT32_MAX), INT32_MAX);
}

// A packet that a stream-mode PATH3 transfer finished is over: the next
// packet-mode call (a held chain after a normal GIF transfer) feeds and
// reports its own packet, not an empty one.
TEST_F(GifTest, DmaPacketAfterAStreamTransfer) {
    std::vector<Qw> s = {tag(1, 1, 0, 1, 5), xyz2(1, 0, 0)};
    // Stream mode uses up the whole packet, EOP included, so PATH3 stands between packets when the
    // next call comes.
    gif_dma((const u8*)s.data(), (u32)s.size());
    ASSERT_EQ(vlog.size(), 1u);
    std::vector<Qw> d = {tag(2, 1, 0, 1, 5), xyz2(2, 0, 0), xyz2(3, 0, 0), tag(1, 1, 0, 1, 5)};
    int ended = -1;
    // Takes the tag and its two vertices and stops before the tag that follows, so 3 of the 4
    // quadwords are used.
    EXPECT_EQ(gif_dma_packet((const u8*)d.data(), (u32)d.size(), &ended), 3u);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(vlog.size(), 3u);
    EXPECT_EQ(gif_paths[2].tag, 0u);
}
