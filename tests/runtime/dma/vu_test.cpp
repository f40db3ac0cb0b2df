// VU interpreter: assembler words, the timing of pipelines, flags, delays and
// the I bit, the lower-instruction families, clamping and the state record.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "runtime/dma/vu.h"
#include "support/runtime/dma/vu_asm.h"

using namespace vasm;

static std::vector<std::pair<const u8*, u32>> kicks;
static void log_kick(const u8* mem, u32 qw) { kicks.push_back({mem, qw}); }

class VuTest : public ::testing::Test {
protected:
    void SetUp() override {
        vu_jit_reset(vu_builtin, 0, 0, 0);
        for (int u = 0; u < 2; u++) {
            Vu& v = vu_units[u];
            u8 *dp = v.data_ptr, *cp = v.code_ptr;
            u32 dm = v.data_mask, cm = v.code_mask;
            std::memset(&v, 0, sizeof v);
            v.data_ptr = dp, v.code_ptr = cp, v.data_mask = dm, v.code_mask = cm, v.unit = u;
        }
        std::memset(vu1_mem, 0, sizeof vu1_mem);
        std::memset(vu0_mem, 0, sizeof vu0_mem);
        kicks.clear();
        saved_hook = vu_xgkick_hook;
        vu_xgkick_hook = log_kick;
    }
    void TearDown() override { vu_xgkick_hook = saved_hook; }
    // Runs the pairs from pair 0 of VU1 (or VU0), appending an end.
    void run(std::vector<u64> prog, int unit = 1) {
        prog.push_back(pair(UNOP | EBIT, LNOP));
        prog.push_back(pair(UNOP, LNOP));
        load(unit, 0, prog);
        vu_start(unit, 0, 0);
    }
    static void setf(int r, float x, float y, float z, float w) {
        float* f = vu_units[1].vf[r];
        f[0] = x, f[1] = y, f[2] = z, f[3] = w;
    }
    Vu& v = vu_units[1];
    void (*saved_hook)(const u8*, u32) = nullptr;
};

TEST_F(VuTest, AssemblerWordsMatchHandEncodings) {
    EXPECT_EQ(LNOP, 0x8000033Cu);
    EXPECT_EQ(U("NOP"), 0x000002FFu);
    EXPECT_EQ(DIV(0, 0, 0, 0), 0x800003BCu);
    // ADD.xyz vf1, vf2, vf3: dest 0xE << 21 | ft 3 << 16 | fs 2 << 11 | fd 1 << 6 | 0x28.
    EXPECT_EQ(U("ADD", D("xyz"), 1, 2, 3), 0x01C31068u);
    // MULAx.w acc, vf4, vf5x: ext 24 = 6 << 6 | 0x3C | 0.
    EXPECT_EQ(U("MULAx", D("w"), 0, 4, 5), 0x00252000u | 0x1BCu);
    // IADDIU vi2, vi0, 0x4005: imm bits 11-14 in 21-24.
    EXPECT_EQ(IADDIU(2, 0, 0x4005), 0x11020005u);
    // The decoder's view of the NOP pair.
    VuDec d;
    vu_decode(&d, LNOP, U("NOP"));
    EXPECT_EQ(d.cls, 0);
    EXPECT_TRUE(d.lower_nop);
}

TEST_F(VuTest, DivResultArrivesAtPairSevenOrAtWaitq) {
    setf(1, 6.0f, 0, 0, 0);
    setf(2, 2.0f, 0, 0, 0);
    v.q = 1.0f;
    std::vector<u64> p = {pair(UNOP, DIV(1, 0, 2, 0))};
    for (int k = 1; k <= 8; k++) p.push_back(pair(U("ADDq", D("x"), 10 + k, 0), LNOP));
    run(p);
    for (int k = 1; k <= 6; k++) EXPECT_EQ(v.vf[10 + k][0], 1.0f) << "pair " << k;
    EXPECT_EQ(v.vf[17][0], 3.0f);
    EXPECT_EQ(v.vf[18][0], 3.0f);

    v.q = 1.0f;
    run({pair(UNOP, DIV(1, 0, 2, 0)), pair(U("ADDq", D("x"), 11, 0), WAITQ()),
         pair(U("ADDq", D("x"), 12, 0), LNOP)});
    EXPECT_EQ(v.vf[11][0], 1.0f);  // the WAITQ pair's own upper reads the old Q
    EXPECT_EQ(v.vf[12][0], 3.0f);
}

