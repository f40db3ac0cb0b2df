// The technique sequence's Effect, Camera, Sound, light, blur and
// ApplyDamage commands and the light fades.
#include <vector>

#include "support/game/sento/sequences/sequence_tech_fixture.h"

namespace {
using V = std::vector<std::vector<u32>>;
using K = SentoKekkaRec;

// Scripts of command bytes are run a frame at a time, and the calls they make are compared
// argument by argument with the expected rows. play_script does the whole run where a script needs
// no help; a test that must act between the steps uses start, start_script and then play for each
// frame. Three derived fixtures add what their commands read: sound slots with file data, current
// light colours, and a result record. Tests of a random order ask next_order after start_script
// and clear the recorded calls before play, so that the played frame alone is compared.
class TechCommandsTest : public TechFixture {};

// ---- Effect and Camera -------------------------------------------------------------

TEST_F(TechCommandsTest, EffectsGoOnTheActorTheTargetOrTheTargetsSide) {
    // The operands are who, effect, start frame, a value passed on as the last argument, and the
    // step between units. With one unit there is nothing to stagger, so the step 5 does not show
    // in the row for effect 30.
    play_script({EFFECT, 0, 30, 2, 9, 5, WAIT, 1}, 1, 6);
    EXPECT_EQ(args(S.SEF_FuncRgst, 7), (V{{30, 1, 1, 0, 0, 2, 9}}));
    play_script({EFFECT, 1, 6, 2, 9, 5, EFFECT, 1, 31, 2, 9, 5, WAIT, 1}, 1, 6);
    EXPECT_EQ(args(S.SES_RgstBurstEffect, 5), (V{{6, 1, 6, 5, 9}}));  // a single burst starts at step
    EXPECT_EQ(args(S.SEF_FuncRgst, 7), (V{{31, 6, 1, 0, 0, 2, 9}}));

    whole_side();
    off_stage(8);
    // Effect 30 goes out once for each unit on the stage, and the step counts units taken, not
    // slots: without unit 8, units 9 and 10 start at 6 and 9. Effects 7 and 66 go out once for the
    // whole side. The third argument is the unit itself in the staggered rows but the actor, 1, in
    // the single row for 66.
    play_script({EFFECT, 1, 30, 0, 9, 3, EFFECT, 1, 7, 4, 2, 3, EFFECT, 1, 66, 4, 2, 3, WAIT, 1}, 1, 6);
    EXPECT_EQ(args(S.SEF_FuncRgst, 7),
              (V{{30, 6, 6, 0, 0, 0, 9}, {30, 7, 7, 0, 0, 3, 9}, {30, 9, 9, 0, 0, 6, 9}, {30, 10, 10, 0, 0, 9, 9},
                 {66, 6, 1, 0, 0, 4, 2}}));
    EXPECT_EQ(args(S.SES_RgstMultiHitEffect, 5), (V{{1, 6, 7, 4, 2}}));
}

TEST_F(TechCommandsTest, ASideEffectWithWhoTwoTakesTheRandomOrder) {
    whole_side();
    u8 i = start(0, 1);
    start_script({EFFECT, 2, 6, 250, 9, 3, WAIT, 1});
    // Target 1 is a player unit, hence false; the tests that shuffle the enemy side pass true. The
    // order must be asked for before play, which then uses that same order.
    std::vector<u32> order = next_order(false);
    calls.clear();
    play(i);
    V want;
    // The start is kept as a byte: 250, 253, then 256 becomes 0, and the next is 3.
    for (u32 k = 0; k < order.size(); k++) want.push_back({order[k], order[k], 6, (250 + 3 * k) & 0xFF, 9});
    EXPECT_EQ(args(S.SES_RgstBurstEffect, 5), want);  // the start frame wraps past 255
}

TEST_F(TechCommandsTest, TheCameraTakesItsUnitsByWho) {
    // In the third argument a whole side is given by a number past the units, 12 for the enemies
    // and 11 for the players. Who 3 gives 12 for actor 7, its own side, even though the technique
    // has a single target. Who 2 and who 4 start no camera.
    const struct { u8 who, actor, second; bool side; V want; } cases[] = {
        {0, 1, 6, false, {{4, 1, 6, 0xFFFFFF28, 0}}},
        {1, 1, 6, false, {{4, 6, 6, 0xFFFFFF28, 0}}},
        {1, 1, 6, true, {{4, 6, 12, 0xFFFFFF28, 0}}},
        {1, 7, 2, true, {{4, 2, 11, 0xFFFFFF28, 0}}},
        {3, 7, 2, false, {{4, 7, 12, 0xFFFFFF28, 0}}},
        {2, 1, 6, false, {}},
        {4, 1, 6, true, {}},
    };
    for (const auto& t : cases) {
        // The target kind lives in the technique's record and outlasts a run, so each case writes
        // it anew, the single-target cases included.
        GlbTechRec::targetKind.set(c, GlbTechRec::at(40), t.side ? 1 : 0);
        play_script({CAMERA, t.who, 4, WAIT, 1}, t.actor, t.second, 0xFF28);  // technique 40, id -216
        EXPECT_EQ(args(S.SEC_StartEnshutsuCamera, 5), t.want) << (int)t.who;
    }
}

// ---- Sound ---------------------------------------------------------------------------

class TechSoundTest : public TechCommandsTest {
protected:
    void SetUp() override {
        TechCommandsTest::SetUp();
        if (HasFatalFailure()) return;
        sound_file[229] = 700;
        sound_file[230] = 701;
        data[229] = put_file(700, std::vector<u8>(16));
        data[230] = put_file(701, std::vector<u8>(16));
        // Registration answers -1 while refusals are left, using one up each time, and 0 after
        // that. With the default of no refusals it succeeds at once.
        fake(main_call(&DllMainCalls::SNDDRV_RegistSndData_USR), [this](EeCtx* c) {
            ret(c, regist_refusals > 0 ? (regist_refusals--, -1) : 0);
        }, "SNDDRV_RegistSndData_USR");
        calls.clear();
    }
    void slot(u32 e, s32 sound, u32 unit) {
        u32 r = at(S.SesSoundSlot) + SesSoundSlot::SIZE * e;
        SesSoundSlot::sound.set(c, r, sound);
        SesSoundSlot::unit.set(c, r, (s32)unit);
    }
    std::map<s32, u32> data;
    int regist_refusals = 0;
};

TEST_F(TechSoundTest, TheFirstVoiceEntryOfTheActorPlays) {
    // Going by the rows, 229 and 230 count as voices while 226 and 232 do not, and an entry of -1
    // holds no sound. Both the number and the unit must fit, and the search stops at the first
    // entry that does: in the first row 230 would also fit but stays silent.
    const struct { s32 s0; u32 u0; s32 s1; u32 u1; std::vector<u32> played; } cases[] = {
        {229, 1, 230, 1, {229}},
        {229, 2, 230, 1, {230}},  // entry 0 is another unit's voice
        {232, 1, 230, 1, {230}},  // entry 0 is no voice
        {-1, 1, 226, 1, {}},
        {229, 2, -1, 1, {}},
    };
    for (const auto& t : cases) {
        slot(0, t.s0, t.u0);
        slot(1, t.s1, t.u1);
        play_script({SOUND, 0, 0, WAIT, 1}, 1, 6);
        std::vector<u32> played;
        for (auto& f : main_calls_to(&DllMainCalls::SNDDRV_StartSound)) played.push_back((u32)f.a[0]);
        EXPECT_EQ(played, t.played) << t.s0 << " " << t.s1;
        if (!t.played.empty()) {
            EXPECT_EQ(args_at(main_call(&DllMainCalls::SNDDRV_RegistSndData_USR), 3),
                      (V{{t.played[0], data[(s32)t.played[0]], 0}}));
        }
        EXPECT_EQ(ld<float>(c, at(S.SesActionValueA)), 1.0f);  // the Wait after it ran
    }
}

TEST_F(TechSoundTest, AVoiceWhoseDataCannotBeRegisteredIsTriedAgainNextFrame) {
    slot(0, 227, 0);
    sound_file[227] = 700;
    regist_refusals = 1;
    u8 i = start(0, 6);
    // The leading Wait of 0 does not end the frame, so Sound is reached in the first call. The
    // refused command leaves the pointer on its own opcode at s + 2, past the finished Wait, so
    // the retry repeats Sound alone. Its three bytes and the last Wait's two then bring the
    // pointer to s + 7.
    u32 s = start_script({WAIT, 0, SOUND, 0, 0, WAIT, 1});
    play(i);
    EXPECT_EQ(script_ptr(), s + 2);
    EXPECT_TRUE(main_calls_to(&DllMainCalls::SNDDRV_StartSound).empty());
    play(i);
    EXPECT_EQ(main_calls_to(&DllMainCalls::SNDDRV_StartSound).size(), 1u);
    EXPECT_EQ(script_ptr(), s + 7);
}

// ---- Lights ---------------------------------------------------------------------------

class TechLightTest : public TechCommandsTest {
protected:
    void SetUp() override {
        TechCommandsTest::SetUp();
        if (HasFatalFailure()) return;
        // The fakes read the members at the time of the call, so a test can change the current
        // colour between two frames.
        fake(fn(S.SEB_GetModelLightColor), [this](EeCtx* c) { ret(c, model_colour); }, "SEB_GetModelLightColor");
        fake(fn(S.SEB_GetBgLightColor), [this](EeCtx* c) { ret(c, bg_colour); }, "SEB_GetBgLightColor");
    }
    // Runs `frames` further calls of record i (the script waits meanwhile).
    void frames(u8 i, int n) {
        for (int k = 0; k < n; k++) play(i);
    }
    u32 model_colour = 0, bg_colour = 0;
};

TEST_F(TechLightTest, AFadeOfNFramesSetsNColoursEndingOnTheTarget) {
    model_colour = 0xFF102030;  // r 0x30, g 0x20, b 0x10, a 0xFF
    u8 i = start(0, 6);
    // Each channel moves by a third of its distance and the fraction is dropped: alpha goes from
    // 255 to 128, giving 212.67, 170.33 and 128, or 0xD4, 0xAA and 0x80. Five frames are run to
    // show that nothing is set after the third.
    start_script({FADE_MODEL_LIGHT, 0x33, 0x20, 0x00, 0x80, 3, WAIT, 10});
    calls.clear();
    frames(i, 5);
    EXPECT_EQ(args(S.SEB_SetModelLightColor, 4), (V{{0x31, 0x20, 0x0A, 0xD4}, {0x32, 0x20, 0x05, 0xAA},
                                                    {0x33, 0x20, 0x00, 0x80}}));
    EXPECT_TRUE(calls_to(fn(S.SEB_SetBgLightColor)).empty());
}

TEST_F(TechLightTest, RestoringFadesBackToTheColoursSetupSaved) {
    model_colour = 0x80402010;
    bg_colour = 0x01020304;
    u8 i = start(0, 6);
    // The Wait of 1 ends the first frame between Setup and the restores, which leaves room to
    // change the current colours. The fades must start from the new colours and end on the saved
    // ones: red goes from 0 to the saved 0x10 in two frames, by way of 0x08.
    start_script({SETUP, 0, WAIT, 1, RESTORE_MODEL_LIGHT, 2, RESTORE_BG_LIGHT, 1, WAIT, 10});
    play(i);
    model_colour = 0x00000000;
    bg_colour = 0xFFFFFFFF;
    calls.clear();
    frames(i, 3);
    EXPECT_EQ(args(S.SEB_SetModelLightColor, 4), (V{{0x08, 0x10, 0x20, 0x40}, {0x10, 0x20, 0x40, 0x80}}));
    EXPECT_EQ(args(S.SEB_SetBgLightColor, 4), (V{{0x04, 0x03, 0x02, 0x01}}));
}

TEST_F(TechLightTest, AFadeOfNoFramesChangesNoColourAndSetGoesAtOnce) {
    u8 i = start(0, 6);
    start_script({FADE_BG_LIGHT, 9, 9, 9, 9, 0, SET_MODEL_LIGHT, 1, 2, 3, 4, WAIT, 10});
    calls.clear();
    frames(i, 2);
    EXPECT_TRUE(calls_to(fn(S.SEB_SetBgLightColor)).empty());
    EXPECT_EQ(ld<float>(c, at(S.TechSeqLight) + TechSeqLightRec::bgFrames.off), 0.0f);
    EXPECT_EQ(args(S.SEB_SetModelLightColor, 4), (V{{1, 2, 3, 4}}));
}

// ---- Blur ----------------------------------------------------------------------------

TEST_F(TechCommandsTest, BlurStopHoldsTheScriptUntilARunningBlurStops) {
    blur_stop_answer = 0;
    u8 i = start(0, 6);
    // BlurStop with mode 1 is called again each frame while the answer is 0, and the pointer stays
    // on it at s + 2. BlurStart lies before that point and so runs once.
    u32 s = start_script({BLUR_START, 3, BLUR_STOP, 1, WAIT, 1});
    play(i);
    play(i);
    EXPECT_EQ(script_ptr(), s + 2);
    EXPECT_EQ(args_at(addr_of::SWEF_BlurStart, 1), (V{{3}}));
    EXPECT_EQ(args_at(addr_of::SWEF_BlurStop, 1), (V{{1}, {1}}));
    blur_stop_answer = 1;
    play(i);
    EXPECT_EQ(script_ptr(), s + 6);
}

TEST_F(TechCommandsTest, BlurStopWithAModeThatStopsNothingGoesOn) {
    blur_stop_answer = 0;
    u8 i = start(0, 6);
    // The answer is still 0, yet mode 3 does not wait for it: both commands are passed in one
    // frame.
    u32 s = start_script({BLUR_STOP, 3, WAIT, 1});
    play(i);
    EXPECT_EQ(script_ptr(), s + 4);
}

// ---- ApplyDamage ----------------------------------------------------------------------

class TechDamageTest : public TechCommandsTest {
protected:
    void SetUp() override {
        TechCommandsTest::SetUp();
        if (HasFatalFailure()) return;
        // These scripts run no Setup, which would otherwise note the result record, so the index
        // is written by hand. ApplyDamage goes by this index: a later test plays actor 7 with the
        // record made here for unit 0.
        wr8(c, at(S.TechSeqKekkaIdx), 3);
        k = kekka(3, 0);
    }
    void result(u32 u, u32 amount, s32 hp, u8 code = 0) {
        wr32(c, K::amount_at(k, u, 0), amount);
        wr32(c, K::hp_at(k, u, 0), (u32)hp);
        wr8(c, K::outcome_at(k, u, 0), code);
    }
    u32 k = 0;
};

TEST_F(TechDamageTest, ThreeEnemiesShowTwoNumbersAMarkerAndTheirAverage) {
    whole_side();
    for (u32 u : {6u, 7u, 8u, 9u}) result(u, 0, 0);
    off_stage(7);
    // The step of 5 counts the units shown, so the marker for unit 9 starts at 10. Its 20000 is
    // left out of both the sum and the count of the average: (100 + 51) / 2 is 75.5, cut to 75.
    // Its HP is still passed on.
    result(6, 100, 900);
    result(8, 51, 949);
    result(9, 20000, 1000);
    off_stage(10);
    play_script({APPLY_DAMAGE, 1, 5, WAIT, 1});
    EXPECT_EQ(args(S.SEF_DamageNumDisp, 5), (V{{6, 0x4000, 100, 0, 0}, {8, 0x4000, 51, 5, 0}, {9, 2, 0, 10, 0}}));
    EXPECT_EQ(args(S.SNTANALYSEW_SetEnemyHP, 2), (V{{6, 900}, {8, 949}, {9, 1000}}));
    EXPECT_EQ(args(S.INFOW_Open, 2), (V{{0xFFFFFFFF, 0}}));
    EXPECT_EQ(args(S.INFOW_SetDamageMessage, 2), (V{{1, 75}}));
}

TEST_F(TechDamageTest, OneTargetShowsItsAmountOrItsMarker) {
    // An amount of 10000, or a unit in damage state 2, puts a marker in place of the number and
    // opens no message. Code 14 keeps the number and the message and changes the display argument
    // from 0x4000 to 0. The HP of -3 is passed in every case, with its sign kept.
    const struct { u32 amount; u8 code, state; std::vector<u32> shown; V message; } cases[] = {
        {300, 0, 0, {2, 0x4000, 300}, {{0, 300}}},
        {300, 14, 0, {2, 0, 300}, {{0, 300}}},
        {0xFFFFFFF6, 0, 0, {2, 0x4000, 0xFFFFFFF6}, {{0, 0xFFFFFFF6}}},  // -10: a recovery
        {10000, 0, 0, {2, 4, 0}, {}},
        {500, 0, 2, {2, 1, 0}, {}},
    };
    for (const auto& t : cases) {
        result(2, t.amount, -3, t.code);
        wr8(c, at(S.SesUnitDmgState) + 2, t.state);
        play_script({APPLY_DAMAGE, 1, 5, WAIT, 1}, 7, 2);
        EXPECT_EQ(args(S.SEF_DamageNumDisp, 3), (V{t.shown})) << t.amount;
        EXPECT_EQ(args(S.SNTZENEIW_ChangeHP, 2), (V{{2, 0xFFFFFFFD}}));
        EXPECT_EQ(args(S.INFOW_SetDamageMessage, 2), t.message);
    }
}

TEST_F(TechDamageTest, TheActorsOwnAmountOpensNoMessage) {
    u8 i = start(1, 6);
    // With who 0 the amount comes from word1 of the step record, not from the result record.
    SesStepRec::word1.set(c, SesStepRec::at(at(S.SesStepTbl), 0), 45);
    start_script({APPLY_DAMAGE, 0, 5, WAIT, 1});
    calls.clear();
    play(i);
    EXPECT_EQ(args(S.SEF_DamageNumDisp, 5), (V{{1, 0x4000, 45, 0, 0}}));
    EXPECT_TRUE(calls_to(fn(S.INFOW_Open)).empty());
    EXPECT_TRUE(calls_to(fn(S.SNTZENEIW_ChangeHP)).empty());
}

TEST_F(TechDamageTest, ASideInRandomOrderIsStaggeredButCodesFourteenAndNineteenShowAtOnce) {
    whole_side();
    for (u32 u = 0; u < 6; u++) result(u, 10 + u, 50, u == 3 ? 19 : 0);
    u8 i = start(7, 0);
    start_script({APPLY_DAMAGE, 2, 100, WAIT, 1});
    std::vector<u32> order = next_order(false);
    calls.clear();
    play(i);
    V want;
    // The delay follows the place in the order and wraps as a byte, so place 3 gives 300 - 256 =
    // 44. Unit 3 shows at once but still uses up its place, and the units after it keep their
    // delays.
    for (u32 p = 0; p < order.size(); p++) {
        u32 u = order[p];
        want.push_back({u, u == 3 ? 0u : 0x4000u, 10 + u, u == 3 ? 0 : (100 * p) & 0xFF, 0});
    }
    EXPECT_EQ(args(S.SEF_DamageNumDisp, 5), want);
    EXPECT_EQ(args(S.INFOW_SetDamageMessage, 2), (V{{1, 12}}));  // 75 / 6
}
}  // namespace
