/*
 * Runs the map's exit state against faked engine calls and checks what an exit closes, which
 * sounds it stops and which game mode it hands on. The exit keeps its progress in the step field
 * of the main work and is called once per frame, so a test either runs it until the task record
 * reads 0 or sets a step and runs it once. Faked waits and the screen switch's state decide how
 * long a step holds. A smaller fixture at the end leaves the effect routines unfaked and runs
 * their own bodies.
 */
#include <gtest/gtest.h>

#include <map>

#include "game/fmap/screen_effects/seff.h"
#include "game/fmap/map_states/map_state_records.h"
#include "game/main/core/glb_data.h"
#include "support/game/fmap/map_states/map_state_fixture.h"

namespace {
using W = CMMF_MainWork;

// By default the switch is in state 5, which the exit treats as no switch running, the waits are
// done at once and no music slot is kept. A test sets only what differs from that.
class MapExitTest : public MapStateFixture {
protected:
    static constexpr u32 TASK = TEST_DATA, HOOK = TEST_DATA + 0x100, INFO = TEST_DATA + 0x200;
    u32 w = 0;
    s32 sw = 5;  // the screen switch's state
    std::map<u32, int> busy;  // calls of a wait that answer "not yet"
    std::map<u32, s32> keep;  // elements of array variable 102

