// The technique sequence's routine and its commands Setup, TechModel, End,
// UnitMotion, HideUnits, ShowUnits, NodeDisp and Wait, with the follow-up
// motions.
#include <vector>

#include "support/game/sento/sequences/sequence_tech_fixture.h"

namespace {
using V = std::vector<std::vector<u32>>;
using M = SesMotionRec;

// The routine is driven frame by frame with short scripts, and the tests check three things: the
// calls made, the script pointer, and the state left in memory. That state is shared between the
// parts: the wait counter, one motion flag per unit, the saved light colours, the noted result
// record and the loaded technique model. UnitMotion raises the flags and the routine's follow-ups
// read them on later frames, while TechModel loads what End deletes. Tests therefore set such
// state by hand to try one part without the command that would normally lead to it.
class TechSeqTest : public TechFixture {
protected:
    u8 motion_flag(u32 u) const { return rd8(c, at(S.SesActionUnitFlags) + u); }
    void set_motion_flag(u32 u, u8 v) { wr8(c, at(S.SesActionUnitFlags) + u, v); }
    // A row is three floats, 12 bytes. In these tests a whole side shares a row: player actors 0
    // and 1 both use row 1, and enemy actor 7 uses row 8.
    void home(u32 row, float x, float y, float z) {
        u32 p = at(S.SesUnitHomePosTbl) + 12 * row;
        st<float>(c, p, x);
        st<float>(c, p + 4, y);
        st<float>(c, p + 8, z);
    }
    // The position is the fourth row of the 4x4 float matrix, at byte 48 = 12 floats in.
    std::vector<float> position(u32 m) const {
        u32 mat = B3DModel::rootMatrix.get(c, m);
        return {ld<float>(c, mat + 48), ld<float>(c, mat + 52), ld<float>(c, mat + 56)};
    }
};

// ---- The routine ----------------------------------------------------------------

TEST_F(TechSeqTest, ATwoPartTechniquePlaysItsSecondScriptInTheRoutineOfALaterStep) {
    // Technique 66 is variant 4: End 0 points the script at row 4's second
    // script; the later step's routine skips opcode 19 and ends the technique,
    // the unit of the step before it standing again.
    u32 second = script({19, END, 1});
    // A variant's row is 8 bytes, and its second word is the address of the second script.
    wr32(c, at(S.SesActionParamRows) + 8 * 4 + 4, second);
    set_motion_flag(3, 1);
    u8 i = start(0, 6, 66, 1);
    start_script({WAIT, 0, END, 0});
    play(i);
    EXPECT_EQ(script_ptr(), second);
    EXPECT_EQ(seq_count(), 0);
    EXPECT_EQ(motion_flag(3), 0);
    EXPECT_EQ(ld<float>(c, at(S.SesActionValueB)), 0.0f);
    EXPECT_TRUE(main_calls_to(&DllMainCalls::B3D_DelModel).empty());  // no model was loaded

    // The later routine runs at step 2, so the step before it is this one, and its unit 4 is the
    // one expected to stand again. Actor 0 and unit 3 from the first half get no motion call.
    step(1, 4, 6, 94, 66);
    u8 j = start(0, 6, 66, 2);
    calls.clear();
    play(j);
    EXPECT_EQ(args(S.SES_SetMotion, 4), (V{{4, 0, 1, 255}}));
    EXPECT_EQ(calls_to(fn(S.INFOW_Close)).size(), 1u);
    EXPECT_EQ(seq_count(), 0);
}

TEST_F(TechSeqTest, TechniquesFortyToFortyThreeAreVariantsZeroToThree) {
    const struct { u16 tech; u32 row; } cases[] = {{40, 0}, {41, 1}, {42, 2}, {43, 3}, {66, 4}};
    // The values only have to differ from row to row: End 0 stores the address and ends the
    // record, so nothing is run from it. The technique numbers map as 40 + row up to 43, with 66
    // on row 4.
    for (u32 r = 0; r < 5; r++) wr32(c, at(S.SesActionParamRows) + 8 * r + 4, 0x1000 + r);
    for (auto t : cases) {
        play_script({END, 0}, 0, 6, t.tech);
        EXPECT_EQ(script_ptr(), 0x1000 + t.row) << t.tech;
    }
}

TEST_F(TechSeqTest, AWaitHoldsTheCommandsWhileTheFadesAndFollowUpsGoOn) {
    u8 i = start(0, 6);
    u32 s = start_script({SET_MODEL_LIGHT, 1, 2, 3, 4, END, 1});
    // The script is left unread while the counter runs from 3 down to 2, so the one
    // SetModelLightColor call below must come from the fade and not from the script's own
    // SET_MODEL_LIGHT. The flag on unit 2 shows in the same way that follow-ups do not depend on
    // the script moving.
    st<float>(c, at(S.SesActionValueA), 3.0f);
    st<float>(c, at(S.TechSeqLight) + 40, 2.0f);  // a model-light fade runs
    set_motion_flag(2, 1);
    play(i);
    EXPECT_EQ(ld<float>(c, at(S.SesActionValueA)), 2.0f);
    EXPECT_EQ(ld<float>(c, at(S.SesActionValueB)), 1.0f);
    EXPECT_EQ(script_ptr(), s);
    EXPECT_EQ(calls_to(fn(S.SEB_SetModelLightColor)).size(), 1u);
    EXPECT_EQ(args(S.SES_NextMotionAnim, 4), (V{{2, 0, 1, 255}}));
    EXPECT_EQ(seq_count(), 1);
}

TEST_F(TechSeqTest, EndingAtStepZeroStopsTheScriptAndTouchesNoMotion) {
    // The technique's end returns the previous step's unit to its stand: at
    // step 0 there is none to read. The command after End is not run.
    play_script({WAIT, 0, END, 1, SET_MODEL_LIGHT, 1, 2, 3, 4});
    EXPECT_TRUE(calls_to(fn(S.SES_SetMotion)).empty());
    EXPECT_EQ(calls_to(fn(S.INFOW_Close)).size(), 1u);
    EXPECT_TRUE(calls_to(fn(S.SEB_SetModelLightColor)).empty());
    EXPECT_EQ(seq_count(), 0);
}

TEST_F(TechSeqTest, AnOpcodeWordNamingNoCommandDoesNothing) {
    // An opcode is looked up in a table of 4-byte words, and the word here matches no command. The
    // script gives the opcode no operands, since an unknown command passes only its own byte and
    // End must be the next one read.
    wr32(c, at(S.TechSeqOpcodeTbl) + 4 * SET_MODEL_LIGHT, 0x1234);
    play_script({SET_MODEL_LIGHT, END, 1});
    EXPECT_TRUE(calls_to(fn(S.SEB_SetModelLightColor)).empty());
    EXPECT_EQ(seq_count(), 0);
}

// ---- Setup -------------------------------------------------------------------------

TEST_F(TechSeqTest, SetupOfAPlayerActorClearsItsSideAndNotesTheTechnique) {
    home(1, 1.0f, 2.0f, 3.0f);
    off_stage(0);                                      // handled whatever its presence
    SesUnitRec::model.set(c, unit_rec(3), -1);         // no model: left alone
    // An old look-at slot has to be released before the new callback is set, which is why a clear
    // of slot 4 is expected for the actor.
    M::lookAtSlot.set(c, motion_rec(1), 4);
    u32 m2 = motion_rec(2);
    M::shown.set(c, m2, 0x03);
    wr8(c, m2 + 3, 7);                                 // slot 0 holds effect 7, slot 1 none
    // The models of units sit at slot 100 + unit. They start with flags 3, so hiding shows as 2,
    // with bit 0 cleared. Models 101, 103 and 106 must stay at 3: the actor, a unit marked as
    // having no model, and an enemy.
    for (u32 s : {100u, 101u, 102u, 103u, 106u}) B3DModel::flags.set(c, model(s), 3);
    u32 sr = step(0, 1, 6, 94, 40);
    SesStepRec::half2.set(c, sr, 33);
    // Records 0 and 1 belong to other units, so the search for actor 1 has to go on to index 2.
    kekka(0, 7);
    kekka(1, 9);
    kekka(2, 1);
    fake(fn(S.SEB_GetModelLightColor), [](EeCtx* c) { ret(c, 0x04030201u); }, "SEB_GetModelLightColor");
    fake(fn(S.SEB_GetBgLightColor), [](EeCtx* c) { ret(c, 0x08070605u); }, "SEB_GetBgLightColor");
    u32 message_word = 0;
    // The second argument is an address, so the word is read while the call is running; what it
    // points to need not last after the call returns.
    fake(fn(S.INFOW_Open), [&](EeCtx* c) { message_word = rd32(c, arg(c, 1)); }, "INFOW_Open");
    u8 i = seq_start(S.SES_PlayTechSeq, {.unit = 1, .second = 6, .kind = 94, .a = 40});
    start_script({SETUP, 0, END, 0});
    calls.clear();
    play(i);

    EXPECT_EQ(position(model(101)), (std::vector<float>{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(args(S.SES_ClearModelCallback, 2), (V{{1, 4}}));
    EXPECT_EQ(args(S.SES_SetModelCallback, 2), (V{{1, at(S.SES_LookAtCB)}}));
    EXPECT_EQ(M::faceUnit.get(c, motion_rec(1)), 1);
    EXPECT_EQ(args(S.SEF_WeaponEraseCustomVREK, 2), (V{{0, 0}, {2, 0}, {4, 0}, {5, 0}}));
    EXPECT_EQ(args(S.SES_ChangeHandModel, 2), (V{{0, 2}, {2, 2}, {4, 2}, {5, 2}}));
    EXPECT_EQ(B3DModel::flags.get(c, model(100)), 2);
    EXPECT_EQ(B3DModel::flags.get(c, model(101)), 3);
    EXPECT_EQ(B3DModel::flags.get(c, model(103)), 3);
    EXPECT_EQ(B3DModel::flags.get(c, model(106)), 3);
    EXPECT_EQ(args(S.SEF_FuncDelete, 1), (V{{7}}));
    EXPECT_EQ(rd8(c, m2 + 3), 255);
    EXPECT_EQ(M::shown.get(c, m2), 0x83);
    EXPECT_EQ(args(S.INFOW_Open, 1), (V{{91}}));
    EXPECT_EQ(message_word, 40u);
    u32 l = at(S.TechSeqLight);
    // The colours are saved as single bytes, lowest first: 0x04030201 becomes 1, 2, 3, 4 from
    // offset 1 on, and the background's four lie from offset 44 on.
    for (u32 b = 0; b < 4; b++) {
        EXPECT_EQ(rd8(c, l + 1 + b), b + 1);
        EXPECT_EQ(rd8(c, l + 44 + b), b + 5);
    }
    EXPECT_EQ(args(S.SNTZENEIW_ChangeTP, 2), (V{{1, 33}}));
    EXPECT_EQ(rd8(c, at(S.TechSeqKekkaIdx)), 2);
}

TEST_F(TechSeqTest, SetupOfAnEnemyActorHidesTheEnemiesKeptOnTheStage) {
    home(8, 5.0f, 0.0f, -5.0f);
    off_stage(6, 1);  // off the stage: left alone
    // Presence matters on the enemy side, unlike for the players: state 1 is skipped but state 3
    // is hidden. Actor 7 is left out, which leaves units 8, 9 and 10. No TP call follows for an
    // enemy actor.
    off_stage(8, 3);  // off the stage but kept: hidden
    for (u32 s : {100u, 106u, 108u, 109u}) B3DModel::flags.set(c, model(s), 3);
    play_script({SETUP, 0, END, 0}, 7, 0);
    EXPECT_EQ(position(model(107)), (std::vector<float>{5.0f, 0.0f, -5.0f}));
    EXPECT_EQ(M::faceUnit.get(c, motion_rec(7)), 8);
    EXPECT_EQ(args(S.SES_ChangeHandModel, 1), (V{{8}, {9}, {10}}));
    EXPECT_EQ(B3DModel::flags.get(c, model(106)), 3);
    EXPECT_EQ(B3DModel::flags.get(c, model(108)), 2);
    EXPECT_EQ(B3DModel::flags.get(c, model(100)), 3);
    EXPECT_TRUE(calls_to(fn(S.SNTZENEIW_ChangeTP)).empty());
}

TEST_F(TechSeqTest, AModelSlotWithoutAModelIsNotWrittenThrough) {
    // The units have no second model: B3D_GetModel answers 0 for its slot,
    // and neither the hiding nor the placing writes at address 0.
    wr32(c, 20, 0x40);
    // Address 0 is dressed up as a model whose flags are at 14 and whose matrix pointer is at 20.
    // A hide through a null model would clear bit 0 of the 0xFFFF, and a placement would overwrite
    // the 7.0 at the matrix's position.
    wr16(c, 14, 0xFFFF);
    st<float>(c, 0x40 + 48, 7.0f);
    play_script({SETUP, 0, END, 0}, 1, 6);
    EXPECT_EQ(rd16(c, 14), 0xFFFF);
    EXPECT_EQ(ld<float>(c, 0x40 + 48), 7.0f);
}

TEST_F(TechSeqTest, SetupPassesTheActorsTpAsASignedHalf) {
    // The half is widened with its sign: 0xFFFE is -2 and arrives as 0xFFFFFFFE, while 0x7FFF is
    // the largest value that stays positive.
    const struct { u16 tp; u32 passed; } cases[] = {{33, 33}, {0x7FFF, 0x7FFF}, {0xFFFE, 0xFFFFFFFE}};
    for (auto t : cases) {
        u8 i = start(1, 6);
        SesStepRec::half2.set(c, SesStepRec::at(at(S.SesStepTbl), 0), t.tp);
        start_script({SETUP, 0, END, 0});
        calls.clear();
        play(i);
        EXPECT_EQ(args(S.SNTZENEIW_ChangeTP, 2), (V{{1, t.passed}})) << t.tp;
    }
}

TEST_F(TechSeqTest, SetupWithoutTheActorsRecordNotesTheEighth) {
    // Neither record is actor 1's. The noted index is then 7, the last one looked at, even though
    // that record belongs to unit 3.
    kekka(0, 2);
    kekka(7, 3);
    play_script({SETUP, 0, END, 0}, 1, 6);
    EXPECT_EQ(rd8(c, at(S.TechSeqKekkaIdx)), 7);
}

TEST_F(TechSeqTest, SetupWithAnotherModeChangesNothing) {
    // Setup acts on mode 0; with mode 1 none of the four calls that open, aim, save or pay is
    // made, and the script goes on to End.
    play_script({SETUP, 1, END, 0});
    for (const Off* r : {&S.INFOW_Open, &S.SES_SetModelCallback, &S.SEB_GetModelLightColor, &S.SNTZENEIW_ChangeTP})
        EXPECT_TRUE(calls_to(fn(*r)).empty()) << r->name;
}

// ---- TechModel ---------------------------------------------------------------------

class TechModelTest : public TechSeqTest {
protected:
    void SetUp() override {
        TechSeqTest::SetUp();
        if (HasFatalFailure()) return;
        row(0, 500, 10);
        row(1, 501, -1);
        pack[500] = put_file(500, std::vector<u8>(64));
        pack[501] = put_file(501, std::vector<u8>(64));
        // The fake gives each part of a pack its own address, so the expected rows can tell them
        // apart: part 0, the model, is at +0x100 and part 1, the animation, at +0x200.
        fake(fn(S.SES_GetPackDataAdr), [](EeCtx* c) { ret(c, arg(c, 0) + 0x100 * (arg(c, 1) + 1)); },
             "SES_GetPackDataAdr");
        st<float>(c, at(S.TechSeqModelAxis) + 4, 1.0f);  // a half turn about y through the origin
        home(1, 1.0f, 0.0f, 0.0f);
        home(8, 8.0f, 0.0f, 0.0f);
        calls.clear();
    }
    // A row is 4 bytes: the file number, then a signed frame count in which -1 means that nothing
    // is loaded.
    void row(u32 r, u16 file, s16 frames) {
        wr16(c, at(S.TechSeqModelTbl) + 4 * r, file);
        wr16(c, at(S.TechSeqModelTbl) + 4 * r + 2, (u16)frames);
    }
    u32 motion() const { return at(S.TechSeqModelMotion); }
    // Model 22 is used again by each case. Its matrix is put back to the identity, with ones at
    // floats 0, 5, 10 and 15, so that the turn of one case does not carry into the next.
    void identity_model_22() {
        u32 mat = B3DModel::rootMatrix.get(c, model(22));
        for (u32 k = 0; k < 16; k++) st<float>(c, mat + 4 * k, k % 5 == 0 ? 1.0f : 0.0f);
    }
    std::map<u16, u32> pack;
};

TEST_F(TechModelTest, APartTakesItsRowAndItsSidesPoint) {
    // The x of 1 or 8 tells which side's home row was used. The last case shows the order of the
    // steps: the model is turned before it is placed, because a half turn about the origin made
    // afterwards would leave it at -8.
    const struct {
        u8 actor, second, part;
        u16 file;
        float x;
        bool turned;
    } cases[] = {
        {0, 6, 0, 500, 1.0f, true},   // the first row on the actor's side, turned for a player actor
        {7, 2, 0, 500, 8.0f, false},
        {7, 2, 2, 500, 1.0f, false},  // part 2: the first row on the second unit's side
        {0, 6, 2, 500, 8.0f, true},
    };
    // Row 1 is given a real frame count, since the -1 from SetUp would load nothing for part 1.
    row(1, 501, 20);
    for (auto t : cases) {
        play_script({TECH_MODEL, t.part, WAIT, 1}, t.actor, t.second);
        ASSERT_EQ(main_calls_to(&DllMainCalls::B3D_SetModel).size(), 1u);
        EXPECT_EQ(args_at(main_call(&DllMainCalls::B3D_SetModel), 3)[0],
                  (std::vector<u32>{pack[t.file] + 0x100, 0xFFFFFFFFu, 22}));
        EXPECT_EQ(args_at(main_call(&DllMainCalls::B3D_SetAnimation), 2), (V{{pack[t.file] + 0x200, 35}}));
        EXPECT_EQ(position(model(22))[0], t.x);
        float xx = ld<float>(c, B3DModel::rootMatrix.get(c, model(22)));
        EXPECT_EQ(xx, t.turned ? -1.0f : 1.0f) << (int)t.actor << " " << (int)t.part;
        identity_model_22();
    }
    play_script({TECH_MODEL, 1, WAIT, 1}, 7, 2);  // part 1: the second row, the second unit's side
    EXPECT_EQ(args_at(main_call(&DllMainCalls::B3D_SetAnimation), 2), (V{{pack[501] + 0x200, 35}}));
    EXPECT_EQ(position(model(22))[0], 1.0f);
}

TEST_F(TechModelTest, TheAnimationIsStretchedToTheRowsFramesAndEndDeletesTheModel) {
    u32 m = model(22);
    // The table is filled with a value that is not 0, so that the emptying of its 20 words can be
    // seen.
    for (u32 k = 0; k < 20; k++) wr32(c, at(S.SesFunnelCallbackTbl) + 4 * k, 0xFFFFFFFFu);
    B3DModel::scene.set(c, m, 5);
    play_script({TECH_MODEL, 0, WAIT, 1});
    EXPECT_EQ(B3DModel::scene.get(c, m), 0);
    EXPECT_EQ(B3DModel::flags.get(c, m), 3);
    EXPECT_EQ(B3DModel::currentAnim.get(c, m), 35);
    EXPECT_EQ(B3DModel::t1.get(c, m), 30.0f);
    EXPECT_EQ(B3DModel::t2.get(c, m), 0.0f);
    EXPECT_EQ(B3DModel::t3.get(c, m), 1.0f);
    // The model's hook runs the funnel callbacks, emptied for it.
    EXPECT_EQ(B3DModel::preRenderCB.get(c, m), at(S.SES_FunnelCB));
    for (u32 k = 0; k < 20; k++) EXPECT_EQ(rd32(c, at(S.SesFunnelCallbackTbl) + 4 * k), 0u);
    EXPECT_EQ(M::end.get(c, motion()), 10.0f);
    // The animation is 30 long and the row asks for 10 frames, so it moves 3 per frame.
    EXPECT_EQ(M::speed.get(c, motion()), 3.0f);
    EXPECT_EQ(M::flags.get(c, motion()) & 1, 1);
    EXPECT_EQ(M::repeat.get(c, motion()), 1);

    // End deletes the model and the animation because the motion left by the previous script is
    // still set, and clears its flags, so the pair is not deleted twice.
    play_script({END, 0});
    EXPECT_EQ(args_at(main_call(&DllMainCalls::B3D_DelModel), 1), (V{{22}}));
    EXPECT_EQ(args_at(main_call(&DllMainCalls::B3D_DelAnimation), 1), (V{{35}}));
    EXPECT_EQ(M::flags.get(c, motion()), 0);
}

TEST_F(TechModelTest, ARowOfNoFramesPlaysAsOneFrame) {
    // The count divides the animation's length, so 0 is taken as 1: 30 / 1 gives the speed 30 and
    // no division by zero.
    row(0, 500, 0);
    play_script({TECH_MODEL, 0, WAIT, 1});
    EXPECT_EQ(M::speed.get(c, motion()), 30.0f);
    EXPECT_EQ(M::end.get(c, motion()), 1.0f);
}

TEST_F(TechModelTest, ARowOfMinusOneFramesLoadsNothing) {
    // TechModel 0 still looks its pack up; TechModel 1 does nothing at all.
    row(0, 500, -1);
    play_script({TECH_MODEL, 0, WAIT, 1});
    EXPECT_EQ(calls_to(fn(S.SES_GetPackDataAdr)).size(), 2u);
    EXPECT_TRUE(main_calls_to(&DllMainCalls::B3D_SetModel).empty());
    play_script({TECH_MODEL, 1, WAIT, 1});
    EXPECT_TRUE(calls_to(fn(S.SES_GetPackDataAdr)).empty());
    EXPECT_TRUE(calls_to(addr_of::FIFO_GetHandle).empty());
    EXPECT_TRUE(main_calls_to(&DllMainCalls::B3D_SetModel).empty());
    EXPECT_EQ(M::flags.get(c, motion()), 0);
}

// ---- UnitMotion and the follow-ups -------------------------------------------------------

TEST_F(TechSeqTest, AWholeSideMotionStaggersTheSideInSlotOrRandomOrder) {
    whole_side();
    // The last operand is the step between units, so the fifth unit starts at 4 * 4 = 16. Each
    // unit given a motion has its flag raised, which puts it under the follow-ups.
    play_script({UNIT_MOTION, 1, 30, 2, 4, WAIT, 1});
    EXPECT_EQ(args(S.SES_SetMotion, 4), (V{{6, 30, 2, 0}, {7, 30, 2, 4}, {8, 30, 2, 8}, {9, 30, 2, 12}, {10, 30, 2, 16}}));
    for (u32 u = 6; u < 11; u++) EXPECT_EQ(motion_flag(u), 1);

    u8 i = start(0, 6);
    start_script({UNIT_MOTION, 2, 30, 2, 4, WAIT, 1});
    std::vector<u32> order = next_order(true);
    calls.clear();
    play(i);
    V want;
    for (u32 k = 0; k < order.size(); k++) want.push_back({order[k], 30, 2, 4 * k});
    EXPECT_EQ(args(S.SES_SetMotion, 4), want);
}

TEST_F(TechSeqTest, AClassTwoEnemyTakesTheMotionOfTheEntryHoldingTheWeapon) {
    enemy(1, 3, 1000, 7);
    enemy_model_kind[7] = 2;
    u32 equip = GlbEnemyVrekRec::at(7) + GlbEnemyVrekRec::equip;
    GlbEquipEntry::item.set(c, GlbEquipEntry::at(equip, 0), 300);
    GlbEquipEntry::pos.set(c, GlbEquipEntry::at(equip, 2), 5);
    GlbEquipEntry::item.set(c, GlbEquipEntry::at(equip, 2), 302);
    // Kind 255 asks for the weapon's motion. The entry's index is added to 13, so 300 in entry 0
    // gives 13 and 302 in entry 2 gives 15. The pos of 5 in that entry does not count, as it would
    // give 18. A weapon that is not held gives 19.
    const struct { u16 weapon; u32 kind; } cases[] = {{300, 13}, {302, 15}, {999, 19}};
    for (auto t : cases) {
        SentoKekkaRec::id2.set(c, kekka(0, 7), t.weapon);
        play_script({UNIT_MOTION, 0, 255, 1, 0, END, 0}, 7, 0);
        EXPECT_EQ(args(S.SES_SetMotion, 2), (V{{7, t.kind}})) << t.weapon;
    }
}

TEST_F(TechSeqTest, APlayerActorsWeaponMotionShowsTheWeaponOnlyForItsKind) {
    // The top bit is not part of the item number: the weapon looked up is 12, and its index 77 is
    // what the display call receives.
    SentoKekkaRec::id2.set(c, kekka(0, 0), 0x8000 | 12);
    GlbItemRec::index.set(c, GlbItemRec::at(12), 77);
    weapon_motion = 44;
    play_script({UNIT_MOTION, 0, 255, 1, 2, END, 0});
    EXPECT_EQ(args(S.SES_SetMotion, 4), (V{{0, 44, 1, 2}}));
    EXPECT_TRUE(calls_to(fn(S.SEF_WeaponDispChange)).empty());
    weapon_kind[12] = 1;
    play_script({UNIT_MOTION, 0, 255, 1, 2, UNIT_MOTION, 0, 45, 1, 2, END, 0});
    EXPECT_EQ(args(S.SEF_WeaponDispChange, 5), (V{{0, 77, 1, 1, 1}}));
    EXPECT_EQ(args(S.SEF_WeaponEraseCustomVREK, 2), (V{{0, 0}}));  // the weapon motion 45
}

TEST_F(TechSeqTest, AClassTwoTargetTakesItsOwnStagger) {
    enemy_model_kind[6] = 2;
    // The script asks for motion 19, but a unit of class 2 is given motion 6, with the other
    // operands unchanged.
    play_script({UNIT_MOTION, 1, 19, 1, 255, END, 0});
    EXPECT_EQ(args(S.SES_SetMotion, 4), (V{{6, 6, 1, 255}}));
}

TEST_F(TechSeqTest, AnEndedTechniqueMotionGoesOnByThePosture) {
    fake(fn(S.SES_NextMotionAnim), [](EeCtx* c) { ret(c, 2); }, "SES_NextMotionAnim");
    // The faked answer 2 means the motion has ended. Postures 1 and 2 lead to a resting motion of
    // their own, 9 or 12, or 2 for the class 2 enemy, and the watch ends. Postures 0 and 3 go back
    // to motion 0 and the flag stays up.
    const struct { u8 unit, posture, cls; u32 kind; u8 flag; } cases[] = {
        {2, 1, 0, 9, 0}, {2, 2, 0, 12, 0}, {7, 1, 2, 2, 0}, {2, 0, 0, 0, 1}, {2, 3, 0, 0, 1},
    };
    for (auto t : cases) {
        enemy_model_kind[7] = t.cls;
        wr8(c, at(S.SesUnitPosture) + t.unit, t.posture);
        set_motion_flag(t.unit, 1);
        play_script({WAIT, 1}, 0, 6);
        EXPECT_EQ(args(S.SES_NextMotionAnim, 4), (V{{t.unit, 0, 1, 255}}));
        EXPECT_EQ(args(S.SES_SetMotion, 4), (V{{t.unit, t.kind, 1, 255}})) << (int)t.posture;
        EXPECT_EQ(motion_flag(t.unit), t.flag);
        // The flag is lowered by hand because some cases leave it raised, and that unit would then
        // add its own calls to the next case.
        set_motion_flag(t.unit, 0);
    }
}

TEST_F(TechSeqTest, TheActorsMotionIsWatchedAsTheActors) {
    set_motion_flag(0, 1);
    set_motion_flag(4, 1);
    off_stage(4);  // off the stage: not watched
    // The second argument is 1 for the actor; for other units it is 0, as the tests above show.
    // Unit 4 has its flag up but is off the stage, so no call is made for it.
    play_script({WAIT, 1}, 0, 6);
    EXPECT_EQ(args(S.SES_NextMotionAnim, 2), (V{{0, 1}}));
}

// ---- HideUnits, ShowUnits, NodeDisp ------------------------------------------------------

TEST_F(TechSeqTest, HidingASideTakesTheSideOppositeTheActorInSlotOrder) {
    whole_side();
    off_stage(8);
    for (u32 s = 100; s < 111; s++) B3DModel::flags.set(c, model(s), 3);
    // The second unit is player 0 as well, so hiding the enemies shows that the side is chosen by
    // the actor and not by the target. Who 2, which shuffles the order for UnitMotion, keeps the
    // slot order here.
    play_script({HIDE_UNITS, 2, END, 0}, 0, 0);
    EXPECT_EQ(args(S.SES_ChangeHandModel, 2), (V{{6, 2}, {7, 2}, {9, 2}, {10, 2}}));
    EXPECT_EQ(args(S.SEF_WeaponEraseCustomVREK, 1), (V{{6}, {7}, {9}, {10}}));
    EXPECT_EQ(B3DModel::flags.get(c, model(106)), 2);
    EXPECT_EQ(B3DModel::flags.get(c, model(108)), 3);
    EXPECT_EQ(B3DModel::flags.get(c, model(100)), 3);
    // An enemy actor: the player units with a model, whatever their presence.
    SesUnitRec::model.set(c, unit_rec(3), -1);
    off_stage(1);
    play_script({HIDE_UNITS, 1, END, 0}, 7, 2);
    EXPECT_EQ(args(S.SES_ChangeHandModel, 1), (V{{0}, {1}, {2}, {4}, {5}}));
}

TEST_F(TechSeqTest, ShowingEnemiesGivesBackTheirWeaponsAndHandModels) {
    whole_side();
    for (u32 e = 0; e < 5; e++) {
        enemy(e, (u16)(10 + e), 1000, (u16)(20 + e));
        u32 equip = GlbEnemyVrekRec::at(20 + e) + GlbEnemyVrekRec::equip;
        // Entry 0 of each enemy's equipment holds item 12, whose index 77 is expected in the
        // weapon display calls.
        GlbEquipEntry::item.set(c, GlbEquipEntry::at(equip, 0), 12);
    }
    GlbItemRec::index.set(c, GlbItemRec::at(12), 77);
    off_stage(7, 3);   // off the stage, kept, class 0: hand models 0
    off_stage(8, 1);   // off the stage: not shown
    enemy_model_kind[9] = 2;  // class 2: no weapon
    off_stage(10, 3);
    enemy_model_kind[10] = 1;
    play_script({SHOW_UNITS, 1, END, 0}, 0, 6);
    EXPECT_EQ(args(S.SEF_WeaponDispChange, 5), (V{{6, 77, 1, 0, 1}, {7, 77, 1, 0, 1}, {10, 77, 1, 0, 1}}));
    EXPECT_EQ(args(S.SES_ChangeHandModel, 2), (V{{6, 1}, {7, 0}, {9, 1}, {10, 1}}));
    EXPECT_EQ(B3DModel::flags.get(c, model(109)) & 1, 1);
    // One target off the stage and not kept gets no hand model call.
    GlbTechRec::targetKind.set(c, GlbTechRec::at(40), 0);
    play_script({SHOW_UNITS, 1, END, 0}, 0, 8);
    EXPECT_TRUE(calls_to(fn(S.SES_ChangeHandModel)).empty());
    EXPECT_EQ(args(S.SEF_WeaponDispChange, 1), (V{{8}}));
}

TEST_F(TechSeqTest, ShowingPlayerUnitsGivesHandModelsByTheirPresence) {
    whole_side();
    SesUnitRec::model.set(c, unit_rec(4), -1);  // no model: not shown
    off_stage(1);
    off_stage(2, 3);
    // The hand model is 1 on the stage and 0 off it, and state 3 makes no difference for players,
    // unlike for the enemies above. Weapons are given back to each unit with a model, wherever it
    // is.
    play_script({SHOW_UNITS, 1, END, 0}, 7, 0);
    EXPECT_EQ(args(S.SES_ChangeHandModel, 2), (V{{0, 1}, {1, 0}, {2, 0}, {3, 1}, {5, 1}}));
    EXPECT_EQ(args(S.SEF_WeaponDispChange, 1), (V{{0}, {1}, {2}, {3}, {5}}));
}

TEST_F(TechSeqTest, NodeDisplayTakesTheOppositeSidesUnitsOnTheStage) {
    whole_side();
    off_stage(2);
    // The script gives the display value before the node, while the call takes the node first: 0,
    // 5 becomes 5, 0. Unit 2 is off the stage, so model 102 is missing from the row.
    play_script({NODE_DISP, 1, 0, 5, END, 0}, 7, 0);
    EXPECT_EQ(args_at(main_call(&DllMainCalls::B3D_ModelSetNodeDisp), 3),
              (V{{100, 5, 0}, {101, 5, 0}, {103, 5, 0}, {104, 5, 0}, {105, 5, 0}}));
    play_script({NODE_DISP, 0, 1, 4, END, 0}, 7, 0);
    EXPECT_EQ(args_at(main_call(&DllMainCalls::B3D_ModelSetNodeDisp), 3), (V{{107, 4, 1}}));
}
}  // namespace
