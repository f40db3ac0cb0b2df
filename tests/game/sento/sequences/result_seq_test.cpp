// The result sequence's entry (phases, start delay, end-condition
// dispatch), its camera choice and start, and the defeat, reaction,
// analysis and wait bodies, each on a record and kind row of the fixture.
#include <vector>

#include "game/main/core/glb_data.h"
#include "game/sento/sequences/result_seq.h"
#include "support/game/sento/sequences/sequence_result_fixture.h"

namespace {
using M = SesMotionRec;

// One row of eight u16 values. The defaults give a step that ends through index 4 of the end
// table, the at-once body, and names camera 33. A test overrides just the fields it is about, so
// an expected camera of 33 means the row's own value came through unchanged.
struct KindRow {
    u16 flags = 0, end = 4, motion = 0xFFFF, camera = 33, cam_mode = 1, sound = 0xFFFF, delay = 0, msg = 0xFFFF;
};

// The tests reach the sequence in two ways. Some run the entry with a record index, which tests
// phase, delay and dispatch. Others build a ResultCall with call_of and call one body directly,
// which skips the entry and lets them read and preset the call's own fields, such as camera, end
// and dmg_kind.
class ResultSeqTest : public SequenceResultFixture {
protected:
    void SetUp() override {
        SequenceResultFixture::SetUp();
        // A fatal failure in the base set-up only returns from that function, so it has to be
        // asked for here. Otherwise the writes below would run on a fixture that is half built.
        if (HasFatalFailure()) return;
        // These functions are logged instead of run. The tests then read them back with calls_to,
        // one entry per call, or with args, which gives one chosen argument of each call in order.
        for (const Off* r : {&S.SES_SetMotion, &S.SEC_StartEnshutsuCamera, &S.SEC_SetCommandCamera,
                             &S.SEF_WeaponDispChange, &S.SES_ChangeHandModel, &S.SEF_FuncRgst, &S.SEF_FuncRgst2,
                             &S.SEF_FuncDelete, &S.SEF_WeaponEraseCustomVREK, &S.SES_RgstBurstEffect,
                             &S.SES_RgstSound, &S.SES_RgstBlur, &S.SES_RgstExplosionEffect, &S.SEF_DamageNumDisp,
                             &S.SNTANALYSE_Start, &S.INFOW_Close, &S.SNTANALYSEW_IsEnd, &S.SES_NextMotionAnim,
                             &S.SEC_JikkoIsEndCamera})
            record(*r);
        // The status fake below reads sound_stat when it is called, so a test can change the
        // member between two calls to let a playing sound end.
        fake_windows();
        fake(
            addr_of::SNDDRV_GetStat, [this](EeCtx* c) { ret(c, sound_stat); }, "SNDDRV_GetStat");
        // The end-condition table: index i leads to label i of the seven bodies.
        const Off* labels[] = {&S.SesResultEndDefeat, &S.SesResultEndReaction, &S.SesResultEndLateReaction,
                               &S.SesResultEndAnalysis, &S.SesResultEndAtOnce, &S.SesResultEndTimer,
                               &S.SesResultEndMotion};
        // The dispatch compares or follows what stands in this table, so the tests choose a body
        // through KindRow::end. Index 5, for example, leads to the timer body and index 6 to the
        // motion body.
        for (u32 i = 0; i < 7; i++) wr32(c, at(S.SesResultEndTbl) + 4 * i, at(*labels[i]));
        // An address that belongs to none of the bodies. Index 8 below repeats the timer body,
        // which shows that the table's content picks the body and not the index itself.
        wr32(c, at(S.SesResultEndTbl) + 28, 0x12345678);  // index 7: no body
        wr32(c, at(S.SesResultEndTbl) + 32, at(S.SesResultEndTimer));
        // Gives each unit a slot of its own, so a test can name a unit's model directly: unit 2 is
        // model(22), unit 6 is model(26) and unit 9 is model(29).
        for (u32 u = 0; u < 11; u++) wr32(c, unit_rec(u), 20 + u);  // model slot 20 + u
        // Mark k has the value 100 + k, so a list sent to a window shows which status bits it came
        // from: 103 stands for bit 3 and 131 for bit 31.
        for (u32 k = 0; k < 32; k++) wr8(c, at(S.SesStatusMarkTbl) + k, (u8)(100 + k));
    }

    // The tests use 1 for a sound that is still playing and 4 for one that is over. The default of
    // 4 keeps sound from holding up a step unless a test asks for it.
    s32 sound_stat = 4;

