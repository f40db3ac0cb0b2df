// The full-screen states over the map: the sub-game menu, the save point and
// the big map.
#include <gtest/gtest.h>

#include "game/fmap/screen_effects/seff.h"
#include "game/fmap/map_states/map_state_records.h"
#include "game/main/core/glb_data.h"
#include "support/game/fmap/map_states/map_state_fixture.h"

namespace {
using W = CMMF_MainWork;

// A state routine does one frame of work per run. The tests move it along by running it again, and
// between runs they change what the fakes will answer. Results are read mostly from the recorded
// calls, so a test that loops over cases has to clear `calls` before each one.
class MenusTest : public MapStateFixture {
protected:
    void SetUp() override {
        MapStateFixture::SetUp();
        // A failed ASSERT leaves just the function it stands in. Without this check the setup
        // would go on after the base setup had failed.
        if (HasFatalFailure()) return;
        fake_screen_calls();
        for (const Off* r : {&M.CMMF_SmallMapClose, &M.lf_set_disp_chunk, &M.FMAP_TaskDispOff})
            fake(at(*r));
    }
    size_t count(u32 addr) const { return calls_to(addr).size(); }
    // The lengths the fades were started with, in order.
    std::vector<u32> fades(u32 addr) const {
        std::vector<u32> v;
        for (const FakeCall& f : calls_to(addr)) v.push_back((u32)f.a[0]);
        return v;
    }
    u32 state_work(s16 state) {
        u32 w = main_work();
        W::state.set(c, w, state);
        return w;
    }
    // Runs the state routine once a frame while the state stays `state`
    // (at most `frames` times), `each` before every frame.
    int run_state(const Off& row, u32 w, s16 state, const std::function<void(u16 step)>& each, int frames = 40) {
        int n = 0;
        // The limit ends the loop when a state never leaves. The test then fails on its own checks
        // and does not hang.
        while (W::state.get(c, w) == state && n < frames) {
            // The callback is given the step about to run, so it can prepare exactly what the
            // routine will see in this frame.
            each(W::step.get(c, w));
            EXPECT_EQ(run(row, {w}), 1);
            n++;
        }
        return n;
    }
};

// ---- The sub-game menu ----------------------------------------------------

constexpr u32 SBMF_BOOT = 0x1A0F000, SBMF_QUERY = 0x1A0F010;

// Boot and query of the sub-game menu are reached through jumps in the image, which are pointed at
// fakes here. menu_frames and reload_frames drop by one per poll: starting from 2, two polls
// report busy and the third reports the end.
class SubMenuTest : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        if (HasFatalFailure()) return;
        put_jal(at(M.CMMF_SBMF_SubMainBoot_jal), SBMF_BOOT);
        put_jal(at(M.CMMF_SBMF_SubMainQuery_jal), SBMF_QUERY);
        // The menu clears its results when it opens.
        fake(SBMF_BOOT, [this](EeCtx* c) {
            // Clearing matters between cases: the one that sets the menu's own byte is followed by
            // one that expects no reload.
            wr8(c, at(M.SBMF_UnitChanged), 0);
            wr16(c, at(M.SBMF_EffectReq), 0);
        });
        fake(SBMF_QUERY, [this](EeCtx* c) { ret(c, menu_frames-- > 0 ? 1 : 0); });
        fake(at(M.FMAP_VrekReload));
        fake(at(M.FMAP_chkVrekReloadIsEnd), [this](EeCtx* c) { ret(c, reload_frames-- > 0 ? 0 : 1); });
        fake(at(M.MNMF_MapMenuMsgSpeed));
        const u8 slots[6] = {0, 1, 2, 0xFF, 0xFF, 0xFF};
        for (u32 i = 0; i < 6; i++) GlbBattleSlot.set(c, i, slots[i]);
    }
    int menu_frames = 2, reload_frames = 2;
};

