/*
 * Runs the walking check for events and encounters, the battle and location set-up, and the choice
 * of the battle's screen switch on an emulated machine, then compares its memory with expected
 * values. Routines around the one under test are fakes that record their calls, and some read the
 * current case through captured references. The walk check is tested with the set-up routines
 * faked; later tests run those routines by themselves on records written by hand.
 */
#include <gtest/gtest.h>

#include "game/fmap/screen_effects/seff.h"
#include "game/fmap/map_states/map_state_records.h"
#include "game/main/core/glb_data.h"
#include "support/game/fmap/map_states/map_state_fixture.h"

namespace {
using W = CMMF_MainWork;
using BS = GlbBattleSetup;

class EncountTest : public MapStateFixture {
protected:
    void SetUp() override {
        MapStateFixture::SetUp();
        // A fatal failure in the base set-up only returns from that function, so without this test
        // the fakes would be put on a half-built fixture.
        if (HasFatalFailure()) return;
        fake_screen_calls();
    }
    size_t count(u32 addr) const { return calls_to(addr).size(); }
};

TEST_F(EncountTest, TheWalkEventCheckTakesEventsExitsBattlesAndTheNoticeInOrder) {
    u8 event_kind = 0;
    s16 dest_kind = 0;
    s32 encount = 0;
    fake(at(M.FMAP_IventChk), [&](EeCtx* c) {
        u32 rec = arg(c, 0);
        wr8(c, rec, event_kind);
        wr16(c, rec + 4, (u16)dest_kind);
        ret(c, event_kind != 0 ? 1 : 0);
    });
    fake(at(M.FMAP_EncountChk), [&](EeCtx* c) {
        wr8(c, arg(c, 0), 0x21);
        ret(c, encount);
    });
    for (const Off* r : {&M.CMMF_SetNextLocation, &M.CMMF_SetBattleSetup, &M.CMMF_BtlSakiyomiStop,
                         &M.CMMF_BtlSakiyomiStart})
        fake(at(*r));
    // This takes the place of the plain fake the loop has just set for the same routine, so it has
    // to come after the loop.
    fake(at(M.CMMF_SetBattleSetup), [](EeCtx* c) { BS::stage.set(c, BS::ADDR, rd8(c, arg(c, 0))); });
    // The exit cases are measured against map kind 2: destination kind 2 sets 0x200000 and leaves
    // the exit reason at -1, while kinds 0, 1 and 5 set 0x400000 and give the reasons 1, 2 and 3.
    wr32(c, at(M.CMMF_MapKind), 2);

    struct Case {
        const char* what;
        u32 flags;
        u8 event_kind;
        s16 dest_kind;
        s32 encount;
        bool fade;
        u8 notice;
        s32 want;
        s16 state, reason;
        u32 flags_after, hold;
    } cases[] = {
        {"pending flag", 0x02000000, 0x02, 0, 2, false, 0x80, 1, 7, -1, 0x02000000, 0},
        {"event to run", 0, 0x08, 0, 0, false, 0, 1, 7, -1, 0, 1},
        {"exit, same kind", 0, 0x03, 2, 0, false, 0, 1, 7, -1, 0x200000, 0},
        {"exit to a field", 0, 0x01, 0, 0, false, 0, 1, 7, 1, 0x400000, 0},
        {"exit to a town", 0, 0x01, 1, 0, false, 0, 1, 7, 2, 0x400000, 0},
        {"exit, other kind", 0, 0x01, 5, 0, false, 0, 1, 7, 3, 0x400000, 0},
        // Bits 4-7 alone name nothing to run: the check goes on to the encounter.
        {"bits 4-7 only", 0, 0xF0, 0, 2, false, 0, 1, 1, 0, 0, 0},
        {"battle", 0, 0, 0, 2, false, 0x80, 1, 1, 0, 0, 0},
        {"battle in a fade", 0, 0, 0, 2, true, 0, 0, 2, -1, 0, 0},
        {"team drawn", 0, 0, 0, 1, false, 0x80, 0, 2, -1, 0, 0},
        {"notice", 0, 0, 0, 0, false, 0x85, 1, 9, -1, 0, 0},
        {"nothing", 0, 0xF0, 0, 0, false, 0x05, 0, 2, -1, 0, 0},
    };
    for (const Case& k : cases) {
        u32 w = main_work();
        // Step 5 and reason -1 are marks that tell a kept value from a reset one: leaving state 2
        // must put the step to 0, staying must keep the 5.
        W::state.set(c, w, 2), W::step.set(c, w, 5), W::exit_reason.set(c, w, -1);
        W::flags.set(c, w, k.flags);
        event_kind = k.event_kind, dest_kind = k.dest_kind, encount = k.encount, fade_busy = k.fade;
        // Bit 7 is the request. 0x85 becomes 0x05 when state 9 is entered, 0x05 by itself asks for
        // nothing, and a battle or an event leaves 0x80 set.
        GlbMapFlags.set(c, k.notice);
        BS::stage.set(c, BS::ADDR, 0);
        calls.clear();
        EXPECT_EQ(run(M.CMMF_WalkEventChk, {w}), k.want) << k.what;
        EXPECT_EQ(W::state.get(c, w), k.state) << k.what;
        EXPECT_EQ(W::step.get(c, w), k.state == 2 ? 5 : 0) << k.what;
        EXPECT_EQ(W::exit_reason.get(c, w), k.reason) << k.what;
        EXPECT_EQ(W::flags.get(c, w), k.flags_after) << k.what;
        EXPECT_EQ(W::saki_hold.get(c, w), k.hold) << k.what;
        // Only the pending case starts with a flag, and it must reach state 7 without asking for
        // an event, although the fakes have both an event and an encounter ready.
        EXPECT_EQ(count(at(M.FMAP_IventChk)), k.flags ? 0u : 1u) << k.what;
        bool exit = k.event_kind & 1;
        EXPECT_EQ(count(at(M.CMMF_SetNextLocation)), exit ? 1u : 0u) << k.what;
        if (exit) EXPECT_EQ(calls_to(at(M.CMMF_SetNextLocation))[0].a[0], w + 20) << k.what;
        // Answer 2 sets the battle up and leaves for state 1, answer 1 sets it up while the walk
        // goes on, and answer 2 during a fade does neither.
        bool set_up = k.state == 1 || k.encount == 1;
        EXPECT_EQ(count(at(M.CMMF_SetBattleSetup)), set_up ? 1u : 0u) << k.what;
        // The notice request is taken only when nothing else is.
        EXPECT_EQ(GlbMapFlags.get(c), k.state == 9 ? 0x05 : k.notice) << k.what;
    }
}

TEST_F(EncountTest, ADrawnTeamReAimsTheReadAheadAtItsStage) {
    fake(at(M.FMAP_IventChk), [](EeCtx* c) { ret(c, 0); });
    fake(at(M.FMAP_EncountChk), [](EeCtx* c) { ret(c, 1); });
    fake(at(M.CMMF_SetBattleSetup), [](EeCtx* c) { BS::stage.set(c, BS::ADDR, 0xE3); });
    fake(at(M.CMMF_BtlSakiyomiStop));
    fake(at(M.CMMF_BtlSakiyomiStart));
    u32 w = main_work();
    W::state.set(c, w, 2);
    // The final mark starts at 1 so that its fall to 0 shows that the read-ahead was opened again
    // for the new stage.
    W::saki_final.set(c, w, 1), W::saki_flags.set(c, w, 0x1);
    EXPECT_EQ(run(M.CMMF_WalkEventChk, {w}), 0);
    EXPECT_EQ(W::state.get(c, w), 2);
    EXPECT_EQ(W::saki_bgNo.get(c, w), 0xE3);
    EXPECT_EQ(W::saki_final.get(c, w), 0);
    EXPECT_EQ(W::saki_flags.get(c, w), 0xDF81u);
    std::vector<u32> order;
    // Other fakes are called in between, so only these three are compared. The set-up must come
    // first because it writes the stage the read-ahead is aimed at, and the old reading stops
    // before the new one starts.
    for (const FakeCall& f : calls)
        if (f.addr == at(M.CMMF_SetBattleSetup) || f.addr == at(M.CMMF_BtlSakiyomiStop) ||
            f.addr == at(M.CMMF_BtlSakiyomiStart))
            order.push_back(f.addr);
    EXPECT_EQ(order, (std::vector<u32>{at(M.CMMF_SetBattleSetup), at(M.CMMF_BtlSakiyomiStop),
                                       at(M.CMMF_BtlSakiyomiStart)}));
    EXPECT_EQ(calls_to(at(M.CMMF_BtlSakiyomiStart))[0].a[0], w + 96);
}

TEST_F(EncountTest, TheBattleSetUpAndItsReturnLocationPlaceThePlayerByPosition) {
    fake(at(M.FMAP_ChengGet), [](EeCtx* c) {
        u32 b = arg(c, 0);
        wr16(c, b + 2, 345);
        for (u32 k = 0; k < 6; k++) wr32(c, b + 8 + 4 * k, 0x41000000 + k);
    });
    fake(dll_main_calls.EvtSetHensu.addr);
    u32 e = TEST_DATA;
    put(e, {0x17, 0x99});
    // The empty slot 0xFFFF and enemy 0 stand between others on purpose: the five slots are copied
    // as they are, with no closing up of gaps.
    const u16 enemies[5] = {3, 0xFFFF, 269, 0, 7};
    for (u32 k = 0; k < 5; k++) wr16(c, e + 2 + 2 * k, enemies[k]);
    GlbMapNo.set(c, 12);
    GlbMapEntryNo.set(c, 4);
    GlbMapEntranceNo.set(c, 2801);
    BS::escapeLock.set(c, BS::ADDR, 1);
    // These 80 bytes of the battle record get a pattern that the set-up must leave untouched.
    for (u32 k = 0; k < 80; k += 4) wr32(c, BS::ADDR + 14 + k, 0xAAAAAAAA);

    run(M.CMMF_SetBattleSetup, {e});
    EXPECT_EQ(BS::stage.get(c, BS::ADDR), 0x17);
    EXPECT_EQ(BS::kind.get(c, BS::ADDR), 0xFF);
    EXPECT_EQ(BS::escapeLock.get(c, BS::ADDR), 0);
    for (u32 k = 0; k < 5; k++) EXPECT_EQ(BS::enemyNo.get(c, BS::ADDR, k), enemies[k]) << k;
    for (u32 k = 0; k < 80; k += 4) ASSERT_EQ(rd32(c, BS::ADDR + 14 + k), 0xAAAAAAAAu) << k;
    // The old map number 12 has to be saved before 345 from the faked position record replaces it.
    EXPECT_EQ(rd32(c, at(M.CMMF_PrevMapNo)), 12u);
    EXPECT_EQ(GlbMapNo.get(c), 345);
    // Entry 0xFFFF goes with a placement by the six position words, while the entrance number 2801
    // stays.
    EXPECT_EQ(GlbMapEntryNo.get(c), 0xFFFF);
    EXPECT_EQ(GlbMapEntranceNo.get(c), 2801);
    for (u32 k = 0; k < 6; k++) EXPECT_EQ(rd32(c, GlbMapPos.at(k)), 0x41000000 + k) << k;
    auto var = calls_to(dll_main_calls.EvtSetHensu.addr);
    ASSERT_EQ(var.size(), 1u);
    EXPECT_EQ(var[0].a[0], 19u);
    EXPECT_EQ(var[0].a[1], 345u);

    // The event state's keeping of the return location is the same routine.
    fake(at(M.CMMF_SetReturnLocation));
    run(M.CMMF_KeepReturnLocation);
    EXPECT_EQ(calls_to(at(M.CMMF_SetReturnLocation)).size(), 1u);
}

TEST_F(EncountTest, TheNextLocationTakesTheEntranceTwice) {
    u32 p = TEST_DATA;
    wr8(c, p, 1);
    // The halfword at offset 8 is stored twice, as entry number 0xFFFE and as the signed entrance
    // number -2.
    wr16(c, p + 4, 1), wr16(c, p + 6, 77), wr16(c, p + 8, 0xFFFE);
    for (u32 k = 0; k < 6; k++) wr32(c, p + 12 + 4 * k, 0x3F800000 + k);
    GlbMapNo.set(c, 30);
    run(M.CMMF_SetNextLocation, {p});
    EXPECT_EQ(rd32(c, at(M.CMMF_PrevMapNo)), 30u);
    EXPECT_EQ(GlbMapNo.get(c), 77);
    EXPECT_EQ(GlbMapEntryNo.get(c), 0xFFFE);
    EXPECT_EQ(GlbMapEntranceNo.get(c), -2);
    for (u32 k = 0; k < 6; k++) EXPECT_EQ(rd32(c, GlbMapPos.at(k)), 0x3F800000 + k) << k;
}

TEST_F(EncountTest, TheScreenSwitchFollowsTheKindPriorityAndTheSpecialEnemyWins) {
    // Kinds 0..7 give the flags 0x02..0x80 by kind, kind 8 none.
    u32 kinds = at(M.CMMF_SwEffectKindTable);
    // Kind k gets bit k + 1, so kind 0 gives 0x02 and kind 6 gives 0x80.
    for (u32 k = 0; k < 7; k++) wr8(c, kinds + k, (u8)(0x02 << k));
    wr8(c, kinds + 7, 0);
    wr8(c, kinds + 8, 0);
    // Enemy n has kind n; enemy 100 is of kind 16; enemy 50 the special one.
    for (u32 n = 0; n < 9; n++) GlbEnemyKindRec::kind.set(c, GlbEnemyKindRec::at(n), (u16)n);
    GlbEnemyKindRec::kind.set(c, GlbEnemyKindRec::at(100), 16);
    GlbEnemyKindRec::kind.set(c, GlbEnemyKindRec::at(50), 8);
    // Kind 8 gives no flag, so index 8 can come only from the pilot number 0xC0, in whichever slot
    // the enemy stands.
    GlbEnemyKindRec::pilotNo.set(c, GlbEnemyKindRec::at(50), 0xC0);
    wr8(c, kinds + 16, 0x40);  // past the table: never read

    constexpr u16 N = 0xFFFF;
    // The index is the winning kind plus one, and the order is not that of the numbers: kind 6
    // beats 3 and gives 7, but kind 4 beats 6 and gives 5. No flag at all gives 0.
    struct Case {
        u16 enemies[5];
        u32 index;
    } cases[] = {
        {{N, N, N, N, N}, 0},       {{6, 3, N, N, N}, 7},     {{6, 4, N, N, N}, 5},
        {{N, N, N, N, 50}, 8},      {{5, 6, 4, 50, N}, 8},    {{100, N, N, N, N}, 0},
        {{0, 1, 2, N, N}, 3},       {{0, 1, 2, 3, 5}, 6},     {{N, 0, N, 8, N}, 1},
    };
    for (const Case& k : cases) {
        for (u32 s = 0; s < 5; s++) BS::enemyNo.set(c, BS::ADDR, s, k.enemies[s]);
        EXPECT_EQ((u32)run(M.cmmf_get_sw_effect_info), at(M.CMMF_SwEffectInfoTable) + 4 * k.index)
            << k.enemies[0] << " " << k.enemies[1] << " " << k.enemies[2];
    }
}

}  // namespace
