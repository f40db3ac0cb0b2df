/*
 * Drives the talk state and the warp that can follow it, with the person, menu and screen routines
 * faked. `talk` fills the main work; the first call goes to step 2 when a person has to turn, or
 * straight to step 1 with the menu opened. Step 1 waits until the menu is closed, then reads event
 * variable 18: -1 returns to the walk state, a map number hands over to CMMF_StartWarp. The fakes
 * read the fixture's answer members at call time, so a test moves the state on by changing a
 * member between two calls.
 */
#include <bit>
#include <map>

#include <gtest/gtest.h>

#include "game/fmap/screen_effects/seff.h"
#include "game/fmap/map_states/map_state_records.h"
#include "game/main/core/glb_data.h"
#include "support/game/fmap/map_states/map_state_fixture.h"

namespace {
using W = CMMF_MainWork;

// Answer of the faked person look-up. The tests put nothing there; they only recognise the address
// among the arguments of later calls.
constexpr u32 NPC_REC = 0x1A10000;

class TalkTest : public MapStateFixture {
protected:
    void SetUp() override {
        MapStateFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone. Without this check
        // the setup would go on with a fixture that is not ready.
        if (HasFatalFailure()) return;
        fake_screen_calls();
        event_vars();
        fake(dll_main_calls.EvtGetHairetsu.addr, [this](EeCtx* c) { ret(c, array92); });
        fake(at(M.FMAP_getNpcData), [](EeCtx* c) { ret(c, NPC_REC); });
        fake(at(M.FMAP_chkNpcLookAtIsEnd), [this](EeCtx* c) { ret(c, look_end); });
        fake(at(M.FMAP_chkNpcFollowIsEnd), [this](EeCtx* c) { ret(c, follow_end); });
        fake(at(M.MNMF_MapMenuMainQuery), [this](EeCtx* c) { ret(c, menu_open); });
        for (const Off* r : {&M.CMMF_SmallMapClose, &M.FMAP_getNpcRoteto2, &M.FMAP_setNpcMoveOFF,
                             &M.FMAP_setNpcFollowOnNpc, &M.FMAP_setNpcLookAtNpc2, &M.FMAP_playKihonMotionModel,
                             &M.FMAP_setNpcMoveAUTO, &M.FMAP_setNpcFollowOffNpc, &M.MNMF_MapMenuMainBoot, &M.lf_set_disp_chunk})
            fake(at(*r));
        // -1 means that no destination was chosen; another value would send a finished talk into
        // the warp.
        set_var(18, -1);
        wr32(c, at(M.CMMF_TalkMenuWord), 0x5A);
    }
    void set_var(u32 n, s32 v) { wr32(c, VAR_WORDS + 4 * n, (u32)v); }
    size_t count(u32 addr) const { return calls_to(addr).size(); }
    // A talk of turn mode `turn` with the parameters 3 (+4), 11 (+6), 12 (+8)
    // and talk number 42.
    u32 talk(s16 turn, s16 kind = 3) {
        // The step is not set here: a test that wants to begin at the menu sets it to 1
        // afterwards. Turn modes 0 and 1 turn the person, 2 does not.
        u32 w = main_work();
        W::state.set(c, w, 4);
        W::param_kind.set(c, w, kind), W::param_value.set(c, w, 11), W::param_index.set(c, w, 12);
        W::talk_id.set(c, w, 42), W::turn_mode.set(c, w, turn);
        return w;
    }
    // With these defaults a turn is finished at once but the menu stays open, so a talk rests in
    // step 1 until a test sets menu_open to 0.
    s32 array92 = -1, look_end = 1, follow_end = 1, menu_open = 1;
};

TEST_F(TalkTest, WithoutATurnTheMenuOpensInTheFirstFrame) {
    GlbMapSound.set(c, 0, 700);
    for (s16 kind : {3, 5}) {
        u32 w = talk(2, kind);
        // Calls pile up until cleared; without this the second round would count two menu starts.
        calls.clear();
        EXPECT_EQ(run(M.CMMF_StateTalk, {w}), 1);
        EXPECT_EQ(W::step.get(c, w), 1);
        EXPECT_TRUE(W::flags.get(c, w) & 0x80000000u);
        EXPECT_EQ(count(at(M.FMAP_getNpcData)) + count(at(M.FMAP_setNpcMoveOFF)), 0u);
        auto boot = calls_to(at(M.MNMF_MapMenuMainBoot));
        ASSERT_EQ(boot.size(), 1u);
        EXPECT_EQ(boot[0].a[0], 0x5Au);
        EXPECT_EQ(boot[0].a[1], (u32)kind);
        // The menu takes the parameter at +8 before the one at +6, hence 12 and then 11.
        EXPECT_EQ(boot[0].a[2], 12u);
        EXPECT_EQ(boot[0].a[3], 11u);
        // Talk parameter 5 opens the menu silently.
        EXPECT_EQ(count(addr_of::SNDDRV_StartSound), kind == 5 ? 0u : 1u);
        EXPECT_EQ(rd32(c, at(M.CMMF_MenuParam)), 700u);
    }
}

TEST_F(TalkTest, TheMenuParameterComesFromVariable92ThenTheKeptSoundThenTheDefault) {
    wr32(c, at(M.CMMF_MenuParamDefault), (u32)-9);
    struct Case {
        s32 array92, kept, want;
    } cases[] = {{4, 700, 4}, {-1, 700, 700}, {-1, -1, -9}, {0, -1, 0}};
    // -1, not 0, stands for "no value": {0, -1, 0} must give 0 from variable 92, while {-1, -1,
    // -9} falls through both sources to the default written above.
    for (const Case& k : cases) {
        array92 = k.array92;
        GlbMapSound.set(c, 0, k.kept);
        run(M.CMMF_StateTalk, {talk(2)});
        EXPECT_EQ((s32)rd32(c, at(M.CMMF_MenuParam)), k.want) << k.array92 << " " << k.kept;
    }
}

TEST_F(TalkTest, APersonTurnsAndIsReleasedAfterTheMenu) {
    for (s16 turn : {0, 1}) {
        u32 w = talk(turn);
        calls.clear();
        run(M.CMMF_StateTalk, {w});
        EXPECT_EQ(W::step.get(c, w), 2);
        auto npc = calls_to(at(M.FMAP_getNpcData));
        ASSERT_EQ(npc.size(), 1u);
        // The person is looked up by talk number, 42, with -1 for the other two keys.
        EXPECT_EQ((s32)npc[0].a[0], -1);
        EXPECT_EQ((s32)npc[0].a[1], -1);
        EXPECT_EQ(npc[0].a[2], 42u);
        auto facing = calls_to(at(M.FMAP_getNpcRoteto2));
        ASSERT_EQ(facing.size(), 1u);
        EXPECT_EQ(facing[0].a[0], NPC_REC);
        EXPECT_EQ(facing[0].a[2], w + 112);
        EXPECT_EQ(count(at(M.FMAP_setNpcMoveOFF)), 1u);
        if (turn == 0) {
            EXPECT_EQ(calls_to(at(M.FMAP_setNpcFollowOnNpc))[0].a[1], 1u);
            EXPECT_EQ(count(at(M.FMAP_setNpcLookAtNpc2)), 0u);
        } else {
            auto look = calls_to(at(M.FMAP_setNpcLookAtNpc2));
            ASSERT_EQ(look.size(), 1u);
            EXPECT_EQ(look[0].a[1], 1u);
            // The bits of the float nearest to one sixth. Comparing bits catches a difference in
            // the last place that a tolerance would let pass.
            EXPECT_EQ(std::bit_cast<u32>(look[0].f[0]), 0x3E2AAAABu);
            EXPECT_EQ(count(at(M.FMAP_setNpcFollowOnNpc)), 0u);
        }
        EXPECT_EQ(count(at(M.MNMF_MapMenuMainBoot)), 0u);

        // The person still turning: wait.
        look_end = 0;
        // look_end alone holds step 2 in both turn modes, even in mode 0, which started a follow
        // and not a look; follow_end stays 1 throughout.
        run(M.CMMF_StateTalk, {w});
        EXPECT_EQ(W::step.get(c, w), 2);
        look_end = 1;
        // The end of the turn, the person's motion and the menu's opening all fall in this one
        // call.
        run(M.CMMF_StateTalk, {w});
        EXPECT_EQ(W::step.get(c, w), 1);
        EXPECT_EQ(calls_to(at(M.FMAP_playKihonMotionModel))[0].a[0], 42u);
        EXPECT_EQ(count(at(M.MNMF_MapMenuMainBoot)), 1u);

        // The menu open, then closed with no destination.
        menu_open = 1;
        run(M.CMMF_StateTalk, {w});
        EXPECT_EQ(W::state.get(c, w), 4);
        menu_open = 0;
        run(M.CMMF_StateTalk, {w});
        // State 2 is the walk state, and the step goes back to 0 so that it runs its entry again.
        EXPECT_EQ(W::state.get(c, w), 2);
        EXPECT_EQ(W::step.get(c, w), 0);
        EXPECT_TRUE(W::flags.get(c, w) & 0x400u);
        EXPECT_EQ(calls_to(at(M.FMAP_setNpcMoveAUTO))[0].a[0], NPC_REC);
        EXPECT_EQ(calls_to(at(M.FMAP_setNpcFollowOffNpc))[0].a[0], NPC_REC);
        EXPECT_EQ(count(addr_of::SWEF_FadeIn), 0u);
    }

    // Without a turn nobody is released.
    u32 w = talk(2);
    // Begins at the menu. menu_open is still 0 from the loop's last round, so this single call
    // ends the talk.
    W::step.set(c, w, 1);
    calls.clear();
    run(M.CMMF_StateTalk, {w});
    EXPECT_EQ(W::state.get(c, w), 2);
    EXPECT_EQ(count(at(M.FMAP_setNpcMoveAUTO)) + count(at(M.FMAP_getNpcData)), 0u);
}

TEST_F(TalkTest, AChosenDestinationWarps) {
    fake(at(M.CMMF_StartWarp));
    u32 w = talk(0);
    W::step.set(c, w, 1);
    menu_open = 0;
    set_var(18, 250);
    run(M.CMMF_StateTalk, {w});
    ASSERT_EQ(count(at(M.CMMF_StartWarp)), 1u);
    EXPECT_EQ(calls_to(at(M.CMMF_StartWarp))[0].a[0], w);
    // The state change belongs to the warp, which is faked here, so the talk state itself must
    // leave 4 in place. The person is not released either, though turn mode 0 was used.
    EXPECT_EQ(W::state.get(c, w), 4);
    EXPECT_EQ(count(at(M.FMAP_setNpcMoveAUTO)), 0u);
}

TEST_F(TalkTest, TheWarpChangesAreaWithinTheKindAndExitsToAnother) {
    u16 dest_kind = 0;
    // The routine gives the destination's kind through the pointer in its fourth argument, as 16
    // bits. The capture by reference lets each case choose it.
    fake(at(M.FMAP_getMapAreaNo), [&](EeCtx* c) { wr16(c, arg(c, 3), dest_kind); });
    fake(at(M.FMAP_TaskDispOff));
    wr32(c, at(M.CMMF_MapKind), 1);
    struct Case {
        u16 kind;
        s16 state, reason;
        u32 flag;
    } cases[] = {{1, 10, -1, 0x10000}, {0, 1, 4, 0}, {2, 1, 6, 0}};
    // Within the same kind the state becomes 10 and the exit reason is untouched. To another kind
    // the state becomes 1 and the reason is 4 plus the destination's kind: 4 for kind 0, 6 for
    // kind 2.
    for (const Case& k : cases) {
        u32 w = main_work();
        W::state.set(c, w, 4), W::step.set(c, w, 1), W::exit_reason.set(c, w, -1);
        // Six different words, so a word copied to the wrong place in GlbMapPos shows.
        for (u32 i = 0; i < 6; i++) wr32(c, w + 32 + 4 * i, 0x40000000 + i);  // kept as they are
        set_var(18, 250), set_var(19, 0);
        dest_kind = k.kind;
        GlbMapNo.set(c, 30);
        calls.clear();
        run(M.CMMF_StartWarp, {w});
        // The destination moves from variable 18 to 19, and 18 returns to "none", so the next
        // finished talk doesn't warp again.
        EXPECT_EQ((s32)var(18), -1);
        EXPECT_EQ(var(19), 250u);
        EXPECT_EQ(calls_to(at(M.FMAP_getMapAreaNo))[0].a[0], 250u);
        EXPECT_EQ(rd8(c, w + 20), 1);
        EXPECT_EQ(rd16(c, w + 24), k.kind);
        EXPECT_EQ(GlbMapNo.get(c), 250);
        EXPECT_EQ(GlbMapEntryNo.get(c), 0xFFFE);
        EXPECT_EQ(rd32(c, at(M.CMMF_PrevMapNo)), 30u);
        for (u32 i = 0; i < 6; i++) EXPECT_EQ(rd32(c, GlbMapPos.at(i)), 0x40000000 + i);
        EXPECT_EQ(count(at(M.FMAP_TaskDispOff)), 1u);
        EXPECT_EQ(W::state.get(c, w), k.state) << k.kind;
        EXPECT_EQ(W::step.get(c, w), 0);
        EXPECT_EQ(W::exit_reason.get(c, w), k.reason);
        EXPECT_EQ(W::flags.get(c, w), k.flag);
        auto lf = calls_to(at(M.lf_set_disp_chunk));
        // Just the exit to another kind makes this call; an area change within the kind must not.
        ASSERT_EQ(lf.size(), k.state == 1 ? 1u : 0u);
        if (!lf.empty()) EXPECT_EQ(lf[0].a[0], 0u);
    }
    // A town from another kind: reason 5.
    wr32(c, at(M.CMMF_MapKind), 0);
    u32 w = main_work();
    dest_kind = 1;
    set_var(18, 60);
    run(M.CMMF_StartWarp, {w});
    EXPECT_EQ(W::exit_reason.get(c, w), 5);
}

}  // namespace