TEST_F(SubMenuTest, ChangedSlotsReloadTheModelsAndTheMenuMayHandOverToAnEffect) {
    struct Case {
        const char* what;
        bool swap, menu_sets;
        u16 effect;
        bool reload;
        s16 state;
    } cases[] = {
        {"untouched", false, false, 0, false, 2},
        {"two members swapped", true, false, 0, true, 2},
        {"the menu's own byte", false, true, 0, true, 2},
        {"an effect after the menu", false, false, 7, false, 8},
    };
    for (const Case& k : cases) {
        u32 w = state_work(3);
        // The swap case leaves these two slots exchanged, so each case puts them back before the
        // state takes its copy.
        GlbBattleSlot.set(c, 0, 0), GlbBattleSlot.set(c, 1, 1);
        menu_frames = 2, reload_frames = 2;
        calls.clear();
        run_state(M.CMMF_StateSubMenu, w, 3, [&](u16 step) {
            fade_busy = false;
            // The first FadeSync of the case finds the fade running and the next finds it done, so
            // step 1 lasts one frame longer.
            if (step == 1 && count(addr_of::SWEF_FadeSync) == 0) fade_busy = true;  // one frame of fade-out
            // menu_frames is 0 just before the poll that reports the menu closed. The results are
            // thus in place when the state reads them, and they are written once, as that poll
            // takes the counter to -1.
            if (step == 2 && menu_frames == 0) {
                if (k.swap) GlbBattleSlot.set(c, 0, 1), GlbBattleSlot.set(c, 1, 0);
                if (k.menu_sets) wr8(c, at(M.SBMF_UnitChanged), 1);
                wr16(c, at(M.SBMF_EffectReq), k.effect);
            }
        });
        EXPECT_EQ(W::state.get(c, w), k.state) << k.what;
        EXPECT_EQ(W::step.get(c, w), 0) << k.what;
        EXPECT_EQ(count(SBMF_BOOT), 1u) << k.what;
        EXPECT_EQ(count(at(M.FMAP_VrekReload)), k.reload ? 1u : 0u) << k.what;
        // The reload is waited for only when there is one.
        EXPECT_EQ(count(at(M.FMAP_chkVrekReloadIsEnd)), k.reload ? 3u : 0u) << k.what;
        EXPECT_EQ(count(at(M.MNMF_MapMenuMsgSpeed)), 1u) << k.what;
        EXPECT_EQ(fades(addr_of::SWEF_FadeOut), (std::vector<u32>{255, 255})) << k.what;
        // The first fade-in shows the menu and the second shows the map again. An effect takes
        // over in state 8 without the second, and without flag 0x400 as well.
        std::vector<u32> in = {48};
        if (k.state == 2) in.push_back(48);
        EXPECT_EQ(fades(addr_of::SWEF_FadeIn), in) << k.what;
        u32 flags = 0x80000000u | 0x20000000u | (k.state == 2 ? 0x400u : 0u);
        EXPECT_EQ(W::flags.get(c, w), flags) << k.what;
        EXPECT_EQ(calls_to(addr_of::SWEF_BlurStop)[0].a[0], 1u);
    }
}

TEST_F(SubMenuTest, TheMenuOpensOnlyAfterTheFadeOutAndStepsBeyondFourDoNothing) {
    u32 w = state_work(3);
    run(M.CMMF_StateSubMenu, {w});
    EXPECT_EQ(W::step.get(c, w), 1);
    // The copy is taken in the first frame, before the menu can touch the slots. A later
    // difference is what reveals a swap when the menu's own byte stays 0.
    EXPECT_EQ(rd8(c, at(M.CMMF_SlotCopy) + 2), 2);
    fade_busy = true;
    run(M.CMMF_StateSubMenu, {w});
    EXPECT_EQ(count(SBMF_BOOT), 0u);
    // A step past the last one still returns 1, so the frame ends normally and the task does not
    // run the state again.
    for (u16 step : {5, 9}) {
        W::step.set(c, w, step);
        calls.clear();
        EXPECT_EQ(run(M.CMMF_StateSubMenu, {w}), 1);
        EXPECT_TRUE(calls.empty());
    }
}

// ---- The save point -------------------------------------------------------

constexpr u32 INN = 0x1A0F100, PLAYER_WORK = 0x1A0F200;