    // Kind `kind` reads kind row 3.
    void kind_row(u16 kind, const KindRow& k) {
        wr8(c, at(S.SesResultKindIdx) + kind, 3);
        // A row is eight u16 values, 16 bytes, so row 3 begins at 3 * 16 = 48. Using a row other
        // than 0 makes the lookup through the kind index matter.
        u32 r = at(S.SesResultKindTbl) + 48;
        // The values go out in the order of KindRow's fields, which has to stay the order of the
        // table row. A field moved in the struct must be moved here too.
        for (u16 v : {k.flags, k.end, k.motion, k.camera, k.cam_mode, k.sound, k.delay, k.msg}) {
            wr16(c, r, v);
            r += 2;
        }
    }
    // A result record of step 2 (after steps 0 and 1 of kinds p2 and p1, the
    // latter by unit `prev_unit`) and the call's values as the entry makes them.
    u8 rec(u8 unit, u8 second, u16 kind, u16 p1 = 0, u16 p2 = 0, u8 prev_unit = 7, u16 a = 0) {
        // p2 is the kind two steps back and p1 the kind directly before. The camera choice looks
        // at both, so the steps have to be laid down in this order ahead of step 2.
        step(0, 0, 0, p2);
        step(1, prev_unit, 0, p1);
        step(2, unit, second, kind, a);
        // Returns the index of the started sequence record. The entry takes it as its argument,
        // and call_of builds the ResultCall from it.
        return seq_start(S.SES_PlayResultSeq, {.unit = unit, .second = second, .kind = kind, .a = a, .step = 2});
    }
    float timer(u32 u) { return M::stepTimer.get(c, motion_rec(u)); }
    s32 counter(u32 u) { return M::stepCount.get(c, motion_rec(u)); }
    // A held weapon: entry 0 of the Vrek's list with place code 0, item
    // `item` whose model index is `index`.
    void weapon(u32 vrek_equip, u16 item, u16 index) {
        // An entry is 4 bytes, the place code and then the item number. Code 0 marks the weapon as
        // held, and the expected display value is the item's model index, not its number.
        wr16(c, vrek_equip, 0);
        wr16(c, vrek_equip + 2, item);
        GlbItemRec::index.set(c, GlbItemRec::at(item), index);
    }
};

// ---- The camera choice and the camera start ---------------------------------

TEST_F(ResultSeqTest, TheCameraChoiceFollowsTheRequestsTheKindsBeforeAndTheEnemyType) {
    // One row per branch of the choice. A camera of 0xFFFF means that none is to start, and
    // previous_returns tells whether the unit of the step before is sent back to its idle motion.
    struct Case {
        u16 kind, flags, p1, p2;
        u8 skip, ctrl, enemy_type;
        u16 camera;
        bool previous_returns;
    } cases[] = {
        {50, 0x0001, 0, 0, 1, 0, 0, 0xFFFF, false},   // skip request, a previous unit's result
        {29, 0x0000, 4, 0, 1, 0, 0, 0xFFFF, false},   // skip request, kind 29
        {50, 0x0000, 0, 0, 1, 0, 0, 33, false},       // the skip request alone does not apply
        {50, 0x0004, 0, 0, 0, 1, 0, 33, false},       // the control byte takes the own camera
        {29, 0x0000, 5, 0, 0, 0, 0, 0xFFFF, false},   // kind 29 after kind 5
        {29, 0x0000, 4, 0, 0, 0, 0, 33, false},       // kind 29 after kind 4
        {29, 0x0000, 7, 0, 0, 0, 0, 24, true},        // kind 29 after another kind
        {39, 0x0000, 7, 0, 0, 0, 0, 24, true},        // kind 39
        {50, 0x0001, 108, 0, 0, 0, 0, 41, true},      // after a kind 107-109 step
        {23, 0x0000, 0, 0, 0, 0, 1, 19, false},       // enemy-type camera
        {45, 0x0000, 0, 0, 0, 0, 0, 33, false},
        {110, 0x0000, 40, 0, 0, 0, 0, 33, false},     // kind 110 keeps its camera
        {110, 0x0000, 29, 4, 0, 0, 0, 33, false},
        {110, 0x0000, 29, 5, 0, 0, 0, 7, false},      // unit already in view: camera 7
    };
    // Enemies follow the party in the unit numbers: enemy 0 is unit 6, so enemy 1 is unit 7, the
    // default prev_unit of rec.
    enemy(1, 40);  // the previous unit, 7
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << k.kind << " after " << k.p1 << ", " << k.p2);
        calls.clear();
        seq_reset();
        kind_row(k.kind, {.flags = k.flags});
        wr8(c, at(S.SesCamSkipReq), k.skip);
        wr8(c, at(S.SesPlayCtrlByte), k.ctrl);
        // The steps below are made for unit 6 with second unit 8, so the enemy type that matters
        // is the second unit's. For kind 23, type 1 gives camera 19 in place of the row's 33.
        enemy_type[8] = k.enemy_type;
        // Without this bit a kind 110 step would count the unit as gone and take camera 41, and
        // the last three cases could not show their own cameras.
        B3DModel::flags.set(c, model(20 + 6), 1);  // unit 6 is in view
        ResultCall r = call_of(rec(6, 8, k.kind, k.p1, k.p2));
        result_camera_choice(r);
        result_camera_start(r);
        EXPECT_EQ(r.camera, k.camera);
        // The start is checked with the choice: a chosen camera is passed on exactly once as the
        // first argument, while 0xFFFF leads to no call.
        EXPECT_EQ(args(S.SEC_StartEnshutsuCamera, 0),
                  (k.camera == 0xFFFF ? std::vector<u64>{} : std::vector<u64>{k.camera}));
        EXPECT_EQ(calls_to(fn(S.SES_SetMotion)).size(), k.previous_returns ? 1u : 0u);
        // The hand model changes when a unit is brought back into view, so an empty log shows that
        // no case here took that path.
        EXPECT_TRUE(calls_to(fn(S.SES_ChangeHandModel)).empty());
    }
}

TEST_F(ResultSeqTest, ThePreviousUnitReturnsToItsStandPoseWithItsWeaponUnlessItHasMotionsOfItsOwn) {
    // The first idle motion, 9, is expected for the party unit and the second, 2, for the enemy of
    // model class 2. Different values show which entry was read.
    wr16(c, at(S.SesIdleMotionTbl), 9);
    wr16(c, at(S.SesIdleMotionTbl) + 2, 2);
    kind_row(50, {.flags = 0x0001});
    party(1, 3, 4);
    weapon(GlbVrekRec::at(4) + GlbVrekRec::equip + 4, 700, 55);  // entry 1 is held
    // Place code 5 makes the search pass over entry 0 and go on to entry 1, whose item 700 has
    // model index 55. A search that stopped at the first entry would not give 55.
    wr16(c, GlbVrekRec::at(4) + GlbVrekRec::equip, 5);           // entry 0 is not
    // The step belongs to unit 6, but the unit under test is prev_unit, here 1. The idle motion
    // must therefore be set for unit 1.
    ResultCall r = call_of(rec(6, 1, 50, 20, 0, 1));
    result_camera_choice(r);
    EXPECT_EQ(args(S.SEF_WeaponDispChange, 1), (std::vector<u64>{55}));
    EXPECT_EQ(args(S.SES_SetMotion, 0), (std::vector<u64>{1}));
    EXPECT_EQ(args(S.SES_SetMotion, 1), (std::vector<u64>{9}));

    // An enemy of model class 2: no weapon display, the second idle motion.
    calls.clear();
    enemy(1, 40);
    enemy_model_kind[7] = 2;
    ResultCall e = call_of(rec(0, 7, 50, 20, 0, 7));
    result_camera_choice(e);
    EXPECT_TRUE(calls_to(fn(S.SEF_WeaponDispChange)).empty());
    EXPECT_EQ(args(S.SES_SetMotion, 1), (std::vector<u64>{2}));
}

TEST_F(ResultSeqTest, AUnitNoLongerInViewComesBackForKind110UnderCamera41) {
    kind_row(110, {});
    // Nothing sets bit 0 of model(22) before the call, so unit 2 counts as out of view. That turns
    // the row's camera 33 into 41 and starts the return.
    party(2, 2, 2);
    weapon(GlbVrekRec::at(2) + GlbVrekRec::equip, 300, 12);
    u32 sub = 90;
    wr32(c, at(S.SesUnitSubModelTbl) + 8, sub);
    u32 m = motion_rec(2);
    M::shown.set(c, m, 0x07);  // effects 30, 31, 32 held; 31 stops 32 from coming back
    // 255 marks an effect field without a slot. effect0 belongs to effect 30, effect4 to 31 and
    // effect2 to 32, which is not the order of the field names.
    M::effect0.set(c, m, 255);
    M::effect4.set(c, m, 255);
    M::effect2.set(c, m, 255);
    // The slot returned depends on the effect's number, so the fields show which effect was stored
    // where: 30 gives 40 + 30 = 70 in effect0 and 31 gives 71 in effect4. effect2 stays 255
    // because 32 is not registered.
    fake(fn(S.SEF_FuncRgst), [](EeCtx* c) { ret(c, 40 + arg<u32>(c, 0)); }, "SEF_FuncRgst");
    ResultCall r = call_of(rec(2, 6, 110, 20));
    result_camera_choice(r);
    EXPECT_EQ(r.camera, 41);
    // Both the unit's model and its second model have to get bit 0 back. Setting just one would
    // leave part of the unit hidden.
    EXPECT_EQ(B3DModel::flags.get(c, model(22)) & 1, 1);
    EXPECT_EQ(B3DModel::flags.get(c, model(sub)) & 1, 1);
    EXPECT_EQ(args(S.SES_ChangeHandModel, 1), (std::vector<u64>{1}));
    EXPECT_EQ(args(S.SEF_FuncRgst, 0), (std::vector<u64>{30, 31}));
    EXPECT_EQ(M::effect0.get(c, m), 70);
    EXPECT_EQ(M::effect4.get(c, m), 71);
    EXPECT_EQ(M::effect2.get(c, m), 255);
    EXPECT_EQ(args(S.SEF_WeaponDispChange, 1), (std::vector<u64>{12}));

    // An enemy of model class 2 comes back without a weapon display.
    calls.clear();
    seq_reset();
    enemy(3, 60);
    enemy_model_kind[9] = 2;
    ResultCall e = call_of(rec(9, 1, 110, 20));
    result_camera_choice(e);
    EXPECT_EQ(e.camera, 41);
    EXPECT_EQ(B3DModel::flags.get(c, model(29)) & 1, 1);
    EXPECT_TRUE(calls_to(fn(S.SEF_WeaponDispChange)).empty());
}