// A WAITQ on the pairs after a Q instruction takes the result early only
// where the run reaches it: past a taken branch, from a delay slot, or once
// changed code has lost the WAITQ, the result lands where it is due.
TEST_F(VuTest, QResultLandsWhereDueWhenTheRunMissesTheWaitq) {
    setf(1, 6.0f, 0, 0, 0);
    setf(2, 2.0f, 0, 0, 0);
    setf(3, 4.0f, 0, 0, 0);
    auto addq = [](u32 r) { return pair(U("ADDq", D("x"), r, 0), LNOP); };
    const u64 waitq = pair(UNOP, WAITQ());
    struct Case {
        const char* name;
        std::vector<u64> prog;
        u32 first_new;  // the first of VF11, VF12, ... (in the order run) to see the result
    };
    const Case cases[] = {
        {"a branch passes over the WAITQ",
         {pair(UNOP, DIV(1, 0, 2, 0)), pair(UNOP, B(3)), addq(11), waitq, pair(UNOP, LNOP), addq(12), addq(13),
          addq(14), addq(15), addq(16), addq(17)},
         16},
        {"the division in a delay slot",
         {pair(UNOP, B(3)), pair(UNOP, DIV(1, 0, 2, 0)), waitq, pair(UNOP, LNOP), addq(11), addq(12), addq(13),
          addq(14), addq(15), addq(16), addq(17), addq(18)},
         17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int r = 11; r <= 18; r++) setf(r, 0, 0, 0, 0);
        v.q = 1.0f;
        run(c.prog);
        for (u32 r = 11; r <= 17; r++) EXPECT_EQ(v.vf[r][0], r < c.first_new ? 1.0f : 3.0f) << "VF" << r;
    }

    // RSQRT's result is due thirteen pairs on, as soon as a WAITQ twelve
    // pairs on would take it; once that WAITQ is gone it still lands.
    std::vector<u64> p = {pair(UNOP, RSQRT(1, 0, 3, 0))};
    for (u32 r = 11; r <= 21; r++) p.push_back(addq(r));
    p.push_back(waitq);
    p.push_back(addq(22));
    v.q = 1.0f;
    run(p);
    EXPECT_EQ(v.vf[21][0], 1.0f);
    EXPECT_EQ(v.vf[22][0], 3.0f);
    const u64 nop = pair(UNOP, LNOP);
    std::memcpy(vu1_code + 12 * 8, &nop, 8);
    vu_code_written(1, 12 * 8, 8);
    v.q = 1.0f;
    v.vf[22][0] = 0;
    vu_start(1, 0, 0);
    EXPECT_EQ(v.vf[21][0], 1.0f);
    EXPECT_EQ(v.vf[22][0], 3.0f);
}

