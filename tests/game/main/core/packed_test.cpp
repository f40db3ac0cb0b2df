// Packed files: reference-encoded data round-trips through each one-shot
// expander; the stepwise expanders give the one-shot output under every
// budget and under random budget sequences; hand-made vectors of the
// formats' corners; and damaged data that would write past the destination
// or copy from before it.
#include <random>

#include "support/game/game_fixture.h"
#include "support/game/main/core/packed_ref.h"
// (after the fixture: gtest before the game library's names)
#include "game/main/core/packed.h"

namespace {

using packed_ref::Bytes;

constexpr u32 SRC = 0x400000, DST = 0x600000, GUARD = 64;
constexpr u8 GUARD_BYTE = 0xA5;

enum Fmt { ZERO, RUNLEN, SLIDE };
const char* const fmt_name[] = {"zero-run", "run-length", "sliding-window"};

Bytes encode(Fmt f, const Bytes& d) {
    return f == ZERO ? packed_ref::zero_run(d) : f == RUNLEN ? packed_ref::run_length(d) : packed_ref::sliding_window(d);
}

class Packed : public GameFixture {
protected:
    // The packed file at SRC, the destination at DST with guard bytes on
    // both sides.
    void place(const Bytes& file, u32 out_size) {
        for (size_t i = 0; i < file.size(); i++) wr8(c, SRC + (u32)i, file[i]);
        for (u32 i = 0; i < out_size + 2 * GUARD; i++) wr8(c, DST - GUARD + i, GUARD_BYTE);
    }
    Bytes out(u32 n) {
        Bytes v(n);
        for (u32 i = 0; i < n; i++) v[i] = (u8)rd8(c, DST + i);
        return v;
    }
    bool guards_intact(u32 out_size) {
        for (u32 i = 0; i < GUARD; i++)
            if (rd8(c, DST - GUARD + i) != GUARD_BYTE || rd8(c, DST + out_size + i) != GUARD_BYTE) return false;
        return true;
    }
    s32 one_shot(Fmt f) {
        auto fn = f == ZERO ? PS_DecZero : f == RUNLEN ? PS_DecRunlen : PS_DecSlide;
        return call<s32>(c, 0, fn, DST, SRC);
    }
    s32 begin(Fmt f, s32 budget) {
        auto fn = f == ZERO ? PS_DecZerosBegin : f == RUNLEN ? PS_DecRunlensBegin : PS_DecSlidesBegin;
        return call<s32>(c, 0, fn, DST, SRC, budget);
    }
    s32 cont(Fmt f, s32 budget) {
        auto fn = f == ZERO ? PS_DecZerosContinue : f == RUNLEN ? PS_DecRunlensContinue : PS_DecSlidesContinue;
        return call<s32>(c, 0, fn, SRC, budget);
    }
    // Runs a stepwise expansion of a file of `size` bytes to its end with
    // budgets from `next`, as a caller that knows the size does (a result
    // of 0 also stands for a step that wrote nothing yet); the final
    // result, or INT32_MIN when it did not end in `max_calls`.
    template <class Next>
    s32 stepwise(Fmt f, u32 size, Next next, u32 max_calls) {
        s32 r = begin(f, next());
        for (u32 k = 0; r < 0 || (r == 0 && size > 0); k++) {
            if (k >= max_calls) return INT32_MIN;
            r = cont(f, next());
        }
        return r;
    }
};

TEST_F(Packed, ReferenceDataRoundTripsThroughEachExpander) {
    for (Fmt f : {ZERO, RUNLEN, SLIDE})
        for (size_t n : {size_t(1), size_t(17), size_t(300), size_t(5000), size_t(70000)})
            for (u32 seed = 1; seed <= 3; seed++) {
                Bytes d = packed_ref::sample(n, seed + (u32)n);
                Bytes file = encode(f, d);
                place(file, (u32)n);
                EXPECT_EQ(one_shot(f), (s32)n) << fmt_name[f] << " " << n;
                EXPECT_EQ(out((u32)n), d) << fmt_name[f] << " " << n << " seed " << seed;
                EXPECT_TRUE(guards_intact((u32)n)) << fmt_name[f];
                // The host core on exact-size buffers says the same.
                Bytes host(n);
                u32 got = f == ZERO     ? ps_dec_zero(file.data(), file.size(), host.data(), (u32)n)
                          : f == RUNLEN ? ps_dec_runlen(file.data(), file.size(), host.data(), (u32)n)
                                        : ps_dec_slide(file.data(), file.size(), host.data(), (u32)n);
                EXPECT_EQ(got, n);
                EXPECT_EQ(host, d);
            }
}

TEST_F(Packed, EveryBudgetGivesTheOneShotOutput) {
    for (Fmt f : {ZERO, RUNLEN, SLIDE}) {
        Bytes d = packed_ref::sample(1500, 7);
        Bytes file = encode(f, d);
        u32 n = (u32)d.size(), in = (u32)file.size();
        for (s32 budget = 0; budget <= (s32)in + 2; budget++) {
            place(file, n);
            if (budget == 0) {
                EXPECT_EQ(begin(f, 0), 0) << fmt_name[f];
                continue;
            }
            s32 r = stepwise(f, n, [&] { return budget; }, 4 * in + 10);
            ASSERT_EQ(r, (s32)n) << fmt_name[f] << " budget " << budget;
            ASSERT_EQ(out(n), d) << fmt_name[f] << " budget " << budget;
            ASSERT_TRUE(guards_intact(n));
        }
    }
}

TEST_F(Packed, RandomBudgetSequencesGiveTheOneShotOutput) {
    std::mt19937 rng(28);
    for (Fmt f : {ZERO, RUNLEN, SLIDE})
        for (int trial = 0; trial < 20; trial++) {
            Bytes d = packed_ref::sample(200 + rng() % 9000, rng());
            Bytes file = encode(f, d);
            u32 n = (u32)d.size();
            place(file, n);
            // Budgets around the dear places: 0, 1, 2, 24, 25, 26 and larger.
            const s32 picks[] = {0, 1, 2, 3, 24, 25, 26, 40, 300, 5000};
            std::vector<s32> seen;
            s32 r = stepwise(
                f, n,
                [&] {
                    s32 b = picks[rng() % std::size(picks)];
                    seen.push_back(b);
                    return b;
                },
                20 * (u32)file.size() + 100);
            ASSERT_EQ(r, (s32)n) << fmt_name[f] << " trial " << trial;
            ASSERT_EQ(out(n), d) << fmt_name[f] << " trial " << trial << " after " << seen.size() << " steps";
            ASSERT_TRUE(guards_intact(n));
        }
}

TEST_F(Packed, HandMadeVectors) {
    struct Case {
        const char* what;
        Fmt f;
        u32 size;
        Bytes body;
        Bytes want;
        s32 result;
    };
    auto rep = [](size_t n, u8 v) { return Bytes(n, v); };
    auto cat = [](Bytes a, const Bytes& b) { return a.insert(a.end(), b.begin(), b.end()), a; };
    Bytes abc = {'a', 'b', 'c'};
    const Case cases[] = {
        {"zero-run (0, 0) group writes nothing", ZERO, 3, {0, 0, 1, 2, 'x', 'y'}, {0, 'x', 'y'}, 3},
        {"zero-run ends on a zero count", ZERO, 4, {0, 2, 'p', 'q', 2}, {'p', 'q', 0, 0}, 4},
        {"run-length -128 writes 130", RUNLEN, 130, {0x80, 7}, rep(130, 7), 130},
        {"run-length 127 copies 128", RUNLEN, 128, cat({127}, rep(128, 9)), rep(128, 9), 128},
        {"run-length -1 writes 3", RUNLEN, 4, {0xFF, 5, 0, 6}, {5, 5, 5, 6}, 4},
        {"run-length size 0 reads nothing", RUNLEN, 0, {0x80, 7}, {}, 0},
        // Literal 'z', then n = 0, v = 1, b2 = 0: the last byte 16 times.
        {"slide n=0 v=1 repeats the last byte", SLIDE, 17, {0x02, 'z', 0x10, 0x00, 0x00}, rep(17, 'z'), 17},
        {"slide flag 0 with 5 left copies 5", SLIDE, 5, {0x00, '1', '2', '3', '4', '5', '6', '7', '8'},
         {'1', '2', '3', '4', '5'}, 5},
        // abc, then a copy of 3 from 3 back that ends exactly at the size.
        {"slide ends on a code at the size", SLIDE, 6, cat(cat({0x08}, abc), {0x33, 0x00}), cat(abc, abc), 6},
        {"slide fill of b1", SLIDE, 5, {0x01, 0x21, 'k'}, rep(5, 'k'), 5},
        {"slide literal run", SLIDE, 18, cat({0x01, 0x02, 0x00}, rep(18, 'r')), rep(18, 'r'), 18},
    };
    for (const Case& k : cases) {
        Bytes file = cat(packed_ref::header("TEST", 0, k.size), k.body);
        place(file, k.size);
        EXPECT_EQ(one_shot(k.f), k.result) << k.what;
        EXPECT_EQ(out(k.size), k.want) << k.what;
        EXPECT_TRUE(guards_intact(k.size)) << k.what;
    }
}

TEST_F(Packed, StepwiseStatesAndResults) {
    // A budget of 1 on a fresh run-length expansion reads the control byte,
    // stays at phase 1 and returns 0.
    place(packed_ref::run_length(Bytes(10, 3)), 10);
    EXPECT_EQ(begin(RUNLEN, 1), 0);
    EXPECT_EQ(PS_RunlensWork::phase.get(c, PS_RunlensWorkAddr), 1);
    EXPECT_EQ(PS_RunlensWork::in.get(c, PS_RunlensWorkAddr), 13u);
    // Budget 0 changes nothing.
    EXPECT_EQ(cont(RUNLEN, 0), 0);
    EXPECT_EQ(PS_RunlensWork::in.get(c, PS_RunlensWorkAddr), 13u);
    EXPECT_EQ(cont(RUNLEN, 10), 10);
    EXPECT_EQ(cont(RUNLEN, 10), 10) << "continuing after completion gives the position again";

    // A zero-run literal count above the budget spreads over steps.
    Bytes lits(200);
    for (size_t i = 0; i < lits.size(); i++) lits[i] = (u8)(i + 1);
    Bytes zfile = packed_ref::header("ZERO", 0xABCD, 200);
    zfile.insert(zfile.end(), {0, 200});
    zfile.insert(zfile.end(), lits.begin(), lits.end());
    place(zfile, 200);
    EXPECT_EQ(begin(ZERO, 52), -50);
    EXPECT_EQ(PS_ZerosWork::extra.get(c, PS_ZerosWorkAddr), 0xABCDu);
    EXPECT_EQ(cont(ZERO, 50), -100);
    EXPECT_EQ(cont(ZERO, 50), -150);
    EXPECT_EQ(cont(ZERO, 50), 200);
    EXPECT_EQ(cont(ZERO, 50), 200);
    EXPECT_EQ(out(200), lits);

    // A sliding-window literal run of 4113 bytes, 100 a step from phase 7.
    Bytes run(4113);
    for (size_t i = 0; i < run.size(); i++) run[i] = (u8)(i * 7);
    Bytes sfile = packed_ref::header("SLID", 0, 4113);
    sfile.insert(sfile.end(), {0x01, 0xF2, 0xFF});
    sfile.insert(sfile.end(), run.begin(), run.end());
    place(sfile, 4113);
    EXPECT_EQ(begin(SLIDE, 103), -100);
    EXPECT_EQ(PS_SlidesWork::phase.get(c, PS_SlidesWorkAddr), 7);
    for (s32 k = 2; k <= 41; k++) ASSERT_EQ(cont(SLIDE, 100), -100 * k);
    EXPECT_EQ(cont(SLIDE, 100), 4113);
    EXPECT_EQ(cont(SLIDE, 100), 4113) << "a completed expansion reads no more";
    EXPECT_EQ(out(4113), run);
}

TEST_F(Packed, DamagedDataStaysInsideTheDestination) {
    struct Case {
        const char* what;
        Fmt f;
        u32 size;
        Bytes body;
        Bytes want;
    };
    const Case cases[] = {
        {"zero count past the size", ZERO, 4, {200, 0}, {0, 0, 0, 0}},
        {"literals past the size", ZERO, 2, {0, 5, 1, 2, 3, 4, 5}, {1, 2}},
        {"fill past the size", RUNLEN, 3, {0x80, 9}, {9, 9, 9}},
        {"slide fill past the size mid-group", SLIDE, 2, {0xFF, 0xF1, 4, 0xF1, 5}, {4, 4}},
        // A copy from 2 back at position 1: the byte before the start reads
        // as zero, not as the guard byte there.
        {"slide copy from before the start", SLIDE, 4, {0x02, 'q', 0x23, 0x00}, {'q', 0, 'q', 0}},
        {"slide literal run past the size", SLIDE, 3, {0x01, 0x02, 0x00, 1, 2, 3, 4, 5}, {1, 2, 3}},
    };
    for (const Case& k : cases) {
        Bytes file = packed_ref::header("BAD!", 0, k.size);
        file.insert(file.end(), k.body.begin(), k.body.end());
        // Whatever lies past the body is more damage: 0xFF.
        file.insert(file.end(), 64, 0xFF);
        for (bool step : {false, true}) {
            place(file, k.size);
            if (step) stepwise(k.f, k.size, [] { return 7; }, 1000);
            else one_shot(k.f);
            EXPECT_EQ(out(k.size), k.want) << k.what << (step ? " (stepwise)" : "");
            EXPECT_TRUE(guards_intact(k.size)) << k.what << (step ? " (stepwise)" : "");
        }
    }
}

TEST_F(Packed, FillMem) {
    for (u32 i = 0; i < 8; i++) wr8(c, DST + i, 1);
    EXPECT_EQ(call<u32>(c, 0, PS_FillMem, DST, 0x1EE, 5), DST);
    EXPECT_EQ(out(8), (Bytes{0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 1, 1, 1}));
    EXPECT_EQ(call<u32>(c, 0, PS_FillMem, DST, 0, -3), DST);
    EXPECT_EQ(call<u32>(c, 0, PS_FillMem, DST, 0, 0), DST);
    EXPECT_EQ(out(1), Bytes{0xEE});
}

}  // namespace