TEST_F(ResultSeqTest, TheCameraStartTakesTheCommandCameraOrTheStepCameraWithItsSecondUnitAndFlags) {
    // The command camera request wins over a chosen step camera.
    kind_row(50, {});
    ResultCall r = call_of(rec(1, 7, 50));
    // The camera is set by hand because this test leaves out result_camera_choice and looks at the
    // start alone.
    r.camera = 33;
    wr8(c, at(S.SesCmdCameraReq), 1);
    result_camera_start(r);
    EXPECT_EQ(calls_to(fn(S.SEC_SetCommandCamera)).size(), 1u);
    // The request counts for one start and is cleared by it. If it stayed set, the next step's own
    // camera would be passed over again.
    EXPECT_EQ(rd8(c, at(S.SesCmdCameraReq)), 0);
    EXPECT_TRUE(calls_to(fn(S.SEC_StartEnshutsuCamera)).empty());

    // No camera: nothing starts.
    r.camera = 0xFFFF;
    result_camera_start(r);
    EXPECT_TRUE(calls_to(fn(S.SEC_StartEnshutsuCamera)).empty());

    // Only mode 2 replaces the record's second unit 7: a party unit gets 11 and an enemy unit 12.
    // Both lie past the unit numbers 0 to 10 that the fixture fills, so they cannot be mistaken
    // for a unit.
    struct Case {
        u16 mode;
        u8 unit;
        u64 second;
    } cases[] = {{1, 1, 7}, {3, 1, 7}, {2, 1, 11}, {2, 8, 12}, {0, 1, 7}, {4, 8, 7}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << k.mode << " unit " << (int)k.unit);
        calls.clear();
        seq_reset();
        kind_row(50, {.cam_mode = k.mode});
        // The value 0x8005 has its top bit set, so it shows how the 16-bit field is widened. The
        // start has to pass it on sign-extended, as 0xFFFF8005, and not as 0x00008005.
        u8 i = rec(k.unit, 7, 50, 0, 0, 7, 0x8005);
        // The flags are read from the step record, so they are set before call_of builds the call.
        // They should arrive as the fifth argument, 3.
        SesStepRec::flags.set(c, SesStepRec::at(at(S.SesStepTbl), 2), 0x03);
        ResultCall s = call_of(i);
        s.camera = 33;
        result_camera_start(s);
        auto f = calls_to(fn(S.SEC_StartEnshutsuCamera));
        ASSERT_EQ(f.size(), 1u);
        EXPECT_EQ(f[0].a[0], 33u);
        EXPECT_EQ(f[0].a[1], k.unit);
        EXPECT_EQ(f[0].a[2], k.second);
        EXPECT_EQ((u32)f[0].a[3], 0xFFFF8005u);
        EXPECT_EQ(f[0].a[4], 3u);
    }
}

// ---- The entry ----------------------------------------------------------------

TEST_F(ResultSeqTest, TheEntryWaitsOutItsDelayTestFirstAndClearsTheProgressWordEachWaitingCall) {
    kind_row(50, {});
    // The delay is tested before it is lowered. From 2.0 the calls leave 1.0 and 0.0, two waiting
    // calls. From 2.5 the value 0.5 is still above 0, so a third call waits and leaves -0.5.
    struct Case {
        float delay;
        std::vector<float> left;  // after each waiting call
    } cases[] = {{2.0f, {1.0f, 0.0f}}, {2.5f, {1.5f, 0.5f, -0.5f}}};
    for (const Case& k : cases) {
        seq_reset();
        u8 i = rec(1, 7, 50);
        H::start.set(c, seq_rec(i), k.delay);
        for (float left : k.left) {
            // Set again before each call, so the check below proves that this very call cleared
            // the word and not an earlier one.
            M::progress.set(c, motion_rec(1), 0xFF);
            run(S.SES_PlayResultSeq, {i});
            EXPECT_EQ(H::start.get(c, seq_rec(i)), left);
            EXPECT_EQ(seq_phase(i), 0);
            EXPECT_EQ(M::progress.get(c, motion_rec(1)), 0u);
        }
        // The delay now stands at or below 0: the next call starts the step.
        EXPECT_FALSE(H::start.get(c, seq_rec(i)) > 0.0f);
        // A waiting call must have no effect outside the record: no motion, camera or other
        // recorded function may have been called yet.
        EXPECT_TRUE(calls.empty());
    }
}

TEST_F(ResultSeqTest, APhaseOtherThanZeroAndOneReturnsAtOnce) {
    kind_row(50, {.end = 5});
    u8 i = rec(1, 7, 50);
    // The delay, timer and progress below get values that phase 0 or phase 1 would change. Finding
    // them untouched shows that neither path ran, and the sequence stays registered as well.
    H::phase.set(c, seq_rec(i), 2);
    H::start.set(c, seq_rec(i), 3.0f);
    M::stepTimer.set(c, motion_rec(1), 9.0f);
    M::progress.set(c, motion_rec(1), 0x10);
    run(S.SES_PlayResultSeq, {i});
    EXPECT_EQ(H::start.get(c, seq_rec(i)), 3.0f);
    EXPECT_EQ(timer(1), 9.0f);
    EXPECT_EQ(M::progress.get(c, motion_rec(1)), 0x10u);
    EXPECT_EQ(seq_count(), 1);
}

