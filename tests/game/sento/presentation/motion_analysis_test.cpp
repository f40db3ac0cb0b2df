// The unit motion analysis: the motion a step's unit plays, its animation
// files registered once with the first unit that needs them and listed for
// loading; the damage state from the turn's earlier results; the special
// models' weapon-slot and charge motions.
#include "support/game/sento/presentation/stage_analysis_fixture.h"

namespace {
class MotionAnalysisTest : public AnalysisFixture {
protected:
    static constexpr u16 ITEM = 120, PART = 7;
    s32 unit_motion(u32 rec, u32 count = 0, u32 n = 0) { return run(S.SES_UnitMotionDataAnalysis, {rec, count, n}); }
    s32 special_motion(u32 rec, u32 count = 0, u32 n = 0) {
        return run(S.SES_SpecialMotionDataAnalysis, {rec, count, n});
    }
    // An item whose weapon part has part kind `kind`.
    void weapon(u16 item, u16 part, u8 kind) {
        GlbItemRec::index.set(c, GlbItemRec::at(item), part);
        GlbEquipRec::category.set(c, GlbEquipRec::at(part), kind);
    }
    // Motion m with one animation, whose file is f.
    void motion_file(u16 m, u16 f) {
        motion_anims(m, {(u16)(m + 100)});
        anim_file((u16)(m + 100), f);
    }
};

TEST_F(MotionAnalysisTest, AFileIsRegisteredOnceWithTheFirstUnitAndListed) {
    kind_motion(3, 40);
    motion_anims(40, {1, 2});
    anim_file(1, 500);
    anim_file(2, 501);
    kind_motion(4, 41);
    motion_anims(41, {2, 3, 4});
    anim_file(3, 502);
    anim_file(4, 503);
    EXPECT_EQ(unit_motion(step(0, 3)), 2);
    EXPECT_EQ(unit_motion(step(1, 4), 2), 4);  // 501 again: not listed twice
    EXPECT_EQ(rgst_count(), 4u);
    EXPECT_EQ(listed(4), (std::vector<u16>{500, 501, 502, 503}));
    EXPECT_EQ(rgst(1), (std::pair<u8, u16>{0, 501}));
    EXPECT_EQ(rgst(2), (std::pair<u8, u16>{1, 502}));
}

TEST_F(MotionAnalysisTest, NoMotionRegistersNothingNotEvenTheChargeExtras) {
    kind_motion(42, 0xFFFF);
    wr16(c, at(S.SesReactionAnimFile), 900);
    EXPECT_EQ(unit_motion(step(0, 42), 5), 5);
    // The recoil marker without the recoil bit is none as well.
    kind_motion(42, 0xFFF9);
    special_enemy(0, 3, 270, 0xFF);
    EXPECT_EQ(unit_motion(step(6, 42), 5), 5);
    EXPECT_EQ(rgst_count(), 0u);
}

TEST_F(MotionAnalysisTest, ChargeExtrasFollowTheGroupBitsForThePlayerAndTheReactionAloneForAnEnemy) {
    kind_motion(42, 50);
    motion_file(50, 600);
    wr16(c, at(S.SesReactionAnimFile), 900);
    // Kind 0 absent (bit 0), kind 1 a special model of type index 2.
    put_words(at(S.SesSpecialEnemyVrek), {0xFFFF | (5u << 16)});
    vrek_model(5, 272, 2, false);
    special_file(2, 0, 950);
    EXPECT_EQ(unit_motion(step(1, 42)), 3);
    EXPECT_EQ(listed(3), (std::vector<u16>{600, 900, 950}));
    // An enemy's charge attack: the reaction alone (already registered).
    special_enemy(0, 3, 270, 0xFF);
    kind_motion(42, 51);
    motion_file(51, 601);
    EXPECT_EQ(unit_motion(step(6, 42), 3), 4);
    EXPECT_EQ(listed(4), (std::vector<u16>{600, 900, 950, 601}));
}

TEST_F(MotionAnalysisTest, APlayersChargeTakesTheReactionOrEachSpecialKindsFirstFile) {
    kind_motion(42, 50);
    motion_anims(50, {});  // the motion itself needs no file
    wr16(c, at(S.SesReactionAnimFile), 900);
    vrek_model(5, 272, 2, false);  // special models of type index 2 and 3
    special_file(2, 0, 950);
    vrek_model(6, 273, 3, false);
    special_file(3, 0, 960);
    vrek_model(7, 274, 4, true);  // a special type, but all motion sets: standard
    special_file(4, 0, 970);
    vrek_model(8, 275, 0xFF, false);  // no special type
    struct Case {
        u16 kind0, kind1;
        std::vector<u16> files;
    } cases[] = {
        {0xFFFF, 0xFFFF, {900}},
        {5, 7, {900, 950}},
        {5, 8, {900, 950}},
        {5, 6, {950, 960}},
        {0xFFFF, 6, {900, 960}},
    };
    for (const Case& k : cases) {
        wr8(c, at(S.SesAnimRgstCount), 0);
        put_words(at(S.SesSpecialEnemyVrek), {k.kind0 | (u32)k.kind1 << 16});
        s32 n = unit_motion(step(1, 42));
        EXPECT_EQ(listed((u32)n), k.files) << k.kind0 << " " << k.kind1;
    }
}

TEST_F(MotionAnalysisTest, MotionVariantsComeFromThePilotAndTheWeapon) {
    motion_file(26, 700);
    motion_file(30, 710);
    kind_motion(10, 26);
    kind_motion(76, 26);
    kind_motion(11, 30);
    party(0, 2, 4);
    GlbPilotRec::animVariant.set(c, GlbPilotRec::at(4), 3);
    special_enemy(1, 3, 270, 0xFF, true, 9);
    GlbEnemyPilotRec::animVariant.set(c, GlbEnemyPilotRec::at(9), 2);
    weapon(ITEM, PART, 8);
    wr8(c, at(S.SesAnimVariantTbl) + PART, (u8)-2);
    struct Case {
        u8 unit;
        u16 kind, id, file;
    } cases[] = {
        {0, 10, 0, 703},               // the party pilot's variant
        {7, 10, 0, 702},               // the enemy pilot's
        {0, 76, 0, 705},               // kind 76: + 5
        {0, 11, ITEM, 707},            // the weapon's variant - 1, signed
        {0, 11, 0x8000 | ITEM, 720},   // bit 15: + 10
    };
    for (const Case& k : cases) {
        wr8(c, at(S.SesAnimRgstCount), 0);
        EXPECT_EQ(unit_motion(step(k.unit, k.kind, k.id)), 1);
        EXPECT_EQ(rgst(0).second, k.file) << k.unit << " " << k.kind << " " << k.id;
    }
}

TEST_F(MotionAnalysisTest, WeaponMotionsAskTheWeaponWithFourArgumentsAndSkipPartKindsWithoutOne) {
    weapon(ITEM, PART, 12);
    weapon(ITEM + 1, PART + 1, 35);
    weapon(ITEM + 2, PART + 2, 4);
    kind_motion(6, 0xFFFC);
    kind_motion(7, 0xFFFA);
    id_motion(3, 0xFFFC);
    weapon_motion = 44;
    motion_file(44, 800);
    // The caller's a3 holds garbage: the fourth argument is set to 0 here.
    EXPECT_EQ(run(S.SES_UnitMotionDataAnalysis, {step(2, 6, ITEM, 77), 0, 0, 0xDEAD}), 1);
    // The id's weapon motion: the second id, already listed.
    EXPECT_EQ(run(S.SES_UnitMotionDataAnalysis, {step(2, 7, 3, ITEM), 1, 0, 0xDEAD}), 1);
    auto asks = calls_to(fn(S.SES_GetWeaponMotionNo));
    ASSERT_EQ(asks.size(), 2u);
    EXPECT_EQ(asks[0].a[0], 2u);
    EXPECT_EQ(asks[0].a[1], ITEM);
    EXPECT_EQ(asks[0].a[2], 77u);
    EXPECT_EQ(asks[0].a[3], 0u);
    EXPECT_EQ(asks[1].a[1], ITEM);
    EXPECT_EQ(asks[1].a[2], 0u);
    EXPECT_EQ(asks[1].a[3], 0u);
    // Part kinds 35 and 4 have no attack motion: nothing is registered.
    EXPECT_EQ(unit_motion(step(2, 6, ITEM + 1), 1), 1);
    EXPECT_EQ(unit_motion(step(2, 7, 3, ITEM + 2), 1), 1);
    EXPECT_EQ(calls_to(fn(S.SES_GetWeaponMotionNo)).size(), 2u);
    EXPECT_EQ(rgst_count(), 1u);
}

TEST_F(MotionAnalysisTest, DamageStateFollowsTheEarlierActions) {
    kind_motion(20, 0xFFFB);
    motion_file(10, 1010);
    motion_file(13, 1013);
    motion_file(18, 1018);
    auto motion_file_for = [&](u32 n) {
        wr8(c, at(S.SesAnimRgstCount), 0);
        unit_motion(step(1, 20), 0, n);
        return rgst(0).second;
    };
    EXPECT_EQ(motion_file_for(0), 1018);  // the first action: state 0
    result(0, 1, 5, 0);
    EXPECT_EQ(motion_file_for(1), 1010);  // its own command kind 5: state 2
    u32 r1 = result(1, 7, 1, 0, {1});
    wr32(c, SentoKekkaRec::ailments_at(r1, 1, 0), 0x800000);
    EXPECT_EQ(motion_file_for(2), 1018);  // knocked later: state 1
    result(2, 1, 5, 0);
    u32 r3 = result(3, 1, 3, 15);
    wr8(c, SentoKekkaRec::outcome_at(r3, 1, 0), 31);
    EXPECT_EQ(motion_file_for(4), 1010);  // id 15 with code 31 keeps state 2
    result(4, 1, 3, 42);
    EXPECT_EQ(motion_file_for(5), 1013);  // id 42 without code 31: state 3 after 2
    result(5, 6, 1, 0, {2, 1});
    SentoKekkaRec::unit.set(c, counter(5, 1), 1);
    wr32(c, SentoKekkaRec::ailments_at(counter(5, 1), 1, 0), 4);
    EXPECT_EQ(motion_file_for(6), 1018);  // knocked by a counter attack: state 1
    result(6, 1, 3, 91);
    EXPECT_EQ(motion_file_for(7), 1010);  // id 91 as id 15: state 2
    u32 r7 = result(7, 1, 3, 42);
    wr8(c, SentoKekkaRec::outcome_at(r7, 1, 0), 31);
    EXPECT_EQ(motion_file_for(8), 1010);  // id 42 with code 31 keeps state 2
}

TEST_F(MotionAnalysisTest, EnemyRecoilTakesTheDamageMotionOutsideKinds45To68) {
    kind_motion(30, 0xFFF9);
    kind_motion(67, 0xFFF9);
    motion_file(18, 1018);
    special_enemy(0, 3, 270, 0xFF, true);
    GlbEnemyVrekRec::motionFlags.set(c, GlbEnemyVrekRec::at(3), 1);
    EXPECT_EQ(unit_motion(step(6, 67)), 0);
    EXPECT_EQ(unit_motion(step(6, 30)), 1);
    EXPECT_EQ(unit_motion(step(0, 30), 1), 1);  // a party unit has none
}

TEST_F(MotionAnalysisTest, TheRegistryStopsAt37AndTheLoadListKeepsItsEndMark) {
    kind_motion(3, 40);
    motion_anims(40, {1});
    anim_file(1, 500);
    wr8(c, at(S.SesAnimRgstCount), 37);
    u32 spill = at(S.SesAnimRgst) + 4 * 37;
    wr32(c, spill, 0x12345678);
    EXPECT_EQ(unit_motion(step(0, 3), 10), 10);
    EXPECT_EQ(rgst_count(), 37u);
    EXPECT_EQ(rd32(c, spill), 0x12345678u);
    // A full list (199 files): the file is neither listed nor registered.
    wr8(c, at(S.SesAnimRgstCount), 0);
    EXPECT_EQ(unit_motion(step(0, 3), 199), 199);
    EXPECT_EQ(rgst_count(), 0u);
    EXPECT_EQ(rd16(c, at(S.SesLoadFileList) + 2 * 199), 0u);
}

class SpecialMotionTest : public MotionAnalysisTest {
protected:
    static constexpr u8 TYPE = 3;
    void SetUp() override {
        MotionAnalysisTest::SetUp();
        if (HasFatalFailure()) return;
        special_enemy(1, 4, 271, TYPE, false, 6);
        u32 v = GlbEnemyVrekRec::at(4);
        for (u32 i = 0; i < 6; i++) {
            GlbEquipEntry::pos.set(c, GlbEquipEntry::at(v + GlbEnemyVrekRec::equip, i), 1);
            GlbEquipEntry::item.set(c, GlbEquipEntry::at(v + GlbEnemyVrekRec::equip, i), (u16)(300 + i));
        }
        for (u16 m = 0; m < 26; m++) {
            special_anims(m, {m});
            special_file(TYPE, m, (u16)(2000 + m));
        }
        u32 p = GlbEnemyPilotRec::at(6);
        for (u32 i = 0; i < 4; i++) GlbEnemyPilotRec::charges.set(c, p, i, (u16)(60 + i));
    }
    u16 first_file(u32 rec, u32 n = 0) {
        wr8(c, at(S.SesAnimRgstCount), 0);
        special_motion(rec, 0, n);
        return rgst_count() ? rgst(0).second : 0;
    }
};

TEST_F(SpecialMotionTest, MotionNumbersFromTheWeaponSlotsTheChargeListAndTheDamageState) {
    special_kind_motion(5, 0xFFFC);
    special_kind_motion(6, 0xFFFA);
    special_kind_motion(8, 7);
    special_id_motion(62, 0xFFF8);
    special_id_motion(99, 0xFFF8);
    special_id_motion(70, 0xFFFC);
    special_id_motion(71, 0x1234);
    GlbEnemyVrekRec::motionFlags.set(c, GlbEnemyVrekRec::at(4), 1);
    EXPECT_EQ(first_file(step(7, 5, 0x8000 | 302)), 2016);  // slot 2: 14 + 2
    EXPECT_EQ(first_file(step(7, 5, 999)), 2020);           // no slot: 14 + 6
    EXPECT_EQ(first_file(step(7, 6, 62)), 2021);            // charge 2: 19 + 2
    EXPECT_EQ(first_file(step(7, 6, 99)), 2023);            // not listed: 19 + 4
    EXPECT_EQ(first_file(step(7, 6, 70, 305)), 2019);       // the second id's slot 5
    EXPECT_EQ(first_file(step(7, 6, 71)), 0);               // any other entry: nothing
    EXPECT_EQ(first_file(step(7, 8)), 2005);                // recoil, state 0
    result(0, 7, 5, 0);
    EXPECT_EQ(first_file(step(7, 8), 1), 2003);             // recoil, state 2
    // A first pair kind of 0 takes one off the slot.
    GlbEquipEntry::pos.set(c, GlbEquipEntry::at(GlbEnemyVrekRec::at(4) + GlbEnemyVrekRec::equip, 0), 0);
    EXPECT_EQ(first_file(step(7, 5, 302)), 2015);
}

TEST_F(SpecialMotionTest, File128EndsTheMotionAndAChargeAddsTheReaction) {
    special_kind_motion(42, 9);
    special_anims(9, {9, 10, 11});
    special_file(TYPE, 10, 128);
    wr16(c, at(S.SesSpecialReactionAnimFile), 3000);
    EXPECT_EQ(special_motion(step(7, 42)), 2);
    EXPECT_EQ(listed(2), (std::vector<u16>{2009, 3000}));
    special_kind_motion(43, 0xFFFF);
    EXPECT_EQ(special_motion(step(7, 43), 2), 2);
}
}  // namespace