    void SetUp() override {
        MapStateFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the lines below would run on a fixture that is not ready.
        if (HasFatalFailure()) return;
        w = main_work();
        wr32(c, at(M.CMMF_MainTaskRec), TASK);
        put_jal(at(M.CMMF_ExitHook_jal), HOOK);
        fake(HOOK);
        fake(addr_of::SWEF_SwEffectState, [this](EeCtx* c) { ret(c, sw); });
        // Booting moves the state to 1, so the exit sees its own start the next time it asks.
        // Later states have to be set by the test.
        fake(addr_of::SWEF_SwEffectBoot, [this](EeCtx* c) { sw = 1; });
        fake(at(M.cmmf_get_sw_effect_info), [](EeCtx* c) { ret(c, INFO); });
        // Elements of other arrays read 0, and so does an element of 102 that was not set, because
        // operator[] inserts a zero.
        fake(dll_main_calls.EvtGetHairetsu.addr, [this](EeCtx* c) { ret(c, arg(c, 0) == 102 ? keep[arg(c, 1)] : 0); });
        for (u32 a :
             {addr_of::SWEF_FadeCancel, addr_of::SWEF_BlurRemove, addr_of::SNDDRV_StopSound, addr_of::SYS_DelTask})
            fake(a);
        for (const Off* row : {&M.CMMF_SmallMapClose, &M.screen_effect_stop, &M.SeffRows::lf_remove,
                               &M.CMMF_BtlSakiyomiCancel, &M.CMMF_BtlSakiyomiStop, &M.CMMF_BtlSakiyomiStart,
                               &M.FMAP_VREK_close, &M.FMAP_sakiyomi_close, &M.EVMF_ExitMsg, &M.MNMF_MapMenuMsgExit,
                               &M.EVPF_PachiStop, &M.HFaceAnimDelTask, &M.CMMF_RadarDataDel, &M.MeffectRows::term,
                               &M.CMMF_LoaderClose})
            fake(at(*row));
        // Waits answering non-zero (busy) or zero (done).
        wait(addr_of::SWEF_FadeSync, 1, 0);
        wait(at(M.FMAP_TaskClose), 1, 0);
        wait(at(M.CMMF_BtlSakiyomiIsActive), 1, 0);
        // The opposite sense to the waits above: this one asks whether the close has ended, so 0
        // holds the exit and 1 lets it go on.
        wait(at(M.FMAP_sakiyomi_closeIsEnd), 0, 1);
        // Reason n takes final action n % 7.
        for (u32 r = 0; r < 14; r++) wr32(c, at(M.CMMF_ExitActionTbl) + 4 * r, at(*mode_label(r % 7)));
    }
    // The count in busy is read at each call, so a test can set it after SetUp. With busy[addr] =
    // 2 the first two calls give busy_answer and the third gives done.
    void wait(u32 addr, s32 busy_answer, s32 done) {
        fake(addr, [=, this](EeCtx* c) { ret(c, busy[addr] > 0 ? (busy[addr]--, busy_answer) : done); });
    }
    // The final action for m, which must be below 7. The returned pointer refers to a field of M,
    // not to the local array, so it outlives the call.
    static const Off* mode_label(u32 m) {
        const Off* labels[] = {&M.CMMF_StateExit_mode0, &M.CMMF_StateExit_mode1, &M.CMMF_StateExit_mode2,
                               &M.CMMF_StateExit_mode3, &M.CMMF_StateExit_mode4, &M.CMMF_StateExit_mode5,
                               &M.CMMF_StateExit_mode6};
        return labels[m];
    }
    // Frames until the task is deleted, or 0 after 64.
    int exit_frames() {
        // The limit turns an exit that never finishes into a failed comparison with 0 instead of
        // an endless loop. The frame that clears the record is counted too.
        for (int n = 1; n <= 64; n++) {
            EXPECT_EQ(run(M.CMMF_StateExit, {w}), 1);
            if (rd32(c, at(M.CMMF_MainTaskRec)) == 0) return n;
        }
        return 0;
    }
    // The next mode starts at 0xEE, a value no final action writes here, so an untouched mode can
    // be told from mode 0.
    void exit_with(s16 reason) {
        W::exit_reason.set(c, w, reason);
        GAME_ModeNext.set(c, 0xEE);
    }
};

TEST_F(MapExitTest, AnAreaExitFadesClosesEverythingAndHandsOnItsNextMode) {
    exit_with(2);
    W::flags.set(c, w, 0x100000);
    // Slot 0 plays sound 40 and slot 1 holds -1 for nothing, so just one stop is expected below.
    GlbMapSound.set(c, 0, 40), GlbMapSound.set(c, 1, -1);
    busy[addr_of::SWEF_FadeSync] = 2;
    EXPECT_EQ(exit_frames(), 7);
    EXPECT_EQ(GAME_ModeNext.get(c), 2);
    EXPECT_EQ(W::flags.get(c, w) & 0x100000, 0u);
    auto stops = calls_to(addr_of::SNDDRV_StopSound);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].a[0], 40u);
    EXPECT_EQ(calls_to(dll_main_calls.SND_StopAllSE.addr).size(), 1u);
    EXPECT_EQ(calls_to(HOOK).size(), 1u);
    EXPECT_EQ(calls_to(at(M.CMMF_BtlSakiyomiCancel)).size(), 1u);
    EXPECT_EQ(calls_to(at(M.FMAP_VREK_close)).size(), 1u);
    EXPECT_TRUE(calls_to(addr_of::SWEF_SwEffectBoot).empty());
    auto del = calls_to(dll_main_calls.SYS_DelDLL.addr);
    ASSERT_EQ(del.size(), 1u);
    EXPECT_EQ((u32)del[0].a[0], at(M.CMMF_DllList));
    EXPECT_EQ(del[0].a[1], 1u);
    ASSERT_EQ(calls_to(addr_of::SYS_DelTask).size(), 1u);
    // The task is deleted by the value the record held before it was cleared. The faked delete
    // does not touch the record, so the exit has to clear it itself.
    EXPECT_EQ((u32)calls_to(addr_of::SYS_DelTask)[0].a[0], TASK);
    auto effects = calls_to(at(M.screen_effect_stop));
    ASSERT_EQ(effects.size(), 2u);
    // First -1, which stops every effect, then effect 27 by its own number.
    EXPECT_EQ((s32)effects[0].a[0], -1);
    EXPECT_EQ(effects[1].a[0], 27u);
}