TEST_F(ResultSeqTest, PhaseOneRunsTheBodyTheEndTableNamesAndKeepsTheDisplayValuesWithTheStep) {
    // Each body leaves its own trace. The timer body (5 and 8) takes 9.0 to 8.0, the motion body
    // (6) leaves the timer alone and asks for the next animation, and the unknown address (7) does
    // neither and does not end the step.
    struct Case {
        u16 end;
        float timer_after;
        size_t next_anim_calls;
    } cases[] = {{5, 8.0f, 0}, {8, 8.0f, 0}, {6, 9.0f, 1}, {7, 9.0f, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "index " << k.end);
        calls.clear();
        seq_reset();
        kind_row(50, {.end = k.end});
        u8 i = rec(1, 7, 50);
        H::phase.set(c, seq_rec(i), 1);
        M::stepTimer.set(c, motion_rec(1), 9.0f);
        run(S.SES_PlayResultSeq, {i});
        EXPECT_EQ(timer(1), k.timer_after);
        EXPECT_EQ(calls_to(fn(S.SES_NextMotionAnim)).size(), k.next_anim_calls);
        EXPECT_EQ(seq_count(), 1);  // not finished
    }

    // The hit reaction's display kind stays with the step for later calls.
    calls.clear();
    seq_reset();
    kind_row(50, {.end = 1});
    u8 i = rec(1, 7, 50);
    H::phase.set(c, seq_rec(i), 1);
    // One frame step takes 31 to exactly 30, the value on which the reaction plays and chooses its
    // display kind.
    M::stepTimer.set(c, motion_rec(1), 31.0f);
    SesStepRec::word3.set(c, SesStepRec::at(at(S.SesStepTbl), 2), 0x18000);
    // The stored kind starts as 21 and must be replaced by 9, the kind for status 0x8000. The
    // entry has to write the new kind back after the body, since a later call starts again from
    // these globals.
    wr16(c, at(S.SesResultDmgKind), 21);
    wr8(c, at(S.SesResultDmgDelay), 8);
    run(S.SES_PlayResultSeq, {i});
    EXPECT_EQ(args(S.SEF_DamageNumDisp, 1), (std::vector<u64>{9}));
    EXPECT_EQ(rd16(c, at(S.SesResultDmgKind)), 9);
    EXPECT_EQ(rd8(c, at(S.SesResultDmgDelay)), 8);
}

TEST_F(ResultSeqTest, AStepWithoutEndConditionOrAlreadyEndedGoesStraightToTheFinish) {
    // An end-condition index of 9 or above: the first phase-1 call finishes.
    kind_row(50, {.end = 9});
    u8 i = rec(1, 7, 50);
    // Starting in phase 1 skips the delay and the step's start, so the finish seen here comes from
    // the end condition alone.
    H::phase.set(c, seq_rec(i), 1);
    run(S.SES_PlayResultSeq, {i});
    EXPECT_EQ(seq_count(), 0);

    // A step whose end was met in an earlier call and that waits for its
    // prepared sound is not handed to its body again (the timer body would
    // lower the timer); it finishes once the sound has ended.
    calls.clear();
    seq_reset();
    kind_row(50, {.flags = 0x0040, .end = 5});
    // The step's a value of 30 picks this entry. The stored 1250 is 1000 above the sound number
    // 250 that the slot below holds, and its file is put at 20250.
    st<s16>(c, at(S.SesWeaponSoundTbl) + 2 * 30, 1000 + 250);
    put_file(20250, {1, 2, 3, 4});
    // A slot is 8 bytes, the sound and then its unit. Slot 0 holds sound 250 for unit 1, and the
    // -1 at offset 8 marks slot 1 as empty.
    wr32(c, at(S.SesSoundSlot), 250);
    wr32(c, at(S.SesSoundSlot) + 4, 1);
    wr32(c, at(S.SesSoundSlot) + 8, (u32)-1);
    u8 j = rec(1, 7, 50, 0, 0, 7, 30);
    H::phase.set(c, seq_rec(j), 1);
    // Bit 0x4 records that the end was already met. The timer of 9.0 is far from running out, so
    // if the body ran again the timer would drop to 8.0 and give it away.
    M::progress.set(c, motion_rec(1), 0x4);
    M::stepTimer.set(c, motion_rec(1), 9.0f);
    sound_stat = 1;  // playing
    run(S.SES_PlayResultSeq, {j});
    EXPECT_EQ(timer(1), 9.0f);
    EXPECT_EQ(seq_count(), 1);
    EXPECT_EQ(M::progress.get(c, motion_rec(1)), 0x4u);
    sound_stat = 4;
    run(S.SES_PlayResultSeq, {j});
    EXPECT_EQ(timer(1), 9.0f);
    EXPECT_EQ(seq_count(), 0);
    // Finishing also gives the sound slot back: the entry reads -1 again, free for another sound.
    EXPECT_EQ((s32)rd32(c, at(S.SesSoundSlot)), -1);
}

// ---- The defeat ---------------------------------------------------------------

TEST_F(ResultSeqTest, ANormalDefeatBurstsKnocksTheEnemyDownAndClearsItsEffectsAndMarks) {
    kind_row(50, {.end = 0});
    enemy(0, 30);
    u32 sub = 95;
    wr32(c, at(S.SesUnitSubModelTbl) + 24, sub);
    // Bit 1 is set too, so the later value of 0x2 shows that hiding the unit clears bit 0 and
    // leaves the other flag bits alone.
    B3DModel::flags.set(c, model(26), 0x3);
    B3DModel::flags.set(c, model(sub), 0x1);
    u32 m = motion_rec(6);
    M::stepTimer.set(c, m, 7.0f);
    M::effect0.set(c, m, 11);
    M::effect4.set(c, m, 255);
    M::effect2.set(c, m, 13);
    // The knock-down turns 0x0F into 0x02. Effects 30 and 32 have slots 11 and 13, are deleted and
    // lose their bits, while bit 1 stays because effect4 holds 255 and there is nothing to delete.
    M::shown.set(c, m, 0x0F);
    u32 st_rec = 0;
    u8 i = rec(6, 1, 50);
    st_rec = SesStepRec::at(at(S.SesStepTbl), 2);
    // Bits 20 and 21 lie on the two sides of the split: bits 0 to 20 go to the Vrek list and 21 to
    // 31 to the pilot list. Expected are therefore 103 and 120 in one, 121 and 131 in the other,
    // each closed by 255.
    SesStepRec::unitWord.set(c, st_rec, (1u << 3) | (1u << 20) | (1u << 21) | (1u << 31));
    ResultCall r = call_of(i);

    result_end_defeat(r);  // timer 6: no burst yet
    EXPECT_TRUE(calls_to(fn(S.SES_RgstBurstEffect)).empty());
    result_end_defeat(r);  // timer 5: the burst
    // The timer is now 4, still within the burst's range, so it is the progress bit that keeps the
    // burst from being registered a second time.
    result_end_defeat(r);
    EXPECT_EQ(calls_to(fn(S.SES_RgstBurstEffect)).size(), 1u);
    EXPECT_EQ(args(S.SES_RgstBurstEffect, 2), (std::vector<u64>{11}));
    EXPECT_EQ(args(S.SES_RgstSound, 0), (std::vector<u64>{287}));
    EXPECT_EQ(args(S.SES_RgstBlur, 0), (std::vector<u64>{3}));
    // These four calls take the timer from 4 to 0. The knock-down then sets it to 30 for the
    // second wait, which is why r.end is still false.
    for (int n = 0; n < 4; n++) result_end_defeat(r);  // timer 0: knocked down
    EXPECT_FALSE(r.end);
    EXPECT_EQ(B3DModel::flags.get(c, model(26)), 0x2);
    EXPECT_EQ(B3DModel::flags.get(c, model(sub)), 0x0);
    EXPECT_EQ(args(S.SEF_WeaponEraseCustomVREK, 1), (std::vector<u64>{0}));
    EXPECT_EQ(args(S.SES_ChangeHandModel, 1), (std::vector<u64>{2}));
    EXPECT_EQ(args(S.SES_SetMotion, 1), (std::vector<u64>{0}));
    EXPECT_EQ(rd8(c, at(S.SesUnitPosture) + 6), 1);
    EXPECT_EQ(args(S.SEF_FuncDelete, 0), (std::vector<u64>{11, 13}));
    EXPECT_EQ(M::shown.get(c, m), 0x02);  // effect 31 had no slot: its bit stays
    EXPECT_EQ(M::effect0.get(c, m), 255);
    EXPECT_EQ(M::effect2.get(c, m), 255);
    EXPECT_EQ(lists["SNTANALYSEW_SetVREKStatus"], (std::vector<std::vector<u8>>{{103, 120, 255}}));
    EXPECT_EQ(lists["SNTANALYSEW_SetCharaStatus"], (std::vector<std::vector<u8>>{{121, 131, 255}}));
    EXPECT_EQ(timer(6), 30.0f);
    // Bit 0 stands for the burst and bit 1 for the knock-down. An explosion defeat, which has no
    // burst, reaches just 0x2.
    EXPECT_EQ(M::progress.get(c, m), 0x3u);
    EXPECT_EQ(counter(6), 1);  // lowered to 0 and raised to 1 each call
}