// The defaults describe a plain visit: no destination chosen, no menu parameter and the answer 2,
// which declines the save. Each test changes what it needs before the first frame. The answer and
// the save each report 0 for two polls before their result.
class SavePointTest : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        if (HasFatalFailure()) return;
        event_vars();
        // Variable 18 holds the warp destination, with -1 for none. Variable 32 starts at 1 so
        // that a change to 2 can be seen.
        set_var(18, -1), set_var(32, 1);
        fake(dll_main_calls.EvtGetHairetsu.addr, [this](EeCtx* c) { ret(c, array92); });
        put_jal(at(M.CMMF_ShukuhakuShuri_jal), INN);
        fake(INN);
        for (const Off* r : {&M.SL_StartSaveKakunin, &M.SL_SaveKakuninPadOn, &M.SL_EndSaveKakunin,
                             &M.SL_StartGameDataSave, &M.SL_GameDataSavePadOn, &M.SL_EndGameDataSave,
                             &M.CMMF_StartWarp})
            fake(at(*r));
        fake(at(M.SL_GetSaveKakuninStat), [this](EeCtx* c) { ret(c, answer_frames-- > 0 ? 0 : answer); });
        fake(at(M.SL_GetGameDataSaveStat), [this](EeCtx* c) { ret(c, save_frames-- > 0 ? 0 : 1); });
        fake(at(M.FMAP_PlayerWorkGet), [](EeCtx* c) { ret(c, PLAYER_WORK); });
        // Each word carries its own offset in its low bits, so a saved value tells which word of
        // the player's work it came from.
        for (u32 k = 0; k < 64; k += 4) wr32(c, PLAYER_WORK + k, 0x42000000 + k);
        // The second output is left unwritten; the tests check the area, 7, and the kind, 2.
        fake(at(M.FMAP_getMapAreaNo), [](EeCtx* c) {
            wr16(c, arg(c, 1), 7);
            wr16(c, arg(c, 3), 2);
        });
        GlbMapNo.set(c, 140);
        // Marker values that no word of the player's work has, so an untouched position can be
        // told from a saved one.
        for (u32 k = 0; k < 6; k++) wr32(c, GlbMapPos.at(k), 0xBBBB0000 + k);
        wr16(c, at(M.CMMF_AreaBgmNo), 12);
        wr32(c, at(M.CMMF_MenuParamDefault), (u32)-5);
        GlbMapSound.set(c, 0, -1);
    }
    void set_var(u32 n, s32 v) { wr32(c, VAR_WORDS + 4 * n, (u32)v); }
    // Runs the save point with a jingle of two frames and a fade of one
    // frame after each fade start.
    void run_save_point(u32 w) {
        run_state(M.CMMF_StateSavePoint, w, 5, [&](u16 step) {
            // The first FadeSync of the visit finds the fade busy while the state is in step 1;
            // after that the fade counts as done.
            fade_busy = step == 1 && count(addr_of::SWEF_FadeSync) == 0;
            // Status 1 keeps the jingle playing for two polls, and status 4 on the third lets the
            // state go on.
            sound_stat = step == 2 && count(addr_of::SNDDRV_GetStat) < 2 ? 1 : 4;
        });
    }
    s32 array92 = -1, answer = 2, answer_frames = 2, save_frames = 2;
};

TEST_F(SavePointTest, DecliningRestoresThePartyAndLeavesTheLocationAlone) {
    u32 w = state_work(5);
    run_save_point(w);
    EXPECT_EQ(W::state.get(c, w), 2);
    EXPECT_EQ(W::step.get(c, w), 0);
    EXPECT_EQ(W::flags.get(c, w), 0x80000000u | 0x20000000u | 0x400u);
    // The party was restored for free before the question.
    auto inn = calls_to(INN);
    // One call with argument 0: the rest costs nothing, and it happens even though the save is
    // declined later.
    ASSERT_EQ(inn.size(), 1u);
    EXPECT_EQ(inn[0].a[0], 0u);
    EXPECT_EQ(calls_to(addr_of::SNDDRV_StartSound)[0].a[0], 69u);
    EXPECT_EQ(calls_to(addr_of::SNDDRV_GetStat)[0].a[0], 69u);
    EXPECT_EQ(var(32), 2u);
    EXPECT_EQ(count(at(M.SL_StartSaveKakunin)), 1u);
    EXPECT_EQ(count(at(M.SL_SaveKakuninPadOn)), 1u);
    EXPECT_EQ(count(at(M.SL_EndSaveKakunin)), 1u);
    // Adding the two counts checks in one go that neither the save nor the reading of the player's
    // place was started.
    EXPECT_EQ(count(at(M.SL_StartGameDataSave)) + count(at(M.FMAP_PlayerWorkGet)), 0u);
    EXPECT_EQ(rd32(c, at(M.CMMF_SaveAnswer)), 2u);
    for (u32 k = 0; k < 6; k++) EXPECT_EQ(rd32(c, GlbMapPos.at(k)), 0xBBBB0000 + k);
    EXPECT_EQ(fades(addr_of::SWEF_FadeOut), (std::vector<u32>{28, 255}));
    EXPECT_EQ(fades(addr_of::SWEF_FadeIn), (std::vector<u32>{255, 48}));
    // No menu parameter from any source: the music plays on.
    EXPECT_EQ((s32)rd32(c, at(M.CMMF_MenuParam)), -5);
    EXPECT_EQ(count(addr_of::SNDDRV_StopSound), 0u);
}

