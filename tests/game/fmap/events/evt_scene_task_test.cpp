/*
 * Drives a scene's task one call at a time and judges each frame by the log of faked calls and the
 * words left in memory. A frame passes the stream gate, then the pause control, then the walkers,
 * and last the counter moves on. A counter equal to the length brings the teardown instead of the
 * walkers; later calls wait for effects and sounds, then clean up. The player holds the task
 * record and the sounds, the work holds the stream state, the counter and the ended flag. Tests
 * clear the call log before the steps they judge, so that earlier calls don't count.
 */
#include <gtest/gtest.h>

#include "game/fmap/events/event_dispatch.h"
#include "game/fmap/events/event_records.h"
#include "game/main/core/evt.h"
#include "support/game/fmap/events/event_scene_builder.h"

namespace {

using P = EvtScenePlayer;
using W = EvtSceneWork;

// The task is called by hand, so one step is one frame and nothing moves between two steps. entry
// and work are read after the init has run, since both come from what it leaves in the player and
// its task. A test that starts its scene without build() leaves them 0 and has to ask task_work()
// itself.
class EvtSceneTaskTest : public EvtSceneBlockFixture {
protected:
    // Builds the scene and runs its task once per call of step().
    void build(SceneDesc s) {
        // The init below is asked for scene 3, so the id is forced here and one given in the
        // description is lost.
        s.id = 3;
        use_block({s});
        run(E.EvtScene_Init, {3});
        entry = rd32(c, player() + 4);
        work = task_work();
    }
    // The record is read from the player at each step rather than kept, because the word at +8
    // goes to 0 once the scene has ended.
    void step() { run(E.EvtScene_Task, {rd32(c, player() + 8)}); }
    void set_state(s8 st) { W::stream.set(c, work, st); }
    u16 counter() const { return W::frame.get(c, work); }
    // The calls of the per-frame walkers and the pause control, in order.
    std::vector<u32> walker_calls() const {
        // Keeps the order of the log: a walker called twice is listed twice, and two swapped
        // walkers give a different list. Calls outside walkers() are dropped.
        std::vector<u32> out;
        for (const FakeCall& k : calls)
            for (u32 a : walkers())
                if (k.addr == a) out.push_back(a);
        return out;
    }
    // This is an ordered expectation, not a set: tests compare it element by element with the log,
    // so a walker that moves in the task has to move here too.
    std::vector<u32> walkers() const {
        return {at(E.EvtScene_PauseCtrl),        at(E.EvtScene_StreamCmd),     at(E.EvtScene_SeCmd),
                at(E.EvtScene_MsgCmd),           at(E.EvtScene_ScreenEffectCmd), at(E.EvtScene_SetBgColor),
                at(E.EvtScene_LightSwitchCmd),   at(E.EvtScene_LightColorKeyCmd), at(E.EvtScene_FovKeyCmd),
                at(E.EvtScene_Animate)};
    }
    u32 entry = 0, work = 0;
};

// The state moves by at most one per call: from 0 to 1 when the preload is accepted, from 1 to 2
// when the driver is ready. Row two shows it: preload and ready are both 1, yet state 0 ends at 1
// and nothing plays. The call that reaches 2 doesn't play either. A stream of -1 passes the gate
// in state 1 and leaves the state as it was.
TEST_F(EvtSceneTaskTest, TheStreamIsPreloadedAndReadyBeforeTheFirstFrame) {
    struct Case {
        s8 state;
        s32 stream;  // preloaded, -1 none
        s32 preload, ready;
        s8 after;
        bool plays;
    };
    for (const Case& k : {Case{0, 80, 0, 1, 0, false}, Case{0, 80, 1, 1, 1, false}, Case{1, 80, 1, 0, 1, false},
                          Case{1, 80, 1, 1, 2, false}, Case{1, -1, 1, 0, 1, true}, Case{2, 80, 1, 0, 2, true}}) {
        SCOPED_TRACE(testing::Message() << (int)k.state << " " << k.stream << " " << k.preload << k.ready);
        build({.length = 10});
        calls.clear();
        // State and stream are forced after the init, so a row can begin midway through the
        // preload without the steps before it.
        set_state(k.state);
        P::preloadStream.set(c, player(), k.stream);
        preload_result = k.preload, ready_result = k.ready;
        step();
        EXPECT_EQ(W::stream.get(c, work), k.after);
        // A held frame must leave the counter alone, or the first commands of the timeline would
        // be passed over while the stream loads.
        EXPECT_EQ(counter(), k.plays ? 1u : 0u);
        EXPECT_EQ(walker_calls().empty(), !k.plays);
        if (k.state == 0) {
            ASSERT_EQ(calls_to(at(E.EvtScene_PreloadStream)).size(), 1u);
            EXPECT_EQ(calls_to(at(E.EvtScene_PreloadStream))[0].a[0], 80u);
        }
        if (k.state == 1 && k.stream >= 0) {
            EXPECT_EQ(calls_to(dll_main_calls.SNDDRV_IsReadyPlayStart.addr)[0].a[0], 80u);
        }
    }
}

TEST_F(EvtSceneTaskTest, AFrameRunsThePauseControlThenTheNineWalkersInOrder) {
    build({.length = 5});
    // Argument 2 is the address of a word that carries the background mode from this walker to the
    // background setter. The fake writes 13, and 13 must arrive there. Without the reset to -1, a
    // frame with no fade would hand on whatever the word held before.
    fake(at(E.EvtScene_ScreenEffectCmd), [](EeCtx* c) {
        EXPECT_EQ(rd32(c, arg<u32>(c, 2)), 0xFFFFFFFFu);  // set to -1 before the call
        wr32(c, arg<u32>(c, 2), 13);
    });
    calls.clear();
    step();
    std::vector<u32> want = walkers();
    EXPECT_EQ(walker_calls(), want);
    // The background setter is left out because its first argument is the mode, not the scene's
    // entry.
    for (const FakeCall& k : calls)
        if (k.addr != at(E.EvtScene_SetBgColor) && k.addr != at(E.EVMF_DelMsg) &&
            std::find(want.begin(), want.end(), k.addr) != want.end()) {
            EXPECT_EQ(k.a[0], entry);
            EXPECT_EQ(k.a[1], work);
        }
    EXPECT_EQ(calls_to(at(E.EvtScene_SetBgColor))[0].a[0], 13u);
    // The first frame switches the scene camera and the field display on.
    EXPECT_EQ(rd16(c, camera(3) + 32) & 1, 1);
    EXPECT_EQ(calls_to(at(E.FMAP_TaskDispOn)).size(), 1u);
    EXPECT_EQ(counter(), 1u);
    // The second frame repeats the walkers but not the display switch, which belongs to the first
    // frame.
    calls.clear();
    step();
    EXPECT_EQ(walker_calls(), want);
    EXPECT_TRUE(calls_to(at(E.FMAP_TaskDispOn)).empty());
    EXPECT_EQ(counter(), 2u);
}

// One played step takes the counter to 1 and two paused steps leave it there, so the timeline can
// go on from the frame where it stopped.
TEST_F(EvtSceneTaskTest, APausedSceneRunsOnlyThePauseControl) {
    build({.length = 50});
    step();
    P::pause.set(c, player(), P::PAUSED);
    calls.clear();
    step();
    step();
    EXPECT_EQ(walker_calls(), std::vector<u32>(2, at(E.EvtScene_PauseCtrl)));
    EXPECT_EQ(counter(), 1u);
}

TEST_F(EvtSceneTaskTest, ASkipAppliesTheStreamCommandsBeforeTheTeardown) {
    build({.length = 50});
    step();
    // Captured by reference: setting it to 1 later changes what the installed fake answers.
    s32 finished = 0;
    fake(at(E.EvtScene_StreamCmdFinish), [&finished](EeCtx* c) { ret(c, finished); });
    // The pause control skips: the counter jumps to the length.
    fake(at(E.EvtScene_PauseCtrl), [this](EeCtx* c) {
        // Lets the skip happen once. Without this guard the fake would put the stream state back
        // to SKIPPED in each later step, over the SKIP_DONE the test waits for.
        if (P::pause.get(c, player()) != P::PLAYING) return;
        P::pause.set(c, player(), P::SKIPPED);
        W::stream.set(c, arg<u32>(c, 1), W::SKIPPED);
        W::frame.set(c, arg<u32>(c, 1), 50);
    });
    calls.clear();
    step();  // skipped; a start failed
    step();
    EXPECT_EQ(W::stream.get(c, work), W::SKIPPED);
    EXPECT_EQ(calls_to(at(E.EvtScene_StreamCmdFinish)).size(), 2u);
    // The third step gets 1 from the finish call and moves to SKIP_DONE, but the teardown is left
    // to the fourth. The counter stays at 50 meanwhile; moving past the length would miss the
    // teardown.
    finished = 1;
    step();
    EXPECT_EQ(W::stream.get(c, work), W::SKIP_DONE);
    EXPECT_TRUE(calls_to(at(E.CPT_StopEffectModelAnime)).empty());
    EXPECT_EQ(counter(), 50u);
    step();  // the frame at the length: the teardown
    EXPECT_EQ(calls_to(at(E.CPT_StopEffectModelAnime)).size(), 1u);
    EXPECT_EQ(W::ended.get(c, work), 1);
    EXPECT_EQ(walker_calls(), std::vector<u32>(4, at(E.EvtScene_PauseCtrl)));  // no walker after the skip
}

// The counter starts at 0 and so equals the length at once. One step does the work of a first and
// a last frame, and the counter still goes to 1.
TEST_F(EvtSceneTaskTest, LengthZeroTearsDownInTheFirstFrameAfterSwitchingTheCameraOn) {
    build({.length = 0});
    calls.clear();
    step();
    EXPECT_EQ(walker_calls(), std::vector<u32>{at(E.EvtScene_PauseCtrl)});
    EXPECT_EQ(rd16(c, camera(3) + 32) & 1, 1);
    EXPECT_EQ(calls_to(at(E.FMAP_TaskDispOn)).size(), 1u);
    EXPECT_EQ(calls_to(at(E.FMAP_TaskDispOff)).size(), 1u);
    EXPECT_EQ(W::ended.get(c, work), 1);
    EXPECT_EQ(counter(), 1u);
    step();  // nothing runs, nothing to wait for: the scene ends
    EXPECT_EQ(run(E.EvtScene_EndChk), 1);
}

// A 16-bit counter that wrapped to 0 would run the timeline again and meet length 10 a second
// time. The teardown needs an equal counter, not a greater one: 65535 is past 10, yet the scene
// doesn't end.
TEST_F(EvtSceneTaskTest, TheCounterStopsAt0xFFFF) {
    build({.length = 10});
    W::frame.set(c, work, 0xFFFF);
    step();
    EXPECT_EQ(counter(), 0xFFFFu);
    EXPECT_EQ(run(E.EvtScene_EndChk), 0);  // no teardown ran: nothing ends
}

// With length 1 the first step plays frame 0 and the second finds the counter at 1 and tears down.
// The log is cleared between them, so the stops counted here come from the teardown.
TEST_F(EvtSceneTaskTest, TheTeardownStopsEverythingTheSceneStarted) {
    SceneDesc s{.length = 1};
    s.objects = {{.number = 12, .anime = 2}, {.number = 10001}, {.number = 40002}, {.number = 30003, .anime = 1}};
    build(s);
    P::startedSound.set(c, player(), 200);
    P::preloadStream.set(c, player(), 0x10050);  // as u16: 0x50
    // With a stream set, an earlier state would hold the frame and the two steps would not reach
    // the length.
    set_state(W::PLAYING);
    step();
    calls.clear();
    step();
    EXPECT_EQ(rd16(c, particle(handle_of(3)) + 10), 0u);
    // The teardown marks an effect with 254; the end wait deletes it once the byte reads 255.
    EXPECT_EQ(rd8(c, effect_work(0)), 254u);
    EXPECT_EQ(rd8(c, effect_work(1)), 254u);
    u32 m = model(handle_of(12));
    EXPECT_EQ(rd16(c, m + 14) & 2, 0);
    EXPECT_EQ((s16)rd16(c, m + 40), -1);
    EXPECT_EQ((s16)rd16(c, camera(3) + 34), -1);
    EXPECT_EQ(rd16(c, camera(3) + 32) & 8, 0);
    EXPECT_EQ(calls_to(at(E.CPT_StopEffectModelAnime))[0].a[0], 5u);
    EXPECT_EQ(calls_to(at(E.EVMF_DelMsg))[0].a[0], 1u);
    // One call with -1 comes first, then effects 31 to 49 one by one: 1 + 19 = 20 calls.
    auto stops = calls_to(at(E.screen_effect_stop));
    ASSERT_EQ(stops.size(), 20u);
    EXPECT_EQ((s32)stops[0].a[0], -1);
    for (u32 i = 1; i < 20; i++) EXPECT_EQ(stops[i].a[0], 30u + i);
    EXPECT_EQ(calls_to(at(E.EvtScene_HidePauseShade)).size(), 1u);
    // The preloaded stream is stopped before the started sound.
    auto snd = calls_to(addr_of::SNDDRV_StopSound);
    ASSERT_EQ(snd.size(), 2u);
    EXPECT_EQ(snd[0].a[0], 0x50u);
    EXPECT_EQ(snd[1].a[0], 200u);
}

TEST_F(EvtSceneTaskTest, TheEndWaitDeletesFinishedEffectsAndWaitsForTheRestAndTheSounds) {
    SceneDesc s{.length = 0};
    s.objects = {{.number = 10001}, {.number = 10002}, {.number = 40003}};
    s.lights = {{.kind = 0}, {.kind = 1}};
    s.lightSwitches = {{1, 2}};
    build(s);
    P::startedSound.set(c, player(), 7);
    s32 stat = 2;
    fake(addr_of::SNDDRV_GetStat, [&stat](EeCtx* c) { ret(c, stat); });
    step();  // the teardown
    wr8(c, effect_work(0), 255);
    step();
    EXPECT_EQ(deleted, std::vector<s32>{0});  // the finished one goes at once
    // The list slot is set to -1 once its effect is deleted, which keeps the next step from
    // deleting handle 0 again.
    EXPECT_EQ((s32)list(E.EvtScene_EffectList, 0), -1);
    wr8(c, effect_work(1), 255);
    wr8(c, effect_work(2), 255);
    step();
    EXPECT_EQ(deleted, (std::vector<s32>{0, 1, 2}));  // not the first again
    EXPECT_EQ(run(E.EvtScene_EndChk), 0);  // the sound still plays
    EXPECT_EQ(live.lights.size(), 4u);
    // Status 4 lets the wait end, where 2 held it. The flags start at 6 with bit 0 clear and must
    // come back as 7: the clean-up sets that bit and keeps the others.
    stat = 4;
    wr16(c, light(0) + 10, 6);
    step();
    EXPECT_EQ(P::startedSound.get(c, player()), -1);
    EXPECT_TRUE(live.lights.empty());
    EXPECT_EQ(rd16(c, light(0) + 10), 7u);
    EXPECT_EQ(calls_to(at(E.FMAP_TaskSleepOff)).size(), 1u);
    EXPECT_EQ((s8)calls_to(at(E.FMAP_CameraMode)).back().a[0], 0);
    EXPECT_EQ(run(E.EvtScene_EndChk), 1);
}

// Six lights are described but handles 0 to 4 are deleted, so the clean-up must not run on to a
// sixth. The first step is the teardown, the second the clean-up.
TEST_F(EvtSceneTaskTest, TheCleanUpDeletesOnlyTheFiveLightsTheSetUpMade) {
    SceneDesc s{.length = 0};
    for (u8 i = 0; i < 6; i++) s.lights.push_back({.id = i, .kind = 1});
    build(s);
    step();
    step();
    auto dels = calls_to(dll_main_calls.B3D_DelLight.addr);
    ASSERT_EQ(dels.size(), 5u);
    for (u32 i = 0; i < 5; i++) EXPECT_EQ(dels[i].a[0], i);
    EXPECT_EQ(run(E.EvtScene_EndChk), 1);
}

// A scene started by its event command's wait plays to its end: the wait's
// entry is done, the task is gone and the 3-D layer holds nothing the scene
// made.
TEST_F(EvtSceneTaskTest, AScenePlaysToItsTeardownAndFreesItsWait) {
    SceneDesc s{.length = 3};
    s.objects = {{.number = 10001}};
    s.lights = {{.kind = 2}, {.kind = 3}};
    s.lightSwitches = {{1, 2}};
    s.streamCmds = {{.sound = 90}};
    use_block({s});
    // The command's wait task: polls the end flag, then marks its entry done.
    fake(at(E.EVENT_WaitSceneTask), [this](EeCtx* c) {
        // The wait's work holds its slot number at +4, and table entries are 8 bytes long. The
        // entry is marked before the task deletes itself.
        u32 rec = arg<u32>(c, 0), w = rd32(c, rec + 4);
        if (call<s32>(c, 0, at(E.EvtScene_EndChk)) != 1) return;
        u32 e = EVTHI_WaitTbl + 8 * rd32(c, w + 4);
        EVTHI_WaitEntry::word.set(c, e, 0);
        EVTHI_WaitEntry::state.set(c, e, EVT_WAIT_END);
        call(c, 0, addr_of::SYS_DelTask, rec);
    });
    ready_result = 0;
    run(E.EvtScene_Init, {0});
    event_wait(c, E, 0, E.EVENT_WaitSceneTask, 38, {});
    ASSERT_EQ(wait_state(0), 1u);
    EXPECT_EQ(live.lights.size(), 4u);
    for (int i = 0; i < 3; i++) frame();
    EXPECT_EQ(W::frame.get(c, task_work()), 0u);  // the stream is not ready
    ready_result = 1;
    // The first pass only turns the stream to playing, the next three play counters 0 to 2, and
    // the fifth tears down. The effect is marked finished after the seventh pass, because the
    // teardown would write 254 over an earlier mark. The limit of 20 makes a stuck scene fail
    // instead of looping for ever.
    int frames = 0;
    for (; frames < 20 && wait_state(0) == 1; frames++) {
        frame();
        if (frames == 6) wr8(c, effect_work(0), 255);
    }
    EXPECT_EQ(wait_state(0), (u32)EVT_WAIT_END);
    EXPECT_EQ(wait_word(0), 0u);
    EXPECT_EQ(rd32(c, player() + 8), 0u);
    EXPECT_TRUE(live.lights.empty() && live.models.empty() && live.cameras.empty() && live.scenes.empty());
    EXPECT_EQ(deleted, std::vector<s32>{0});
    EXPECT_EQ(P::pause.get(c, player()), P::PLAYING);
    u32 walks = (u32)calls_to(at(E.EvtScene_Animate)).size();
    EXPECT_EQ(walks, 3u);
    size_t pauses = calls_to(at(E.EvtScene_PauseCtrl)).size();
    frame();
    EXPECT_EQ(calls_to(at(E.EvtScene_PauseCtrl)).size(), pauses);  // the task is gone
}

}  // namespace
