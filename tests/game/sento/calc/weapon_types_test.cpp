#include <vector>

#include "game/sento/sento_offsets.h"
#include "runtime/ee/dll.h"
#include "support/game/sento/calc/sento_formula_fixture.h"

class WeaponTypesTest : public FormulaFixture {
protected:
    u32 rec = 0;
    void SetUp() override {
        FormulaFixture::SetUp();
        rec = scratch(SentoWeaponTypeRec::SIZE);
        jump_table(S.SK_WeaponTypeRuleTbl, WEAPON_TYPE_CASES, {1, 2, 3, 4, 5, 6});  // position p -> rule p + 1
    }
    std::vector<u16> slots(u32 unit) {
        run(S.SK_WeaponTypeSet, {unit, rec});
        std::vector<u16> v;
        for (u32 i = 0; i < SentoWeaponTypeRec::SLOTS; i++) v.push_back(SentoWeaponTypeRec::weapon.get(c, rec, i));
        return v;
    }
    u32 piece(u16 item, u8 kind, s16 order = 0, u8 class_check = 1, u32 word = 0) {
        u32 e = weapon(item);
        GlbEquipRec::category.set(c, e, kind);
        GlbEquipRec::power.set(c, e, order);
        GlbEquipRec::classCheck.set(c, e, class_check);
        GlbEquipRec::pieceWord.set(c, e, word);
        return e;
    }
    static constexpr u16 N = 0xFFFF;
};

TEST_F(WeaponTypesTest, UnitWithoutWeaponsOrKnuckleKeepsEverySlotEmpty) {
    party(0, 0, 2);
    for (u32 k = 0; k < 10; k++) GlbVrekRec::parts.set(c, GlbVrekRec::at(2), k, N);
    EXPECT_EQ(slots(0), std::vector<u16>(9, N));
}

// Ordering values 5, 3, 4 in list order: the 3 first, the 4 second, for
// both paired positions.
TEST_F(WeaponTypesTest, PairedSlotsKeepTheSmallerOrderingValueFirst) {
    party(0, 0, 1);
    GlbVrekRec::parts.set(c, GlbVrekRec::at(1), 4, N);
    piece(701, 6, 5), piece(702, 6, 3), piece(703, 6, 4);
    piece(711, 6, 5), piece(712, 6, 3), piece(713, 6, 4);
    piece(720, 6), piece(721, 6);
    weapons[0] = {{720, 0}, {701, 1}, {702, 1}, {703, 1}, {711, 5}, {712, 5}, {713, 5}};
    EXPECT_EQ(slots(0), (std::vector<u16>{720, N, 702, 703, N, N, N, 712, 713}));
}

// The mounted-piece positions: rule 4 needs the class byte and a kind
// other than 30; rule 5 sorts by kind, turns 445 into 618, and a piece
// that blocks the knuckle blocks it whatever its class byte.
TEST_F(WeaponTypesTest, MountedPiecesSortByKindAndClassByte) {
    party(0, 0, 1);
    u16 knuckle_part = 300;
    GlbVrekRec::parts.set(c, GlbVrekRec::at(1), 4, knuckle_part);
    part(knuckle_part, 0);
    knuckle[knuckle_part] = 610;
    piece(730, 8, 0, 0), piece(731, 30), piece(732, 8);  // rule 4
    piece(740, 29), piece(741, 12);                      // rule 5
    piece(750, 7);                                       // rule 3
    piece(760, 7);                                       // position 6: skipped
    weapons[0] = {{730, 3}, {731, 3}, {740, 4}, {750, 2}, {760, 6}, {741, 4}, {732, 3}};
    EXPECT_EQ(slots(0), (std::vector<u16>{N, 610, N, N, 732, 741, 750, N, N}));

    piece(445, 27);
    weapons[0] = {{445, 4}};
    EXPECT_EQ(slots(0), (std::vector<u16>{N, 618, N, N, N, N, N, N, N}));
    EXPECT_TRUE(calls_to(fn(S.ComonNaibu_GetNackle)).size() == 1);  // only the first call's default

    piece(770, 12, 0, 0, 0x1);  // no class byte, yet it blocks the knuckle
    weapons[0] = {{770, 4}};
    EXPECT_EQ(slots(0), std::vector<u16>(9, N));
}

// A later weapon at a single-slot position replaces the earlier one; an
// arm knuckle of kind 28 (other than 445) fills slot 1 as it is, so the
// part's knuckle is not asked.
TEST_F(WeaponTypesTest, LaterWeaponReplacesAndAnArmKnuckleFillsSlotOne) {
    party(0, 0, 1);
    part(300, 0);
    knuckle[300] = 610;
    GlbVrekRec::parts.set(c, GlbVrekRec::at(1), 4, 300);
    piece(720, 6), piece(721, 6), piece(750, 7), piece(751, 7), piece(790, 28), piece(791, 8);
    weapons[0] = {{720, 0}, {750, 2}, {790, 4}, {721, 0}, {751, 2}, {791, 3}};
    EXPECT_EQ(slots(0), (std::vector<u16>{721, 790, N, N, 791, N, 751, N, N}));
    EXPECT_TRUE(calls_to(fn(S.ComonNaibu_GetNackle)).empty());
}