TEST_F(ResultSeqTest, APlayerDefeatRegistersItsEffectAtCounter41AndFillsTheFrontLineAndStatusWindows) {
    kind_row(50, {.end = 0});
    party(0, 0, 0);
    u32 m = motion_rec(0);
    M::effect0.set(c, m, 255);
    M::effect4.set(c, m, 255);
    M::effect2.set(c, m, 255);
    u8 i = rec(0, 6, 50);
    // Every status bit: 21 Vrek marks and 11 pilot marks, each list ended.
    SesStepRec::unitWord.set(c, SesStepRec::at(at(S.SesStepTbl), 2), 0xFFFFFFFFu);
    ResultCall r = call_of(i);
    // With a frame step of 0 the counter climbs by 1 a call: 40, 41, 42.
    st<float>(c, at(S.SesFrameStep), 0.0f);
    // With a frame step of 0 the timer stays at 3.0, so the knock-down cannot come in while the
    // counter is being watched.
    M::stepTimer.set(c, m, 3.0f);
    M::stepCount.set(c, m, 39);
    result_end_defeat(r);
    EXPECT_TRUE(calls_to(fn(S.SEF_FuncRgst)).empty());
    result_end_defeat(r);
    EXPECT_EQ(counter(0), 41);
    // The counter was left at 41 by the call before, so this third call is the one that registers
    // the effect. The test is made on the value found, before it climbs to 42.
    result_end_defeat(r);
    ASSERT_EQ(calls_to(fn(S.SEF_FuncRgst)).size(), 1u);
    EXPECT_EQ(args(S.SEF_FuncRgst, 0), (std::vector<u64>{1}));
    EXPECT_EQ(args(S.SEF_FuncRgst, 2), (std::vector<u64>{6}));
    EXPECT_EQ(args(S.SEF_FuncRgst, 6), (std::vector<u64>{1}));
    EXPECT_TRUE(lists.empty());
    // The knock-down.
    st<float>(c, at(S.SesFrameStep), 1.0f);
    // The frame step is back at 1, so a single call brings the timer to 0 and sets off the
    // knock-down.
    M::stepTimer.set(c, m, 1.0f);
    result_end_defeat(r);
    EXPECT_EQ(args(S.SES_ChangeHandModel, 1), (std::vector<u64>{0}));
    std::vector<u8> a, b;
    // The lists are built from the same split at bit 21 as for an enemy: 21 and 11 marks make up
    // the 32 bits. With all of them set, this is also the longest each list can get before its
    // 255.
    for (u32 k = 0; k < 21; k++) a.push_back((u8)(100 + k));
    for (u32 k = 21; k < 32; k++) b.push_back((u8)(100 + k));
    a.push_back(255);
    b.push_back(255);
    EXPECT_EQ(lists["SNTZENEIW_SetVREKStatus"], (std::vector<std::vector<u8>>{a}));
    // A party unit's Vrek marks go to two windows with the same list, its pilot marks to the
    // front-line window. The analysis window, used for an enemy, gets nothing.
    EXPECT_EQ(lists["SNTSTW_SetVREKStatus"], (std::vector<std::vector<u8>>{a}));
    EXPECT_EQ(lists["SNTZENEIW_SetCharaStatus"], (std::vector<std::vector<u8>>{b}));
    EXPECT_TRUE(lists["SNTANALYSEW_SetVREKStatus"].empty());
}

TEST_F(ResultSeqTest, AUnitWithoutASecondModelIsHiddenAndShownWithoutWritingThroughModelZero) {
    // The second-model slot answers no model (B3D_GetModel 0): the flags
    // word where model 0's would lie stays as it was, both when the defeat
    // hides the unit and when a kind-110 step brings it back.
    wr16(c, 14, 0x5555);
    enemy(0, 30);
    wr32(c, at(S.SesUnitSubModelTbl) + 24, 0xFFFFFFFFu);
    B3DModel::flags.set(c, model(26), 0x1);
    kind_row(50, {.end = 0});
    M::stepTimer.set(c, motion_rec(6), 1.0f);
    ResultCall r = call_of(rec(6, 1, 50));
    result_end_defeat(r);
    EXPECT_EQ(B3DModel::flags.get(c, model(26)), 0x0);
    EXPECT_EQ(rd16(c, 14), 0x5555);

    seq_reset();
    // The two patterns differ in bit 0 on purpose. Hiding clears that bit, so a stray write would
    // turn 0x5555 into 0x5554. Showing sets it, so the word must start with the bit clear for a
    // stray write to be seen.
    wr16(c, 14, 0x5554);
    kind_row(110, {});
    // The unit is out of view because the defeat above cleared bit 0 of model(26). This half
    // therefore depends on the first one having run.
    ResultCall v = call_of(rec(6, 1, 110, 20));
    result_camera_choice(v);
    EXPECT_EQ(v.camera, 41);
    EXPECT_EQ(B3DModel::flags.get(c, model(26)), 0x1);
    EXPECT_EQ(rd16(c, 14), 0x5554);
}

TEST_F(ResultSeqTest, AUnitAlreadyOffTheStageKeepsItsModelsEffectsAndMarks) {
    kind_row(50, {.end = 0});
    enemy(0, 30);
    // With the presence byte at 1 the knock-down leaves out hiding, effects, hand model, posture
    // and marks. The progress bits and the new timer of 30 are still set, so the step can go on to
    // its end.
    wr8(c, at(S.SesUnitPresence) + 6, 1);
    B3DModel::flags.set(c, model(26), 0x1);
    u32 m = motion_rec(6);
    M::stepTimer.set(c, m, 1.0f);
    M::effect0.set(c, m, 11);
    M::shown.set(c, m, 1);
    ResultCall r = call_of(rec(6, 1, 50));
    result_end_defeat(r);
    EXPECT_EQ(B3DModel::flags.get(c, model(26)), 0x1);
    EXPECT_EQ(M::effect0.get(c, m), 11);
    EXPECT_TRUE(calls_to(fn(S.SES_ChangeHandModel)).empty());
    EXPECT_TRUE(lists.empty());
    EXPECT_EQ(rd8(c, at(S.SesUnitPosture) + 6), 0);
    EXPECT_EQ(M::progress.get(c, m), 0x3u);
    EXPECT_EQ(timer(6), 30.0f);
}

