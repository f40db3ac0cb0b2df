/*
 * Drives the battle work's turn counters through the game's own init, start and stop routines,
 * then reads the bytes back directly. Each row has two Vrek entries and four character entries,
 * and 0xFF in an entry means no count is running. Start and stop calls take a unit number and find
 * the row through whoever stands there, so the tests place a party member or enemy first.
 */
#include <vector>

#include "support/game/sento/units/sento_ailment_fixture.h"

class BattleWorkTest : public AilmentFixture {};

TEST_F(BattleWorkTest, InitResetsEveryField) {
    // 0x5A differs from the 0xFF, 0 and 10 expected below, so a field that init skips still shows
    // the fill.
    for (u32 k = 0; k < SentoNaibuWork::SIZE; k++) wr8(c, work() + k, 0x5A);
    run(S.SentoNaibu_Init);
    for (u32 row = 0; row < SentoNaibuWork::ROWS; row++) {
        for (u32 k = 0; k < 2; k++) EXPECT_EQ(vrek_turn(row, k), 0xFF) << row;
        for (u32 k = 0; k < 4; k++) EXPECT_EQ(char_turn(row, k), 0xFF) << row;
        EXPECT_EQ(state_bits(row), 0u) << row;
        for (u32 k = 0; k < 10; k++) EXPECT_EQ(state_turn(row, k), 0) << row;
    }
    for (u32 e = 0; e < 5; e++) EXPECT_EQ(SentoNaibuWork::TekiMaxCharge.get(c, work(), e), 10) << e;
}

TEST_F(BattleWorkTest, CountsStartPerCode) {
    party(0, 0, 1);
    struct Case {
        const Off& op;
        s8 code;
        bool vrek;
        u32 entry;
        u8 count;  // 0xFF: no entry changes
    } cases[] = {{S.SentoNaibu_SetVrekTurn, 2, true, 0, 3}, {S.SentoNaibu_SetVrekTurn, 4, true, 1, 3},
                 {S.SentoNaibu_SetVrekTurn, 3, true, 0, 0xFF}, {S.SentoNaibu_SetCharTurn, 0, false, 0, 5},
                 {S.SentoNaibu_SetCharTurn, 1, false, 1, 3}, {S.SentoNaibu_SetCharTurn, 2, false, 2, 1},
                 {S.SentoNaibu_SetCharTurn, 3, false, 3, 0xFF}};
    for (const Case& k : cases) {
        // Clears the count left by the previous case; otherwise the 3 that code 2 puts in entry 0
        // would fail the check for code 4.
        run(S.SentoNaibu_Init);
        run(k.op, {0, (u32)(s32)k.code});
        EXPECT_EQ(k.vrek ? vrek_turn(0, k.entry) : char_turn(0, k.entry), k.count) << (int)k.code;
        // Every entry but the named one must still be idle: for Vrek code 4, entry 0 and all four
        // character entries.
        for (u32 e = 0; e < 2; e++)
            if (!(k.vrek && e == k.entry)) {
                EXPECT_EQ(vrek_turn(0, e), 0xFF) << (int)k.code;
            }
        for (u32 e = 0; e < 4; e++)
            if (!(!k.vrek && e == k.entry)) {
                EXPECT_EQ(char_turn(0, e), 0xFF) << (int)k.code;
            }
    }
}

TEST_F(BattleWorkTest, StoppingCounts) {
    enemy(2, 5);  // unit 8, row 8
    // Entries are stored flat, so row 8 holds Vrek entries 16 and 17 and character entries 32 to
    // 35.
    for (u32 k = 0; k < 2; k++) SentoNaibuWork::VrekJyotaiTurn.set(c, work(), 8 * 2 + k, 2);
    for (u32 k = 0; k < 4; k++) SentoNaibuWork::CharJyotaiTurn.set(c, work(), 8 * 4 + k, 2);
    run(S.SentoNaibu_DelVrekTurn, {8, 4});
    EXPECT_EQ(vrek_turn(8, 0), 2);
    EXPECT_EQ(vrek_turn(8, 1), 0xFF);
    // Code 22 stops entry 0, the same entry that code 2 starts.
    run(S.SentoNaibu_DelVrekTurn, {8, 22});
    EXPECT_EQ(vrek_turn(8, 0), 0xFF);
    run(S.SentoNaibu_DelCharTurn, {8, 1});
    EXPECT_EQ(char_turn(8, 0), 2);
    EXPECT_EQ(char_turn(8, 1), 0xFF);
    run(S.SentoNaibu_DelCharTurn, {8, 10});  // the reserved entry too
    for (u32 k = 0; k < 4; k++) EXPECT_EQ(char_turn(8, k), 0xFF) << k;
}

// A party unit's row is its member index: it keeps its counts when the
// formation changes.
TEST_F(BattleWorkTest, TheRowFollowsTheMember) {
    party(0, 3, 2);
    run(S.SentoNaibu_SetVrekTurn, {0, 2});
    EXPECT_EQ(vrek_turn(3, 0), 3);
    EXPECT_EQ(vrek_turn(0, 0), 0xFF);
    // Member 3 moves from slot 0 to slot 2, so stopping through unit 2 must reach row 3.
    GlbBattleSlot.set(c, 0, 0xFF);
    GlbBattleSlot.set(c, 2, 3);
    run(S.SentoNaibu_DelVrekTurn, {2, 2});
    EXPECT_EQ(vrek_turn(3, 0), 0xFF);
}

TEST_F(BattleWorkTest, AnEmptyUnitChangesNothing) {
    party(0, 0, 1);
    enemy(0, 1);
    std::vector<u8> before;
    for (u32 k = 0; k < SentoNaibuWork::SIZE; k++) before.push_back(rd8(c, work() + k));
    // Only units 0 and 6 are filled; 0x101 has the low byte 1, also an empty unit.
    for (u32 n : {1u, 5u, 7u, 11u, 0x101u}) {
        run(S.SentoNaibu_SetVrekTurn, {n, 2});
        run(S.SentoNaibu_SetCharTurn, {n, 0});
        run(S.SentoNaibu_DelVrekTurn, {n, 22});
        run(S.SentoNaibu_DelCharTurn, {n, 10});
    }
    for (u32 k = 0; k < SentoNaibuWork::SIZE; k++) EXPECT_EQ(rd8(c, work() + k), before[k]) << k;
}
