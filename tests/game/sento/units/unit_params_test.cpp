/*
 * Checks the routines that give a unit's Vrek and pilot parameters, its equipment positions and a
 * number clamped to its range. Tests write bases and bits straight into the records of one party
 * unit and one enemy, then run a getter by unit number. Armour and pilot values are changed by the
 * first ailment that applies, and reaction and spirit then gain an ability bonus. The getters
 * tried on an empty slot answer -1.
 */
#include "support/game/sento/units/sento_units_a_fixture.h"

class UnitParamsTest : public UnitsFixture {
protected:
    static constexpr u32 P = 0, E = 6;  // a party unit (character 2) and an enemy
    // These indexes must match the records that SetUp gives the two units, or the tests would
    // write where no unit reads.
    u32 vrek = GlbVrekRec::at(2), pilot = GlbPilotRec::at(2);
    u32 evrek = GlbEnemyVrekRec::at(7), epilot = GlbEnemyPilotRec::at(8);
    void SetUp() override {
        UnitsFixture::SetUp();
        party(0, 1, 2);
        enemy(0, 4, 1000, 7, 8);
    }
};

// Party bases are signed, enemy bases unsigned.
TEST_F(UnitParamsTest, VrekBasesBySide) {
    GlbVrekRec::melee.set(c, vrek, -5), GlbVrekRec::shooting.set(c, vrek, 30), GlbVrekRec::speed.set(c, vrek, 40);
    GlbEnemyVrekRec::melee.set(c, evrek, -5), GlbEnemyVrekRec::shooting.set(c, evrek, 31);
    GlbEnemyVrekRec::speed.set(c, evrek, 41);
    struct Case {
        const Off& row;
        u32 unit;
        s32 want;
    } cases[] = {{S.Naibu_GetVrekKakuto, P, -5},   {S.Naibu_GetVrekKakuto, E, 0xFFFB}, {S.Naibu_GetVrekShageki, P, 30},
                 {S.Naibu_GetVrekShageki, E, 31},  {S.Naibu_GetVrekSpeed, P, 40},      {S.Naibu_GetVrekSpeed, E, 41},
                 {S.Naibu_GetVrekSpeed, 1, -1},    {S.Naibu_GetVrekSoko, 7, -1}};
    for (const Case& k : cases) EXPECT_EQ(run(k.row, {k.unit}), k.want) << k.row.name << " " << k.unit;
}

// The first listed armour level counts; the change keeps the sign.
TEST_F(UnitParamsTest, ArmourLevels) {
    // Codes 11 to 14 change armour by +40, -40, +20 and -20 percent of its size, truncated: 7
    // loses 1 and gives 6. For a negative base the gain is still added, so -100 becomes -60 with
    // code 11. With codes 12 and 13 both set, the lower one counts.
    struct Case {
        s16 armour;
        u32 bits;
        s32 want;
    } cases[] = {{100, 0, 100},         {100, 1u << 11, 140},           {100, 1u << 12, 60},
                 {100, 1u << 13, 120},  {100, 1u << 14, 80},            {7, 1u << 14, 6},
                 {-100, 1u << 11, -60}, {-100, 1u << 12, -140},         {100, 1u << 12 | 1u << 13, 60},
                 {100, 0x3Fu | 1u << 11, 100}};  // six codes listed before it: not seen
    for (const Case& k : cases) {
        GlbVrekRec::armour.set(c, vrek, k.armour);
        vrek_ailments(P, k.bits);
        EXPECT_EQ(run(S.Naibu_GetVrekSoko, {P}), k.want) << k.armour << " " << std::hex << k.bits;
    }
    GlbEnemyVrekRec::armour.set(c, evrek, 100);
    vrek_ailments(E, 1u << 13);
    EXPECT_EQ(run(S.Naibu_GetVrekSoko, {E}), 120);
    GlbEnemyVrekRec::armour.set(c, evrek, -100);  // an enemy's armour is unsigned: 65436
    // 20 percent of 65436 is 13087.2, truncated before it is added.
    EXPECT_EQ(run(S.Naibu_GetVrekSoko, {E}), 65436 + 13087);
}