TEST_F(ResultSeqTest, AnExplosionDefeatTakesItsMotionCounterAndSeriesFromTheModelClass) {
    wr16(c, at(S.SesDefeatTimingIdx), 2);
    // Model type 273 leads to this entry and so to group 3. That group then picks row 3 of the
    // motion times, 136 bytes a row, and entry 3 of the explosion delays, which gives the counter
    // 44.
    wr8(c, at(S.SesEnemyMotionGrpTbl) + 5, 3);  // model type 273
    wr8(c, at(S.SesExplosionDelayTbl) + 3, 44);
    // Classes 0 and 1 use fixed values: motion 3, counter 255, timer 30 and span 15. Class 2 takes
    // its timer from the table, 40 + 15 = 55 or 90 + 15 = 105, and uses it as the span up to a
    // limit of 100. Enemies 172 and 174 get no explosion effect.
    struct Case {
        u32 cls;
        u16 enemy_no;
        u16 frames;
        u64 motion;
        s32 counter;
        float timer;
        std::vector<u64> spans;
        size_t hand_calls;
    } cases[] = {
        {0, 30, 0, 3, 255, 30.0f, {15}, 1},
        {1, 30, 0, 3, 255, 30.0f, {15}, 0},
        {0, 172, 0, 3, 255, 30.0f, {}, 1},
        {1, 174, 0, 3, 255, 30.0f, {}, 0},
        {2, 30, 40, 7, 44, 55.0f, {55}, 0},
        {2, 30, 90, 7, 44, 105.0f, {100}, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "class " << k.cls << " enemy " << k.enemy_no);
        calls.clear();
        seq_reset();
        kind_row(50, {.end = 0});
        enemy(1, k.enemy_no, 1000, 9);
        GlbEnemyVrekRec::parts.set(c, GlbEnemyVrekRec::at(9), 273);
        wr16(c, at(S.SesMotionTimeTbl) + 136 * 3 + 8, k.frames);
        enemy_model_kind[7] = k.cls;
        u32 m = motion_rec(7);
        // Flag 0x80 makes this an explosion defeat. It leaves out the burst and ends in posture 3,
        // where a normal defeat gives 1.
        M::flags.set(c, m, 0x80);
        M::stepTimer.set(c, m, 1.0f);
        M::stepCount.set(c, m, 0);
        M::progress.set(c, m, 0);
        ResultCall r = call_of(rec(7, 2, 50));
        result_end_defeat(r);
        EXPECT_EQ(rd8(c, at(S.SesUnitPosture) + 7), 3);
        EXPECT_EQ(args(S.SES_SetMotion, 1), (std::vector<u64>{k.motion}));
        EXPECT_EQ(counter(7), k.counter);
        EXPECT_EQ(timer(7), k.timer);
        EXPECT_EQ(args(S.SES_RgstExplosionEffect, 3), k.spans);
        EXPECT_EQ(calls_to(fn(S.SES_ChangeHandModel)).size(), k.hand_calls);
        EXPECT_EQ(M::progress.get(c, m), 0x2u);
        EXPECT_FALSE(r.end);
    }
}

TEST_F(ResultSeqTest, TheDefeatVoiceComesFromTheEnemyPairHeldForTheUnitAndHoldsTheStepWhilePlaying) {
    kind_row(50, {.end = 0});
    sound_file[246] = 3000;
    u32 data = put_file(3000, {1, 2, 3, 4});
    u32 slots = at(S.SesSoundSlot);
    // Writes one 8-byte slot, sound first and unit second. Slots 2 and 3 are the pair the voice is
    // looked up in.
    auto slot = [&](u32 e, s32 sound, s32 unit) {
        wr32(c, slots + 8 * e, (u32)sound);
        wr32(c, slots + 8 * e + 4, (u32)unit);
    };
    slot(0, 246, 6);  // the voice pair is not looked at for 246
    slot(1, -1, 0);
    slot(2, 250, 6);  // another sound of the unit
    slot(3, 246, 6);
    u32 m = motion_rec(6);
    // Bit 0x2 says that the knock-down is done, so the calls go straight to the second wait, where
    // the voice is handled.
    M::progress.set(c, m, 0x2);
    M::stepTimer.set(c, m, 1.0f);
    M::stepCount.set(c, m, 0);
    std::vector<s32> regist;
    fake(main_call(&DllMainCalls::SNDDRV_RegistSndData_USR), [&](EeCtx* c) {
        // Notes the sound number only if the data pointer is the address of the loaded file. A
        // wrong pointer leaves -1 in the list and fails the comparison.
        regist.push_back(arg<s32>(c, 1) == (s32)data ? arg<s32>(c, 0) : -1);
        ret(c, 0);
    }, "SNDDRV_RegistSndData_USR");
    fake(fn(S.SEC_JikkoIsEndCamera), [](EeCtx* c) { ret(c, 1); }, "SEC_JikkoIsEndCamera");
    ResultCall r = call_of(rec(6, 1, 50));
    sound_stat = 1;  // playing
    // Three calls, but one registration and one start: the counter moves on to 254 once the voice
    // runs and stays there, so nothing is started twice.
    for (int n = 0; n < 3; n++) result_end_defeat(r);
    EXPECT_EQ(regist, (std::vector<s32>{246}));
    EXPECT_EQ(main_calls_to(&DllMainCalls::SNDDRV_StartSound).size(), 1u);
    EXPECT_EQ(counter(6), 254);
    EXPECT_FALSE(r.end);  // timer and camera done, the voice still plays
    EXPECT_TRUE(main_calls_to(&DllMainCalls::FIFO_UnLockMemory).empty());

    sound_stat = 4;
    result_end_defeat(r);
    EXPECT_TRUE(r.end);
    // 255 means that the voice is over or was never there. Only on the way from 254 to 255 are the
    // memory unlocked and the slot freed, here slot 3 at offset 24, while slots 0 and 2 keep their
    // sounds.
    EXPECT_EQ(counter(6), 255);
    EXPECT_EQ(main_calls_to(&DllMainCalls::FIFO_UnLockMemory).size(), 1u);
    EXPECT_EQ(calls_to(addr_of::FIFO_OpenMemory).size(), 1u);
    EXPECT_EQ((s32)rd32(c, slots + 24), -1);
    EXPECT_EQ((s32)rd32(c, slots + 16), 250);
    EXPECT_EQ((s32)rd32(c, slots + 0), 246);
}

