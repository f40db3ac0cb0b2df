#include "support/game/sento/units/sento_units_a_fixture.h"

class AbilitiesTest : public UnitsFixture {
protected:
    u32 vrek = GlbVrekRec::at(5), evrek = GlbEnemyVrekRec::at(2);
    void SetUp() override {
        UnitsFixture::SetUp();
        party(2, 3, 5);
        enemy(3, 0, 1000, 2);  // unit 9
    }
    // Part item `item` whose parts row `row` gives `bits`.
    void part(u32 entry, u16 item, u16 row, u32 bits) {
        GlbVrekRec::parts.set(c, vrek, entry, item);
        GlbItemRec::index.set(c, GlbItemRec::at(item), row);
        GlbPartsRec::abilities.set(c, GlbPartsRec::at(row), bits);
    }
};

// Abilities 30 and above live only in the enemy's second word.
TEST_F(AbilitiesTest, OneAbilityBySide) {
    GlbVrekRec::abilities.set(c, vrek, 1u << 30 | 1u << 13);
    GlbEnemyVrekRec::abilities.set(c, evrek, 1u << 5);
    GlbEnemyVrekRec::unitWord.set(c, evrek, 1u << 0 | 1u << 3);
    struct Case {
        u32 unit, ability;
        s32 want;
    } cases[] = {{2, 13, 1}, {2, 12, 0}, {2, 30, 0}, {9, 5, 1}, {9, 30, 1}, {9, 31, 0},
                 {9, 33, 1}, {9, 0x100 + 5, 1}, {0, 13, 0}, {10, 5, 0},
                 // The number is a signed byte: -2 is below 30 and names bit 30 of the first word.
                 {2, 0xFE, 1}, {9, 0xFE, 0}};
    for (const Case& k : cases)
        EXPECT_EQ(run(S.Naibu_GetVrekTokushu, {k.unit, k.ability}), k.want) << k.unit << " " << k.ability;
}

// The parts' bits gathered, empty entries skipped; abilities 1 and 9 take
// Vrek ailment 0 and pilot ailments 4 and 5 off the member (and only those).
TEST_F(AbilitiesTest, PartsGiveTheirAbilities) {
    for (u32 i = 0; i < 10; i++) GlbVrekRec::parts.set(c, vrek, i, 0xFFFF);
    part(0, 900, 40, 0x1);
    part(4, 901, 41, 0x2);
    part(9, 902, 42, 0x200 | 0x80000000u);
    vrek_ailments(2, 0x3);
    pilot_ailments(2, 0x31 | 0x8);
    u32 out = scratch(4);
    wr32(c, out, 0xDEAD);
    run(S.ComonNaibu_GetVrekTokushu, {2, out});
    EXPECT_EQ(rd32(c, out), 0x80000203u);
    EXPECT_EQ(vrek_ailments(2), 0x2u);
    EXPECT_EQ(ld<u16>(c, char_bits_at(2)), 0x9);
    // Written into the Vrek's own word, as the equipment screens do.
    run(S.ComonNaibu_GetVrekTokushu, {2, GlbVrekRec::abilities.at(vrek)});
    EXPECT_EQ(GlbVrekRec::abilities.get(c, vrek), 0x80000203u);
}

TEST_F(AbilitiesTest, EnemiesAndEmptySlotsWriteNothing) {
    u32 out = scratch(4);
    wr32(c, out, 0xDEAD);
    run(S.ComonNaibu_GetVrekTokushu, {9, out});
    run(S.ComonNaibu_GetVrekTokushu, {4, out});
    EXPECT_EQ(rd32(c, out), 0xDEADu);
}