TEST_F(UnitParamsTest, PilotAilmentsLowerEveryPilotParameter) {
    // Code 5 takes away half and code 4 takes 30 percent, with the loss truncated: 7 loses 3 and
    // gives 4. Unlike armour, a negative value moves toward zero, from -7 to -4.
    struct Case {
        s16 base;
        u16 bits;
        s32 want;
    } cases[] = {{7, 1 << 5, 4},  {10, 1 << 4, 7},          {-7, 1 << 5, -4},
                 {10, 0, 10},     {10, 1 << 4 | 1 << 5, 7}, {10, 0xF | 1 << 5, 10}};  // codes 0-3 fill the list
    const Field<s16>* fields[] = {&GlbPilotRec::melee, &GlbPilotRec::shooting, &GlbPilotRec::reaction,
                                  &GlbPilotRec::intelligence, &GlbPilotRec::spirit};
    // Paired with fields by index, so both arrays must keep the same order.
    const Off* rows[] = {&S.Naibu_GetCharKakuto, &S.Naibu_GetCharShageki, &S.Naibu_GetCharHanno,
                         &S.Naibu_GetCharChiryoku, &S.Naibu_GetCharSeishin};
    for (u32 p = 0; p < 5; p++)
        for (const Case& k : cases) {
            fields[p]->set(c, pilot, k.base);
            pilot_ailments(P, k.bits);
            EXPECT_EQ(run(*rows[p], {P}), k.want) << rows[p]->name << " " << k.base << " " << k.bits;
        }
    // The enemy's intelligence is read as signed, unlike its Vrek bases.
    GlbEnemyPilotRec::intelligence.set(c, epilot, -7);
    pilot_ailments(E, 1 << 5);
    EXPECT_EQ(run(S.Naibu_GetCharChiryoku, {E}), -4);
    EXPECT_EQ(run(S.Naibu_GetCharSeishin, {9}), -1);
}

// The bonus is a share of the base, after the ailment; the stronger bit wins.
TEST_F(UnitParamsTest, AbilitiesRaiseReactionAndSpirit) {
    GlbPilotRec::reaction.set(c, pilot, 100), GlbPilotRec::spirit.set(c, pilot, 100);
    // With code 5 a reaction of 100 falls to 50 and then gains 20 percent of the base 100, giving
    // 70 and not 60. 0x3000 gives 120, since the two bonuses do not add up.
    struct Case {
        u32 abilities;
        u16 bits;
        s32 reaction, spirit;
    } cases[] = {{0x2000, 1 << 5, 70, 50}, {0x3000, 0, 120, 100}, {0x1000, 0, 110, 100},
                 {0x800, 0, 100, 120},     {0x400, 1 << 4, 70, 80}, {0xC00, 0, 100, 120}};
    for (const Case& k : cases) {
        GlbVrekRec::abilities.set(c, vrek, k.abilities);
        pilot_ailments(P, k.bits);
        EXPECT_EQ(run(S.Naibu_GetCharHanno, {P}), k.reaction) << std::hex << k.abilities;
        EXPECT_EQ(run(S.Naibu_GetCharSeishin, {P}), k.spirit) << std::hex << k.abilities;
    }
    GlbEnemyPilotRec::reaction.set(c, epilot, 50);
    GlbEnemyVrekRec::abilities.set(c, evrek, 0x2000);
    EXPECT_EQ(run(S.Naibu_GetCharHanno, {E}), 60);
}

TEST_F(UnitParamsTest, SobiPosAndMakeParam) {
    GlbEquipEntry::pos.set(c, GlbEquipEntry::at(vrek + GlbVrekRec::equip, 0), 3);
    GlbEquipEntry::pos.set(c, GlbEquipEntry::at(vrek + GlbVrekRec::equip, 5), 0xFFFF);
    GlbEquipEntry::pos.set(c, GlbEquipEntry::at(evrek + GlbEnemyVrekRec::equip, 2), 4);
    EXPECT_EQ(run(S.ComonNaibu_GetSobiPos, {P, 0}), 3);
    EXPECT_EQ(run(S.ComonNaibu_GetSobiPos, {P, 5}), -1);
    EXPECT_EQ(run(S.ComonNaibu_GetSobiPos, {E, 2}), 4);
    EXPECT_EQ(run(S.ComonNaibu_GetSobiPos, {8, 0}), -1);
    struct Case {
        // The value is taken as signed 16 bits, so 0x10005 is 5. Only the low byte of wide counts,
        // so 0x100 still limits to 999.
        u32 value, wide;
        s32 want;
    } cases[] = {{(u32)-5, 0, 0},  {1200, 0, 999},      {1200, 1, 1200},
                 {12000, 1, 9999}, {12000, 0x100, 999}, {0x10000 + 5, 0, 5}};
    for (const Case& k : cases) EXPECT_EQ(run(S.ComonNaibu_MakeParam, {k.value, k.wide}), k.want) << k.value;
}