TEST_F(MapExitTest, ABattleExitSwitchesTheScreenAndWaitsForTheFinalReadAhead) {
    // Reason 7 takes final action 7 % 7 = 0, hence next mode 0 at the end. Unlike reason 2 it
    // boots the screen switch and starts a read-ahead for the battle stage.
    exit_with(7);
    GlbBattleSetup::stage.set(c, GlbBattleSetup::ADDR, 0x93);
    W::saki_flags.set(c, w, 0x1);
    run(M.CMMF_StateExit, {w});
    EXPECT_EQ(calls_to(addr_of::SWEF_BlurRemove).size(), 1u);  // no switch ran yet
    // Step 2 waits for the switch to reach state 2 and the field task to close.
    for (s32 s : {1, 3, 4}) {
        // Only state 2 lets step 2 go on. States 3 and 4 hold it as well, so the check is for
        // equality and not for "at least 2".
        sw = s;
        run(M.CMMF_StateExit, {w});
        EXPECT_EQ(W::step.get(c, w), 2) << s;
    }
    ASSERT_EQ(calls_to(addr_of::SWEF_SwEffectBoot).size(), 1u);
    EXPECT_EQ((u32)calls_to(addr_of::SWEF_SwEffectBoot)[0].a[0], INFO);
    sw = 2;
    run(M.CMMF_StateExit, {w});
    EXPECT_EQ(W::step.get(c, w), 3);
    // The stage number set up for the battle, 0x93, becomes the background to read ahead.
    EXPECT_EQ(W::saki_bgNo.get(c, w), 0x93);
    EXPECT_EQ(W::saki_final.get(c, w), 1);
    // Bit 0 was set before and survives, while 0xFFC0 is added to it.
    EXPECT_EQ(W::saki_flags.get(c, w), 0xFFC1u);
    ASSERT_EQ(calls_to(at(M.CMMF_BtlSakiyomiStart)).size(), 1u);
    EXPECT_EQ((u32)calls_to(at(M.CMMF_BtlSakiyomiStart))[0].a[0], w + 96);
    // The read-ahead still loads, then the switch is not far enough.
    busy[at(M.CMMF_BtlSakiyomiIsActive)] = 2;
    // Two calls find the read-ahead busy and the third moves on to step 4, which holds while the
    // switch is still in state 2.
    for (int i = 0; i < 3; i++) run(M.CMMF_StateExit, {w});
    EXPECT_EQ(W::step.get(c, w), 4);
    sw = 4;
    EXPECT_EQ(exit_frames(), 3);
    EXPECT_EQ(GAME_ModeNext.get(c), 0);
    EXPECT_TRUE(calls_to(at(M.FMAP_VREK_close)).empty());
    EXPECT_TRUE(calls_to(at(M.CMMF_BtlSakiyomiCancel)).empty());
    EXPECT_EQ(calls_to(addr_of::SWEF_FadeCancel).size(), 1u);  // the release's alone
}

TEST_F(MapExitTest, MusicSlotsKeepPlayingWhenKeptOrWhileASwitchRuns) {
    // The keep byte spares both slots, while an element of array 102 spares only the slot of its
    // own index. A switch in state 2 spares both slots and the sound effects too, so stop_se is
    // false in that row alone.
    struct Case {
        u8 keep_byte;
        s32 keep0, keep1, sw;
        bool stop0, stop1, stop_se;
    } cases[] = {{0, 0, 0, 5, true, true, true},   {1, 0, 0, 5, false, false, true},
                 {0, 1, 0, 5, false, true, true},  {0, 0, 1, 5, true, false, true},
                 {0, 0, 0, 2, false, false, false}};
    for (const Case& k : cases) {
        // The step is kept in the work, so each case asks for the work again and begins at the
        // first step.
        w = main_work();
        calls.clear();
        exit_with(2);
        GlbSoundKeep.set(c, k.keep_byte);
        keep[0] = k.keep0, keep[1] = k.keep1, sw = k.sw;
        GlbMapSound.set(c, 0, 12), GlbMapSound.set(c, 1, 13);
        run(M.CMMF_StateExit, {w});
        std::vector<u32> stopped;
        for (const FakeCall& s : calls_to(addr_of::SNDDRV_StopSound)) stopped.push_back((u32)s.a[0]);
        std::vector<u32> want;
        if (k.stop0) want.push_back(12);
        if (k.stop1) want.push_back(13);
        EXPECT_EQ(stopped, want) << (int)k.keep_byte << k.keep0 << k.keep1 << k.sw;
        EXPECT_EQ(calls_to(dll_main_calls.SND_StopAllSE.addr).size(), k.stop_se ? 1u : 0u);
    }
}