// The default knuckle comes from the fifth part, not the fourth, unless
// that part gives none.
TEST_F(WeaponTypesTest, PartyKnuckleDefaultReadsTheFifthPart) {
    party(1, 3, 4);
    u32 v = GlbVrekRec::at(4);
    part(301, 0), part(302, 0x40000000);
    knuckle[301] = 612;
    knuckle[302] = 613;
    GlbVrekRec::parts.set(c, v, 3, 301);
    GlbVrekRec::parts.set(c, v, 4, N);
    EXPECT_EQ(slots(1)[1], N);
    GlbVrekRec::parts.set(c, v, 4, 302);
    EXPECT_EQ(slots(1)[1], N);
    GlbVrekRec::parts.set(c, v, 4, 301);
    EXPECT_EQ(slots(1)[1], 612);
}

TEST_F(WeaponTypesTest, EnemyWithoutArmsStrikesWithItsSlotZeroWeapon) {
    enemy(2, 5, 1000, 9);
    u32 v = GlbEnemyVrekRec::at(9);
    for (u32 k = 3; k < 6; k++) GlbEnemyVrekRec::parts.set(c, v, k, N);
    piece(780, 6);
    weapons[8] = {{780, 0}};
    EXPECT_EQ(slots(8)[1], 780);
    GlbEnemyVrekRec::parts.set(c, v, 3, 303);  // another arm part: no stand-in
    EXPECT_EQ(slots(8)[1], N);
    part(304, 0);
    knuckle[304] = 615;
    GlbEnemyVrekRec::parts.set(c, v, 4, 304);
    EXPECT_EQ(slots(8)[1], 615);
}

TEST_F(WeaponTypesTest, ChargeTypeClasses) {
    // Charge ids 0-9 of kinds 0-9; 44 of kind 6 beside 43; variant 50 of
    // base 1 (kind 1) whose own row says kind 0.
    for (u8 k = 0; k < 10; k++) GlbChargeRec::chargeKind.set(c, GlbChargeRec::at(k), k);
    GlbChargeRec::chargeKind.set(c, GlbChargeRec::at(43), 6);
    GlbChargeRec::chargeKind.set(c, GlbChargeRec::at(44), 6);
    GlbChargeRec::chargeKind.set(c, GlbChargeRec::at(50), 0);
    put(at(S.SK_ChargeBaseTbl), {0, 1});
    auto cls = [&](u16 item, u8 k) { GlbEquipRec::weaponDisplay.set(c, weapon(item), (u8)(0xE0 | k)); };
    cls(800, 10), cls(801, 6), cls(802, 2), cls(803, 15), cls(804, 5), cls(805, 20);
    struct Case {
        u16 id, w;
        u8 mask;
        s32 want;
    } cases[] = {
        {0, N, 1, 1},      {7, N, 1, 1},      {2, 802, 0, 0},      {43, N, 1, 1},       {44, N, 1, 0},
        {44, N, 2, 1},     {44, N, 3, 0},     {44, 800, 1, 1},     {44, 801, 1, 0},     {44, 801, 5, 1},
        {1, N, 2, 1},      {3, N, 1, 0},      {8, N, 4, 0},        {8, 0x7FFF, 4, 0},   {8, 803, 4, 1},
        {8, 801, 4, 1},    {8, 805, 4, 0},    {8, 802, 8, 1},      {8, 0x7FFF, 8, 0},   {8, 804, 8, 0},
        {8, 0x8000 | 802, 8, 1},              {50, N, 1, 0},       {50, N, 2, 1},       {8, 800, 15, 0},
    };
    for (auto k : cases) EXPECT_EQ(run(S.SK_ChargeTypeCheck, {k.id, k.w, k.mask}), k.want) << k.id << " " << k.w << " " << (int)k.mask;
}

TEST_F(WeaponTypesTest, EnemyBitSetsReadZeroExtended) {
    put(at(S.SK_CancelEnemy), {0x95});
    put(at(S.SK_ChargeEnemy), {0x0A});
    EXPECT_EQ(run(S.SK_GetCancelEnemy), 0x95);
    EXPECT_EQ(run(S.SK_GetChargeEnemy), 0x0A);
}

TEST_F(WeaponTypesTest, AWeaponPastTheItemTableStops) {
    EXPECT_THROW(run(S.SK_ChargeTypeCheck, {0, 983, 4}), GameStop);
}

// In the battle image the calculation's data have no offsets yet: the
// getter, reached at its known address, stops at the first of them.
using WeaponTypesDeathTest = WeaponTypesTest;
TEST_F(WeaponTypesDeathTest, TheBattleImagesGetterStopsAtItsUnknownByte) {
    constexpr u32 BASE = 0xA00000;
    FakeModule& m = fake_module("sento", 0x50000, dll_registry_entries(&sento_registry));
    load_module(m, BASE);
    dll_sento_base = BASE;
    EXPECT_DEATH(run_at(BASE + sento_offsets.SK_GetCancelEnemy.off), "the sento layout lacks the offset of SK_CancelEnemy");
}
