#include <vector>

#include "support/game/sento/units/sento_ailment_fixture.h"

class SpecialStatesTest : public AilmentFixture {
protected:
    void SetUp() override {
        AilmentFixture::SetUp();
        party(0, 5, 1);  // unit 0, row 5
        enemy(3, 2);     // unit 9
        // States 19-24: durations 6, 2, 6, 6, 2, 6; end branches plain,
        // plain (the second of the two alike), speed cure, speed-and-attack,
        // full, plain. Each word the address of its case's label.
        jump_table(S.SentoNaibu_TokushuTurnTbl, TOKUSHU_TURN_CASES, {1, 2, 1, 1, 2, 1});
        jump_table(S.SentoNaibu_TokushuEndTbl, TOKUSHU_END_CASES, {1, 2, 3, 4, 5, 1});
    }
    s32 chk(u8 n, s32 code) { return run(S.SentoNaibu_SentoTokushuChk, {n, (u32)code}); }
    s32 put_on(u8 n, s32 code) { return run(S.SentoNaibu_SetSentoTokushu, {n, (u32)code}); }
    s32 end(u8 n, s32 code) { return run(S.SentoNaibu_SentoTokushuKaijyo, {n, (u32)code}); }
};

TEST_F(SpecialStatesTest, UntimedStates) {
    for (u8 n : {0, 9})
        for (s32 code = 0; code <= 28; code++) EXPECT_EQ(chk(n, code), 0) << (int)n << " " << code;
    EXPECT_EQ(put_on(0, 18), 1);
    EXPECT_EQ(put_on(0, 18), 2);
    EXPECT_EQ(put_on(0, 0), 1);
    EXPECT_EQ(chk(0, 18), 0x40000);
    EXPECT_EQ(chk(0, 0), 1);
    EXPECT_EQ(chk(9, 0), 0);
    EXPECT_EQ(state_bits(5), 0x40001u);  // the member's row
    EXPECT_EQ(end(0, 18), 1);
    EXPECT_EQ(end(0, 18), 0);
    EXPECT_EQ(state_bits(5), 0x1u);
    for (const Off* op : {&S.SentoNaibu_SentoTokushuChk, &S.SentoNaibu_SetSentoTokushu, &S.SentoNaibu_SentoTokushuKaijyo})
        for (u32 n : {1u, 6u, 11u}) EXPECT_EQ(run(*op, {n, 3}), -1) << n;
}

TEST_F(SpecialStatesTest, TimedStatesRestartTheirCount) {
    EXPECT_EQ(put_on(9, 19), 1);
    EXPECT_EQ(state_turn(9, 0), 6);
    EXPECT_EQ(put_on(9, 20), 1);
    EXPECT_EQ(state_turn(9, 1), 2);
    set_state_turn(9, 0, 1);
    EXPECT_EQ(chk(9, 19), 1);
    EXPECT_EQ(put_on(9, 19), 1);  // not 2: a timed state is put on again
    EXPECT_EQ(state_turn(9, 0), 6);
    EXPECT_EQ(chk(9, 19), 1);
    EXPECT_EQ(chk(9, 21), 0);
    // Codes 25-28 name no state that can be put on.
    for (s32 code = 25; code <= 28; code++) {
        EXPECT_EQ(put_on(9, code), 0) << code;
        EXPECT_EQ(chk(9, code), 0) << code;
    }
    for (u32 k = 6; k < 10; k++) EXPECT_EQ(state_turn(9, k), 0) << k;
}

TEST_F(SpecialStatesTest, EndBranches) {
    const u32 lowered = 0x10000 | 0x1000 | 0x100 | 0x40000;  // speed, armour, attack -2; speed -1
    struct Case {
        s32 code;
        u32 after;       // the mask after ending the active state
        u8 count_after;  // its count after
    } cases[] = {
        {19, lowered, 0},
        {20, lowered, 0},
        {21, lowered & ~0x10000u, 3},  // the speed cure leaves the count running
        {22, lowered & ~0x10100u, 0},
        {23, lowered & ~0x11100u, 0},
    };
    for (auto k : cases) {
        u32 e = (u32)k.code - 19;
        run(S.SentoNaibu_Init);
        set_vrek(9, lowered);
        set_state_turn(9, e, 3);
        set_state_turn(9, (e + 1) % 6, 4);  // another state of the unit
        set_state_turn(5, e, 4);            // the same state of another unit
        EXPECT_EQ(end(9, k.code), 1) << k.code;
        EXPECT_EQ(vrek(9), k.after) << k.code;
        EXPECT_EQ(state_turn(9, e), k.count_after) << k.code;
        EXPECT_EQ(state_turn(9, (e + 1) % 6), 4) << k.code;
        EXPECT_EQ(state_turn(5, e), 4) << k.code;
        // Ended again: nothing to end, nothing cured (the ends that test the
        // count cure nothing once it is 0, even with the levels back).
        u32 again = k.code == 21 ? k.after : lowered;
        set_vrek(9, again);
        EXPECT_EQ(end(9, k.code), 0) << k.code;
        EXPECT_EQ(vrek(9), again) << k.code;
    }
}

// The ends that cure do so one level at a time, speed first and attack
// last, through the battle half of curing; the speed cure does not look at
// the count.
TEST_F(SpecialStatesTest, EndsCureInOrder) {
    fake(fn(S.SentoNaibu_SetVrekJyotaiKaijyo), [](EeCtx* c) { ret(c, 0); }, "SentoNaibu_SetVrekJyotaiKaijyo");
    struct Case {
        s32 code;
        u8 count;
        std::vector<s32> cures;
    } cases[] = {
        {19, 3, {}}, {21, 0, {16}}, {22, 3, {16, 8}}, {23, 3, {16, 12, 8}}, {23, 0, {}},
    };
    for (const auto& k : cases) {
        calls.clear();
        set_state_turn(9, (u32)k.code - 19, k.count);
        end(9, k.code);
        auto got = calls_to(fn(S.SentoNaibu_SetVrekJyotaiKaijyo));
        ASSERT_EQ(got.size(), k.cures.size()) << k.code;
        for (size_t i = 0; i < got.size(); i++) {
            EXPECT_EQ((u8)got[i].a[0], 9) << k.code;
            EXPECT_EQ((s8)got[i].a[1], k.cures[i]) << k.code << " " << i;
        }
    }
}

using SpecialStatesDeathTest = SpecialStatesTest;
// The duration and end tables are jump tables: a word that is none of
// their labels (a number as the cases count, a zero, an address beside a
// label) stops, naming the table, the entry and the word.
TEST_F(SpecialStatesDeathTest, AWordThatIsNoCaseLabelStops) {
    const u32 beside_turns = label_of(TOKUSHU_TURN_CASES, 2) + 4, beside_end = label_of(TOKUSHU_END_CASES, 5) + 4;
    for (u32 word : {1u, 0u, beside_turns}) {
        wr32(c, at(S.SentoNaibu_TokushuTurnTbl) + 4 * 2, word);
        EXPECT_DEATH(put_on(9, 21), "SentoNaibu_SetSentoTokushu duration table: entry 2 holds " + hex8(word) +
                                        ", which is none of its case labels");
    }
    for (u32 word : {4u, 0u, beside_end}) {
        wr32(c, at(S.SentoNaibu_TokushuEndTbl) + 4 * 4, word);
        EXPECT_DEATH(end(9, 23), "SentoNaibu_SentoTokushuKaijyo end table: entry 4 holds " + hex8(word) +
                                     ", which is none of its case labels");
    }
}