TEST_F(ResultSeqTest, WithoutTheVoiceTheDefeatStillPassesThroughItsCounterValuesAndWaitsForTheCamera) {
    kind_row(50, {.end = 0});
    wr32(c, at(S.SesSoundSlot) + 16, 246);  // held for unit 0, not 6
    wr32(c, at(S.SesSoundSlot) + 24, (u32)-1);
    u32 m = motion_rec(6);
    M::progress.set(c, m, 0x2);
    M::stepTimer.set(c, m, 2.0f);
    M::stepCount.set(c, m, 0);
    s32 camera_end = 0;
    // The fake reads the local variable when called, so the camera can be ended later without
    // installing the fake again.
    fake(fn(S.SEC_JikkoIsEndCamera), [&](EeCtx* c) { ret(c, camera_end); }, "SEC_JikkoIsEndCamera");
    ResultCall r = call_of(rec(6, 1, 50));
    result_end_defeat(r);
    // A matching sound number is not enough, the slot's unit must match as well. With no voice to
    // play, the counter goes to 255 at once and does not hold up the end.
    EXPECT_EQ(counter(6), 255);
    EXPECT_TRUE(main_calls_to(&DllMainCalls::SNDDRV_StartSound).empty());
    result_end_defeat(r);  // timer 0, the camera still moves
    EXPECT_FALSE(r.end);
    camera_end = 1;
    // The timer has already run out, so the camera's end is the last condition and this call
    // finishes the step.
    result_end_defeat(r);
    EXPECT_TRUE(r.end);
}

TEST_F(ResultSeqTest, TheDefeatCounterIsLoweredByTheFrameStepOnlyWhenAboveZeroAndNot254Or255) {
    kind_row(50, {.end = 0});
    st<float>(c, at(S.SesFrameStep), 0.5f);
    u32 m = motion_rec(6);
    struct Case {
        // The counter is an integer lowered by a float: 10 - 0.5 = 9.5 is stored as 9 and 1 - 0.5
        // as 0. Values of 0 and below stay, and so do 254 and 255, which stand for states of the
        // voice and are not counts.
        s32 before, after;
    } cases[] = {{10, 9}, {1, 0}, {0, 0}, {-3, -3}, {254, 254}, {255, 255}, {300, 299}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.before);
        seq_reset();
        // An explosion defeat still waiting: the call only counts down.
        M::flags.set(c, m, 0x80);
        M::progress.set(c, m, 0);
        M::stepTimer.set(c, m, 50.0f);
        M::stepCount.set(c, m, k.before);
        ResultCall r = call_of(rec(6, 1, 50));
        result_end_defeat(r);
        EXPECT_EQ(counter(6), k.after);
        EXPECT_EQ(timer(6), 49.5f);
    }
}

// ---- The reaction, analysis and wait bodies ------------------------------------

TEST_F(ResultSeqTest, TheHitReactionPlaysOnTheCallWhoseTimerComesToExactly30) {
    kind_row(50, {.end = 1});
    // Entry k holds 200 + k, so the motion seen tells which entry was read: 16 for posture 0, 4
    // for posture 1 and 10 for posture 2.
    for (u32 k = 0; k < 20; k++) wr16(c, at(S.SesSeqMotionKindTbl) + 2 * k, (u16)(200 + k));
    // The test is for equality with 30 after lowering. 31.0 becomes 30.0 and plays, while 30.5
    // becomes 29.5 and 30.0 becomes 29.0, and both miss it.
    struct Case {
        float timer;
        u8 posture;
        size_t reactions;
        u64 motion;
    } cases[] = {{31.0f, 0, 1, 216}, {31.0f, 1, 1, 204}, {31.0f, 2, 1, 210}, {30.5f, 0, 0, 0}, {30.0f, 0, 0, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.timer);
        calls.clear();
        seq_reset();
        wr8(c, at(S.SesUnitPosture) + 1, k.posture);
        M::stepTimer.set(c, motion_rec(1), k.timer);
        ResultCall r = call_of(rec(1, 7, 50));
        result_end_reaction(r);
        EXPECT_EQ(calls_to(fn(S.SES_SetMotion)).size(), k.reactions);
        if (k.reactions) {
            EXPECT_EQ(args(S.SES_SetMotion, 1), (std::vector<u64>{k.motion}));
            EXPECT_EQ(args(S.SES_RgstSound, 0), (std::vector<u64>{281}));
        }
        EXPECT_FALSE(r.end);
    }
}

TEST_F(ResultSeqTest, TheReactionDisplayKindFollowsTheResultAndTheGivenStatus) {
    kind_row(50, {.end = 1});
    // Without status the kind is 4, and 0x2000, 0x8000 and 0x20000 give 8, 9 and 10. Status 0x1
    // alone keeps the kind already in the call, 21, but 0x6001 still gives 8. Result 20000 shows
    // no number.
    struct Case {
        s32 result;
        u32 given;
        std::vector<u64> kinds;
    } cases[] = {{-30, 0, {4}},         {-30, 0x2000, {8}},  {-30, 0x8000, {9}}, {-30, 0x20000, {10}},
                 {-30, 0x1, {21}},      {20000, 0, {}},      {-30, 0x6001, {8}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.given);
        calls.clear();
        seq_reset();
        M::stepTimer.set(c, motion_rec(1), 31.0f);
        u8 i = rec(1, 7, 50);
        u32 s = SesStepRec::at(at(S.SesStepTbl), 2);
        SesStepRec::word1.set(c, s, (u32)k.result);
        SesStepRec::word3.set(c, s, k.given);
        ResultCall r = call_of(i);
        r.dmg_kind = 21;
        result_end_reaction(r);
        EXPECT_EQ(args(S.SEF_DamageNumDisp, 1), k.kinds);
        // The reaction motion plays in each case, also for result 20000, where only the number
        // display is left out.
        EXPECT_EQ(calls_to(fn(S.SES_SetMotion)).size(), 1u);
        if (!k.kinds.empty()) {
            EXPECT_EQ(r.dmg_kind, k.kinds[0]);
        }
    }
}

TEST_F(ResultSeqTest, Result25000GivesTheSparkScaledByTheEnemySizeAtTheStepsDelay) {
    kind_row(50, {.end = 1});
    enemy(2, 50, 1000, 4);
    // The size is in tenths: 25 becomes a scale of 2.5 on all three axes.
    GlbEnemyVrekRec::size.set(c, GlbEnemyVrekRec::at(4), 25);
    M::stepTimer.set(c, motion_rec(8), 31.0f);
    u8 i = rec(8, 1, 50);
    SesStepRec::word1.set(c, SesStepRec::at(at(S.SesStepTbl), 2), 25000);
    std::vector<float> scales;
    std::vector<u8> bytes;
    std::vector<u32> ninth;
    // Arguments 4 and 5 are addresses, so the recorded call would keep only the pointers. The
    // values are copied while the call runs, when they are known to be in place.
    fake(fn(S.SEF_FuncRgst2), [&](EeCtx* c) {
        for (u32 k = 0; k < 3; k++) scales.push_back(ld<float>(c, arg(c, 4) + 4 * k));
        for (u32 k = 0; k < 4; k++) bytes.push_back(rd8(c, arg(c, 5) + k));
        ninth.push_back(arg(c, 8));
    }, "SEF_FuncRgst2");
    ResultCall r = call_of(i);
    // The delay is taken from the call and should arrive as the fourth argument of the number
    // display, whose kind is 1 for this result.
    r.dmg_delay = 8;
    result_end_reaction(r);
    EXPECT_EQ(args(S.SEF_FuncRgst2, 0), (std::vector<u64>{56}));
    EXPECT_EQ(scales, (std::vector<float>{2.5f, 2.5f, 2.5f}));
    EXPECT_EQ(bytes, (std::vector<u8>{255, 255, 255, 255}));
    EXPECT_EQ(ninth, (std::vector<u32>{1}));
    EXPECT_EQ(args(S.SES_RgstSound, 0), (std::vector<u64>{317}));
    EXPECT_EQ(args(S.SEF_DamageNumDisp, 1), (std::vector<u64>{1}));
    EXPECT_EQ(args(S.SEF_DamageNumDisp, 3), (std::vector<u64>{8}));
    // Result 25000 puts the spark and sound 317 in place of the hit motion, even though the timer
    // did reach 30.
    EXPECT_TRUE(calls_to(fn(S.SES_SetMotion)).empty());
}