// With no reader of Q before the WAITQ, Q may take the result as soon as it
// is computed; a reader on the way, the WAITQ pair's own upper among them,
// still sees the old Q. Either way the unit is left as the WAITQ leaves it.
TEST_F(VuTest, QReadersBeforeTheWaitqSeeTheOldQ) {
    setf(1, 6.0f, 0, 0, 0);
    setf(2, 2.0f, 0, 0, 0);
    auto addq = [](u32 r) { return pair(U("ADDq", D("x"), r, 0), LNOP); };
    struct Case {
        const char* name;
        std::vector<u64> prog;
        float vf11;  // what the pair before the WAITQ read, or 0 when none did
    };
    const Case cases[] = {
        {"a reader between", {pair(UNOP, DIV(1, 0, 2, 0)), addq(11), pair(UNOP, WAITQ()), addq(12)}, 1.0f},
        {"the WAITQ pair reads",
         {pair(UNOP, DIV(1, 0, 2, 0)), pair(UNOP, LNOP), pair(U("ADDq", D("x"), 11, 0), WAITQ()), addq(12)},
         1.0f},
        {"no reader", {pair(UNOP, DIV(1, 0, 2, 0)), pair(UNOP, LNOP), pair(UNOP, WAITQ()), addq(12)}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setf(11, 0, 0, 0, 0);
        setf(12, 0, 0, 0, 0);
        v.q = 1.0f;
        v.q_next = 0;
        run(c.prog);
        EXPECT_EQ(v.vf[11][0], c.vf11);
        EXPECT_EQ(v.vf[12][0], 3.0f);
        EXPECT_EQ(v.q, 3.0f);
        EXPECT_EQ(v.q_next, 3.0f);
        EXPECT_EQ(v.q_wait, 0);
    }
}

TEST_F(VuTest, FlagsAppearFourPairsLaterAndFssetAtOnce) {
    setf(1, 5.0f, 1.0f, 1.0f, 1.0f);
    v.vi[1] = 0xFFFF;
    std::vector<u64> p = {pair(U("SUB", D("x"), 3, 1, 1), LNOP)};
    for (int k = 1; k <= 4; k++) p.push_back(pair(UNOP, FMAND(1 + k, 1)));
    run(p);
    for (int k = 1; k <= 3; k++) EXPECT_EQ(v.vi[1 + k], 0) << "pair " << k;
    EXPECT_EQ(v.vi[5], 0x8);  // zero flag of x
    EXPECT_EQ(v.status & 0x41, 0x41u);

    v.status = 0;
    run({pair(UNOP, FSSET(0x800)), pair(UNOP, FSAND(2, 0xFFF)), pair(UNOP, FCSET(0x123456)),
         pair(UNOP, FCGET(3))});
    EXPECT_EQ(v.vi[2], 0x800);
    EXPECT_EQ(v.vi[3], 0x456);
}

// A pair's entry in the flag history is read four pairs on along the way
// the code goes (here through a branch), and is left in the unit when the
// run ends before a later pair replaces it.
TEST_F(VuTest, FlagHistoryIsKeptWhereItIsReadOrLeftBehind) {
    setf(1, 5.0f, 1.0f, 1.0f, 1.0f);
    v.vi[1] = 0xFFFF;
    run({pair(UNOP, LNOP), pair(U("SUB", D("x"), 3, 1, 1), LNOP), pair(UNOP, B(2)), pair(UNOP, LNOP),
         pair(UNOP, LNOP), pair(UNOP, LNOP), pair(UNOP, FMAND(2, 1)), pair(UNOP, LNOP)});
    EXPECT_EQ(v.vi[2], 0x8);

    v.fl_pos = 0;
    run({pair(UNOP, LNOP), pair(U("SUB", D("x"), 3, 1, 1), LNOP)});
    EXPECT_EQ(v.fl_mac[1], 0x8u);
    EXPECT_EQ(v.fl_pos, 0u);
}

// Pair 0's result is replaced by pair 1's before any pair can read it, so
// only its sticky bit stays; once pair 4 becomes a reader through a code
// change, it sees pair 0's MAC.
TEST_F(VuTest, UnseenResultsKeepTheirStickyBitsAndChangedCodeIsJudgedAgain) {
    setf(1, 5.0f, 1.0f, 1.0f, 1.0f);
    v.vi[1] = 0xFFFF;
    std::vector<u64> p = {pair(U("SUB", D("x"), 3, 1, 1), LNOP), pair(U("ADD", D("x"), 4, 1, 1), LNOP)};
    for (int k = 0; k < 6; k++) p.push_back(pair(UNOP, LNOP));
    run(p);
    EXPECT_EQ(v.mac, 0u);
    EXPECT_EQ(v.status & 0x41, 0x40u);
    u64 reader = pair(UNOP, FMAND(2, 1));
    std::memcpy(vu1_code + 4 * 8, &reader, 8);
    vu_code_written(1, 4 * 8, 8);
    vu_start(1, 0, 0);
    EXPECT_EQ(v.vi[2], 0x8);
}

TEST_F(VuTest, BranchDelaySlotEndAndContinue) {
    run({pair(UNOP, B(2)), pair(UNOP, IADDIU(1, 0, 1)), pair(UNOP, IADDIU(2, 0, 2)),
         pair(UNOP, IADDIU(3, 0, 3))});
    EXPECT_EQ(v.vi[1], 1);
    EXPECT_EQ(v.vi[2], 0);
    EXPECT_EQ(v.vi[3], 3);

    // E in pair 0: pair 1 runs, pc is left after it, MSCNT continues there.
    std::memset(v.vi, 0, sizeof v.vi);
    load(1, 0, {pair(UNOP | EBIT, IADDIU(1, 0, 7)), pair(UNOP, IADDIU(2, 0, 8)),
                pair(UNOP | EBIT, IADDIU(3, 0, 9)), pair(UNOP, LNOP)});
    vu_start(1, 0, 0);
    EXPECT_EQ(v.pc, 16u);
    EXPECT_EQ(v.vi[3], 0);
    vu_start(1, -1, 0);
    EXPECT_EQ(v.vi[3], 9);
    EXPECT_EQ(v.pc, 32u);
}

TEST_F(VuTest, IBitLoadsIAfterTheUpperReadsIt) {
    setf(2, 1.0f, 2.0f, 3.0f, 4.0f);
    v.i = 3.0f;
    run({pair(U("MULi", 15, 1, 2) | IBIT, fbits(2.0f)), pair(U("MULi", 15, 3, 2), LNOP)});
    EXPECT_EQ(v.vf[1][3], 12.0f);
    EXPECT_EQ(v.vf[3][3], 8.0f);
    EXPECT_EQ(v.i, 2.0f);
}

TEST_F(VuTest, ClampingAndZeroSignFlags) {
    setf(1, 3.0e38f, 0.0f, INFINITY, NAN);
    setf(2, 3.0e38f, -1.0f, 1.0f, 1.0f);
    run({pair(U("ADD", D("x"), 3, 1, 1), LNOP), pair(U("MUL", 15, 4, 1, 2), LNOP)});
    EXPECT_EQ(v.vf[3][0], 3.4028235e38f);
    // MUL: x 9e76 clamps, y 0 * -1 = -0 (zero and sign), z inf, w NaN -> -max.
    EXPECT_EQ(v.vf[4][0], 3.4028235e38f);
    EXPECT_TRUE(std::signbit(v.vf[4][1]) && v.vf[4][1] == 0.0f);
    EXPECT_EQ(v.vf[4][2], 3.4028235e38f);
    EXPECT_EQ(v.vf[4][3], -3.4028235e38f);
    EXPECT_EQ(v.mac, 0x4u | 0x40u | 0x10u);  // zero y; sign y and w
    EXPECT_EQ(v.status & 0xC3, 0xC3u);
    // The ADD set no flag in x: the history slot of pair 0 holds zero MAC.
    EXPECT_EQ(v.fl_mac[0], 0u);
}

TEST_F(VuTest, FloatModeIsRestored) {
    unsigned before = _mm_getcsr();
    float tiny = 1e-39f;  // a denormal in, a zero out
    setf(1, tiny, 1.0f, 0, 0);
    run({pair(U("ADD", 15, 2, 1, 0), LNOP)});
    EXPECT_EQ(v.vf[2][0], 0.0f);
    EXPECT_EQ(_mm_getcsr(), before);
}

// A branch in the E pair sets where the unit stops; a branch in a delay
// slot takes effect after one pair of the first target.
TEST_F(VuTest, BranchInTheEndPairAndInADelaySlot) {
    load(1, 0, {pair(UNOP | EBIT, B(3)), pair(UNOP, IADDIU(1, 0, 1)), pair(UNOP, IADDIU(5, 0, 5)),
                pair(UNOP, LNOP), pair(UNOP, LNOP)});
    vu_start(1, 0, 0);
    EXPECT_EQ(v.vi[1], 1);
    EXPECT_EQ(v.vi[5], 0);
    EXPECT_EQ(v.pc, 32u);

    std::memset(v.vi, 0, sizeof v.vi);
    load(1, 0, {pair(UNOP, B(3)), pair(UNOP, B(5)), pair(UNOP, IADDIU(5, 0, 5)), pair(UNOP, LNOP),
                pair(UNOP, IADDIU(2, 0, 2)), pair(UNOP, IADDIU(3, 0, 3)), pair(UNOP, LNOP),
                pair(UNOP | EBIT, IADDIU(4, 0, 4)), pair(UNOP, LNOP)});
    vu_start(1, 0, 0);
    EXPECT_EQ(v.vi[2], 2);
    EXPECT_EQ(v.vi[3], 0);
    EXPECT_EQ(v.vi[4], 4);
    EXPECT_EQ(v.vi[5], 0);
    EXPECT_EQ(v.pc, 72u);
}

TEST_F(VuTest, PairLimitStopsARunawayProgram) {
    u64 before = vu_count.pairs_run;
    load(1, 0, {pair(UNOP, B(-1)), pair(UNOP, LNOP)});
    vu_start(1, 0, 0);
    EXPECT_EQ(vu_count.pairs_run - before, 0x400000u);
    // The last pair run is the delay slot: the unit is left at the target.
    EXPECT_EQ(v.pc, 0u);
    // Here the last pair run is the branch itself: its target is lost.
    before = vu_count.pairs_run;
    load(1, 0, {pair(UNOP, LNOP), pair(UNOP, B(-1)), pair(UNOP, LNOP)});
    vu_start(1, 0, 0);
    EXPECT_EQ(vu_count.pairs_run - before, 0x400000u);
    EXPECT_EQ(v.pc, 16u);
    // A result whose flags nobody would see in a longer run is seen when
    // the limit stops the run.
    setf(1, 1, 1, 1, 1);
    setf(2, 1, 2, 0, 1);
    load(1, 0, {pair(U("SUB", 15, 3, 1, 2), LNOP), pair(UNOP, B(-2)), pair(UNOP, LNOP)});
    vu_start(1, 0, 0);
    EXPECT_EQ(v.mac, 0x49u);
    EXPECT_EQ(v.status & 0x3F, 0x3u);
    for (u32 m : v.fl_mac) EXPECT_EQ(m, 0x49u);
}

struct LowerCase {
    const char* name;
    std::function<void(Vu&)> setup;
    std::vector<u64> prog;
    std::function<void(Vu&)> check;
};

TEST_F(VuTest, LowerInstructionFamilies) {
    auto P = [](u32 lw) { return pair(UNOP, lw); };
    const float M = 3.4028235e38f;
    std::vector<LowerCase> cases = {
        {"ILW yw reads y; empty dest changes nothing",
         [](Vu& v) { u32 w[4] = {1, 0x12345, 3, 4}; std::memcpy(vu1_mem + 32, w, 16); v.vi[2] = 5; v.vi[3] = 7; },
         {P(ILW(D("yw"), 2, 0, 2)), P(ILW(0, 3, 0, 2))},
         [](Vu& v) { EXPECT_EQ(v.vi[2], 0x2345); EXPECT_EQ(v.vi[3], 7); }},
        {"ISW and SQ write only the dest lanes, addresses wrap",
         [](Vu& v) { v.vi[1] = 0xABCD; v.vi[2] = 0x3FF; v.vf[4][0] = 1, v.vf[4][3] = 4; },
         {P(ISW(D("xz"), 1, 0, 3)), P(SQ(D("xw"), 4, 2, 2))},
         [](Vu&) {
             u32 w[4];
             std::memcpy(w, vu1_mem + 48, 16);
             EXPECT_EQ(w[0], 0xABCDu); EXPECT_EQ(w[1], 0u); EXPECT_EQ(w[2], 0xABCDu);
             float f[4];
             std::memcpy(f, vu1_mem + 16, 16);  // (0x3FF + 2) & 0x3FF = 1
             EXPECT_EQ(f[0], 1.0f); EXPECT_EQ(f[3], 4.0f);
         }},
        {"branches on VI00", nullptr,
         {P(IBLEZ(0, 2)), P(LNOP), P(IADDIU(1, 0, 1)), P(IBGEZ(0, 2)), P(LNOP), P(IADDIU(2, 0, 1)),
          P(IBLTZ(0, 2)), P(LNOP), P(IADDIU(3, 0, 1)), P(IBGTZ(0, 2)), P(LNOP), P(IADDIU(4, 0, 1)),
          P(IBEQ(0, 0, 2)), P(LNOP), P(IADDIU(5, 0, 1))},
         [](Vu& v) { EXPECT_EQ(v.vi[1] + v.vi[2], 0); EXPECT_EQ(v.vi[3] + v.vi[4], 2); EXPECT_EQ(v.vi[5], 0); }},
        {"IADD ISUB IAND IOR IADDI ISUBIU are 16 bits", [](Vu& v) { v.vi[1] = 0xFFFF; v.vi[2] = 3; },
         {P(IADD(3, 1, 2)), P(ISUB(4, 2, 1)), P(IAND(5, 1, 2)), P(IOR(6, 2, 2)), P(IADDI(7, 2, -4)),
          P(ISUBIU(8, 2, 5)), P(IADDIU(0, 2, 5))},
         [](Vu& v) {
             EXPECT_EQ(v.vi[3], 2); EXPECT_EQ(v.vi[4], 4); EXPECT_EQ(v.vi[5], 3); EXPECT_EQ(v.vi[6], 3);
             EXPECT_EQ(v.vi[7], 0xFFFF); EXPECT_EQ(v.vi[8], 0xFFFE); EXPECT_EQ(v.vi[0], 0);
         }},
        {"LQI from VI00 loads quadword 0; SQD and LQD step down first",
         [](Vu& v) { float f = 1.25f; std::memcpy(vu1_mem, &f, 4); v.vi[2] = 10; v.vf[6][1] = 9.0f; },
         {P(LQI(D("x"), 5, 0)), P(SQD(D("y"), 6, 2)), P(LQD(D("y"), 7, 2))},
         [](Vu& v) {
             EXPECT_EQ(v.vi[0], 0); EXPECT_EQ(v.vf[5][0], 1.25f);
             EXPECT_EQ(v.vi[2], 8); EXPECT_EQ(v.vf[7][1], 0.0f);
             float f[4]; std::memcpy(f, vu1_mem + 9 * 16, 16); EXPECT_EQ(f[1], 9.0f);
         }},
        {"RINIT 0 then RNEXT stays 1.0; bit 22 feeds bit 0",
         [](Vu& v) { v.vf[1][0] = 0.0f; std::memcpy(&v.vf[2][0], "\0\0\x40\0", 4); },
         {P(RINIT(1, 0)), P(RNEXT(D("x"), 3)), P(RINIT(2, 0)), P(RNEXT(D("x"), 4)), P(RGET(D("y"), 4))},
         [](Vu& v) {
             EXPECT_EQ(fbits(v.vf[3][0]), 0x3F800000u);
             EXPECT_EQ(fbits(v.vf[4][0]), 0x3F800001u);
             EXPECT_EQ(v.r, 0x3F800001u); EXPECT_EQ(fbits(v.vf[4][1]), 0x3F800001u);
         }},
        {"DIV 1 by 0", [](Vu& v) { v.vf[1][0] = 1.0f; }, {P(DIV(1, 0, 0, 0)), P(WAITQ())},
         [M](Vu& v) { EXPECT_EQ(v.q, M); }},
        {"DIV -1 by 0", [](Vu& v) { v.vf[1][1] = -1.0f; }, {P(DIV(1, 1, 0, 0))},
         [M](Vu& v) { EXPECT_EQ(v.q, -M); }},
        {"SQRT -4", [](Vu& v) { v.vf[2][2] = -4.0f; }, {P(SQRT(2, 2))}, [](Vu& v) { EXPECT_EQ(v.q, 2.0f); }},
        {"RSQRT 1 / sqrt 4", [](Vu& v) { v.vf[1][0] = 1.0f; v.vf[2][0] = 4.0f; }, {P(RSQRT(1, 0, 2, 0))},
         [](Vu& v) { EXPECT_EQ(v.q, 0.5f); }},
        {"MTIR and MFIR", [](Vu& v) { v.vi[5] = 0xFFFF; std::memcpy(&v.vf[1][2], "\x34\x12\x78\x56", 4); },
         {P(MFIR(D("xw"), 2, 5)), P(MTIR(3, 1, 2))},
         [](Vu& v) {
             EXPECT_EQ(fbits(v.vf[2][0]), 0xFFFFFFFFu); EXPECT_EQ(fbits(v.vf[2][1]), 0u);
             EXPECT_EQ(fbits(v.vf[2][3]), 0xFFFFFFFFu); EXPECT_EQ(v.vi[3], 0x1234);
         }},
        {"MOVE and MR32 under dest", [](Vu& v) { for (int l = 0; l < 4; l++) v.vf[1][l] = (float)(l + 1); },
         {P(MOVE(D("yz"), 2, 1)), P(MR32(15, 3, 1)), P(MOVE(15, 0, 1))},
         [](Vu& v) {
             EXPECT_EQ(v.vf[2][0], 0.0f); EXPECT_EQ(v.vf[2][1], 2.0f); EXPECT_EQ(v.vf[2][2], 3.0f);
             EXPECT_EQ(v.vf[3][0], 2.0f); EXPECT_EQ(v.vf[3][3], 1.0f); EXPECT_EQ(v.vf[0][3], 1.0f);
         }},
        {"ILWR ISWR XTOP XITOP", [](Vu& v) { v.vi[1] = 4; v.vi[2] = 0x77; vu1_top = 0x123; },
         {P(ISWR(D("w"), 2, 1)), P(ILWR(D("w"), 3, 1)), P(XTOP(4)), P(XITOP(5))},
         [](Vu& v) { EXPECT_EQ(v.vi[3], 0x77); EXPECT_EQ(v.vi[4], 0x123); EXPECT_EQ(v.vi[5], 0); }},
        {"P unit: ESADD, ERCPR after WAITP, MFP", [](Vu& v) { v.vf[1][0] = 1, v.vf[1][1] = 2, v.vf[1][2] = 2; },
         {P(PFN(112, 1)), P(WAITP()), P(MFP(D("x"), 2)), P(PFN(122, 1, 1)), P(WAITP()), P(MFP(D("y"), 2))},
         [](Vu& v) { EXPECT_EQ(v.vf[2][0], 9.0f); EXPECT_EQ(v.vf[2][1], 0.5f); }},
        {"P sums of NaN lanes of either sign give the positive bound",
         [](Vu& v) {
             const u32 a[4] = {0x7FC00000, 0xFFC00000, 0x7FC00000, 0xFFC00000};
             const u32 b[4] = {0xFFC00000, 0x7FC00000, 0xFFC00000, 0x7FC00000};
             std::memcpy(v.vf[1], a, 16);
             std::memcpy(v.vf[2], b, 16);
         },
         {P(PFN(112, 1)), P(WAITP()), P(MFP(D("x"), 3)), P(PFN(112, 2)), P(WAITP()), P(MFP(D("y"), 3)),
          P(PFN(113, 2)), P(WAITP()), P(MFP(D("z"), 3)), P(PFN(118, 1)), P(WAITP()), P(MFP(D("w"), 3)),
          P(PFN(114, 2)), P(WAITP()), P(MFP(D("x"), 4)), P(PFN(115, 1)), P(WAITP()), P(MFP(D("y"), 4)),
          P(PFN(118, 2)), P(WAITP()), P(MFP(D("z"), 4))},
         [M](Vu& v) {
             for (int l = 0; l < 4; l++) EXPECT_EQ(v.vf[3][l], M) << "lane " << l;
             for (int l = 0; l < 3; l++) EXPECT_EQ(v.vf[4][l], M) << "lane " << l;
         }},
        {"XGKICK on VU1 kicks with the start quadword", [](Vu& v) { v.vi[3] = 0x405; }, {P(XGKICK(3))},
         [](Vu&) { ASSERT_EQ(kicks.size(), 1u); EXPECT_EQ(kicks[0].first, vu1_mem); EXPECT_EQ(kicks[0].second, 5u); }},
        {"FCEQ FCAND FCOR read the seen clip", [](Vu& v) { for (auto& c : v.fl_clip) c = 0xFFFF00; v.clip = 0xFFFF00; },
         {P(FCEQ(0xFFFF00)), P(IADDIU(2, 1, 0)), P(FCAND(0x100)), P(IADDIU(3, 1, 0)), P(FCOR(0xFF))},
         [](Vu& v) { EXPECT_EQ(v.vi[2], 1); EXPECT_EQ(v.vi[3], 1); EXPECT_EQ(v.vi[1], 1); }},
        {"FSEQ FSOR FMEQ FMOR", [](Vu& v) { for (int k = 0; k < 4; k++) v.fl_status[k] = 0x82, v.fl_mac[k] = 0x11; v.vi[1] = 0x11; v.status = 0x82; v.mac = 0x11; },
         {P(FSEQ(2, 0x82)), P(FSOR(3, 0x400)), P(FMEQ(4, 1)), P(FMOR(5, 0))},
         [](Vu& v) { EXPECT_EQ(v.vi[2], 1); EXPECT_EQ(v.vi[3], 0x482); EXPECT_EQ(v.vi[4], 1); EXPECT_EQ(v.vi[5], 0x11); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        vu1_top = 0;
        if (c.setup) c.setup(v);
        load(1, 0, {});
        run(c.prog);
        c.check(v);
    }
    // XITOP saw the ITOP of the start (0 above); a start's ITOP reaches it.
    load(1, 0, {pair(UNOP | EBIT, XITOP(5)), pair(UNOP, LNOP)});
    vu_start(1, 0, 0x2A);
    EXPECT_EQ(v.vi[5], 0x2A);
}

TEST_F(VuTest, BalTargetAndLinkAndJalr) {
    // BAL at byte 0x100 with imm11 -2 targets 0x0F8 and links 0x110 / 8.
    u32 t = 0;
    EXPECT_EQ(vu_lower(&v, BAL(4, -2), 0x100, &t), 1);
    EXPECT_EQ(t, 0x0F8u);
    EXPECT_EQ(v.vi[4], 34);
    v.vi[6] = 0x20;
    EXPECT_EQ(vu_lower(&v, JALR(6, 6), 0x40, &t), 1);
    EXPECT_EQ(t, 0x100u);  // the old VI06 x 8
    EXPECT_EQ(v.vi[6], 0x50 / 8);
}

TEST_F(VuTest, UpperForms) {
    setf(1, 1.5f, -2.5f, 1.0e9f, NAN);
    setf(2, 2.0f, 3.0f, 4.0f, 0.5f);
    v.acc[0] = 10, v.acc[1] = 10, v.acc[2] = 10, v.acc[3] = 10;
    run({pair(U("FTOI4", 15, 0, 1, 3), LNOP), pair(U("FTOI0", 15, 0, 1, 4), LNOP),
         pair(U("MADDw", D("xy"), 5, 1, 2), LNOP), pair(U("OPMULA", 15, 0, 2, 2), LNOP),
         pair(U("ABS", 15, 0, 1, 6), LNOP), pair(U("ITOF4", 15, 0, 3, 7), LNOP), pair(U("CLIP", 15, 0, 2, 1), LNOP)});
    EXPECT_EQ(fbits(v.vf[3][0]), 24u);
    EXPECT_EQ(fbits(v.vf[3][2]), 0x7FFFFFFFu);  // FTOI4 of 1e9 saturates
    EXPECT_EQ(fbits(v.vf[3][3]), 0x80000000u);  // NaN
    EXPECT_EQ(fbits(v.vf[4][1]), (u32)-2);
    EXPECT_EQ(v.vf[5][0], 10.75f);
    EXPECT_EQ(v.vf[5][1], 8.75f);
    EXPECT_EQ(v.acc[0], 12.0f);  // OPMULA: y z, z x, x y products
    EXPECT_EQ(v.acc[3], 10.0f);  // written under xyz only
    EXPECT_EQ(v.vf[6][1], 2.5f);
    EXPECT_EQ(v.vf[7][0], 1.5f);  // ITOF4 of the FTOI4 result
    // CLIP of vf2 against |vf1.w| = NaN: no judgement set.
    EXPECT_EQ(v.clip & 0x3F, 0u);
}

TEST_F(VuTest, UpperResultWinsInItsLanesOverALoad) {
    float q[4] = {10, 20, 30, 40};
    std::memcpy(vu1_mem + 32, q, 16);
    setf(1, 1, 1, 1, 1);
    setf(5, -1, -1, -1, -1);
    run({pair(U("ADD", D("xy"), 5, 1, 1), LQ(D("xz"), 5, 0, 2))});
    EXPECT_EQ(v.vf[5][0], 2.0f);
    EXPECT_EQ(v.vf[5][1], 2.0f);
    EXPECT_EQ(v.vf[5][2], 30.0f);
    EXPECT_EQ(v.vf[5][3], -1.0f);
}

// The pair loop picks one path per pair by whether the lower word is NOP
// and whether the upper result writes all lanes, VF00 or nothing: every
// path writes the same lanes.
TEST_F(VuTest, UpperWritesAlikeWithAndWithoutALowerInstruction) {
    setf(1, 1.0f, 2.0f, 3.0f, 4.0f);
    setf(2, 0.5f, 0.5f, 0.5f, 8.0f);
    for (int r = 3; r <= 6; r++) setf(r, -1, -1, -1, -1);
    run({pair(U("ADD", 15, 0, 1, 1), IADDIU(1, 0, 5)), pair(U("ADD", 15, 0, 1, 1), LNOP),
         pair(U("ABS", 15, 0, 1, 0), LNOP), pair(U("ADD", 15, 3, 1, 1), LNOP),
         pair(U("ADD", 15, 4, 1, 1), IADDIU(2, 0, 6)), pair(U("ADD", D("yw"), 5, 1, 1), IADDIU(3, 0, 7)),
         pair(U("ADD", D("x"), 6, 1, 1), LNOP), pair(U("CLIP", 15, 0, 1, 2), IADDIU(4, 0, 8))});
    const float vf0[4] = {0, 0, 0, 1};
    const float want[4][4] = {{2, 4, 6, 8}, {2, 4, 6, 8}, {-1, 4, -1, 8}, {2, -1, -1, -1}};
    EXPECT_EQ(std::memcmp(v.vf[0], vf0, 16), 0);
    for (int r = 0; r < 4; r++)
        for (int l = 0; l < 4; l++) EXPECT_EQ(v.vf[3 + r][l], want[r][l]) << "vf" << 3 + r << " lane " << l;
    EXPECT_EQ(v.vi[1], 5);
    EXPECT_EQ(v.vi[2], 6);
    EXPECT_EQ(v.vi[3], 7);
    EXPECT_EQ(v.vi[4], 8);
    EXPECT_EQ(v.clip & 0x3F, 0u);  // 1, 2, 3 all within |8|
}

TEST_F(VuTest, StateRoundTripKeepsHostPointers) {
    setf(7, 1, 2, 3, 4);
    v.vi[3] = 99, v.q = 5.0f, v.clip = 0xABCDEF, v.fl_pos = 2, v.pc = 0x120;
    vu1_mem[100] = 7, vu1_code[200] = 9;
    vu1_top = 0x11, vu1_itop = 0x22;
    FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    vu_state_io(f, 1);
    Vu saved = v;
    std::memset(v.vf, 0, sizeof v.vf);
    v.vi[3] = 0, v.pc = 0;
    vu1_mem[100] = 0, vu1_code[200] = 0, vu1_top = 0, vu1_itop = 0;
    vu_decs[1][3].valid = 1;
    std::rewind(f);
    vu_state_io(f, 0);
    std::fclose(f);
    EXPECT_EQ(std::memcmp(&saved, &v, sizeof v), 0);
    EXPECT_EQ(v.data_ptr, vu1_mem);
    EXPECT_EQ(v.code_ptr, vu1_code);
    EXPECT_EQ(vu1_mem[100], 7);
    EXPECT_EQ(vu1_code[200], 9);
    EXPECT_EQ(vu1_top.load(), 0x11u);
    EXPECT_EQ(vu1_itop.load(), 0x22u);
    EXPECT_EQ(vu_decs[1][3].valid, 0);
}

TEST_F(VuTest, Vu0KicksNothingAndWrapsItsSmallerMemory) {
    Vu& v0 = vu_units[0];
    v0.vi[3] = 0x100 + 2;  // quadword 258 wraps to 2 in 4 KB
    v0.vf[4][0] = 7.0f;
    run({pair(UNOP, XGKICK(3)), pair(UNOP, SQ(D("x"), 4, 3, 0))}, 0);
    EXPECT_TRUE(kicks.empty());
    float f;
    std::memcpy(&f, vu0_mem + 32, 4);
    EXPECT_EQ(f, 7.0f);
}

TEST_F(VuTest, UnknownLowerCodeIsLoggedOnce) {
    testing::internal::CaptureStderr();
    run({pair(UNOP, LEXT(69)), pair(UNOP, LEXT(69)), pair(UNOP, LEXT(71))});
    std::string err = testing::internal::GetCapturedStderr();
    size_t first = err.find("VU1: unknown lower instruction 8000047D");
    ASSERT_NE(first, std::string::npos) << err;
    EXPECT_EQ(err.find("8000047D", first + 40), std::string::npos);
    EXPECT_NE(err.find("unknown lower instruction 8000047F"), std::string::npos);
}
