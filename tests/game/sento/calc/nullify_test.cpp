/*
 * Runs four checks on a unit number, the last two also with a weapon number, and compares the 0 or
 * 1 they return. The tests feed them through the fixture's state and ability sets, keyed by unit,
 * and its turn number.
 */
#include <vector>

#include "support/game/sento/calc/sento_formula_fixture.h"

class NullifyTest : public FormulaFixture {};

// Each check against its state, its permanent ability and the first-turn
// abilities, in and after turn 0, with weapons in and out of its classes.
TEST_F(NullifyTest, ChecksBySourceTurnAndClass) {
    // The 0x60 bits sit above the class nibble, so a check passes only if it ignores them.
    auto cls = [&](u16 item, u8 k) { GlbEquipRec::weaponDisplay.set(c, weapon(item), (u8)(0x60 | k)); };
    // Class 2 (801) passes m8 but not m4; class 5 (803) does the reverse.
    cls(800, 6), cls(801, 2), cls(802, 15), cls(803, 5), cls(804, 9), cls(805, 0), cls(806, 8);
    const Off* m1 = &S.SK_MukoCheck1;
    const Off* m2 = &S.SK_MukoCheck2;
    const Off* m4 = &S.SK_MukoCheck4;
    const Off* m8 = &S.SK_MukoCheck8;
    struct Case {
        const Off* check;
        s32 state, ability;
        s16 turn_no;
        u16 w;
        s32 want;
    } cases[] = {
        {m1, 9, -1, 1, 0, 1},     {m1, -1, 36, 1, 0, 1},    {m1, -1, 28, 0, 0, 1},    {m1, -1, 28, 1, 0, 0},
        {m1, 11, 34, 0, 0, 0},    {m2, 11, -1, 1, 0, 1},    {m2, -1, 36, 1, 0, 0},    {m2, -1, 28, 0, 0, 1},
        {m2, -1, 28, 2, 0, 0},    {m2, 9, -1, 0, 0, 0},     {m4, 10, -1, 1, 800, 1},  {m4, -1, 34, 1, 802, 1},
        {m4, -1, 29, 0, 806, 1},  {m4, -1, 29, 1, 800, 0},  {m4, -1, 28, 0, 803, 1},  {m4, 10, -1, 1, 801, 0},
        {m4, 10, -1, 1, 804, 0},  {m4, 10, 34, 0, 0x7FFF, 0}, {m4, 10, 34, 0, 0xFFFF, 0}, {m8, 24, -1, 1, 801, 1},
        {m8, -1, 35, 1, 805, 1},  {m8, -1, 28, 0, 801, 1},  {m8, -1, 28, 1, 801, 0},  {m8, -1, 29, 0, 801, 0},
        {m8, 24, 35, 0, 803, 0},  {m8, 24, 35, 0, 0x7FFF, 0}, {m8, -1, 34, 0, 801, 0},
    };
    for (auto& k : cases) {
        // The sets outlive a row, so they are emptied first; -1 then inserts nothing.
        states.clear(), abilities.clear();
        if (k.state >= 0) states.insert({7, (u32)k.state});
        if (k.ability >= 0) abilities.insert({7, (u32)k.ability});
        turn = k.turn_no;
        // The row index in the message needs k to be a reference into cases.
        EXPECT_EQ(run(*k.check, {7, k.w}), k.want) << &k - cases;
    }
}

// The turn is asked only when neither the state nor the permanent ability
// holds.
TEST_F(NullifyTest, TurnIsReadOnlyAfterStateAndAbility) {
    states.insert({2, 9});
    EXPECT_EQ(run(S.SK_MukoCheck1, {2}), 1);
    abilities.insert({3, 36});
    EXPECT_EQ(run(S.SK_MukoCheck1, {3}), 1);
    EXPECT_TRUE(calls_to(fn(S.Sento_GetSentoTurn)).empty());
    // Unit 4 has neither source, so this run alone accounts for the single turn call counted
    // below.
    EXPECT_EQ(run(S.SK_MukoCheck1, {4}), 0);
    EXPECT_EQ(calls_to(fn(S.Sento_GetSentoTurn)).size(), 1u);
}