TEST_F(SavePointTest, SavingStoresThePlayersPlaceAndNamesTheArea) {
    // Answer 1 accepts the save, where the default 2 declines it.
    answer = 1;
    // A value other than -1 becomes the menu parameter, and this makes the state stop the area's
    // music, number 12.
    array92 = 3;
    set_var(32, 3);
    u32 w = state_work(5);
    run_save_point(w);
    EXPECT_EQ(W::state.get(c, w), 2);
    // Variable 32 was raised from 1 to 2 in the declined visit; a value of 3 is left as it is.
    EXPECT_EQ(var(32), 3u);
    EXPECT_EQ(rd32(c, at(M.CMMF_MenuParam)), 3u);
    auto stop = calls_to(addr_of::SNDDRV_StopSound);
    ASSERT_EQ(stop.size(), 1u);
    EXPECT_EQ(stop[0].a[0], 12u);
    // Two groups of three words are saved. Offset 44, the word between them, is skipped, so a
    // plain copy of 24 bytes would be wrong.
    const u32 from[6] = {32, 36, 40, 48, 52, 56};
    for (u32 k = 0; k < 6; k++) EXPECT_EQ(rd32(c, GlbMapPos.at(k)), 0x42000000 + from[k]) << k;
    EXPECT_EQ(calls_to(at(M.FMAP_getMapAreaNo))[0].a[0], 140u);
    auto save = calls_to(at(M.SL_StartGameDataSave));
    ASSERT_EQ(save.size(), 1u);
    // The kind goes first and the area second, the reverse of the order in which the lookup writes
    // them.
    EXPECT_EQ(save[0].a[0], 2u);
    EXPECT_EQ(save[0].a[1], 7u);
    EXPECT_EQ(count(at(M.SL_GameDataSavePadOn)), 1u);
    // Two polls find the save still busy and the third sees it finished.
    EXPECT_EQ(count(at(M.SL_GetGameDataSaveStat)), 3u);
    EXPECT_EQ(count(at(M.SL_EndGameDataSave)), 1u);
    // One fade-in of 255 more than when declining, because the save screen is shown after the
    // question.
    EXPECT_EQ(fades(addr_of::SWEF_FadeIn), (std::vector<u32>{255, 255, 48}));
}

TEST_F(SavePointTest, AChosenDestinationWarpsAfterTheJingleWithoutTheQuestion) {
    // Any value but -1 would do to show a destination; the point is that the question is then left
    // out.
    set_var(18, 88);
    u32 w = state_work(5);
    for (int i = 0; i < 3; i++) run(M.CMMF_StateSavePoint, {w});
    // Status 4 ends the jingle, so the next frame may start the warp.
    sound_stat = 4;
    run(M.CMMF_StateSavePoint, {w});
    ASSERT_EQ(count(at(M.CMMF_StartWarp)), 1u);
    EXPECT_EQ(calls_to(at(M.CMMF_StartWarp))[0].a[0], w);
    // The party is restored on this path too, before the warp.
    EXPECT_EQ(count(INN), 1u);
    EXPECT_EQ(count(at(M.SL_StartSaveKakunin)), 0u);
    EXPECT_EQ(fades(addr_of::SWEF_FadeIn), (std::vector<u32>{255}));
}

// ---- The big map ----------------------------------------------------------