TEST_F(MapExitTest, TheReasonPicksTheFinalActionAndAReasonBeyondDeletesOnly) {
    // The table has 14 entries: reason 8 gives 8 % 7 = 1 and 13 gives 6. The reason is signed, so
    // -1 must be refused like 14 and 100 before it is used as an index. The task is still deleted
    // then.
    struct Case {
        s16 reason;
        s32 mode;  // -1: the next mode is left alone
    } cases[] = {{0, 0}, {6, 6}, {8, 1}, {13, 6}, {14, -1}, {-1, -1}, {100, -1}};
    for (const Case& k : cases) {
        w = main_work();
        exit_with(k.reason);
        W::step.set(c, w, 6);
        // Each case clears the record, so it has to be filled again or the check below would pass
        // without any work done.
        wr32(c, at(M.CMMF_MainTaskRec), TASK);
        calls.clear();
        EXPECT_EQ(run(M.CMMF_StateExit, {w}), 1);
        EXPECT_EQ(GAME_ModeNext.get(c), k.mode < 0 ? 0xEE : k.mode) << k.reason;
        EXPECT_EQ(rd32(c, at(M.CMMF_MainTaskRec)), 0u);
        EXPECT_EQ(calls_to(addr_of::SYS_DelTask).size(), 1u);
    }
    // A step beyond the last does nothing.
    W::step.set(c, w, 7);
    calls.clear();
    EXPECT_EQ(run(M.CMMF_StateExit, {w}), 1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(MapExitTest, NextModeFourKeepsTheEntranceOnFieldMapsWhenVariable34Asks) {
    s32 v34 = 1;
    fake(dll_main_calls.EvtGetHensu.addr, [&](EeCtx* c) { ret(c, arg(c, 0) == 34 ? v34 : 0); });
    // On map kind 0 with variable 34 set, the entrance 2900 replaces the kept 0x1234, and an
    // entrance of 0xFFFF gives the default 0x0777 instead. If either condition fails, 0x1234
    // stays.
    struct Case {
        u32 kind;
        s32 var34;
        u16 entrance;
        u16 want;
    } cases[] = {{0, 1, 2900, 2900}, {0, 1, 0xFFFF, 0x0777}, {0, 0, 2900, 0x1234}, {2, 1, 2900, 0x1234}};
    for (const Case& k : cases) {
        w = main_work();
        exit_with(4);
        W::step.set(c, w, 6);
        wr32(c, at(M.CMMF_MapKind), k.kind);
        v34 = k.var34;
        GlbMapEntryNo.set(c, k.entrance);
        GlbMapKeepEntry.set(c, 0x1234), GlbMapKeepEntryDef.set(c, 0x0777);
        run(M.CMMF_StateExit, {w});
        EXPECT_EQ(GAME_ModeNext.get(c), 4);
        EXPECT_EQ(GlbMapKeepEntry.get(c), k.want) << k.kind << " " << k.var34 << " " << k.entrance;
    }
}

TEST_F(MapExitTest, AnActionEnteredByItsLabelAndAForeignWordJumpedTo) {
    run(M.CMMF_StateExit_mode3);
    EXPECT_EQ(GAME_ModeNext.get(c), 3);
    EXPECT_EQ(rd32(c, at(M.CMMF_MainTaskRec)), 0u);

    u32 other = TEST_DATA + 0x300;
    bool jumped = false;
    fake(other, [&](EeCtx*) { jumped = true; });
    // The action is taken from the table at run time, so a replaced word is followed. Neither the
    // mode nor the task changes then, which shows that both are the work of the final actions and
    // not of the code that jumps to them.
    wr32(c, at(M.CMMF_ExitActionTbl) + 4 * 5, other);
    wr32(c, at(M.CMMF_MainTaskRec), TASK);
    exit_with(5);
    W::step.set(c, w, 6);
    calls.clear();
    run(M.CMMF_StateExit, {w});
    EXPECT_TRUE(jumped);
    EXPECT_EQ(GAME_ModeNext.get(c), 0xEE);
    EXPECT_TRUE(calls_to(addr_of::SYS_DelTask).empty());
}

TEST_F(MapExitTest, TheMessageWindowsAreReleasedOncePerMap) {
    run(M.CMMF_ExitMsgRelease, {w});
    run(M.CMMF_ExitMsgRelease, {w});
    // The first call sets this bit in the work's flags, and the second finds it and makes no
    // calls, so each routine appears once in the order below.
    EXPECT_EQ(W::flags.get(c, w), 0x8000000u);
    std::vector<u32> order;
    for (const FakeCall& k : calls) order.push_back(k.addr);
    EXPECT_EQ(order, (std::vector<u32>{at(M.EVMF_ExitMsg), at(M.MNMF_MapMenuMsgExit), at(M.EVPF_PachiStop),
                                       at(M.HFaceAnimDelTask)}));
    calls.clear();
    run(M.CMMF_ExitRelease, {w});
    order.clear();
    for (const FakeCall& k : calls) order.push_back(k.addr);
    // The whole call list is compared, so it also proves that the general release does not close
    // the message windows a second time.
    EXPECT_EQ(order, (std::vector<u32>{at(M.CMMF_RadarDataDel), at(M.MeffectRows::term), addr_of::SWEF_FadeCancel,
                                       at(M.CMMF_LoaderClose)}));
    EXPECT_EQ((u32)calls[0].a[0], w);
}

}  // namespace

// The exit stops the screen effects through the field image's own
// ESEF_ScreenEffectStop, whose offset the image's table does not give: the
// layout gives it one and its body answers from the image.
class MapExitEffectsTest : public MapStateFixture {};

// This fixture lacks the fakes of MapExitTest, which would otherwise answer in place of these
// bodies.
TEST_F(MapExitEffectsTest, TheScreenEffectsOfTheImageStopThroughTheirOwnBodies) {
    EXPECT_EQ(run(M.screen_effect_stop, {(u32)-1}), 1);  // every effect, none running
    EXPECT_EQ(run(M.screen_effect_stop, {11u}), 0);      // one that is not running
    EXPECT_EQ(run(M.SeffRows::query, {11u}), 0);
}

// So do the map effects the exit releases (MEFFECT_Term, after the boot's
// MEFFECT_Init) and the message windows' text engine.
TEST_F(MapExitEffectsTest, TheMapEffectsAndTheMessageWindowsRunThroughTheirOwnBodies) {
    // The tasks are set up before the map effects are started, and the effects are started before
    // they are asked for their state and ended.
    init_tasks();
    run(M.meffect_init);
    EXPECT_EQ(run(M.MeffectRows::get_stat), 0);
    EXPECT_EQ(run(M.MeffectRows::term), 1);
    EXPECT_EQ(run(M.MsfTextRows::is_break_char, {0xE9u, 0u}), 0);  // a control code never breaks a line
}
