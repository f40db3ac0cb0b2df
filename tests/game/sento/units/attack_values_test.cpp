#include "support/game/sento/units/sento_units_a_fixture.h"

class AttackValuesTest : public UnitsFixture {
protected:
    static constexpr u32 P = 1;
    static constexpr u16 SWORD = 700, GUN = 701;
    u32 vrek = GlbVrekRec::at(3), pilot = GlbPilotRec::at(3);
    void SetUp() override {
        UnitsFixture::SetUp();
        party(P, 0, 3);
        GlbVrekRec::melee.set(c, vrek, 50), GlbPilotRec::melee.set(c, pilot, 20);
        GlbVrekRec::shooting.set(c, vrek, 40), GlbPilotRec::shooting.set(c, pilot, 10);
        GlbVrekRec::speed.set(c, vrek, 40), GlbPilotRec::reaction.set(c, pilot, 60);
        weapon(SWORD, 12, 30);
        weapon(GUN, 13, 50);
    }
};

// Vrek + weapon + pilot, then the first listed attack level.
TEST_F(AttackValuesTest, AttackValuesWithLevels) {
    struct Case {
        u32 bits;
        s32 melee, shooting;
    } cases[] = {{0, 100, 100},      {1u << 7, 125, 125}, {1u << 8, 75, 75},
                 {1u << 9, 115, 115}, {1u << 10, 85, 85}, {1u << 8 | 1u << 7, 125, 125}};
    for (const Case& k : cases) {
        vrek_ailments(P, k.bits);
        EXPECT_EQ(run(S.SentoNaibu_GetKakutoKogeki, {P, SWORD}), k.melee) << std::hex << k.bits;
        EXPECT_EQ(run(S.SentoNaibu_GetShagekiKogeki, {P, GUN}), k.shooting) << std::hex << k.bits;
    }
    vrek_ailments(P, 0);
    EXPECT_EQ(run(S.SentoNaibu_GetKakutoKogeki, {P, 0x7FFF}), 70);  // bare hands: no power
    GlbVrekRec::melee.set(c, vrek, -10);                          // a negative Vrek value counts as 0
    EXPECT_EQ(run(S.SentoNaibu_GetKakutoKogeki, {P, SWORD}), 50);
    // Small values: the level's share truncates; a negative total keeps its sign.
    GlbVrekRec::melee.set(c, vrek, 0), GlbPilotRec::melee.set(c, pilot, 7);
    vrek_ailments(P, 1u << 8);
    EXPECT_EQ(run(S.SentoNaibu_GetKakutoKogeki, {P, 0x7FFF}), 6);
    GlbPilotRec::melee.set(c, pilot, -40);
    vrek_ailments(P, 1u << 7);
    EXPECT_EQ(run(S.SentoNaibu_GetKakutoKogeki, {P, 0x7FFF}), -30);
    // No unit: Vrek 0, pilot -1, no level.
    EXPECT_EQ(run(S.SentoNaibu_GetKakutoKogeki, {7, SWORD}), 29);
}

TEST_F(AttackValuesTest, WeaponsPastTheItemTable) {
    put_text(at(S.SentoNaibu_KakutoWeaponText), "weapon %d");
    try {
        run(S.SentoNaibu_GetKakutoKogeki, {P, 983});
        ADD_FAILURE() << "no stop";
    } catch (const GameStop& s) {
        EXPECT_EQ(s.values, std::vector<u32>{983});
    }
    // The shooting value adds no power for a number that is no item.
    EXPECT_EQ(run(S.SentoNaibu_GetShagekiKogeki, {P, 0xFFFF}), 50);
}

TEST_F(AttackValuesTest, SpeedLevelsAndCriticals) {
    struct Case {
        u32 bits;
        s32 speed;
    } cases[] = {{0, 100}, {1u << 15, 140}, {1u << 16, 60}, {1u << 17, 120}, {1u << 18, 80}};
    for (const Case& k : cases) {
        vrek_ailments(P, k.bits);
        EXPECT_EQ(run(S.SentoNaibu_GetHayasa, {P}), k.speed) << std::hex << k.bits;
    }
    vrek_ailments(P, 0);
    GlbPilotRec::melee.set(c, pilot, 30);
    EXPECT_EQ(run(S.SentoNaibu_GetKakutoCritical, {P}), 130);
    EXPECT_EQ(run(S.SentoNaibu_GetShagekiCritical, {P}), 110);
    EXPECT_EQ(run(S.SentoNaibu_GetKakutoCritical, {8}), -2);  // speed -1, pilot -1
    GlbVrekRec::speed.set(c, vrek, -5);
    EXPECT_EQ(run(S.SentoNaibu_GetHayasa, {P}), 60);
}

// A reaction of 0 is a fault of the stored data; the speed is the Vrek's.
TEST_F(AttackValuesTest, ZeroReactionIsUsed) {
    GlbPilotRec::reaction.set(c, pilot, 0);
    EXPECT_EQ(run(S.SentoNaibu_GetHayasa, {P}), 40);
}
