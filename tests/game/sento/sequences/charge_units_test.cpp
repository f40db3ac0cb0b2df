// The charge script's unit hide and show, light, blur, movement, node,
// motion, hit effect, camera speed, wait and end commands.
#include <map>

#include "game/sento/stage/stage_access.h"
#include "support/game/sento/sequences/sequence_charge_fixture.h"

namespace {
using V = std::vector<std::string>;
using W = ChargeSeqWorkRec;

// Each test builds a call with call_of(charge(actor, second, charge number, side)), then gives one
// command body its script bytes through command(). What it did is read from three places: the log
// of watched calls, the script pointer, and the fields of the charge work record. The first script
// byte is the command's own code and the operands follow it. command() returns the address the
// bytes start at, so a test can tell a command that stayed from one that went on.
class ChargeUnitsTest : public ChargeCommandFixture {
protected:
    // Every unit has model 10 + u and second model 30 + u (both drawn); the
    // player units 0-2 hold item 100 (display row 30), the enemies 6-10
    // item 200 (row 50).
    void SetUp() override {
        ChargeCommandFixture::SetUp();
        for (u32 u = 0; u < 3; u++) party(u, u, (u8)u);
        // Enemy e is unit 6 + e and gets record 1 + e, so unit 6 uses record 1 and unit 10 uses
        // record 5. The equipment address below depends on this numbering.
        for (u32 e = 0; e < 5; e++) enemy(e, (u16)(10 + e), 1000, (u16)(1 + e));
        for (u32 u = 0; u < 11; u++) {
            // Units 3 to 5 get model -1, which means no model. This is how a test can see a walk
            // over the player side pass over them.
            SesUnitRec::model.set(c, unit_rec(u), u < 3 || u >= 6 ? (s32)(10 + u) : -1);
            wr32(c, at(S.SesUnitSubModelTbl) + 4 * u, 30 + u);
            // Bit 0 is the drawn bit and bit 1 belongs to something else. Both start set so that a
            // hide which cleared more than bit 0 would show.
            B3DModel::flags.set(c, model(10 + u), 0x0003);
            B3DModel::flags.set(c, model(30 + u), 0x0003);
            // 0xFF in an effect byte means that no slot is held. A hide has nothing to delete for
            // such a unit, so tests that want deletions write slot numbers first.
            SesMotionRec::effect0.set(c, motion_rec(u), 0xFF);
            SesMotionRec::effect4.set(c, motion_rec(u), 0xFF);
            SesMotionRec::effect2.set(c, motion_rec(u), 0xFF);
            // The equipment list sits at the same offset in both record types, so one address
            // formula serves both sides. An enemy's record number is u - 5, for example 7 - 5 = 2
            // for unit 7.
            u32 equip = (u < 6 ? GlbVrekRec::at(u) : GlbEnemyVrekRec::at(u - 5)) + GlbVrekRec::equip;
            for (u32 i = 0; i < 6; i++) GlbEquipEntry::pos.set(c, GlbEquipEntry::at(equip, i), 1);
            // Entry 1 becomes the one entry of place 0 while the other five keep place 1. Code
            // that took the first entry without looking at its place would find no item here.
            GlbEquipEntry::pos.set(c, GlbEquipEntry::at(equip, 1), 0);
            GlbEquipEntry::item.set(c, GlbEquipEntry::at(equip, 1), u < 6 ? 100 : 200);
        }
        // The index is the display row that SEF_WeaponDispChange receives as its second argument.
        // The three items have different rows, so the logged row tells which item was chosen.
        GlbItemRec::index.set(c, GlbItemRec::at(100), 30);
        GlbItemRec::index.set(c, GlbItemRec::at(200), 50);
        GlbItemRec::index.set(c, GlbItemRec::at(300), 70);
        free_move_slots();
    }
    void watch_units() {
        watch(S.SEF_WeaponEraseCustomVREK, 2);
        watch(S.SEF_WeaponDispChange, 5);
        watch(S.SES_ChangeHandModel, 2);
        watch(S.SEF_FuncDelete, 1);
        // The answer is 40 plus the effect number, so effect 30 gets slot 70 and effect 31 gets
        // slot 71. A stored slot can then be told from a stored effect number.
        watch(S.SEF_FuncRgst, 7, 0, [](EeCtx* c) { return 40 + arg<s32>(c, 0); });
    }
    bool drawn(u32 slot) const { return B3DModel::flags.get(c, model(slot)) & 1; }
};

// ---- HideUnits and ShowUnits ----

TEST_F(ChargeUnitsTest, HidingAndShowingAgainRegistersTheLastingEffectsInNewSlots) {
    watch_units();
    u32 m = motion_rec(0);
    // Bits 0, 1 and 2 mark effects 30, 31 and 32 as lasting. Their slots are kept in effect0,
    // effect4 and effect2, in that order, and hold 5, 6 and 7 here.
    SesMotionRec::shown.set(c, m, 0x07);
    SesMotionRec::effect0.set(c, m, 5);
    SesMotionRec::effect4.set(c, m, 6);
    SesMotionRec::effect2.set(c, m, 7);
    ScriptCall k = call_of(charge(0, 6, 5));
    command(charge_cmd_hide_units, k, {6, 0});
    EXPECT_EQ(log, (V{"SEF_WeaponEraseCustomVREK 0 0", "SES_ChangeHandModel 0 2", "SEF_FuncDelete 5",
                      "SEF_FuncDelete 6", "SEF_FuncDelete 7"}));
    EXPECT_FALSE(drawn(10));
    EXPECT_FALSE(drawn(30));
    // 0x0003 has become 0x0002: the drawn bit is cleared and bit 1 is left as it was.
    EXPECT_EQ(B3DModel::flags.get(c, model(10)), 0x0002);
    EXPECT_EQ(SesMotionRec::effect2.get(c, m), 0xFF);
    // The marks must outlive the hide although the slots are given up, because the later show
    // reads them to know which effects to register again.
    EXPECT_EQ(SesMotionRec::shown.get(c, m), 0x07);
    log.clear();
    command(charge_cmd_show_units, k, {7, 0});
    // Effect 32 is drawn only while 31 is not.
    EXPECT_EQ(log, (V{"SEF_WeaponDispChange 0 30 1 0 1", "SES_ChangeHandModel 0 1", "SEF_FuncRgst 30 0 0 0 0 0 65535",
                      "SEF_FuncRgst 31 0 0 0 0 0 65535"}));
    EXPECT_TRUE(drawn(10));
    EXPECT_TRUE(drawn(30));
    // 70 is 40 + 30, the slot answered for the new registration and not the old slot 5. Keeping
    // the old number would make the next hide delete a slot that may belong to another effect.
    EXPECT_EQ(SesMotionRec::effect0.get(c, m), 70);
    EXPECT_EQ(SesMotionRec::effect4.get(c, m), 71);
    EXPECT_EQ(SesMotionRec::effect2.get(c, m), 0xFF);
}

TEST_F(ChargeUnitsTest, TheActionsWeaponOnTheActorIsErasedAndShownByItsKind) {
    watch_units();
    // This work byte says that the actor carries the action's weapon in place of its equipped one.
    // It changes which item the show command displays and the second argument of the erase call.
    wr8(c, work_rec(), W::WEAPON_SHOWN);
    u32 r = kekka(0, 0);
    // The result's item has its top bit set. The expected row 70 is that of item 300, so the bit
    // has to be masked off before the item is looked up.
    SentoKekkaRec::id2.set(c, r, 0x8000 | 300);
    ScriptCall k = call_of(charge(0, 6, 5), r);
    command(charge_cmd_hide_units, k, {6, 0});
    EXPECT_EQ(log[0], "SEF_WeaponEraseCustomVREK 0 1");
    log.clear();
    weapon_kind[300] = 1;
    command(charge_cmd_show_units, k, {7, 0});
    EXPECT_EQ(log[0], "SEF_WeaponDispChange 0 70 1 1 1");
    log.clear();
    weapon_kind[300] = 0;
    command(charge_cmd_show_units, k, {7, 0});
    // With weapon kind 0 the hand model call comes first in the log, which proves that no weapon
    // display call went before it.
    EXPECT_EQ(log[0], "SES_ChangeHandModel 0 1");
    // On a side the actor is served as any unit.
    log.clear();
    command(charge_cmd_hide_units, k, {6, 6});
    EXPECT_EQ(log[0], "SEF_WeaponEraseCustomVREK 0 0");
}

TEST_F(ChargeUnitsTest, TheUnitsEachWhoSelects) {
    watch(S.SES_ChangeHandModel, 2);
    // Enemies 7 and 9 off the stage, 8 off but kept in the walks.
    presence({0, 0, 0, 0, 0, 0, 0, 1, 3, 1, 0});
    // Reads the unit number from each log line and empties the log for the next case. In
    // "SES_ChangeHandModel 6 2" the text after the first space is "6 2", and stoul stops at the
    // next space, which leaves 6.
    auto hands = [&] {
        std::vector<u32> v;
        for (const std::string& s : log) v.push_back((u32)std::stoul(s.substr(s.find(' ') + 1)));
        log.clear();
        return v;
    };
    // In these cases 0 selects the actor and other values the second unit, or its whole side when
    // side is set. HideUnits alone gives 6 a meaning of its own, the actor's side. A unit named
    // singly is served even when it is off the stage, as unit 7 is in the third case.
    struct Case {
        u8 actor, second;
        bool side;
        void (*body)(ScriptCall&);
        u8 who;
        std::vector<u32> units;
    } cases[] = {
        {6, 1, false, charge_cmd_hide_units, 6, {6, 8, 10}},
        {0, 6, false, charge_cmd_hide_units, 6, {0, 1, 2}},  // players with a model
        {0, 7, false, charge_cmd_hide_units, 1, {7}},
        {0, 7, true, charge_cmd_hide_units, 1, {6, 8, 10}},
        {6, 1, true, charge_cmd_hide_units, 2, {0, 1, 2}},
        // ShowUnits takes 6 as any other value; charge 39 as any charge.
        {0, 6, false, charge_cmd_show_units, 6, {6}},
        {0, 7, true, charge_cmd_show_units, 6, {6, 8, 10}},
        {6, 1, false, charge_cmd_show_units, 0, {6}},
    };
    for (const Case& t : cases) {
        ScriptCall k = call_of(charge(t.actor, t.second, 39, t.side));
        // The body is passed directly, so the code byte 6 does not choose it and can stand in
        // front of ShowUnits too.
        command(t.body, k, {6, t.who});
        EXPECT_EQ(hands(), t.units) << "actor " << (int)t.actor << " who " << (int)t.who;
    }
}

TEST_F(ChargeUnitsTest, AnEnemysWeaponAndHandModelsByItsPresenceAndModelClass) {
    watch_units();
    // Class 2 gets no weapon display. Hand models 1 are used on the stage or for class 1, and hand
    // models 0 for presence 3. An enemy with presence 1 and class 0 gets its weapon and no hand
    // model call at all.
    struct Case {
        u8 presence;
        u32 model_kind;
        V want;
    } cases[] = {
        {0, 0, {"SEF_WeaponDispChange 7 50 1 0 1", "SES_ChangeHandModel 7 1"}},
        {0, 2, {"SES_ChangeHandModel 7 1"}},
        {1, 1, {"SEF_WeaponDispChange 7 50 1 0 1", "SES_ChangeHandModel 7 1"}},
        {3, 0, {"SEF_WeaponDispChange 7 50 1 0 1", "SES_ChangeHandModel 7 0"}},
        {1, 0, {"SEF_WeaponDispChange 7 50 1 0 1"}},
    };
    for (const Case& t : cases) {
        log.clear();
        wr8(c, at(S.SesUnitPresence) + 7, t.presence);
        enemy_model_kind[7] = t.model_kind;
        ScriptCall k = call_of(charge(0, 7, 5));
        command(charge_cmd_show_units, k, {7, 1});
        EXPECT_EQ(log, t.want) << "presence " << (int)t.presence << " class " << t.model_kind;
    }
    // A player unit off the stage gets its second hand models; one with no
    // equipment entry of place 0 keeps its weapon display.
    log.clear();
    wr8(c, at(S.SesUnitPresence) + 1, 1);
    // Entry 1 was the one entry of place 0. Moving it to place 2 leaves none, so no display call
    // is expected below.
    GlbEquipEntry::pos.set(c, GlbEquipEntry::at(GlbVrekRec::at(1) + GlbVrekRec::equip, 1), 2);
    ScriptCall k = call_of(charge(6, 1, 5));
    command(charge_cmd_show_units, k, {7, 1});
    EXPECT_EQ(log, (V{"SES_ChangeHandModel 1 0"}));
}

// ---- Lights and blur ----

TEST_F(ChargeUnitsTest, AFadeStartsFromTheLightsPresentColour) {
    // The packed colour has its first channel in the low byte: 0x10, 0x20, 0x40, 0x80 give 16, 32,
    // 64 and 128. The value is negative as an s32, so the top channel must be taken as an unsigned
    // byte to come out as 128.
    watch(S.SEB_GetModelLightColor, 0, 0, [](EeCtx*) { return (s32)0x80402010; });
    watch(S.SEB_GetBgLightColor, 0, 0, [](EeCtx*) { return (s32)0x01020304; });
    u32 w = work_rec();
    ScriptCall k = call_of(charge(0, 6, 5));
    // The step is the target less the present value, divided by the frames. With 4 frames that is
    // (48 - 16) / 4 = 8, (32 - 32) / 4 = 0, (0 - 64) / 4 = -16 and (255 - 128) / 4 = 31.75.
    command(charge_cmd_fade_model_light, k, {10, 0x30, 0x20, 0x00, 0xFF, 4});
    EXPECT_EQ(script_ptr(), k.op_addr + 6);
    EXPECT_EQ(W::modelLight.get(c, w, 0), 16.0f);
    EXPECT_EQ(W::modelLight.get(c, w, 1), 32.0f);
    EXPECT_EQ(W::modelLight.get(c, w, 2), 64.0f);
    EXPECT_EQ(W::modelLight.get(c, w, 3), 128.0f);
    EXPECT_EQ(W::modelLightStep.get(c, w, 0), 8.0f);
    EXPECT_EQ(W::modelLightStep.get(c, w, 1), 0.0f);
    EXPECT_EQ(W::modelLightStep.get(c, w, 2), -16.0f);
    EXPECT_EQ(W::modelLightStep.get(c, w, 3), 31.75f);
    EXPECT_EQ(W::modelLightFrames.get(c, w), 4.0f);
    // Back to the saved stage colour.
    put(w + 240, {4, 3, 2, 1});
    // The saved bytes 4, 3, 2, 1 equal the present colour 0x01020304 read from its low byte up.
    // The fade therefore has zero steps but still runs its 2 frames.
    command(charge_cmd_restore_bg_light, k, {13, 2});
    EXPECT_EQ(script_ptr(), k.op_addr + 2);
    EXPECT_EQ(W::bgLight.get(c, w, 0), 4.0f);
    EXPECT_EQ(W::bgLightStep.get(c, w, 0), 0.0f);
    EXPECT_EQ(W::bgLightStep.get(c, w, 3), 0.0f);
    EXPECT_EQ(W::bgLightFrames.get(c, w), 2.0f);
    put(w + 200, {0x10, 0x20, 0x40, 0x00});
    command(charge_cmd_restore_model_light, k, {11, 8});
    // The saved fourth channel is 0 and the present one is 128, so over 8 frames the step is (0 -
    // 128) / 8 = -16.
    EXPECT_EQ(W::modelLightStep.get(c, w, 3), -16.0f);
    command(charge_cmd_fade_bg_light, k, {12, 8, 3, 2, 1, 4});
    EXPECT_EQ(W::bgLightStep.get(c, w, 0), 1.0f);
}

TEST_F(ChargeUnitsTest, AFadeOverNoFramesKeepsTheColourAndRunsNoFrames) {
    watch(S.SEB_GetModelLightColor, 0, 0, [](EeCtx*) { return (s32)0x80402010; });
    u32 w = work_rec();
    // A count left over from an earlier fade. Reading 0 afterwards proves that the command wrote
    // the field and did not return early on zero frames.
    W::modelLightFrames.set(c, w, 3.0f);
    ScriptCall k = call_of(charge(0, 6, 5));
    command(charge_cmd_fade_model_light, k, {10, 0, 0, 0, 0, 0});
    EXPECT_EQ(W::modelLightFrames.get(c, w), 0.0f);
    EXPECT_EQ(W::modelLight.get(c, w, 2), 64.0f);
}

TEST_F(ChargeUnitsTest, SetModelLightAndBlurStartGoOnAtOnce) {
    watch(S.SEB_SetModelLightColor, 4);
    watch(addr_of::SWEF_BlurStart, "SWEF_BlurStart", 1, 0, [](EeCtx*) { return 0; });
    ScriptCall k = call_of(charge(0, 6, 5));
    command(charge_cmd_set_model_light, k, {9, 1, 2, 3, 4});
    command(charge_cmd_blur_start, k, {14, 7});
    EXPECT_EQ(log, (V{"SEB_SetModelLightColor 1 2 3 4", "SWEF_BlurStart 7"}));
    EXPECT_FALSE(k.leave);
}

TEST_F(ChargeUnitsTest, BlurStopRetriesUntilABlurStopsAndGoesOnForAModeThatNeverStops) {
    s32 stopped = 0;
    watch(addr_of::SWEF_BlurStop, "SWEF_BlurStop", 1, 0, [&](EeCtx*) { return stopped; });
    ScriptCall k = call_of(charge(0, 6, 5));
    // With nothing stopped the script pointer stays on the command and leave is set, so the same
    // command runs again on the next call.
    u32 s = command(charge_cmd_blur_stop, k, {15, 1});
    EXPECT_TRUE(k.leave);
    EXPECT_EQ(script_ptr(), s);
    stopped = 1;
    s = command(charge_cmd_blur_stop, k, {15, 1});
    EXPECT_FALSE(k.leave);
    EXPECT_EQ(script_ptr(), s + 2);
    // Mode 3: the blur layer refuses it whatever runs.
    stopped = 0;
    s = command(charge_cmd_blur_stop, k, {15, 3});
    EXPECT_FALSE(k.leave);
    EXPECT_EQ(script_ptr(), s + 2);
    EXPECT_EQ(log, (V{"SWEF_BlurStop 1", "SWEF_BlurStop 1", "SWEF_BlurStop 3"}));
}

// ---- MoveUnits ----

TEST_F(ChargeUnitsTest, MovesGoTowardTheOtherSide) {
    struct Case {
        u8 actor, second, who;
        float z;
    } cases[] = {
        {0, 6, 0, 2.0f},
        {6, 0, 0, -2.0f},
        {0, 6, 1, -2.0f},
        {6, 0, 1, 2.0f},
    };
    u32 w = work_rec();
    for (const Case& t : cases) {
        // Slot 0 is freed before each case because the command takes the first free slot.
        // Otherwise the second case would land in slot 1.
        W::moveUnit.set(c, w, 0, 0xFF);
        ScriptCall k = call_of(charge(t.actor, t.second, 5));
        // The operands are who, x, y, z and frames. Over 5 frames x gives 5 / 5 = 1 and z gives 10
        // / 5 = 2. The z sign follows the side of the unit that moves, while x keeps its sign.
        command(charge_cmd_move_units, k, {17, t.who, 5, 0, 10, 5});
        EXPECT_EQ(W::moveUnit.get(c, w, 0), t.who ? t.second : t.actor);
        EXPECT_EQ(W::moveFrames.get(c, w, 0), 5.0f);
        EXPECT_EQ(W::moveStep.get(c, w, 0), 1.0f);
        EXPECT_EQ(W::moveStep.get(c, w, 1), 0.0f);
        EXPECT_EQ(W::moveStep.get(c, w, 2), t.z) << "actor " << (int)t.actor << " who " << (int)t.who;
        EXPECT_EQ(W::moveUnit.get(c, w, 1), 0xFF);
    }
}

TEST_F(ChargeUnitsTest, ASideTakesOneSlotPerUnitAndAUnitFindingNoFreeSlotStaysPut) {
    presence({0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1});
    u32 w = work_rec();
    // Slot 1 is already in use by unit 4. The three enemies on the stage, 6, 8 and 9, must go
    // around it into slots 0, 2 and 3.
    W::moveUnit.set(c, w, 1, 4);
    ScriptCall k = call_of(charge(0, 6, 5, true));
    command(charge_cmd_move_units, k, {17, 1, 0, 0, 30, 10});
    std::vector<u8> slots;
    for (u32 s = 0; s < 11; s++) slots.push_back(W::moveUnit.get(c, w, s));
    EXPECT_EQ(slots, (std::vector<u8>{6, 4, 8, 9, 255, 255, 255, 255, 255, 255, 255}));
    EXPECT_EQ(W::moveStep.get(c, w, 3 * 3 + 2), -3.0f);
    EXPECT_EQ(W::moveFrames.get(c, w, 3), 10.0f);
    // Nine slots taken: units 6 and 8 take the last two, 9 finds none.
    // The byte past the slots' units (the first of slot 0's frames) reads
    // as a free unit byte.
    for (u32 s = 0; s < 11; s++) W::moveUnit.set(c, w, s, s < 9 ? 1 : 0xFF);
    st<u32>(c, w + 24, 0x40E000FF);
    // Together with the word above, this shows whether a search ran past the eleventh slot: a
    // twelfth "slot" would write its unit or its steps over data that belongs to slot 0.
    W::moveStep.set(c, w, 0, 7.0f);
    command(charge_cmd_move_units, k, {17, 1, 0, 0, 30, 10});
    EXPECT_EQ(W::moveUnit.get(c, w, 9), 6);
    EXPECT_EQ(W::moveUnit.get(c, w, 10), 8);
    EXPECT_EQ(ld<u32>(c, w + 24), 0x40E000FFu);
    EXPECT_EQ(W::moveStep.get(c, w, 0), 7.0f);
}

TEST_F(ChargeUnitsTest, AMoveOverNoFramesMovesTheWholeWayInOneFrame) {
    u32 w = work_rec();
    ScriptCall k = call_of(charge(0, 6, 5));
    command(charge_cmd_move_units, k, {17, 0, 3, 4, 5, 0});
    // Zero frames become one, which avoids a division by zero and makes each step the whole
    // distance.
    EXPECT_EQ(W::moveFrames.get(c, w, 0), 1.0f);
    EXPECT_EQ(W::moveStep.get(c, w, 0), 3.0f);
    EXPECT_EQ(W::moveStep.get(c, w, 1), 4.0f);
    EXPECT_EQ(W::moveStep.get(c, w, 2), 5.0f);
}

// ---- NodeDisp and the motion commands ----

TEST_F(ChargeUnitsTest, NodeDispOnTheTargetOrTheSide) {
    watch(main_call(&DllMainCalls::B3D_ModelSetNodeDisp), "B3D_ModelSetNodeDisp", 3);
    presence({0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0});
    ScriptCall one = call_of(charge(6, 1, 50));
    // The operands come as who, shown, node, but the call takes model, node, shown. Unit 1 has
    // model 11, hence "11 255 1".
    command(charge_cmd_node_disp, one, {20, 1, 1, 255});
    ScriptCall side = call_of(charge(0, 7, 5, true));
    command(charge_cmd_node_disp, side, {20, 2, 0, 4});
    EXPECT_EQ(log, (V{"B3D_ModelSetNodeDisp 11 255 1", "B3D_ModelSetNodeDisp 16 4 0", "B3D_ModelSetNodeDisp 20 4 0"}));
}

TEST_F(ChargeUnitsTest, AnEnemyActorStandsForItsSingleTargetInTheMotionCommands) {
    watch(S.SES_SetMotionActive, 2);
    watch(S.SES_PlayMotionAnim, 5);
    u32 w = work_rec();
    ScriptCall enemy_actor = call_of(charge(6, 1, 50));
    // Selector 1 would mean unit 1 here, yet unit 6 is expected, because an enemy actor is used in
    // place of its single target. The last operand also goes into the hold flag of the unit that
    // was served.
    command(charge_cmd_motion_active, enemy_actor, {21, 1, 1});
    ScriptCall player_actor = call_of(charge(0, 7, 5));
    command(charge_cmd_motion_active, player_actor, {21, 1, 0});
    command(charge_cmd_play_motion, player_actor, {22, 0, 1, 2, 3, 4, 0});
    EXPECT_EQ(log, (V{"SES_SetMotionActive 6 1", "SES_SetMotionActive 7 0", "SES_PlayMotionAnim 0 1 2 3 4"}));
    EXPECT_EQ(W::hold.get(c, w, 6), 1);
    EXPECT_EQ(W::hold.get(c, w, 7), 0);
}

TEST_F(ChargeUnitsTest, PlayMotionOnASideSetsTheActorsHoldFlag) {
    watch(S.SES_PlayMotionAnim, 5);
    presence({0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 1});
    u32 w = work_rec();
    ScriptCall k = call_of(charge(0, 7, 5, true));
    command(charge_cmd_play_motion, k, {22, 1, 2, 0, 1, 0, 1});
    EXPECT_EQ(log, (V{"SES_PlayMotionAnim 7 2 0 1 0"}));
    // The motion goes to enemy 7, the one enemy on the stage, but the hold flag is written for the
    // actor, unit 0. Code that waits on the flag has to look at the actor in this case.
    EXPECT_EQ(W::hold.get(c, w, 0), 1);
    EXPECT_EQ(W::hold.get(c, w, 7), 0);
    EXPECT_EQ(script_ptr(), k.op_addr + 7);
}

TEST_F(ChargeUnitsTest, NextMotionWaitsForEveryUnitAskingTheFirstAgain) {
    // An answer of 0 means the unit's motion is not ready. Unit 7 stops the first pass, so unit 8
    // is not asked, and the next pass begins again with unit 6.
    std::map<u32, s32> answer{{6, 2}, {7, 0}, {8, 1}};
    watch(S.SES_NextMotionAnim, 4, 0, [&](EeCtx* c) { return answer[arg(c, 0)]; });
    presence({0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1});
    ScriptCall k = call_of(charge(0, 7, 5, true));
    u32 s = command(charge_cmd_next_motion, k, {23, 1});
    EXPECT_EQ(log, (V{"SES_NextMotionAnim 6 1 0 0", "SES_NextMotionAnim 7 1 0 0"}));
    EXPECT_TRUE(k.leave);
    EXPECT_EQ(script_ptr(), s);
    log.clear();
    answer[7] = 1;
    s = command(charge_cmd_next_motion, k, {23, 1});
    EXPECT_EQ(log, (V{"SES_NextMotionAnim 6 1 0 0", "SES_NextMotionAnim 7 1 0 0", "SES_NextMotionAnim 8 1 0 0"}));
    EXPECT_FALSE(k.leave);
    EXPECT_EQ(script_ptr(), s + 2);
}

// ---- HitEffect, CameraSpeed, Wait, End ----

TEST_F(ChargeUnitsTest, HitEffectPassesOverItsFirstOperand) {
    watch(S.SES_RgstWeaponHitEffect, 6);
    u32 r = kekka(0, 0);
    SentoKekkaRec::id2.set(c, r, 0x8000 | 100);
    ScriptCall k = call_of(charge(0, 7, 5), r);
    command(charge_cmd_hit_effect, k, {18, 99, 2, 3, 4, 5});
    // Operand 99 appears nowhere in the call. The item goes on with its top bit kept: 32768 + 100
    // = 32868.
    EXPECT_EQ(log, (V{"SES_RgstWeaponHitEffect 2 0 32868 3 4 5"}));
    EXPECT_EQ(script_ptr(), k.op_addr + 6);
}

TEST_F(ChargeUnitsTest, CameraSpeedByFlagsAndCode) {
    watch(S.SEC_SetCameraAnimSpeed, 0, 1);
    // Flag bit 0 keeps the speed in ChargeSeqCameraSpeed and bit 1 hands it to the camera at once.
    // With neither bit the command has no effect, and the 9.0 set before each case stays.
    struct Case {
        u8 flags, code;
        float kept;
        V want;
    } cases[] = {
        {3, 50, 0.5f, {"SEC_SetCameraAnimSpeed f0.5"}},
        {3, 100, 1.0f, {"SEC_SetCameraAnimSpeed f1"}},
        {1, 7, 1.0f, {}},  // no speed of its own: 1.0
        {2, 50, 9.0f, {"SEC_SetCameraAnimSpeed f0.5"}},
        {0, 50, 9.0f, {}},
    };
    for (const Case& t : cases) {
        log.clear();
        st<float>(c, at(S.ChargeSeqCameraSpeed), 9.0f);
        ScriptCall k = call_of(charge(0, 7, 5));
        command(charge_cmd_camera_speed, k, {19, t.flags, t.code});
        EXPECT_EQ(ld<float>(c, at(S.ChargeSeqCameraSpeed)), t.kept) << (int)t.flags << " " << (int)t.code;
        EXPECT_EQ(log, t.want);
    }
}

TEST_F(ChargeUnitsTest, WaitSetsTheWaitAndEndEndsTheScript) {
    ScriptCall k = call_of(charge(0, 7, 5));
    command(charge_cmd_wait, k, {24, 30});
    // The operand byte 30 is stored as a float count. The wait does not end the script; that is
    // left to the end command.
    EXPECT_EQ(ld<float>(c, at(S.SesActionValueA)), 30.0f);
    EXPECT_FALSE(k.end);
    command(charge_cmd_end, k, {25});
    EXPECT_TRUE(k.end);
}
}  // namespace