TEST_F(ResultSeqTest, Message108OpensForKinds46And58WhenBothCountersAreEqualAndNotZero) {
    // Both conditions have to hold: kind 46 or 58, and counters that are equal and not zero. 0 and
    // 0 are equal but open nothing.
    struct Case {
        u16 kind;
        u8 a, b;
        bool opens;
    } cases[] = {{46, 2, 2, true}, {58, 1, 1, true}, {50, 2, 2, false}, {46, 2, 1, false}, {46, 0, 0, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.kind << " " << (int)k.a << "/" << (int)k.b);
        info.clear();
        seq_reset();
        kind_row(k.kind, {.end = 1});
        wr8(c, at(S.SesInfoMsgCountA), k.a);
        wr8(c, at(S.SesInfoMsgCountB), k.b);
        // An opened message sets this byte to 1, so it is cleared for each case to keep one case
        // from deciding the next.
        wr8(c, at(S.SesInfoMsgOpen), 0);
        M::stepTimer.set(c, motion_rec(1), 31.0f);
        ResultCall r = call_of(rec(1, 7, k.kind));
        result_end_reaction(r);
        EXPECT_EQ(info, (k.opens ? std::vector<Info>{{108, 0}} : std::vector<Info>{}));
        EXPECT_EQ(rd8(c, at(S.SesInfoMsgOpen)), k.opens ? 1 : 0);
    }
}

TEST_F(ResultSeqTest, TheLateReactionCountsCallsAndTheStepEndsWithItsTimer) {
    kind_row(50, {.end = 2});
    st<float>(c, at(S.SesFrameStep), 0.5f);
    // With a frame step of 0.5 the reaction comes on the sixth call, when the timer is 0.5. The
    // seventh brings the timer to 0 and ends the step. Counting calls and not time is what sets
    // this body apart from the timer.
    M::stepTimer.set(c, motion_rec(1), 3.5f);
    M::stepCount.set(c, motion_rec(1), 0);
    ResultCall r = call_of(rec(1, 7, 50));
    for (int n = 0; n < 5; n++) result_end_late_reaction(r);
    EXPECT_TRUE(calls_to(fn(S.SES_SetMotion)).empty());
    EXPECT_FALSE(r.end);
    result_end_late_reaction(r);
    EXPECT_EQ(calls_to(fn(S.SES_SetMotion)).size(), 1u);
    EXPECT_FALSE(r.end);
    result_end_late_reaction(r);
    EXPECT_TRUE(r.end);
}

TEST_F(ResultSeqTest, TheAnalysisOpensWhenItsTimerRunsOutAndEndsWhenTheWindowHasClosed) {
    kind_row(50, {.end = 3});
    s32 closed = 0;
    fake(fn(S.SNTANALYSEW_IsEnd), [&](EeCtx* c) { ret(c, closed); }, "SNTANALYSEW_IsEnd");
    // The first call leaves 1.0 and the second 0.0, and it is the second that opens the display.
    M::stepTimer.set(c, motion_rec(7), 2.0f);
    ResultCall r = call_of(rec(7, 1, 50));
    result_end_analysis(r);
    EXPECT_TRUE(calls_to(fn(S.SNTANALYSE_Start)).empty());
    result_end_analysis(r);
    EXPECT_EQ(args(S.SNTANALYSE_Start, 0), (std::vector<u64>{7}));
    EXPECT_EQ(info, (std::vector<Info>{{36, -1}}));
    // The call that opens the window does not ask whether it has closed. The question starts with
    // the next call, so a window that has just been opened cannot be taken for a finished one.
    EXPECT_TRUE(calls_to(fn(S.SNTANALYSEW_IsEnd)).empty());
    result_end_analysis(r);
    EXPECT_FALSE(r.end);
    closed = 1;
    result_end_analysis(r);
    EXPECT_TRUE(r.end);
    EXPECT_EQ(calls_to(fn(S.INFOW_Close)).size(), 1u);
    // The later calls found the timer at or below 0 too, but the display must not be opened again.
    EXPECT_EQ(calls_to(fn(S.SNTANALYSE_Start)).size(), 1u);

    // A timer of 0 at the start skips the display.
    calls.clear();
    // The display opens when the timer passes from above 0 to 0. A timer that starts at 0 never
    // makes that step, so the body ends on its first call.
    M::stepTimer.set(c, motion_rec(7), 0.0f);
    ResultCall z = call_of(rec(7, 1, 50));
    result_end_analysis(z);
    EXPECT_TRUE(calls_to(fn(S.SNTANALYSE_Start)).empty());
    EXPECT_TRUE(z.end);
}

TEST_F(ResultSeqTest, TheWaitBodiesEndAtOnceOnTheTimerOrOnTheMotionsLastAnimation) {
    kind_row(50, {});
    // 1.5 goes to 0.5 and then to -0.5, so the end condition is a timer at or below 0 and need not
    // hit 0 exactly.
    M::stepTimer.set(c, motion_rec(1), 1.5f);
    ResultCall r = call_of(rec(1, 7, 50));
    result_end_timer(r);
    EXPECT_FALSE(r.end);
    result_end_timer(r);
    EXPECT_TRUE(r.end);

    ResultCall a = call_of(rec(1, 7, 50));
    result_end_at_once(a);
    EXPECT_TRUE(a.end);

    // An answer of 1 keeps the step waiting and 2 ends it.
    s32 anim = 1;
    fake(fn(S.SES_NextMotionAnim), [&](EeCtx* c) { ret(c, anim); }, "SES_NextMotionAnim");
    ResultCall m = call_of(rec(1, 7, 50));
    result_end_motion(m);
    EXPECT_FALSE(m.end);
    anim = 2;
    result_end_motion(m);
    EXPECT_TRUE(m.end);
    auto f = calls_to(fn(S.SES_NextMotionAnim));
    ASSERT_EQ(f.size(), 2u);
    // The unit of the step comes first. The other three arguments are fixed values, 0, 1 and 255,
    // that this body passes.
    EXPECT_EQ(f[0].a[0], 1u);
    EXPECT_EQ(f[0].a[1], 0u);
    EXPECT_EQ(f[0].a[2], 1u);
    EXPECT_EQ(f[0].a[3], 255u);
}
}  // namespace
