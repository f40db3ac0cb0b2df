#include <vector>

#include "support/game/sento/calc/sento_formula_fixture.h"

class WeaponAilmentTest : public FormulaFixture {
protected:
    u32 pending = 0, equip = 0;
    static constexpr u32 PLAYER = 1, ENEMY = 6;
    void SetUp() override {
        FormulaFixture::SetUp();
        pending = scratch(4);
        equip = weapon(700);
        GlbEquipRec::addedChance.set(c, equip, 30);
        // Kinds 1-10 take rules 1-8, 1, 2; kind k asks bit k - 1, kind 9 the
        // pilot ailment; an eleventh word stands past the table.
        jump_table(S.SK_WeaponJyotaiRuleTbl, WEAPON_AILMENT_CASES, {1, 2, 3, 4, 5, 6, 7, 8, 1, 2});
        table(S.SK_WeaponJyotaiBitTbl, {0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x40, 0x80, 0x2000000, 0x200, 0x400});
        party(PLAYER, 0, 3);
        for (u32 k = 0; k < 10; k++) GlbVrekRec::parts.set(c, GlbVrekRec::at(3), k, 0xFFFF);
        enemy(0, 2, 1000, 5);
    }
    void words(u32 unit, u32 w1, u32 w2 = 0) {
        u32 v = unit == PLAYER ? GlbVrekRec::at(3) : GlbEnemyVrekRec::at(5);
        if (unit == PLAYER) GlbVrekRec::abilities.set(c, v, w1), GlbVrekRec::unitWord.set(c, v, w2);
        else GlbEnemyVrekRec::abilities.set(c, v, w1), GlbEnemyVrekRec::unitWord.set(c, v, w2);
    }
    u32 apply(u32 unit, u8 kind, std::vector<u32> d) {
        GlbEquipRec::addedAilment.set(c, equip, kind);
        draws(d);
        wr32(c, pending, 0x80000000u);
        run(S.SK_WeaponJyotaiKeisan, {unit, 700, pending});
        EXPECT_TRUE(scripted.empty()) << "draws left over";
        return rd32(c, pending) & 0x7FFFFFFF;
    }
    static u32 p(u32 k) { return roll_of(k, 100); }
    static u32 resist(u32 k) { return k << 25; }
};

TEST_F(WeaponAilmentTest, ChanceRollAndTheStatesThatBlock) {
    EXPECT_EQ(apply(PLAYER, 0, {}), 0u);  // no ailment: no draw
    EXPECT_EQ(apply(PLAYER, 3, {p(30)}), 0u);
    EXPECT_EQ(apply(PLAYER, 3, {p(29)}), 0x4u);
    EXPECT_EQ(rd32(c, pending) >> 31, 1u);  // ORed in
    states.insert({PLAYER, 12});
    EXPECT_EQ(apply(PLAYER, 3, {p(0)}), 0u);
    states.insert({PLAYER, 14});
    EXPECT_EQ(apply(PLAYER, 3, {}), 0u);
    states.clear();
    script_draws({});
    wr32(c, pending, 0);
    run(S.SK_WeaponJyotaiKeisan, {PLAYER, 0x7FFF, pending});  // bare hands: nothing, no draw
    EXPECT_EQ(rd32(c, pending), 0u);
}