TEST_F(MenusTest, TheBigMapOpensByKindTakesThePadAfterTheFadeAndClosesBehindIt) {
    // The status that the big map fakes report: 0 keeps the state waiting in step 2, 1 lets it go
    // on, and 4 plays a map the player has closed.
    s32 jotai = 0;
    for (const Off* r : {&M.GM_OpenBigFGMap, &M.GM_OpenBigDGMap, &M.GM_SetPadBigFGMap, &M.GM_SetPadBigDGMap,
                         &M.GM_CloseBigFGMap, &M.GM_CloseBigDGMap})
        fake(at(*r));
    fake(at(M.GM_GetJotaiBigFGMap), [&](EeCtx* c) { ret(c, jotai); });
    fake(at(M.GM_GetJotaiBigDGMap), [&](EeCtx* c) { ret(c, jotai); });
    GlbMapNo.set(c, 181);
    // Kinds 0 and 2 each have their own set of routines. Kind 1 has no big map, so the state must
    // pass through its steps without calling any of the six.
    struct Case {
        u32 kind;
        const Off *open, *pad, *close;
    } cases[] = {
        {0, &M.GM_OpenBigFGMap, &M.GM_SetPadBigFGMap, &M.GM_CloseBigFGMap},
        {2, &M.GM_OpenBigDGMap, &M.GM_SetPadBigDGMap, &M.GM_CloseBigDGMap},
        {1, nullptr, nullptr, nullptr},
    };
    for (const Case& k : cases) {
        wr32(c, at(M.CMMF_MapKind), k.kind);
        u32 w = state_work(6);
        calls.clear();
        jotai = 0, fade_busy = true;
        run(M.CMMF_StateBigMap, {w});
        run(M.CMMF_StateBigMap, {w});  // opens while the fade-out runs
        EXPECT_EQ(W::step.get(c, w), 2);
        run(M.CMMF_StateBigMap, {w});
        // Status 0 holds the kinds with a map in step 2. Kind 1 has nothing to wait for and is
        // already in step 3.
        EXPECT_EQ(W::step.get(c, w), k.open ? 2 : 3) << k.kind;
        jotai = 1;
        run(M.CMMF_StateBigMap, {w});
        EXPECT_EQ(W::step.get(c, w), 3);
        // Closed at once by the player: nothing happens before the fade-in ends.
        jotai = 4;
        // The fade-in is still busy, so the state must neither hand over the pad nor look at the
        // close. The single FadeOut is the one from opening.
        run(M.CMMF_StateBigMap, {w});
        EXPECT_EQ(W::step.get(c, w), 3);
        EXPECT_EQ(count(addr_of::SWEF_FadeOut), 1u);
        fade_busy = false;
        // One run covers both: the pad is handed over, then the close is noticed and the second
        // fade-out begins, which leads straight to step 5.
        run(M.CMMF_StateBigMap, {w});
        EXPECT_EQ(W::step.get(c, w), 5);
        fade_busy = true;
        run(M.CMMF_StateBigMap, {w});
        EXPECT_EQ(W::step.get(c, w), 5);
        // The map is closed when the screen is fully dark, and in the same run the state returns
        // to 2.
        fade_busy = false;
        run(M.CMMF_StateBigMap, {w});
        EXPECT_EQ(W::state.get(c, w), 2);
        EXPECT_EQ(W::step.get(c, w), 0);
        EXPECT_EQ(W::flags.get(c, w), 0x80000000u | 0x20000000u | 0x400u);
        EXPECT_EQ(fades(addr_of::SWEF_FadeOut), (std::vector<u32>{255, 255}));
        EXPECT_EQ(fades(addr_of::SWEF_FadeIn), (std::vector<u32>{48, 48}));

        std::vector<u32> want, got;
        if (k.open) want = {at(*k.open), at(*k.pad), at(*k.close)};
        // Fades and status polls are filtered out, which leaves the order open, pad, close to
        // compare.
        for (const FakeCall& f : calls)
            for (const Off* r : {&M.GM_OpenBigFGMap, &M.GM_OpenBigDGMap, &M.GM_SetPadBigFGMap, &M.GM_SetPadBigDGMap,
                                 &M.GM_CloseBigFGMap, &M.GM_CloseBigDGMap})
                if (f.addr == at(*r)) got.push_back(f.addr);
        EXPECT_EQ(got, want) << k.kind;
        if (k.kind == 2) EXPECT_EQ(calls_to(at(M.GM_OpenBigDGMap))[0].a[0], 181u);
    }
    u32 w = state_work(6);
    // Step 6 lies past the last step: nothing may be called, and the result stays 1.
    W::step.set(c, w, 6);
    calls.clear();
    EXPECT_EQ(run(M.CMMF_StateBigMap, {w}), 1);
    EXPECT_TRUE(calls.empty());
}

}  // namespace
