// The charge script's effect, camera, sound and damage display commands
// and the effect points of a unit's parts.
#include "game/sento/stage/stage_access.h"
#include "support/game/sento/sequences/sequence_charge_fixture.h"

namespace {
using V = std::vector<std::string>;

// Shared base of the suites below. It adds one party unit and five enemies to the command fixture,
// so a test can use unit 0 as a player actor and units 6-10 as enemies without building them.
class ChargeEffectsTest : public ChargeCommandFixture {
protected:
    // The player unit 0 (Vrek 0) and the enemy units 6-10 (enemy slots
    // 0-4, Vrek 1-5 of size 25: scale 2.5).
    void SetUp() override {
        ChargeCommandFixture::SetUp();
        party(0, 0, 0);
        for (u32 e = 0; e < 5; e++) {
            enemy(e, (u16)(10 + e), 1000, (u16)(1 + e));
            GlbEnemyVrekRec::size.set(c, GlbEnemyVrekRec::at(1 + e), 25);
        }
    }
};

// ---- The effect points of a unit's parts ----

class PartsEffectTest : public ChargeEffectsTest {
protected:
    // The derived fixtures call the parent SetUp first because their watches and table writes work
    // on the context it prepares.
    void SetUp() override {
        ChargeEffectsTest::SetUp();
        watch(S.SEF_FuncRgst, 7);
        // The two look-ups answer with numbers that can be followed through the log: 16738 goes
        // in, 16738 + 26000 = 42738 comes out, and the handle look-up turns that into 77. A wrong
        // link in the chain shows up as a wrong number.
        watch(addr_of::DISC_GetFifoId, "DISC_GetFifoId", 1, 0, [](EeCtx* c) { return (s32)arg<u16>(c, 0) + 26000; });
        watch(addr_of::FIFO_GetHandle, "FIFO_GetHandle", 1, 0, [](EeCtx*) { return 77; });
        watch(main_call(&DllMainCalls::FIFO_UnLockMemory), "FIFO_UnLockMemory", 1);
        watch(addr_of::FIFO_OpenMemory, "FIFO_OpenMemory", 1);
    }
    // The parts of a Vrek: its body, four extra parts (0xFFFF none).
    void parts(u32 parts_addr, u16 body, std::initializer_list<u16> extra) {
        // The body is halfword 0 of the parts and the extra parts are halfwords 6-9. At most four
        // extras may be given, since a fifth would be written past the slots that are cleared
        // here.
        st<u16>(c, parts_addr, body);
        u32 i = 6;
        // The slots are emptied first, so a test that lists fewer than four parts leaves no stale
        // part from an earlier call.
        for (u32 e = 0; e < 4; e++) st<u16>(c, parts_addr + 2 * (6 + e), 0xFFFF);
        for (u16 p : extra) st<u16>(c, parts_addr + 2 * i++, p);
    }
    // A body row is two bytes, the number of points and a mask of points. The mask counts only
    // when a part from 363 to 371 is fitted.
    void body_row(u16 body, u8 points, u8 mask) { put(at(S.SesBodyFxTbl) + 2 * body, {points, mask}); }
    // The parts table begins at part 351 with two bytes a row, so part 365 lies at byte 2 * 14 =
    // 28. Only the first byte, the number of points, is written.
    void part_row(u16 part, u8 points) { wr8(c, at(S.SesPartsFxTbl) + 2 * (part - 351), points); }
    // The log of giving the effect file back: unlock, then open. The handle is looked up afresh
    // before each of the two, which is why the look-up pair stands twice.
    const V release{"DISC_GetFifoId 16738", "FIFO_GetHandle 42738", "FIFO_UnLockMemory 77",
                    "DISC_GetFifoId 16738", "FIFO_GetHandle 42738", "FIFO_OpenMemory 77"};
};

// Each point is one registration with the point's index as the fifth number. Mask 0xFF leaves
// nothing out here because no extra part is fitted, so both points of body 5 appear.
TEST_F(PartsEffectTest, ABodyAloneRegistersItsPointsAndNoPointsGivesTheFileBack) {
    parts(GlbVrekRec::parts.at(GlbVrekRec::at(0)), 5, {});
    body_row(5, 2, 0xFF);
    run(S.SES_RgstPartsEffect, {0, 188, 9});
    EXPECT_EQ(log, (V{"SEF_FuncRgst 188 0 0 5 0 9 1", "SEF_FuncRgst 188 0 0 5 1 9 1"}));
    log.clear();
    // With no point to register, the log holds the release and nothing else.
    body_row(5, 0, 0);
    run(S.SES_RgstPartsEffect, {0, 188, 9});
    EXPECT_EQ(log, release);
}

// The first extra slot is empty and part 365 sits in the second, so an empty slot must not end the
// search. The part's two points come before the body's. Mask 0x02 has bit 1 set, so of body points
// 0, 1 and 2 only 0 and 2 are left.
TEST_F(PartsEffectTest, AFittedPart363To371LeavesTheMaskedBodyPointsOut) {
    parts(GlbVrekRec::parts.at(GlbVrekRec::at(0)), 5, {0xFFFF, 365});
    body_row(5, 3, 0x02);
    part_row(365, 2);
    run(S.SES_RgstPartsEffect, {0, 190, 4});
    EXPECT_EQ(log, (V{"SEF_FuncRgst 190 0 0 365 0 4 1", "SEF_FuncRgst 190 0 0 365 1 4 1",
                      "SEF_FuncRgst 190 0 0 5 0 4 1", "SEF_FuncRgst 190 0 0 5 2 4 1"}));
}

// Part 352 has four points in its row, yet none is registered for model class 2. The file is given
// back even though a body point was registered, unlike for the player unit above.
TEST_F(PartsEffectTest, AnEnemyOfModelClassTwoGetsItsBodyPointsAndGivesTheFileBack) {
    parts(GlbEnemyVrekRec::parts.at(GlbEnemyVrekRec::at(1)), 7, {352});
    part_row(352, 4);
    body_row(7, 1, 0);
    enemy_model_kind[6] = 2;
    run(S.SES_RgstPartsEffect, {6, 187, 0});
    V want{"SEF_FuncRgst 187 6 6 7 0 0 1"};
    want.insert(want.end(), release.begin(), release.end());
    EXPECT_EQ(log, want);
}

TEST_F(PartsEffectTest, AnExtraPartBelow351HasNoPointRowAndIsSkipped) {
    // The byte where part 300's row would lie, before the table.
    wr8(c, at(S.SesPartsFxTbl) - 2 * 51, 3);
    // If the byte before the table were taken as a row, three registrations for part 300 would
    // join the single body point expected here.
    parts(GlbVrekRec::parts.at(GlbVrekRec::at(0)), 5, {300});
    body_row(5, 1, 0);
    run(S.SES_RgstPartsEffect, {0, 188, 0});
    EXPECT_EQ(log, (V{"SEF_FuncRgst 188 0 0 5 0 0 1"}));
}

// ---- Effect ----

class EffectTest : public ChargeEffectsTest {
protected:
    // One scale for each SEF_FuncRgst2 call, in call order. Clearing the log does not clear it, so
    // a test that runs several cases must clear both if it checks both.
    std::vector<float> scales;
    void SetUp() override {
        ChargeEffectsTest::SetUp();
        // SEF_FuncRgst2 (kind, unit, target, 0, scale, colour, 0, delay, param): the scale's x kept apart.
        fake(fn(S.SEF_FuncRgst2), [this](EeCtx* c) {
            // Scale and colour arrive as addresses, so the fake has to read them during the call.
            u32 sc = arg(c, 4), col = arg(c, 5);
            log.push_back("SEF_FuncRgst2 " + std::to_string(arg<s32>(c, 0)) + " " + std::to_string(arg<s32>(c, 1)) +
                          " " + std::to_string(arg<s32>(c, 2)) + " " + std::to_string(arg<s32>(c, 7)) + " " +
                          std::to_string(arg<s32>(c, 8)));
            // These checks hold for every effect that goes through the fake: a colour with all
            // bits set, the same scale on all three axes, and zero in the two arguments that are
            // not logged.
            EXPECT_EQ(ld<u32>(c, col), 0xFFFFFFFFu);
            EXPECT_EQ(ld<float>(c, sc + 4), ld<float>(c, sc));
            EXPECT_EQ(ld<float>(c, sc + 8), ld<float>(c, sc));
            EXPECT_EQ(arg(c, 3), 0u);
            EXPECT_EQ(arg(c, 6), 0u);
            scales.push_back(ld<float>(c, sc));
            // The answer stands for the effect's slot. The test of kind 181 looks for this 33 in
            // the work record.
            ret(c, 33);
        }, "SEF_FuncRgst2");
        watch(S.SEF_FuncRgst, 7);
        watch(S.SES_RgstBurstEffect, 5);
        watch(S.SES_RgstMultiHitEffect, 5);
        watch(S.SES_RgstPartsEffect, 3);
    }
};

// The operands after the command byte are who, kind, start delay, parameter and step. Delays are
// kept in a byte: unit 6 gets 60, unit 7 gets 160, and unit 9 gets 260 - 256 = 4.
TEST_F(EffectTest, AWholeSideIsServedStepFramesApartModulo256SkippingUnitsOffTheStage) {
    // One byte for each of units 0-10, where a nonzero value takes the unit off the stage. Units 8
    // and 10 are away, and unit 9 follows unit 7 by a single step, so a skipped unit uses up no
    // step.
    presence({0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1});
    ScriptCall k = call_of(charge(0, 6, 5, true));
    command(charge_cmd_effect, k, {4, 1, 50, 60, 9, 100});
    EXPECT_EQ(log, (V{"SEF_FuncRgst2 50 6 6 60 9", "SEF_FuncRgst2 50 7 7 160 9", "SEF_FuncRgst2 50 9 9 4 9"}));
    EXPECT_EQ(scales, (std::vector<float>{2.5f, 2.5f, 2.5f}));
    // The delay is moved on after the last unit too: 4 + 100 = 104. Later commands of the same
    // call start from this value.
    EXPECT_EQ(k.disp_delay, 104);
    EXPECT_EQ(script_ptr(), k.op_addr + 6);
}

TEST_F(EffectTest, WhoTwoTakesTheDrawnOrderOnASideAndIsWhoOneOnASingleTarget) {
    ScriptCall k = call_of(charge(0, 7, 5, true));
    // The drawn order names unit 9 before unit 6, and 255 fills the places without a unit.
    // Following the order gives delays 0 and 3, while going by unit number would swap them.
    u8 order[5] = {9, 6, 255, 255, 255};
    std::copy(order, order + 5, k.orders.enemies);
    command(charge_cmd_effect, k, {4, 2, 50, 0, 1, 3});
    EXPECT_EQ(log, (V{"SEF_FuncRgst2 50 9 9 0 1", "SEF_FuncRgst2 50 6 6 3 1"}));
    log.clear();
    // The same order is given to a single-target call, where unit 7 is served although the order
    // does not contain it.
    ScriptCall one = call_of(charge(0, 7, 6));
    std::copy(order, order + 5, one.orders.enemies);
    command(charge_cmd_effect, one, {4, 2, 50, 8, 1, 3});
    EXPECT_EQ(log, (V{"SEF_FuncRgst2 50 7 7 8 1"}));
}

TEST_F(EffectTest, BurstsAndMultiHitsByWhereTheyGo) {
    // Unit 6 is the only enemy on the stage, so an effect for the whole side gives one entry,
    // while the target named by the charge is unit 7. The log thus tells the two apart.
    presence({0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1});
    struct Case {
        bool side;
        u8 who, kind;
        V want;
    } cases[] = {
        // Kind 6 on a single target starts at the fifth operand.
        {false, 1, 6, {"SES_RgstBurstEffect 7 0 6 30 2"}},
        // On a side at the stagger, on each unit itself.
        {true, 1, 6, {"SES_RgstBurstEffect 6 6 6 20 2"}},
        // Kind 7 on a side: one multi-hit between the actor and the target.
        {true, 1, 7, {"SES_RgstMultiHitEffect 0 7 7 20 2"}},
        {false, 1, 7, {"SEF_FuncRgst2 7 7 7 20 2"}},
        {true, 0, 7, {"SEF_FuncRgst2 7 0 0 20 2"}},
        // The parts kinds on the actor.
        {true, 0, 189, {"SES_RgstPartsEffect 0 189 20"}},
    };
    for (const Case& t : cases) {
        log.clear();
        ScriptCall k = call_of(charge(0, 7, 5, t.side));
        // The start delay 20 and the step 30 differ on purpose, so the log shows which operand a
        // burst took as its start.
        command(charge_cmd_effect, k, {4, t.who, t.kind, 20, 2, 30});
        EXPECT_EQ(log, t.want) << "kind " << (int)t.kind << " side " << t.side;
    }
}

TEST_F(EffectTest, AnEnemysSizeScalesOnlyANormalChargeAndNotTheListedKinds) {
    // The map begins at charge 49: byte 11 belongs to charge 60 and byte 12 to charge 61. Only the
    // second is given a player charge that counts as normal.
    put(at(S.SesChargeIdMap) + 11, {30});
    put(at(S.SesChargeIdMap) + 12, {3});
    struct Case {
        u8 actor, second, charge, who, kind;
        float scale;
    } cases[] = {
        {6, 0, 61, 0, 50, 2.5f},  // charge 61 stands for player charge 3
        {6, 0, 60, 0, 50, 1.0f},  // charge 60 stands for none: not normal
        {6, 0, 61, 0, 172, 1.0f},
        {0, 7, 5, 1, 50, 2.5f},
        {0, 7, 5, 1, 177, 1.0f},
        {0, 6, 5, 0, 50, 1.0f},   // a player actor
    };
    // The scale follows the unit the effect lands on: who 0 is the actor and who 1 the target.
    // Size 25 gives 2.5 just for an enemy, and 1.0 is the unchanged scale.
    for (const Case& t : cases) {
        scales.clear();
        ScriptCall k = call_of(charge(t.actor, t.second, t.charge));
        command(charge_cmd_effect, k, {4, t.who, t.kind, 0, 0, 0});
        EXPECT_EQ(scales, std::vector<float>{t.scale}) << "charge " << (int)t.charge << " kind " << (int)t.kind;
    }
}

// A single target's byte past the last unit names no enemy: it takes no
// size, even where the record after the enemy slots reads as one (enemy 10,
// size 2.5).
TEST_F(EffectTest, ATargetPastTheLastUnitIsNoEnemyAndKeepsTheScale) {
    GlbEnemySlotRec::enemyNo.set(c, GlbEnemySlotRec::at(SENTO_ENEMIES), 10);
    // 11 is the first number after the last unit and 255 the highest a byte can hold. The effect
    // is still registered with the byte as given, and only the size look-up is left out.
    for (u8 target : {11, 255}) {
        scales.clear();
        log.clear();
        ScriptCall k = call_of(charge(0, target, 5));
        command(charge_cmd_effect, k, {4, 1, 50, 0, 0, 0});
        EXPECT_EQ(scales, std::vector<float>{1.0f}) << "target " << (int)target;
        EXPECT_EQ(log, (V{"SEF_FuncRgst2 50 " + std::to_string(target) + " " + std::to_string(target) + " 0 0"}));
    }
}

// The charge names enemy 6 as its second unit, yet the effect goes to the party. Of units 0-5 only
// 0 and 2 are on the stage, so they get delays 5 and 5 + 10 = 15, and as they are no enemies the
// scale stays 1.0.
TEST_F(EffectTest, ChargeThirtyNineServesTheActorsOwnSide) {
    presence({0, 1, 0, 1, 1, 1, 0, 0, 0, 0, 0});
    ScriptCall k = call_of(charge(0, 6, 39, true));
    command(charge_cmd_effect, k, {4, 1, 44, 5, 0, 10});
    EXPECT_EQ(log, (V{"SEF_FuncRgst2 44 0 0 5 0", "SEF_FuncRgst2 44 2 2 15 0"}));
    EXPECT_EQ(scales, (std::vector<float>{1.0f, 1.0f}));
}

// The slot answered by the registration is written to byte 280 of the work record.
TEST_F(EffectTest, KindOneEightyOneKeepsItsSlot) {
    ScriptCall k = call_of(charge(0, 6, 5));
    command(charge_cmd_effect, k, {4, 0, 181, 0, 0, 0});
    EXPECT_EQ(rd8(c, work_rec() + 280), 33);
}

TEST_F(EffectTest, TheWeaponKindsFollowTheWeaponsHitsItemAndTheSpecialModelsCharge) {
    // Item 100: equipment row 30 (two hits of category 2); item 524: row 40
    // (one hit); item 101: row 190.
    auto item = [&](u16 it, u16 row, u8 hits, u8 category) {
        // The hits are found in two steps, from the item to its equipment row and from that row to
        // the hits. The row number is also what the effect receives.
        GlbItemRec::index.set(c, GlbItemRec::at(it), row);
        GlbEquipRec::hitsPerGroup.set(c, GlbEquipRec::at(row), hits);
        GlbEquipRec::mountKind.set(c, GlbEquipRec::at(row), category);
    };
    item(100, 30, 2, 2);
    item(524, 40, 1, 0);
    item(101, 190, 1, 0);
    enemy_model_kind[6] = 2;
    struct Case {
        u8 actor, charge;
        u16 weapon;
        V want;
    } cases[] = {
        {0, 5, 100, {"SEF_FuncRgst 141 0 0 30 0 7 3", "SEF_FuncRgst 141 0 0 30 1 7 3"}},
        {0, 5, 524, {"SEF_FuncRgst 141 0 0 40 0 7 3", "SEF_FuncRgst 141 0 0 40 1 7 3"}},
        // The variant flag moves rows 185-206 by 277 and 23-44 by 417.
        {0, 5, 0x8000 | 101, {"SEF_FuncRgst 141 0 0 467 0 7 3"}},
        {0, 5, 0x8000 | 100, {"SEF_FuncRgst 141 0 0 447 0 7 3", "SEF_FuncRgst 141 0 0 447 1 7 3"}},
        // An enemy of model class 2: 4 for charges 60 and 62, else its hits.
        {6, 62, 100, {"SEF_FuncRgst 141 6 6 30 0 7 3", "SEF_FuncRgst 141 6 6 30 1 7 3",
                      "SEF_FuncRgst 141 6 6 30 2 7 3", "SEF_FuncRgst 141 6 6 30 3 7 3"}},
        {6, 5, 524, {"SEF_FuncRgst 141 6 6 40 0 7 3"}},
    };
    for (const Case& t : cases) {
        log.clear();
        u32 r = kekka(0, t.actor);
        // The weapon is read from the actor's result record, with the variant flag in the top bit,
        // so it has to be set before the command runs.
        SentoKekkaRec::id2.set(c, r, t.weapon);
        ScriptCall k = call_of(charge(t.actor, 0, t.charge), r);
        command(charge_cmd_effect, k, {4, 0, 141, 7, 3, 0});
        EXPECT_EQ(log, t.want) << "weapon " << t.weapon << " charge " << (int)t.charge;
    }
    log.clear();
    // Kind 150 on charge 64 gives eight registrations, numbered 0 to 7. Row 40 belongs to item
    // 524, which the last case left in the same result record.
    ScriptCall k = call_of(charge(6, 0, 64), kekka(0, 6));
    command(charge_cmd_effect, k, {4, 0, 150, 7, 3, 0});
    EXPECT_EQ(log.size(), 8u);
    EXPECT_EQ(log.back(), "SEF_FuncRgst 150 6 6 40 7 7 3");
}

// ---- Camera and Sound ----

TEST_F(ChargeEffectsTest, CameraAimsByWho) {
    // The logged numbers are the camera, the unit, the aim, the charge's step value and 0.
    watch(S.SEC_StartEnshutsuCamera, 5);
    struct Case {
        u8 actor, second, charge;
        bool side;
        u8 who;
        V want;
    } cases[] = {
        {0, 7, 5, false, 0, {"SEC_StartEnshutsuCamera 3 0 0 5 0"}},
        {0, 7, 5, false, 1, {"SEC_StartEnshutsuCamera 3 7 7 5 0"}},
        {0, 7, 39, true, 1, {"SEC_StartEnshutsuCamera 3 7 12 39 0"}},
        {6, 2, 50, true, 1, {"SEC_StartEnshutsuCamera 3 2 11 50 0"}},
        {0, 7, 5, false, 3, {"SEC_StartEnshutsuCamera 3 0 11 5 0"}},
        {6, 2, 50, false, 3, {"SEC_StartEnshutsuCamera 3 6 12 50 0"}},
        {0, 7, 5, true, 2, {}},
        {0, 7, 5, true, 4, {}},
    };
    for (const Case& t : cases) {
        log.clear();
        ScriptCall k = call_of(charge(t.actor, t.second, t.charge, t.side));
        command(charge_cmd_camera, k, {5, t.who, 3});
        EXPECT_EQ(log, t.want) << "who " << (int)t.who;
    }
}

TEST_F(ChargeEffectsTest, TheCameraTakesTheStepValueAsASignedNumber) {
    watch(S.SEC_StartEnshutsuCamera, 5);
    // The sequence is started by hand because the value needs its high byte set. 0xFF05 is 65285,
    // which as a signed halfword is 65285 - 65536 = -251.
    u8 i = seq_start(S.SES_PlayChargeSeq, {.unit = 0, .second = 7, .kind = 42, .a = 0xFF05});
    ScriptCall k = call_of(i);
    command(charge_cmd_camera, k, {5, 0, 1});
    EXPECT_EQ(log, (V{"SEC_StartEnshutsuCamera 1 0 0 -251 0"}));
}

class SoundTest : public ChargeEffectsTest {
protected:
    // What the registration of a sound answers. The watch reads it at each call, so a test may
    // change it after SetUp; 0 lets the sound start and -1 means it is not ready.
    s32 regist_answer = 0;
    void SetUp() override {
        ChargeEffectsTest::SetUp();
        watch(S.SES_RgstSound, 2);
        watch(main_call(&DllMainCalls::SNDDRV_RegistSndData_USR), "SNDDRV_RegistSndData_USR", 3, 0,
              [this](EeCtx*) { return regist_answer; });
        watch(main_call(&DllMainCalls::SNDDRV_StartSound), "SNDDRV_StartSound", 1);
        // Charge 5 has sound 160 for the party. Enemy charge 61 goes through byte 61 - 49 = 12 of
        // the map to 3, and so to sound 170 in the enemies' table.
        st<s16>(c, at(S.SesChargeVoiceTbl) + 2 * 5, 160);
        st<s16>(c, at(S.SesChargeVoiceTblEnemy) + 2 * 3, 170);
        put(at(S.SesChargeIdMap) + 12, {3});
        // Both entries start empty (-1), so a test fills in only the ones it needs.
        slot(0, -1, 0);
        slot(1, -1, 0);
    }
    void slot(u32 e, s32 sound, u32 unit) {
        u32 r = at(S.SesSoundSlot) + SesSoundSlot::SIZE * e;
        SesSoundSlot::sound.set(c, r, sound);
        SesSoundSlot::unit.set(c, r, (s32)unit);
    }
};

TEST_F(SoundTest, ABankSoundIsDelayedFrom252On) {
    // The third byte counts from 252 and the fourth is the delay. 252 + 66 = 318 no longer fits in
    // a byte, so the sum must be kept wider than the operand.
    ScriptCall k = call_of(charge(0, 7, 5));
    command(charge_cmd_sound, k, {8, 1, 0, 12});
    command(charge_cmd_sound, k, {8, 2, 66, 0});
    EXPECT_EQ(log, (V{"SES_RgstSound 252 12", "SES_RgstSound 318 0"}));
}

// An entry counts only when both its sound and its unit match. In the second case entry 0 holds
// the right sound for unit 1, and the search must go on to entry 1.
TEST_F(SoundTest, TheChargesSoundIsPlayedFromAnEntryHeldForTheActor) {
    struct Case {
        s32 s0;
        u32 u0;
        s32 s1;
        u32 u1;
        u8 actor, charge;
        V want;
    } cases[] = {
        {160, 0, -1, 0, 0, 5, {"SNDDRV_RegistSndData_USR 160 0 0", "SNDDRV_StartSound 160"}},
        {160, 1, 160, 0, 0, 5, {"SNDDRV_RegistSndData_USR 160 0 0", "SNDDRV_StartSound 160"}},
        {160, 1, -1, 0, 0, 5, {}},  // held for another unit
        {-1, 0, -1, 0, 0, 5, {}},
        // An enemy's charge 61 stands for 3 of the enemies' sounds.
        {-1, 0, 170, 6, 6, 61, {"SNDDRV_RegistSndData_USR 170 0 0", "SNDDRV_StartSound 170"}},
    };
    for (const Case& t : cases) {
        log.clear();
        slot(0, t.s0, t.u0);
        slot(1, t.s1, t.u1);
        ScriptCall k = call_of(charge(t.actor, 7, t.charge));
        u32 s = command(charge_cmd_sound, k, {8, 0, 0, 0});
        EXPECT_EQ(log, t.want) << "entries " << t.s0 << " " << t.s1;
        // The script moves past the four bytes in each case, so a charge whose sound is not held
        // does not stall the sequence.
        EXPECT_EQ(script_ptr(), s + 4);
        EXPECT_FALSE(k.leave);
    }
}

// With -1 the sound is not started, the script pointer stays on the command and leave is set. The
// command is therefore met again when the script goes on, until the registration succeeds.
TEST_F(SoundTest, ASoundNotYetRegisteredHoldsTheScriptOnTheCommand) {
    slot(1, 160, 0);
    regist_answer = -1;
    ScriptCall k = call_of(charge(0, 7, 5));
    u32 s = command(charge_cmd_sound, k, {8, 0, 0, 0});
    EXPECT_EQ(log, (V{"SNDDRV_RegistSndData_USR 160 0 0"}));
    EXPECT_EQ(script_ptr(), s);
    EXPECT_TRUE(k.leave);
}

// ---- ApplyDamage ----

class ApplyDamageTest : public ChargeEffectsTest {
protected:
    u32 r = 0;
    // The mark lists handed to the status windows, one for each call and in call order. They are
    // copied because the log keeps only their lengths.
    std::vector<std::vector<u8>> lists;
    void SetUp() override {
        ChargeEffectsTest::SetUp();
        r = kekka(0, 0);
        watch(S.SEF_DamageNumDisp, 5);
        watch(S.SNTZENEIW_ChangeHP, 2);
        watch(S.SNTANALYSEW_SetEnemyHP, 2);
        watch(S.INFOW_Open, 2);
        watch(S.INFOW_SetDamageMessage, 2);
        for (const Off* w : {&S.SNTZENEIW_SetVREKStatus, &S.SNTZENEIW_SetCharaStatus, &S.SNTSTW_SetVREKStatus,
                             &S.SNTANALYSEW_SetVREKStatus, &S.SNTANALYSEW_SetCharaStatus}) {
            std::string name = w->name;
            fake(fn(*w), [this, name](EeCtx* c) {
                std::vector<u8> v;
                // A list ends at 0xFF. The limit of 32 keeps the fake from reading on without end
                // if that byte were absent.
                for (u32 a = arg(c, 1), n = 0; n < 32 && ld<u8>(c, a + n) != 0xFF; n++) v.push_back(ld<u8>(c, a + n));
                lists.push_back(v);
                log.push_back(name + " " + std::to_string(arg(c, 0)) + " #" + std::to_string(v.size()));
            }, w->name);
        }
        // The slot answered depends on the kind, 70 for effect 30 and 71 for effect 31, so a
        // stored slot tells which effect it came from.
        watch(S.SEF_FuncRgst, 7, 0, [](EeCtx* c) { return 40 + arg<s32>(c, 0); });
        watch(S.SEF_FuncDelete, 1);
        for (u32 u = 0; u < 11; u++) {
            // 0xFF means that no lasting effect is held in the slot. Without it a unit would seem
            // to have effects already.
            SesMotionRec::effect0.set(c, motion_rec(u), 0xFF);
            SesMotionRec::effect4.set(c, motion_rec(u), 0xFF);
            SesMotionRec::effect2.set(c, motion_rec(u), 0xFF);
        }
        // Status bit b gets mark 100 + b, which lets a list be read back as bits.
        for (u32 b = 0; b < 32; b++) wr8(c, at(S.SesStatusMarkTbl) + b, (u8)(100 + b));
    }
    // Fills one unit's entry of the result record. The cures are not touched, so a test that needs
    // them writes them separately.
    void result(u32 u, s32 amount, s32 hp, u8 code = 0, u32 added = 0, u32 status = 0) {
        st<s32>(c, SentoKekkaRec::amount_at(r, u, 0), amount);
        st<s32>(c, SentoKekkaRec::hp_at(r, u, 0), hp);
        st<u8>(c, SentoKekkaRec::outcome_at(r, u, 0), code);
        st<u32>(c, SentoKekkaRec::ailments_at(r, u, 0), added);
        SentoKekkaRec::status.set(c, r, u, status);
    }
};

TEST_F(ApplyDamageTest, TwoCountedNumbersGiveTheAverageMessage) {
    presence({0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1});
    result(6, 100, 500);
    result(8, 51, 300);
    ScriptCall k = call_of(charge(0, 6, 5, true), r);
    // The second number comes 16 frames after the first, at 1 and 17, and the step operand 7 does
    // not show on a side. The message carries the average, (100 + 51) / 2 = 75 with the half
    // dropped.
    command(charge_cmd_apply_damage, k, {16, 1, 7});
    EXPECT_EQ(log, (V{"SEF_DamageNumDisp 6 16384 100 1 0", "SNTANALYSEW_SetEnemyHP 6 500",
                      "SNTANALYSEW_SetVREKStatus 6 #0", "SNTANALYSEW_SetCharaStatus 6 #0",
                      "SEF_DamageNumDisp 8 16384 51 17 0", "SNTANALYSEW_SetEnemyHP 8 300",
                      "SNTANALYSEW_SetVREKStatus 8 #0", "SNTANALYSEW_SetCharaStatus 8 #0", "INFOW_Open -1 0",
                      "INFOW_SetDamageMessage 1 75"}));
}

TEST_F(ApplyDamageTest, ASingleTargetStartsAtStepPlusOneAndItsMarksAtTenByTwo) {
    // The added statuses 0x181 have three bits set and give three marks at 10, 12 and 14. The
    // status 0x3 has bits 0 and 1 set and gives the list 100, 101. The number itself starts at 4 +
    // 1 = 5.
    result(6, 250, 40, 0, 0x00000181, 0x3);
    ScriptCall k = call_of(charge(0, 6, 5), r);
    command(charge_cmd_apply_damage, k, {16, 1, 4});
    EXPECT_EQ(log, (V{"SEF_DamageNumDisp 6 16384 250 5 0", "SEF_DamageNumDisp 6 32779 0 10 0",
                      "SEF_DamageNumDisp 6 32773 0 12 1", "SEF_DamageNumDisp 6 32773 0 14 2",
                      "SNTANALYSEW_SetEnemyHP 6 40", "SNTANALYSEW_SetVREKStatus 6 #2",
                      "SNTANALYSEW_SetCharaStatus 6 #0", "SEF_FuncRgst 30 6 6 0 0 0 -1", "INFOW_Open -1 0",
                      "INFOW_SetDamageMessage 0 250"}));
    EXPECT_EQ(lists[0], (std::vector<u8>{100, 101}));
    // Effect 30 was registered and its slot, 40 + 30 = 70, is kept so that it can be deleted
    // later.
    EXPECT_EQ(SesMotionRec::effect0.get(c, motion_rec(6)), 70);
    EXPECT_EQ(k.disp_delay, 16);
}

TEST_F(ApplyDamageTest, MarkersKindsAndTheFlaggedTestShowNoCountedNumber) {
    struct Case {
        s32 amount;
        u8 flags, dmg_state, code, who;
        u32 alt;
        std::string number;
        bool message;
    } cases[] = {
        {25000, 0, 0, 0, 1, 0, "SEF_DamageNumDisp 6 1 0 3 0", false},
        {10000, 0, 0, 0, 1, 0, "SEF_DamageNumDisp 6 4 0 3 0", false},
        {20000, 0, 0, 0, 1, 0, "SEF_DamageNumDisp 6 2 0 3 0", false},
        {-30, 4, 0, 0, 1, 0, "SEF_DamageNumDisp 6 1 0 3 0", false},
        {-30, 0, 2, 0, 1, 0, "SEF_DamageNumDisp 6 1 0 3 0", false},
        {-30, 0, 0, 0, 1, 1, "SEF_DamageNumDisp 6 18 -30 3 0", true},
        {-30, 0, 0, 19, 1, 0, "SEF_DamageNumDisp 6 0 -30 3 0", true},
        // The actor's own result (who 0): 25000 is a number, a plain one
        // above the second unit, at the call's stagger (0 here).
        {25000, 0, 0, 0, 0, 0, "SEF_DamageNumDisp 0 16384 25000 0 0", true},
        {-30, 0, 0, 14, 0, 0, "SEF_DamageNumDisp 6 0 -30 0 0", true},
    };
    for (const Case& t : cases) {
        log.clear();
        // For who 0 the amount is read from the actor's own entry, otherwise from the target's.
        u32 u = t.who == 0 ? 0 : 6;
        result(u, t.amount, 40, t.code);
        st<u32>(c, SentoKekkaRec::cures_at(r, u, 0), t.alt);
        wr8(c, at(S.SesUnitDmgState) + u, t.dmg_state);
        wr8(c, work_rec(), t.flags);
        ScriptCall k = call_of(charge(0, 6, 5), r);
        command(charge_cmd_apply_damage, k, {16, t.who, 2});
        ASSERT_FALSE(log.empty());
        // Only the first entry is compared, since the display comes before the HP and status
        // calls. The last entry tells whether a damage message followed.
        EXPECT_EQ(log[0], t.number) << "amount " << t.amount;
        EXPECT_EQ(log.back().rfind("INFOW_SetDamageMessage", 0) == 0, t.message) << "amount " << t.amount;
    }
}

TEST_F(ApplyDamageTest, TheActorsOwnResultUsesTheStaggerAnEarlierCommandOfTheCallLeft) {
    result(0, -5, 80);
    result(6, 0, 33);
    ScriptCall k = call_of(charge(0, 6, 5, true), r);
    // All enemies are off the stage, so the effect command registers nothing but still leaves its
    // start delay of 90 behind.
    presence({0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1});
    command(charge_cmd_effect, k, {4, 1, 50, 90, 0, 0});
    log.clear();
    command(charge_cmd_apply_damage, k, {16, 0, 0});
    // The amount -5 comes from the actor's entry, but the HP set on unit 0 is 33, taken from the
    // entry of the second unit.
    EXPECT_EQ(log, (V{"SEF_DamageNumDisp 0 16384 -5 90 0", "SNTZENEIW_ChangeHP 0 33", "INFOW_Open -1 0",
                      "INFOW_SetDamageMessage 0 -5"}));
    // The next call starts from 0.
    log.clear();
    ScriptCall next = call_of(charge(0, 6, 5, true), r);
    command(charge_cmd_apply_damage, next, {16, 0, 0});
    EXPECT_EQ(log[0], "SEF_DamageNumDisp 0 16384 -5 0 0");
}

TEST_F(ApplyDamageTest, TheChargeDisplayShowsTheRowsKindsInTurn) {
    // A row is 14 bytes and its kinds are halfwords from byte 2 on. The first command shows 61 and
    // the second 62, because the work record counts the kinds already shown.
    u32 row = at(S.ChargeDispTbl) + 14 * 5;
    put(row, {1, 0});
    st<u16>(c, row + 2, 61);
    st<u16>(c, row + 4, 62);
    ScriptCall k = call_of(charge(0, 6, 5), r);
    command(charge_cmd_apply_damage, k, {16, 4, 0});
    command(charge_cmd_apply_damage, k, {16, 5, 0});
    EXPECT_EQ(log, (V{"SEF_DamageNumDisp 0 61 0 11 0", "SNTZENEIW_SetVREKStatus 0 #0", "SNTSTW_SetVREKStatus 0 #0",
                      "SNTZENEIW_SetCharaStatus 0 #0", "SEF_DamageNumDisp 6 62 0 1 0",
                      "SNTANALYSEW_SetVREKStatus 6 #0", "SNTANALYSEW_SetCharaStatus 6 #0"}));
    EXPECT_EQ(rd8(c, work_rec() + 1), 2);
    log.clear();
    // With the first byte at 0 the display is still made, but the status windows are not
    // refreshed.
    put(row, {0});
    command(charge_cmd_apply_damage, k, {16, 4, 0});
    EXPECT_EQ(log, (V{"SEF_DamageNumDisp 0 0 0 11 0"}));
}

TEST_F(ApplyDamageTest, AStatusListHoldsFifteenMarksAndItsEnd) {
    // All 32 status bits are set. The first list takes bits from 0 on and stops at 15 marks, 100
    // to 114, which leaves room for the end byte. The third list takes bits 21-31, which makes 11
    // marks starting at 121.
    result(1, -1, 10, 0, 0, 0x001FFFFF | 0xFFE00000);
    ScriptCall k = call_of(charge(6, 1, 50), r);
    command(charge_cmd_apply_damage, k, {16, 1, 0});
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_EQ(lists[0].size(), 15u);
    EXPECT_EQ(lists[0].back(), 114);
    EXPECT_EQ(lists[2].size(), 11u);
    EXPECT_EQ(lists[2][0], 121);
}

TEST_F(ApplyDamageTest, LastingEffectsOfTheAddedStatuses) {
    u32 m = motion_rec(6);
    // Bit 1 while effect 31 shows: no effect 32.
    SesMotionRec::shown.set(c, m, 0x02);
    SesMotionRec::effect4.set(c, m, 9);
    result(6, -1, 10, 0, 0x2);
    ScriptCall k = call_of(charge(0, 6, 5), r);
    command(charge_cmd_apply_damage, k, {16, 1, 0});
    EXPECT_EQ(SesMotionRec::effect2.get(c, m), 0xFF);
    // Bit 0x04 is added to the shown flags although effect 32 was held back.
    EXPECT_EQ(SesMotionRec::shown.get(c, m), 0x06);
    // Effect 32 shown, then bit 2 added: effect 31 comes, 32 goes.
    SesMotionRec::shown.set(c, m, 0x04);
    SesMotionRec::effect4.set(c, m, 0xFF);
    SesMotionRec::effect2.set(c, m, 12);
    // Both bytes belong to unit 6 and start at 1, so that the zeros checked at the end must come
    // from the command.
    wr8(c, at(S.SesStatusBit2Clear) + 6, 1);
    wr8(c, at(S.SesStatusBit23Clear) + 6, 1);
    result(6, -1, 10, 0, 0x4 | (1u << 23));
    log.clear();
    command(charge_cmd_apply_damage, k, {16, 1, 0});
    // Only registrations and deletions matter here, and their order: the new effect is registered
    // before the old one is deleted.
    V effects;
    for (const std::string& s : log)
        if (s.rfind("SEF_Func", 0) == 0) effects.push_back(s);
    EXPECT_EQ(effects, (V{"SEF_FuncRgst 31 6 6 0 0 0 -1", "SEF_FuncDelete 12"}));
    EXPECT_EQ(SesMotionRec::effect4.get(c, m), 71);
    EXPECT_EQ(SesMotionRec::effect2.get(c, m), 0xFF);
    // 0x04 gains 0x02 and 0x08 and becomes 0x0E. The bit of effect 32 stays set even though its
    // slot is now empty.
    EXPECT_EQ(SesMotionRec::shown.get(c, m), 0x0E);
    EXPECT_EQ(rd8(c, at(S.SesStatusBit2Clear) + 6), 0);
    EXPECT_EQ(rd8(c, at(S.SesStatusBit23Clear) + 6), 0);
}
}  // namespace