// Resistance: an enemy lands 64 of 128; a player Vrek by its parts that
// carry the bit: none 0, two 32, three 21.
TEST_F(WeaponAilmentTest, ResistanceByCount) {
    words(ENEMY, 0x001);
    EXPECT_EQ(apply(ENEMY, 1, {p(0), resist(63)}), 0x1u);
    EXPECT_EQ(apply(ENEMY, 1, {p(0), resist(64)}), 0u);
    words(PLAYER, 0x004);
    EXPECT_EQ(apply(PLAYER, 2, {p(0), resist(0)}), 0u);
    u32 v = GlbVrekRec::at(3);
    part(301, 0x004), part(302, 0x005), part(303, 0x001), part(304, 0x004);
    GlbVrekRec::parts.set(c, v, 0, 301), GlbVrekRec::parts.set(c, v, 4, 302), GlbVrekRec::parts.set(c, v, 9, 303);
    EXPECT_EQ(apply(PLAYER, 2, {p(0), resist(31)}), 0x2u);
    EXPECT_EQ(apply(PLAYER, 2, {p(0), resist(32)}), 0u);
    GlbVrekRec::parts.set(c, v, 7, 304);
    EXPECT_EQ(apply(PLAYER, 2, {p(0), resist(20)}), 0x2u);
    EXPECT_EQ(apply(PLAYER, 2, {p(0), resist(21)}), 0u);
}

TEST_F(WeaponAilmentTest, ImmunityByRule) {
    struct Case {
        u32 unit;
        u8 kind;
        u32 w1, w2;
        bool lands;
    } cases[] = {
        {PLAYER, 1, 0x002, 0, false}, {ENEMY, 3, 0x020, 0, false}, {PLAYER, 4, 0x080, 0, false},
        {PLAYER, 5, 0x080, 0, false}, {ENEMY, 5, 0x040, 0, true},  {PLAYER, 6, 0, 0xF, true},
        {PLAYER, 8, 0, 0xC, true},    {ENEMY, 6, 0, 0x1, false},   {ENEMY, 6, 0, 0x2, true},
        {ENEMY, 7, 0, 0x8, false},    {ENEMY, 8, 0, 0x4, false},   {ENEMY, 8, 0, 0x3, true},
        {ENEMY, 10, 0x008, 0, false}, {ENEMY, 11, 0xFFF, 0xF, true},
    };
    for (auto& k : cases) {
        words(k.unit, k.w1, k.w2);
        EXPECT_EQ(apply(k.unit, k.kind, {p(0)}) != 0, k.lands) << &k - cases;
    }
    EXPECT_EQ(apply(ENEMY, 11, {p(0)}), 0x400u);  // past the rules: the bit only
}

// An enemy number past the kind table or a Vrek number past the enemy Vrek
// table holds no words: the record behind it is not read, so the immunity
// written there does not stop the ailment.
TEST_F(WeaponAilmentTest, NumbersPastTheTablesHoldNoWords) {
    const u32 slot = GlbEnemySlotRec::at(ENEMY - SENTO_ENEMY0);
    const u16 past_kind = GlbEnemyKindRec::COUNT, past_vrek = GlbEnemyVrekRec::COUNT;
    GlbEnemyVrekRec::abilities.set(c, GlbEnemyVrekRec::at(past_vrek), 0x020);
    GlbEnemyKindRec::vrekNo.set(c, GlbEnemyKindRec::at(past_kind), 5);
    words(ENEMY, 0x020);  // kind 3's immunity on the enemy's own record
    EXPECT_EQ(apply(ENEMY, 3, {p(0)}), 0u);

    GlbEnemyKindRec::vrekNo.set(c, GlbEnemyKindRec::at(2), past_vrek);
    EXPECT_EQ(apply(ENEMY, 3, {p(0)}), 0x4u);
    GlbEnemyKindRec::vrekNo.set(c, GlbEnemyKindRec::at(2), 5);
    GlbEnemySlotRec::enemyNo.set(c, slot, past_kind);
    EXPECT_EQ(apply(ENEMY, 3, {p(0)}), 0x4u);
}

// The pilot ailment's bit adds the marker of a pilot already under
// ailment 4.
TEST_F(WeaponAilmentTest, PilotAilmentMarksAnAilingPilot) {
    EXPECT_EQ(apply(PLAYER, 9, {p(0)}), 0x2000000u);
    char_ailments.insert({PLAYER, 4});
    EXPECT_EQ(apply(PLAYER, 9, {p(0)}), 0x3000000u);
    EXPECT_EQ(apply(PLAYER, 3, {p(0)}), 0x4u);
}
