/*
 * Tests the walk state of the map's main task and the helpers it calls every frame. The first
 * tests run the helpers themselves (acid, buttons, small map) with only their callees faked; the
 * later ones fake the helpers and follow CMMF_StateWalk alone. Its step runs from 0 to 5: message
 * file, small map and display, fade, wake-up of the field, then the running checks. Several steps
 * can pass in one call, so the tests look at the step after each call. Flags in the main work make
 * the entry actions happen once and carry over between calls.
 */
#include <gtest/gtest.h>

#include "game/fmap/screen_effects/seff.h"
#include "game/fmap/map_states/map_state_records.h"
#include "game/main/core/game_pad.h"
#include "game/main/core/glb_data.h"
#include "support/game/fmap/map_states/map_state_fixture.h"

namespace {
using W = CMMF_MainWork;
using P = GlbPartyMemberRec;

class WalkTest : public MapStateFixture {
protected:
    void SetUp() override {
        MapStateFixture::SetUp();
        if (HasFatalFailure()) return;
        fake_screen_calls();
    }
    // Kind 1 is a town; 0 and 2 are the two kinds outside towns, where acid, the small map and the
    // read-ahead apply.
    void kind(u32 k) { wr32(c, at(M.CMMF_MapKind), k); }
    size_t count(u32 addr) const { return calls_to(addr).size(); }
    // Every routine the walk state calls, faked; the field task's status
    // and the two checks' answers are the test's.
    s32 field_status = 2, event_chk = 0, button_chk = 0, npc_msg = -1, reset_busy = 0;
    // Call this before the state runs. With the default answers nothing waits: the field is awake
    // at status 2, no message file is loading, and neither check leaves the walk.
    void fake_walk_callees() {
        fake(at(M.CMMF_GetNpcMsgFileNo), [this](EeCtx* c) { ret(c, npc_msg); });
        fake(at(M.EVMF_ResetMsg), [this](EeCtx* c) { ret(c, reset_busy); });
        fake(at(M.FMAP_TaskWakeup), [this](EeCtx* c) { ret(c, field_status); });
        fake(at(M.FMAP_GetPlayerTikei), [](EeCtx* c) { ret(c, 0x1234); });
        fake(at(M.CMMF_WalkEventChk), [this](EeCtx* c) { ret(c, event_chk); });
        fake(at(M.CMMF_WalkButtonChk), [this](EeCtx* c) { ret(c, button_chk); });
        for (const Off* r : {&M.CMMF_SmallMapOpen, &M.FMAP_TaskDispOn, &M.lf_set_disp_chunk, &M.CMMF_BtlSakiyomiStart,
                             &M.FMAP_TaskSuspend, &M.CMMF_WalkAcidCheck})
            fake(at(*r));
    }
};

TEST_F(WalkTest, AcidTakesATwentiethOfTheMaximumAndNeverTheLastHp) {
    // Party record m; after three damages.
    struct Member {
        u8 chara;
        s16 hp, max_hp;
        u32 ailment;
        s16 after;
    } members[] = {
        {1, 50, 200, 1, 20},    // a twentieth of the maximum each time
        {2, 1, 400, 1, 1},      // 1 HP stays 1
        {3, 5, 200, 0x101, 1},  // below zero: 1
        {4, 7, 19, 1, 7},       // a maximum below 20 takes nothing, still counted
        {5, 30, 200, 0x2, 30},  // another ailment
        {6, 90, 200, 1, 90},    // in no battle slot
    };
    // HP and ailment lie in the party record, the maximum in a record found by the character's
    // number. That number is m + 1 here, so a mix-up of the two indices reads another member's
    // maximum.
    for (u32 m = 0; m < 6; m++) {
        const Member& x = members[m];
        P::chara.set(c, P::at(m), x.chara);
        P::hp.set(c, P::at(m), x.hp);
        P::vrekJyotai.set(c, P::at(m), x.ailment);
        GlbVrekRec::maxHp.set(c, GlbVrekRec::at(x.chara), x.max_hp);
    }
    // The slots name the records out of order; slot 2 is empty.
    const u8 slots[6] = {4, 3, 0xFF, 2, 1, 0};
    for (u32 i = 0; i < 6; i++) GlbBattleSlot.set(c, i, slots[i]);
    // Five records are in slots, and record 4 has another ailment, so 4 are counted. Record 0
    // loses 200 / 20 = 10 a round: 50, 40, 30, 20. Record 2 would go from 5 to -5 and is held at
    // 1. Record 3 loses 19 / 20 = 0, yet counts.
    for (int round = 0; round < 3; round++) EXPECT_EQ(run(M.MapNaibu_AcidJikko), 4);
    for (u32 m = 0; m < 6; m++) EXPECT_EQ(P::hp.get(c, P::at(m)), members[m].after) << m;
}

TEST_F(WalkTest, AcidDistanceCountsOffTownsAndHurtsAtTheStep) {
    u32 w = main_work();
    // The faked speed is 4 a frame, so a step of 8 is reached on every second call.
    wr16(c, at(M.CMMF_AcidStepDist), 8);
    fake(at(M.FMAP_getSpeed), [](EeCtx* c) { ret(c, 4.0f); });
    s32 hits = 2;
    fake(at(M.MapNaibu_AcidJikko), [&](EeCtx* c) { ret(c, hits); });

    kind(1);
    for (int i = 0; i < 5; i++) run(M.CMMF_WalkAcidCheck, {w});
    EXPECT_EQ(W::acid_dist.get(c, w), 0.0f);
    // In a town the check leaves before it asks for the speed, so no distance is stored up for the
    // next area.
    EXPECT_EQ(count(at(M.FMAP_getSpeed)) + count(at(M.MapNaibu_AcidJikko)), 0u);

    kind(2);
    run(M.CMMF_WalkAcidCheck, {w});
    EXPECT_EQ(W::acid_dist.get(c, w), 4.0f);
    EXPECT_EQ(count(at(M.MapNaibu_AcidJikko)), 0u);
    run(M.CMMF_WalkAcidCheck, {w});  // 8 reaches the step exactly
    EXPECT_EQ(W::acid_dist.get(c, w), 0.0f);
    ASSERT_EQ(count(at(M.MapNaibu_AcidJikko)), 1u);
    ASSERT_EQ(count(addr_of::SWEF_BlurStart), 1u);
    // The blur, the sound and its volume show the damage; they depend on the number of members
    // hit, not on the step being reached.
    EXPECT_EQ(calls_to(addr_of::SWEF_BlurStart)[0].a[0], 14u);
    ASSERT_EQ(count(addr_of::SNDDRV_StartSound), 1u);
    EXPECT_EQ(calls_to(addr_of::SNDDRV_StartSound)[0].a[0], 300u);
    auto vol = calls_to(dll_main_calls.SNDDRV_SetVolume.addr);
    ASSERT_EQ(vol.size(), 1u);
    EXPECT_EQ(vol[0].a[0], 300u);
    EXPECT_EQ(vol[0].a[1], 35u);

    // Nobody hit: the distance starts again, nothing is shown.
    hits = 0;
    // The distance began again at 0, so it takes two more calls to reach 8. The counts below
    // include the first hit, since nothing was cleared.
    run(M.CMMF_WalkAcidCheck, {w});
    run(M.CMMF_WalkAcidCheck, {w});
    EXPECT_EQ(count(at(M.MapNaibu_AcidJikko)), 2u);
    EXPECT_EQ(count(addr_of::SWEF_BlurStart), 1u);
    EXPECT_EQ(W::acid_dist.get(c, w), 0.0f);
}

TEST_F(WalkTest, TriangleOpensTheSubMenuSelectTheBigMapOffTownsAndNoneDuringARide) {
    s32 ride = 0;
    fake(at(M.FMAP_IventStatElevator), [&](EeCtx* c) { ret(c, ride); });
    fake(at(M.CMMF_CMapMainSetVisitFlag));
    // Pad 0x0010 is triangle and leads to state 3; 0x0100 is select and leads to state 6. With
    // both pressed, 0x0110, triangle wins. Select does nothing in a town, and during a ride
    // neither button works.
    struct Case {
        u32 kind;
        u16 pad;
        s32 ride, want;
        s16 state;
    } cases[] = {
        {0, 0x0010, 0, 1, 3}, {1, 0x0010, 0, 1, 3}, {0, 0x0100, 0, 1, 6}, {2, 0x0100, 0, 1, 6},
        {1, 0x0100, 0, 0, 2}, {0, 0x0110, 0, 1, 3}, {0, 0x0010, 1, 0, 2}, {2, 0x0100, 1, 0, 2},
        {0, 0x0060, 0, 0, 2},
    };
    for (const Case& k : cases) {
        u32 w = main_work();
        // A step other than 0 is needed to see that an accepted button resets it and a refused one
        // leaves it alone.
        W::state.set(c, w, 2), W::step.set(c, w, 5);
        kind(k.kind), ride = k.ride;
        SYS_PadTrg.set(c, k.pad);
        calls.clear();
        EXPECT_EQ(run(M.CMMF_WalkButtonChk, {w}), k.want) << k.kind << " " << k.pad;
        EXPECT_EQ(W::state.get(c, w), k.state);
        EXPECT_EQ(W::step.get(c, w), k.want ? 0 : 5);
        auto se = calls_to(addr_of::SNDDRV_StartSound);
        // The sound comes with an accepted button and with nothing else, so the number of sounds
        // equals the answer.
        ASSERT_EQ(se.size(), (size_t)k.want);
        if (k.want) EXPECT_EQ(se[0].a[0], 306u);
    }
}

TEST_F(WalkTest, TheFirstPassResetsCollisionAndMarksTheVisitOnce) {
    fake(at(M.FMAP_IventStatElevator), [](EeCtx* c) { ret(c, 0); });
    fake(at(M.CMMF_CMapMainSetVisitFlag));
    fake(at(M.FMAP_DisebleKorijyon));
    u32 w = main_work();
    // Set beforehand so that the first pass has something to reset.
    GlbCollisionOff.set(c, 1);
    run(M.CMMF_WalkButtonChk, {w});
    run(M.CMMF_WalkButtonChk, {w});
    EXPECT_EQ(GlbCollisionOff.get(c), 0);
    // Two passes, one call each: the state has to remember the first pass between frames, and bit
    // 0x2000 of its flags is set afterwards.
    EXPECT_EQ(count(at(M.FMAP_DisebleKorijyon)), 1u);
    EXPECT_EQ(count(at(M.CMMF_CMapMainSetVisitFlag)), 1u);
    EXPECT_TRUE(W::flags.get(c, w) & 0x2000);
}

TEST_F(WalkTest, TheSmallMapAndRadarOpenAndCloseByMapKind) {
    for (const Off* r : {&M.GM_OpenSmallFGMap, &M.GM_OpenSmallDGMap, &M.GM_CloseSmallFGMap, &M.GM_CloseSmallDGMap,
                         &M.ENCRADAR_Open, &M.ENCRADAR_Close})
        fake(at(*r));
    GlbMapNo.set(c, 123);
    // `radar` is the flag bit that makes the radar open and close together with the small map. The
    // town row has no routines, so even with that bit set it expects no calls.
    struct Case {
        u32 kind, radar;
        const Off *open, *close;
    } cases[] = {
        {0, 0x20000, &M.GM_OpenSmallFGMap, &M.GM_CloseSmallFGMap},
        {2, 0, &M.GM_OpenSmallDGMap, &M.GM_CloseSmallDGMap},
        {1, 0x20000, nullptr, nullptr},
    };
    GlbSmallMapOn.set(c, 1);
    for (const Case& k : cases) {
        u32 w = main_work();
        W::flags.set(c, w, k.radar);
        kind(k.kind);
        calls.clear();
        run(M.CMMF_SmallMapOpen, {w});
        run(M.CMMF_SmallMapOpen, {w});  // already open
        // The open flag 0x40000000 is set in a town too, though nothing was opened there. It stops
        // the second call from opening the map again.
        EXPECT_EQ(W::flags.get(c, w), k.radar | 0x40000000u);
        std::vector<u32> want;
        if (k.open) want = {at(*k.open)};
        // The order counts: the lists are compared as they were recorded, with the map before the
        // radar.
        if (k.open && k.radar) want.push_back(at(M.ENCRADAR_Open));
        std::vector<u32> got;
        for (const FakeCall& f : calls) got.push_back(f.addr);
        EXPECT_EQ(got, want) << k.kind;
        if (k.kind == 2) EXPECT_EQ(calls[0].a[0], 123u);

        calls.clear();
        run(M.CMMF_SmallMapClose, {w});
        run(M.CMMF_SmallMapClose, {w});  // already closed
        // Closing takes away the open flag alone; the radar bit stays for the next opening.
        EXPECT_EQ(W::flags.get(c, w), k.radar);
        want.clear(), got.clear();
        if (k.close) want = {at(*k.close)};
        if (k.close && k.radar) want.push_back(at(M.ENCRADAR_Close));
        for (const FakeCall& f : calls) got.push_back(f.addr);
        EXPECT_EQ(got, want) << k.kind;
    }

    // The setting off: neither opens, and the open flag is left alone.
    GlbSmallMapOn.set(c, 0);
    kind(0);
    u32 w = main_work();
    calls.clear();
    run(M.CMMF_SmallMapOpen, {w});
    EXPECT_EQ(W::flags.get(c, w), 0u);
    // Open flag and radar bit together: a close that ignored the setting would call both close
    // routines.
    W::flags.set(c, w, 0x40020000);
    run(M.CMMF_SmallMapClose, {w});
    EXPECT_EQ(W::flags.get(c, w), 0x40020000u);
    EXPECT_TRUE(calls.empty());
}

TEST_F(WalkTest, EntryLoadsTheMessageFileRestoresTheScreenAndStartsTheReadAheadOnce) {
    fake_walk_callees();
    kind(0);
    u32 w = main_work();
    W::npc_msg_file.set(c, w, 7);
    // The entry takes off the three upper bits as it acts on them. 0x2 must outlast it, because it
    // is used up later, when the field is awake.
    W::flags.set(c, w, 0x80000000u | 0x20000000u | 0x400u | 0x2u);
    W::saki_hold.set(c, w, 9);
    wr32(c, at(M.CMMF_WalkBgmNo), 77);

    // The skip flag holds the look-up off once.
    EXPECT_EQ(run(M.CMMF_StateWalk, {w}), 1);
    EXPECT_EQ(count(at(M.CMMF_GetNpcMsgFileNo)), 0u);
    // One call went from step 0 to 3, since there was no file to wait for.
    EXPECT_EQ(W::step.get(c, w), 3);
    EXPECT_EQ(W::saki_hold.get(c, w), 0u);
    EXPECT_EQ(count(at(M.CMMF_SmallMapOpen)), 1u);
    EXPECT_EQ(count(at(M.FMAP_TaskDispOn)), 1u);
    ASSERT_EQ(count(at(M.lf_set_disp_chunk)), 1u);
    EXPECT_EQ(calls_to(at(M.lf_set_disp_chunk))[0].a[0], 1u);
    EXPECT_EQ(W::flags.get(c, w), 0x2u);

    // Again from step 0 with a new file: it loads over frames.
    W::step.set(c, w, 0);
    // File 9 differs from the 7 held in the work, so it is stored and loaded; reset_busy keeps the
    // state in step 1 until the load ends.
    npc_msg = 9, reset_busy = 1;
    EXPECT_EQ(run(M.CMMF_StateWalk, {w}), 1);
    EXPECT_EQ(calls_to(at(M.CMMF_GetNpcMsgFileNo))[0].a[1], 7u);
    EXPECT_EQ(W::npc_msg_file.get(c, w), 9);
    EXPECT_EQ(W::step.get(c, w), 1);
    auto reset = calls_to(at(M.EVMF_ResetMsg));
    ASSERT_EQ(reset.size(), 1u);
    EXPECT_EQ(reset[0].a[0], 9u);
    EXPECT_EQ(reset[0].a[1], 1u);
    reset_busy = 0;
    run(M.CMMF_StateWalk, {w});
    EXPECT_EQ(W::step.get(c, w), 3);
    EXPECT_EQ(count(at(M.FMAP_TaskDispOn)), 1u);  // nothing hidden this time

    // Step 3 waits for the screen fade, whatever the field's status is.
    fade_busy = true;
    run(M.CMMF_StateWalk, {w});
    EXPECT_EQ(W::step.get(c, w), 3);
    // With the fade over the step becomes 4, but status 1 is not yet awake, so the read-ahead must
    // not start.
    fade_busy = false, field_status = 1;
    run(M.CMMF_StateWalk, {w});
    EXPECT_EQ(W::step.get(c, w), 4);
    EXPECT_EQ(count(at(M.CMMF_BtlSakiyomiStart)), 0u);

    field_status = 2;
    EXPECT_EQ(run(M.CMMF_StateWalk, {w}), 1);
    EXPECT_EQ(W::step.get(c, w), 5);
    EXPECT_EQ(W::saki_bgNo.get(c, w), 0x1234);
    // 0xDF80 enables every read-ahead job except robot entry 0. Bit 0 is set in towns as well,
    // where no read-ahead starts.
    EXPECT_EQ(W::saki_flags.get(c, w), 0xDF81u);
    auto saki = calls_to(at(M.CMMF_BtlSakiyomiStart));
    ASSERT_EQ(saki.size(), 1u);
    // The argument is the address of the request record inside the main work, at +96, not a copy.
    EXPECT_EQ(saki[0].a[0], w + 96);
    auto blur = calls_to(addr_of::SWEF_BlurMake);
    ASSERT_EQ(blur.size(), 1u);
    EXPECT_EQ(blur[0].a[0], 3u);
    EXPECT_EQ(blur[0].a[1], 1u);
    auto bgm = calls_to(addr_of::SNDDRV_StartSound);
    ASSERT_EQ(bgm.size(), 1u);
    EXPECT_EQ(bgm[0].a[0], 77u);
    EXPECT_EQ(W::flags.get(c, w) & 0x2u, 0u);
    EXPECT_EQ(count(at(M.CMMF_WalkAcidCheck)), 1u);  // the checks ran in the same frame

    // A second visit does not set the read-ahead up again.
    W::step.set(c, w, 3);
    run(M.CMMF_StateWalk, {w});
    EXPECT_EQ(count(at(M.CMMF_BtlSakiyomiStart)), 1u);
    EXPECT_EQ(count(addr_of::SWEF_BlurMake), 1u);
    EXPECT_EQ(count(addr_of::SNDDRV_StartSound), 1u);
}

TEST_F(WalkTest, ATownMakesTheBlurButStartsNoReadAhead) {
    fake_walk_callees();
    kind(1);
    u32 w = main_work();
    // Begins at the wake-up itself; the default status 2 lets it finish in this call.
    W::step.set(c, w, 4);
    run(M.CMMF_StateWalk, {w});
    EXPECT_EQ(count(at(M.FMAP_GetPlayerTikei)) + count(at(M.CMMF_BtlSakiyomiStart)), 0u);
    EXPECT_EQ(count(addr_of::SWEF_BlurMake), 1u);
    EXPECT_EQ(W::saki_flags.get(c, w), 1u);
}

TEST_F(WalkTest, APendingEventSkipsTheWakeUpAndTheSmallMapAndLeavesAtOnce) {
    fake_walk_callees();
    kind(0);
    u32 w = main_work();
    // 0x00800000 marks the pending event. The other two bits would normally be used up on entry;
    // here 0x80000000 has to survive, as the small map stays closed.
    W::flags.set(c, w, 0x00800000u | 0x80000000u | 0x400u);
    W::step.set(c, w, 2);
    run(M.CMMF_StateWalk, {w});
    EXPECT_EQ(count(at(M.CMMF_SmallMapOpen)), 0u);
    EXPECT_TRUE(W::flags.get(c, w) & 0x80000000u);
    EXPECT_EQ(run(M.CMMF_StateWalk, {w}), 1);
    EXPECT_EQ(W::step.get(c, w), 5);
    EXPECT_EQ(count(at(M.FMAP_TaskWakeup)) + count(at(M.CMMF_WalkEventChk)), 0u);

    // Step 5: the event check switched state, which runs in the same frame.
    event_chk = 1;
    // The answer 0 asks for another state to run in this same frame, whereas 1 ends the frame. The
    // field is suspended and the blur stopped first, and the buttons are no longer looked at.
    EXPECT_EQ(run(M.CMMF_StateWalk, {w}), 0);
    EXPECT_EQ(count(at(M.FMAP_TaskSuspend)), 1u);
    auto stop = calls_to(addr_of::SWEF_BlurStop);
    ASSERT_EQ(stop.size(), 1u);
    EXPECT_EQ(stop[0].a[0], 2u);
    EXPECT_EQ(count(at(M.CMMF_WalkButtonChk)), 0u);
}

TEST_F(WalkTest, AMenuButtonSuspendsTheFieldAndTheStepBeyondFiveDoesNothing) {
    fake_walk_callees();
    u32 w = main_work();
    W::step.set(c, w, 5);
    button_chk = 1;
    // A button also suspends the field, but the answer is 1, so the new state begins in the next
    // frame. The blur goes on, and the acid check is left out.
    EXPECT_EQ(run(M.CMMF_StateWalk, {w}), 1);
    EXPECT_EQ(count(at(M.FMAP_TaskSuspend)), 1u);
    EXPECT_EQ(count(addr_of::SWEF_BlurStop) + count(at(M.CMMF_WalkAcidCheck)), 0u);

    // 0xFFFF would be -1 if the step were taken as signed; it has to count as beyond 5 like the
    // others, without a call or a change of step.
    for (u16 step : {6, 7, 0xFFFF}) {
        W::step.set(c, w, step);
        W::saki_hold.set(c, w, 1);
        calls.clear();
        EXPECT_EQ(run(M.CMMF_StateWalk, {w}), 1);
        EXPECT_TRUE(calls.empty()) << step;
        EXPECT_EQ(W::step.get(c, w), step);
    }
}

}  // namespace
