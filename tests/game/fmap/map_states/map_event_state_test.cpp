/*
 * Drives the map's event state through its steps: start of a common event, its frames, the
 * processing at its end, and the wait for the field task. The main executable's event driver runs
 * small scripts, while the routines around the state are fakes steered by the fixture's members.
 * Most tests build a main work whose event is about to end, set variables or a map change request,
 * run one step and compare state, step, flags and exit reason. The restart and screen effect
 * states are tested at the end, partly through the map main task that calls states from a table.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "game/dll_main_calls.h"
#include "game/fmap/map_states/map_state_records.h"
#include "game/fmap/screen_effects/seff.h"
#include "game/main/core/glb_data.h"
#include "support/game/fmap/map_states/map_state_fixture.h"
// (after the fixture: gtest before the game library's names)
#include "game/main/core/evt.h"
#include "support/game/main/core/evt_script.h"

namespace {
using W = CMMF_MainWork;

class EventStateTest : public MapStateFixture {
protected:
    static constexpr u32 EVENT_NOS = TEST_DATA, TASK = TEST_DATA + 0x100, OTHER_LABEL = TEST_DATA + 0x200,
                         FAKE_EVENT_MAIN = TEST_DATA + 0x300;
    static constexpr u32 ENDS_AT_ONCE = 20;
    // The fakes read these members when they are called, so a test can change an answer between
    // two steps. The defaults describe a quiet end of an event: field task alive, box closed, no
    // button pressed and nothing found.
    s32 id_kind = 0, box_closed = 1, task_alive = 1, task_opening = 0, walk_button = 0;
    s32 talk_found = 0, sys_found = 0, talk_table_arg = 99;
    u32 npc_info = 0, item_box = 0;
    std::map<s32, s32> sound_stat;           // by sound number; absent = 0 (silent)
    std::map<s32, std::pair<u16, u16>> area;  // map number -> area, kind

    void SetUp() override {
        MapStateFixture::SetUp();
        host_event_vars();
        // The event driver is the main executable's own: the common events
        // 10..13 yield once and end on the next frame, event 20 ends at once.
        for (Callee DllMainCalls::*e :
             {&DllMainCalls::EVTHI_StartEvent, &DllMainCalls::EVTHI_RestartEvent, &DllMainCalls::EVTHI_EventMain})
            dll_main_calls.*e = dll_main_call_defaults.*e;
        evt_machine_tables(c);
        for (u32 n = 10; n <= 13; n++) put_event(n, EvtScript().op(evt_cmd::YIELD).op(evt_cmd::END));
        put_event(ENDS_AT_ONCE, EvtScript().op(evt_cmd::END));
        fake(at(M.FMAP_ChkID), [this](EeCtx* c) { ret(c, id_kind); });
        fake(at(M.CMMF_IsItemBoxClosed), [this](EeCtx* c) { ret(c, box_closed); });
        fake(at(M.FMAP_TaskStatusChk), [this](EeCtx* c) { ret(c, task_alive); });
        fake(at(M.FMAP_TaskOpen), [this](EeCtx* c) { ret(c, task_opening); });
        fake(at(M.CMMF_WalkButtonChk), [this](EeCtx* c) {
            // The button check changes the state itself, so the fake does too; the event state
            // must not put the work back to walking after a non-zero answer.
            if (walk_button) W::state.set(c, arg(c, 0), 3), W::step.set(c, arg(c, 0), 0);
            ret(c, walk_button);
        });
        fake(at(M.CMMF_FindTalkEntry), [this](EeCtx* c) {
            // Argument 5 is the table number, after the id and the four output addresses.
            talk_table_arg = arg<s32>(c, 5);
            ret(c, talk_found);
        });
        fake(at(M.CMMF_FindSysMenuEntry), [this](EeCtx* c) { ret(c, sys_found); });
        fake(at(M.CMMF_FindNpcInfo), [this](EeCtx* c) { ret(c, npc_info); });
        fake(at(M.CMMF_DoEvent_CheckItemBox), [this](EeCtx* c) { ret(c, item_box); });
        fake(at(M.CMMF_GetAreaBgm), [](EeCtx* c) { ret(c, 60); });
        fake(at(M.FMAP_getMapAreaNo), [this](EeCtx* c) {
            // A map that no test entered is added here with area 0 and kind 0. Either output
            // address may be zero.
            auto [a, k] = area[arg<s16>(c, 0)];
            if (arg(c, 1)) wr16(c, arg(c, 1), a);
            if (arg(c, 3)) wr16(c, arg(c, 3), k);
        });
        fake(addr_of::SNDDRV_GetStat, [this](EeCtx* c) { ret(c, sound_stat[arg<u16>(c, 0)]); });
        for (u32 a : {addr_of::SNDDRV_StartSound, addr_of::SNDDRV_StopSound, addr_of::SWEF_SetLFilterForBattle,
                      addr_of::SWEF_BlurMake})
            fake(a);
        for (const Off* r : {&M.CMMF_SmallMapClose, &M.CMMF_KeepReturnLocation, &M.CPT_RgstTask, &M.CPT_DelTask,
                             &M.HFaceAnimInit, &M.HFaceAnimRegistTask, &M.EVPF_PachiStart, &M.FMAP_IventOpenDoor,
                             &M.CMMF_SetNextLocation, &M.screen_effect_start, &M.lf_remove, &M.FMAP_TaskWakeup,
                             &M.FMAP_TaskDispOff, &M.MNMF_GSysMenuMainSend})
            fake(at(*r));
        // Common event numbers 10..13 on every map kind.
        put(EVENT_NOS, {10, 11, 12, 13});
        for (u32 k = 0; k < 3; k++) wr32(c, at(M.CMMF_CommonEventNoTable) + 4 * k, EVENT_NOS);
        // No map is kept yet, so the 30 found after the start test can only have been written by
        // the routine.
        wr32(c, at(M.CMMF_PrevMapNo), 0xFFFFFFFF);
        u32 post = at(M.CMMF_PostEventTable);
        // By the request kinds the event commands write: 2 and 3 map
        // changes, 4 a battle, 6 a talk again; 0, 1 and 5 the other exits.
        const Off* labels[] = {&M.CMMF_StateEvent_exit_11,  &M.CMMF_StateEvent_exit_12,    &M.CMMF_StateEvent_new_kind,
                               &M.CMMF_StateEvent_new_kind, &M.CMMF_StateEvent_exit_battle, &M.CMMF_StateEvent_exit_13,
                               &M.CMMF_StateEvent_talk_again};
        // The request kind is the index into these seven words, which makes 7 the first kind
        // outside the table.
        for (u32 i = 0; i < 7; i++) wr32(c, post + 4 * i, at(*labels[i]));
        GlbMapNo.set(c, 30);
        area[30] = {5, 0};
    }
    u32 event_work(u8 kind, u32 flags) {
        u32 w = main_work();
        W::state.set(c, w, 7);
        W::event_bits.set(c, w, kind);
        W::flags.set(c, w, flags);
        // The three subjects have different numbers, so variable 0 tells which of them the start
        // took: 2100 for an examine, 500 for a talk, 2900 for a touch.
        W::examine_id.set(c, w, 2100);
        W::talk_partner.set(c, w, 500);
        W::touch_id.set(c, w, 2900);
        return w;
    }
    // Event n (below 32) of the common event block, or of the restart
    // block: up to 16 bytes of script at 0x200 + 16 n.
    u32 script_at(u32 block, u32 n) const { return block + 0x200 + 0x10 * n; }
    void put_event(u32 n, const EvtScript& s, const Off& block = M.CMMF_CommonEventData) {
        // Each script has 16 bytes; a longer one would run into the script of the next event
        // number.
        evt_put_event(c, at(block), n, script_at(at(block), n), s);
    }
    // The work at the end of an event with common event index `ev`: the
    // driver runs a script whose next command ends it.
    u32 ended(u8 kind, u32 flags, s16 ev = 2) {
        u32 w = event_work(kind, flags);
        W::step.set(c, w, 1);
        W::common_event.set(c, w, ev);
        // The driver is started directly, without the state's step 0. The script holds nothing but
        // its end, so the next step of the state meets the end of the event and goes through all
        // that follows in one call.
        call(c, 0, dll_main_calls.EVTHI_StartEvent, at(M.CMMF_CommonEventData), ENDS_AT_ONCE);
        return w;
    }
    s32 step(u32 w) { return run(M.CMMF_StateEvent, {w}); }
    // The common event the driver runs, 0 for none of them.
    u32 started_event() {
        // The running event is known by where its script begins, so a script top of 0 left by a
        // test means that none has started.
        for (u32 n = 10; n <= 13; n++)
            if (EvtScriptTop.get(c) == script_at(at(M.CMMF_CommonEventData), n)) return n;
        return 0;
    }
};

TEST_F(EventStateTest, TheStartPicksTheCommonEventAndClearsLeftovers) {
    // The flag values show what the start consumes. 0x5000000 becomes 0x81000000: 0x4000000 goes
    // and 0x1000000 stays for another time, whereas 0x1000000 alone is cleared. 0x80000000 is
    // added in each case but the examine.
    struct Case {
        const char* what;
        u8 kind;
        u32 flags;
        s32 id_kind;
        s32 box_closed;
        u32 event_no;
        u32 flags_after;
        std::map<u32, s32> want;
        bool keeps_location;
    } cases[] = {
        {"touch of a door", 0x02, 0, 2, 1, 12, 0x80100000, {{0, 2900}, {1, 1}, {34, 1}, {35, 0}}, false},
        {"examine of an open box", 0x04, 0, 0, 0, 12, 0, {{0, 2100}, {1, 0}, {34, 0}, {35, 1}}, true},
        {"talk", 0x08, 0, 0, 1, 12, 0x80000000, {{0, 500}, {1, 1}}, true},
        {"area exit", 0x00, 0x200000, 0, 1, 12, 0x80200000, {{0, 2900}, {1, 1}, {34, 1}}, false},
        {"plain, both flags", 0x00, 0x5000000, 0, 1, 10, 0x81000000, {}, false},
        {"plain", 0x00, 0x1000000, 0, 1, 10, 0x80000000, {}, false},
        {"with faces", 0x00, 0x2800000, 0, 1, 11, 0x80800000, {}, false},
        {"effect request", 0x00, 0x80000, 0, 1, 13, 0x80080000, {{0, 0x33}, {1, 0}, {2, 4}, {3, 6}}, false},
    };
    u32 req = at(M.CMMF_EffectReq);
    // The effect request reaches the script through variables: 0x33 comes out in variable 0 and 6
    // in variable 3.
    wr16(c, req + 2, 0x33), wr16(c, req + 4, 6), wr8(c, req + 6, 1);
    wr16(c, at(M.CMMF_EffectMode), 1);
    for (const Case& k : cases) {
        calls.clear(), vars.clear(), arrays.clear();
        // The 7 in variables 34 and 35 stands for a leftover; the door touch must turn it into 1
        // and 0.
        vars[34] = vars[35] = 7;
        id_kind = k.id_kind, box_closed = k.box_closed;
        // A map change request or sound mark left from an earlier event would act at the end of
        // this one, so the start has to clear both.
        GlbMapChangeReq.set(c, 1), GlbSoundKeep.set(c, 1);
        EvtScriptTop.set(c, 0);
        u32 w = event_work(k.kind, k.flags);
        EXPECT_EQ(step(w), 1) << k.what;
        EXPECT_EQ(W::step.get(c, w), 1) << k.what;
        EXPECT_EQ(started_event(), k.event_no) << k.what;
        EXPECT_EQ(EvtScriptPos.get(c), 1) << k.what << ": the first frame ran up to the yield";
        EXPECT_EQ(W::flags.get(c, w), k.flags_after) << k.what;
        for (auto [n, v] : k.want) EXPECT_EQ(vars[n], v) << k.what << " variable " << n;
        EXPECT_EQ(calls_to(at(M.CMMF_KeepReturnLocation)).size(), k.keeps_location ? 1u : 0u) << k.what;
        EXPECT_EQ(calls_to(at(M.HFaceAnimRegistTask)).size(), k.event_no == 11 ? 1u : 0u) << k.what;
        EXPECT_EQ(GlbMapChangeReq.get(c), 0);
        EXPECT_EQ(GlbSoundKeep.get(c), 0);
        // In array 92 the script asks for sounds by slot. The start fills both slots with -1, so
        // an event that asks for nothing leaves no request behind.
        EXPECT_EQ(vars[18], -1);
        EXPECT_EQ((arrays[{92, 0}]), -1);
        EXPECT_EQ((arrays[{92, 1}]), -1);
        EXPECT_EQ(calls_to(at(M.CPT_RgstTask)).size(), 1u);
    }
    EXPECT_EQ(rd32(c, at(M.CMMF_PrevMapNo)), 30u);  // kept by the door touch
}

TEST_F(EventStateTest, EventEndProcessing) {
    // Each setup returns a work that stands at the end of its event and runs after the loop has
    // reset the shared values, so it states only what differs from a quiet end.
    struct Case {
        const char* what;
        std::function<u32()> setup;
        s16 state;
        s32 result;
        s16 reason;
        u32 flags_set, flags_clear;
    } cases[] = {
        {"nothing else: walk", [&] { return ended(0x02, 0); }, 2, 0, 0, 0, 0},
        {"the pad opens a menu", [&] { walk_button = 1; return ended(0x02, 0, 1); }, 3, 0, 0, 0, 0},
        {"move declined", [&] {
             // Variable 34 at 0 takes the move back: the flags in 0x700000 are cleared and the
             // player walks on.
             vars[34] = 0;
             wr32(c, at(M.CMMF_PrevMapNo), 28);
             return ended(0x02, 0x100000);
         }, 2, 0, 0, 0, 0x700000},
        {"door, same area", [&] {
             vars[34] = 1;
             // The current map is also 30, so both lie in area 5 and the move goes to state 10
             // without leaving through the exit state.
             wr32(c, at(M.CMMF_PrevMapNo), 30);
             return ended(0x02, 0x100000);
         }, 10, 0, 0, 0x100000, 0},
        {"area exit to another area", [&] {
             vars[34] = 1;
             // Map 31 lies in area 6 and the kept map 30 in area 5; a change of area goes through
             // state 1. Destination kind 1 gives reason 9.
             GlbMapNo.set(c, 31), area[31] = {6, 0};
             wr32(c, at(M.CMMF_PrevMapNo), 30);
             u32 w = ended(0, 0x200000);
             W::dest_kind.set(c, w, 1);
             return w;
         }, 1, 0, 9, 0x200000, 0},
        {"event map change, code 3", [&] {
             vars[34] = 1;
             // Request kind 3 goes to state 10 even though the areas differ, 5 against 6, and
             // trades the flag 0x400000 for 0x10000.
             GlbMapChangeReq.set(c, 1), GlbMapChangeKind.set(c, 3);
             GlbMapNo.set(c, 31), area[31] = {6, 0};
             wr32(c, at(M.CMMF_PrevMapNo), 30);
             return ended(0, 0x400000);
         }, 10, 0, 0, 0x10000, 0x400000},
        {"event map change to a dungeon, code 2", [&] {
             GlbMapChangeReq.set(c, 1), GlbMapChangeKind.set(c, 2);
             // Here the kind of the new map's area decides: kind 2 gives reason 10.
             GlbMapNo.set(c, 90), area[90] = {30, 2};
             return ended(0, 0);
         }, 1, 0, 10, 0, 0},
        {"battle", [&] { GlbMapChangeReq.set(c, 1), GlbMapChangeKind.set(c, 4); return ended(0x04, 0); }, 1, 0, 7, 0, 0},
        {"exit 11", [&] { GlbMapChangeReq.set(c, 1), GlbMapChangeKind.set(c, 0); return ended(0, 0); }, 1, 0, 11, 0, 0},
        {"exit 12", [&] { GlbMapChangeReq.set(c, 1), GlbMapChangeKind.set(c, 1); return ended(0, 0); }, 1, 0, 12, 0, 0},
        {"exit 13", [&] { GlbMapChangeReq.set(c, 1), GlbMapChangeKind.set(c, 5); return ended(0, 0); }, 1, 0, 13, 0, 0},
        {"code 7 lies outside the table", [&] { GlbMapChangeReq.set(c, 1), GlbMapChangeKind.set(c, 7); return ended(0, 0); }, 7, 1, 0, 0, 0},
        {"talk again: save point", [&] {
             GlbMapChangeReq.set(c, 1), GlbMapChangeKind.set(c, 6);
             // The talk entry is found in both talk cases; -1 in variable 0 is what turns state 4
             // into state 5.
             talk_found = 1, vars[0] = -1;
             return ended(0x04, 0);
         }, 5, 0, 0, 0, 0},
        {"talk again: talk", [&] {
             GlbMapChangeReq.set(c, 1), GlbMapChangeKind.set(c, 6);
             talk_found = 1;
             return ended(0x04, 0);
         }, 4, 0, 0, 0, 0},
        {"talk again, not found", [&] { GlbMapChangeReq.set(c, 1), GlbMapChangeKind.set(c, 6); return ended(0x04, 0); }, 2, 0, 0, 0, 0},
        {"field task gone", [&] { task_alive = 0; return ended(0, 0); }, 7, 1, 0, 0, 0},
        {"game-system menu behind faces", [&] { return ended(0, 0x1000, 1); }, 13, 0, 0, 0, 0},
        {"effect request", [&] { return ended(0, 0x80000, 3); }, 8, 0, 0, 0, 0},
        {"talk in a dungeon", [&] {
             // On map kind 2 a talk goes to the talk state; the later talk cases run on kind 0 and
             // look for a system menu entry.
             wr32(c, at(M.CMMF_MapKind), 2);
             talk_found = 1;
             return ended(0x08, 0);
         }, 4, 0, 0, 0, 0},
        {"talk: game-system menu", [&] { sys_found = 1; return ended(0x08, 0); }, 13, 0, 0, 0, 0},
        {"talk: menu locked", [&] { sys_found = 1, vars[86] = 1; return ended(0x08, 0); }, 2, 0, 0, 0, 0},
        {"examine: NPC information", [&] { vars[35] = 1, npc_info = 0x1A50000; return ended(0x04, 0); }, 9, 0, 0, 0x8000, 0},
        {"examine: closed box", [&] { vars[35] = 1, item_box = 0x1A50000; return ended(0x04, 0); }, 9, 0, 0, 0x4000, 0},
        {"examine: open box", [&] { vars[35] = 1, item_box = 0x1A50000, box_closed = 0; return ended(0x04, 0); }, 2, 0, 0, 0, 0},
    };
    for (const Case& k : cases) {
        calls.clear(), vars.clear(), arrays.clear();
        // The reset comes before the setup because the setups change these same members; after it,
        // it would wipe out the case.
        walk_button = talk_found = sys_found = 0, task_alive = box_closed = 1, npc_info = item_box = 0;
        GlbMapChangeReq.set(c, 0), GlbMapNo.set(c, 30);
        wr32(c, at(M.CMMF_MapKind), 0);
        u32 w = k.setup();
        EXPECT_EQ(step(w), k.result) << k.what;
        EXPECT_EQ(W::state.get(c, w), k.state) << k.what;
        // A new state begins at step 0. Staying in state 7 means either step 3, waiting for the
        // field task, or step 1 with a request kind outside the table.
        EXPECT_EQ(W::step.get(c, w), k.state == 7 ? (task_alive ? 1 : 3) : 0) << k.what;
        EXPECT_EQ(W::exit_reason.get(c, w), k.reason) << k.what;
        u32 after = W::flags.get(c, w);
        EXPECT_EQ(after & k.flags_set, k.flags_set) << k.what;
        EXPECT_EQ(after & k.flags_clear, 0u) << k.what;
        // The task registered at the start is deleted once at the end, whichever way the event
        // goes on.
        EXPECT_EQ(calls_to(at(M.CPT_DelTask)).size(), 1u) << k.what;
        if (k.state == 7 && task_alive) EXPECT_EQ(GlbMapChangeReq.get(c), 1) << k.what;  // the request stays
    }
}

TEST_F(EventStateTest, MovesAfterTheEvent) {
    // A door: opened, the location applied and the screen effect started
    // before the map change; the light filters stay.
    vars[34] = 1;
    wr32(c, at(M.CMMF_PrevMapNo), 30);
    // The kept map 30 is in area 5 and the new one in area 6, so the door leads through the exit
    // state, with reason 8.
    GlbMapNo.set(c, 31), area[31] = {6, 0};
    u32 w = ended(0x02, 0x100000);
    step(w);
    ASSERT_EQ(calls_to(at(M.FMAP_IventOpenDoor)).size(), 1u);
    EXPECT_EQ(calls_to(at(M.FMAP_IventOpenDoor))[0].a[0], 2900u);
    EXPECT_EQ(calls_to(at(M.FMAP_IventOpenDoor))[0].a[1], w + 24);
    // The location is applied from the record at offset 20 of the main work, the same one the walk
    // check hands over for an exit.
    EXPECT_EQ(calls_to(at(M.CMMF_SetNextLocation))[0].a[0], w + 20);
    EXPECT_EQ(calls_to(at(M.screen_effect_start))[0].a[0], 11u);
    EXPECT_EQ(W::exit_reason.get(c, w), 8);
    EXPECT_EQ(W::event_bits.get(c, w), 1);  // marked as an area exit
    EXPECT_EQ(vars[19], 31);
    EXPECT_TRUE(calls_to(at(M.lf_remove)).empty());

    // Declined: the map number goes back to the one kept at the start.
    calls.clear();
    vars[34] = 0;
    w = ended(0x02, 0x100000);
    EXPECT_EQ(step(w), 0);
    // The map number was still 31 when the event ended, as the routine that applies the location
    // is a fake; declining restores the 30 kept before.
    EXPECT_EQ(GlbMapNo.get(c), 30);
    EXPECT_EQ(W::event_bits.get(c, w), 0);
    EXPECT_TRUE(calls_to(at(M.FMAP_IventOpenDoor)).empty());

    // An area exit into a dungeon area at or above 27 keeps the map and
    // drops the light filters.
    calls.clear();
    vars[34] = 1;
    // Area 27 is the lowest that counts as high, so this case stands right on the limit.
    GlbMapNo.set(c, 95), area[95] = {27, 2};
    w = ended(0, 0x200000);
    W::dest_kind.set(c, w, 2);
    step(w);
    EXPECT_EQ(rd32(c, at(M.CMMF_HighAreaMapNo)), 95u);
    EXPECT_EQ(W::exit_reason.get(c, w), 10);
    EXPECT_EQ(calls_to(at(M.lf_remove)).size(), 1u);
}

TEST_F(EventStateTest, TalkAgainChoosesItsTable) {
    GlbMapChangeReq.set(c, 1), GlbMapChangeKind.set(c, 6);
    struct Case {
        s16 id;
        s32 var7, table;
    } cases[] = {{12, 1, 0}, {12, 0, 4}, {13, 1, -1}};
    // Subject 12 asks variable 7 for its table, 0 when it is set and 4 when it is not; subject 13
    // passes -1, which searches the tables in turn.
    for (const Case& k : cases) {
        vars[7] = k.var7;
        // The request is used up at the end of each event and has to be made again for the next
        // case.
        GlbMapChangeReq.set(c, 1);
        u32 w = ended(0x04, 0);
        W::examine_id.set(c, w, k.id);
        step(w);
        EXPECT_EQ(talk_table_arg, k.table) << k.id << " " << k.var7;
    }
}

TEST_F(EventStateTest, MusicAfterAPlainEvent) {
    // The three sources of music have their own numbers, so the started sound tells which was
    // chosen: 60 for the area, 61 for the saved one, and 50 to 52 for those the event asks for.
    wr32(c, at(M.CMMF_SavedBgmNo), 61);
    put_words(at(M.CMMF_DefaultSlotSound), {0xFFFFFFFF, 0xFFFFFFFF});
    // With no sound requested, slot 0 decides. Sound 40 with status 0 is followed by area music
    // 60, and with status 2 it plays on. Flag 0x4 starts the saved 61 and flag 0x1 the area's 60
    // even over a playing sound. A mark in array 102 makes the end of the event pass over that
    // slot.
    struct Case {
        const char* what;
        u32 flags;
        s32 slot0_now, slot0_stat, want0, want1, keep0, keep1;
        std::vector<u32> started;
        s32 slot0_after, slot1_after;
    } cases[] = {
        {"event sounds in both slots", 0, -1, 0, 50, 51, 0, 0, {50, 51}, 50, 51},
        {"slot 1 kept", 0, -1, 0, 50, 51, 0, 1, {50}, 50, -1},
        {"a requested sound already playing", 0, -1, 0, 52, -1, 0, 0, {}, -1, -1},
        {"none: area music", 0, 40, 0, -1, -1, 0, 0, {60}, 60, -1},
        {"none: slot 0 still playing", 0, 40, 2, -1, -1, 0, 0, {}, 40, -1},
        {"none: the kept music", 0x4, 40, 2, -1, -1, 0, 0, {61}, 61, -1},
        {"none: area music again", 0x1, 40, 2, -1, -1, 0, 0, {60}, 60, -1},
        {"slot 0 kept", 0, 40, 0, -1, -1, 1, 0, {}, 40, -1},
    };
    for (const Case& k : cases) {
        calls.clear(), arrays.clear();
        // The map is built anew for each case, so a status from an earlier case cannot count as
        // playing.
        sound_stat = {{52, 1}, {40, k.slot0_stat}};
        GlbMapSound.set(c, 0, k.slot0_now), GlbMapSound.set(c, 1, -1);
        arrays[{92, 0}] = k.want0, arrays[{92, 1}] = k.want1;
        arrays[{102, 0}] = k.keep0, arrays[{102, 1}] = k.keep1;
        u32 w = ended(0, k.flags, 0);
        step(w);
        std::vector<u32> started;
        for (const FakeCall& s : calls_to(addr_of::SNDDRV_StartSound)) started.push_back((u32)s.a[0]);
        EXPECT_EQ(started, k.started) << k.what;
        EXPECT_EQ(GlbMapSound.get(c, 0), k.slot0_after) << k.what;
        EXPECT_EQ(GlbMapSound.get(c, 1), k.slot1_after) << k.what;
        // Both music flags are used up even when nothing was started, or they would act again
        // after the next event.
        EXPECT_EQ(W::flags.get(c, w) & 0x5u, 0u);
        EXPECT_EQ(rd32(c, at(M.CMMF_AreaBgmNo)), 60u);
    }
    // The event handled the music itself: only the area's number is read.
    calls.clear();
    GlbSoundKeep.set(c, 1);
    // Flags 0x1 and 0x4 would each start music here; the sound mark overrides them and is itself
    // cleared.
    step(ended(0, 0x5, 0));
    EXPECT_TRUE(calls_to(addr_of::SNDDRV_StartSound).empty());
    EXPECT_EQ(GlbSoundKeep.get(c), 0);
}

TEST_F(EventStateTest, ShipMusicAfterAnExamine) {
    wr32(c, at(M.CMMF_ShipBgmNo), 70);
    wr32(c, at(M.CMMF_ShipStopBgmNo), 71);
    GlbMapNo.set(c, 0), area[0] = {1, 0};
    // Vehicle 0x01 wants sound 70 and 0x81 wants sound 3. With 0x01 and sound 3 playing, 3 is
    // stopped and 70 started; with 70 already playing nothing happens. Vehicle 0 leaves the music
    // alone.
    struct Case {
        u8 vehicle;
        std::map<s32, s32> stat;
        s32 slot0_before;
        bool started;
        s32 slot0_after;
        std::vector<u32> stopped;
    } cases[] = {
        {0x01, {}, -1, true, 70, {}},
        {0x01, {{70, 1}}, -1, false, -1, {}},
        {0x01, {{3, 2}}, -1, true, 70, {3}},
        {0x81, {{40, 1}}, 40, true, 3, {40}},
        {0x81, {{71, 2}}, -1, true, 3, {71}},
        {0x00, {}, -1, false, -1, {}},
    };
    for (const Case& k : cases) {
        calls.clear(), arrays.clear();
        vars[35] = 1;
        GlbVehicle.set(c, k.vehicle);
        sound_stat = k.stat;
        GlbMapSound.set(c, 0, k.slot0_before);
        arrays[{92, 0}] = -1;
        u32 w = ended(0x04, 0);
        EXPECT_EQ(step(w), 0);
        EXPECT_EQ(W::state.get(c, w), 2);
        EXPECT_EQ((W::flags.get(c, w) & 0x2) != 0, k.started) << (int)k.vehicle;
        // When the ship's music was started the step ends there and the pad is not asked, so a
        // button cannot open a menu in that frame.
        EXPECT_EQ(calls_to(at(M.CMMF_WalkButtonChk)).empty(), k.started) << (int)k.vehicle;
        EXPECT_EQ(GlbMapSound.get(c, 0), k.slot0_after) << (int)k.vehicle;
        std::vector<u32> stopped;
        for (const FakeCall& s : calls_to(addr_of::SNDDRV_StopSound)) stopped.push_back((u32)s.a[0]);
        EXPECT_EQ(stopped, k.stopped) << (int)k.vehicle;
    }
}

TEST_F(EventStateTest, ASmallScriptSteersTheEndOfTheEvent) {
    // A door touch lets the event move the player (variable 34 is 1 at the
    // start); a script that takes the move back keeps the player on the map.
    struct Case {
        const char* what;
        EvtScript script;
        bool declined;
    } cases[] = {
        {"the script declines the move",
         EvtScript().op(evt_cmd::SET).var(34).imm(0).op(evt_cmd::YIELD).op(evt_cmd::END), true},
        {"the script lets it be", EvtScript().op(evt_cmd::YIELD).op(evt_cmd::END), false},
    };
    event_vars();
    id_kind = 2;
    wr32(c, at(M.CMMF_PrevMapNo), 30);
    GlbMapNo.set(c, 31), area[31] = {6, 0};
    for (const Case& k : cases) {
        calls.clear();
        // The door touch starts common event 12, so the case's script replaces the one the fixture
        // put there.
        put_event(12, k.script);
        u32 w = event_work(0x02, 0);
        EXPECT_EQ(step(w), 1) << k.what;  // started, and running up to the yield
        EXPECT_EQ(W::step.get(c, w), 1) << k.what;
        // The start writes 1 into variable 34 before the script's first frame, so a script that
        // sets it to 0 has the last word.
        EXPECT_EQ(var(34), k.declined ? 0u : 1u) << k.what;
        EXPECT_TRUE(calls_to(at(M.CPT_DelTask)).empty()) << k.what;
        EXPECT_EQ(step(w), 0) << k.what;  // the end, and what follows
        EXPECT_EQ(calls_to(at(M.CPT_DelTask)).size(), 1u) << k.what;
        EXPECT_EQ(W::state.get(c, w), k.declined ? 2 : 10) << k.what;
        EXPECT_EQ(calls_to(at(M.FMAP_IventOpenDoor)).size(), k.declined ? 0u : 1u) << k.what;
    }
}

TEST_F(EventStateTest, ARestartRunsWithinTheSameFrame) {
    // The restart state, entered in the middle of a frame, restarts common
    // event 3 of the restart block in the same frame; a running wait entry
    // stays, and the new script runs from the next frame on.
    wr32(c, at(M.CMMF_StateTable) + 4 * 7, at(M.CMMF_StateEvent));
    wr32(c, at(M.CMMF_StateTable) + 4 * 12, at(M.CMMF_StateEventRestart));
    put_event(3, EvtScript().op(evt_cmd::YIELD).op(evt_cmd::END), M.CMMF_RestartEventData);
    u32 w = ended(0, 0, 3);
    W::state.set(c, w, 12), W::step.set(c, w, 0);
    // The task's second word is the address of the main work.
    put_words(TASK, {0, w});
    EVTHI_WaitEntry::state.set(c, EVTHI_WaitTbl, EVT_WAIT_RUN);
    run(M.CMMF_MapMainTask, {TASK});
    EXPECT_EQ(EvtScriptTop.get(c), script_at(at(M.CMMF_RestartEventData), 3));
    // Position 0 shows that the new script was set up but has not run a command yet; the next
    // frame brings it to the yield at position 1.
    EXPECT_EQ(EvtScriptPos.get(c), 0);
    EXPECT_EQ(W::state.get(c, w), 7);
    EXPECT_EQ(W::step.get(c, w), 1);
    EXPECT_EQ(EVTHI_WaitEntry::state.get(c, EVTHI_WaitTbl), EVT_WAIT_RUN);
    // The restarted script yields while the entry runs: the event waits.
    run(M.CMMF_MapMainTask, {TASK});
    EXPECT_EQ(EvtScriptPos.get(c), 1);
    EXPECT_EQ(W::state.get(c, w), 7);
    // Other steps of the restart state do nothing.
    W::state.set(c, w, 12), W::step.set(c, w, 1);
    EXPECT_EQ(run(M.CMMF_StateEventRestart, {w}), 1);
    EXPECT_EQ(W::state.get(c, w), 12);
}

TEST_F(EventStateTest, AnAnswerOfTwoGoesToTheRestartState) {
    // The event state takes 2 from the frame function for a restart. The
    // main executable's driver answers only 0 and 1, so that answer alone
    // is a fake's; the restart itself is the driver's own.
    wr32(c, at(M.CMMF_StateTable) + 4 * 7, at(M.CMMF_StateEvent));
    wr32(c, at(M.CMMF_StateTable) + 4 * 12, at(M.CMMF_StateEventRestart));
    put_event(3, EvtScript().op(evt_cmd::END), M.CMMF_RestartEventData);
    u32 w = ended(0, 0, 3);
    put_words(TASK, {0, w});
    // The swap has to follow the call of ended(), and only the frame function is exchanged:
    // starting and restarting stay with the driver.
    dll_main_calls.EVTHI_EventMain = FAKE_EVENT_MAIN;
    fake(FAKE_EVENT_MAIN, [](EeCtx* c) { ret(c, 2); });
    run(M.CMMF_MapMainTask, {TASK});
    EXPECT_EQ(EvtScriptTop.get(c), script_at(at(M.CMMF_RestartEventData), 3));
    EXPECT_EQ(W::state.get(c, w), 7);
    // The restart state has handed over to step 1 within this one call; if it had waited for the
    // next frame, the state would still be 12.
    EXPECT_EQ(W::step.get(c, w), 1);
}

TEST_F(EventStateTest, TheFieldTaskReopensBeforeWalking) {
    task_alive = 0;
    // The flags 0x1000 and 0x2000 stand for a menu that is still open while the field task is
    // gone, so the event cannot go straight back to walking.
    u32 w = ended(0, 0x1000 | 0x2000, 0);
    EXPECT_EQ(step(w), 1);
    EXPECT_EQ(W::step.get(c, w), 3);
    EXPECT_EQ(calls_to(addr_of::SWEF_SetLFilterForBattle).size(), 1u);
    // While the task is opening the step answers 1 and stays in state 7, so the map is not walked
    // before the field is back.
    task_opening = 1;
    EXPECT_EQ(step(w), 1);
    EXPECT_EQ(W::state.get(c, w), 7);
    task_opening = 0;
    EXPECT_EQ(step(w), 0);
    EXPECT_EQ(W::state.get(c, w), 2);
    // 0x2000 is used up and 0x800 takes its place, while 0x1000 stays until the menu has had its
    // answer.
    EXPECT_EQ(W::flags.get(c, w), 0x1000u | 0x800u);
    ASSERT_EQ(calls_to(at(M.MNMF_GSysMenuMainSend)).size(), 1u);
    EXPECT_EQ(calls_to(at(M.MNMF_GSysMenuMainSend))[0].a[0], 1u);
    // Once answered, the menu gets variable 87; 0 lets it go.
    calls.clear();
    // The second pass goes through step 3 again with 0x1000 and 0x800 still set. The menu is sent
    // the 0 of variable 87, and both flags fall.
    vars[87] = 0;
    W::state.set(c, w, 7), W::step.set(c, w, 3);
    step(w);
    EXPECT_EQ(calls_to(at(M.MNMF_GSysMenuMainSend))[0].a[0], 0u);
    EXPECT_EQ(W::flags.get(c, w), 0u);
    // Steps past the last do nothing.
    calls.clear();
    W::state.set(c, w, 7), W::step.set(c, w, 4);
    EXPECT_EQ(step(w), 1);
    // The largest halfword checks that the step is held against a limit and not used as an index
    // as it stands.
    W::step.set(c, w, 0xFFFF);
    EXPECT_EQ(step(w), 1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventStateTest, TheScreenEffectExit) {
    s32 running = 1;
    fake(at(M.SeffRows::query), [&](EeCtx* c) { ret(c, running); });
    u32 w = main_work();
    W::state.set(c, w, 11);
    EXPECT_EQ(run(M.CMMF_StateEffectExit, {w}), 1);
    running = 0;
    // The effect has ended by now, but only step 0 acts on it, so step 1 must still answer 1.
    W::step.set(c, w, 1);
    EXPECT_EQ(run(M.CMMF_StateEffectExit, {w}), 1);
    W::step.set(c, w, 0);
    EXPECT_EQ(run(M.CMMF_StateEffectExit, {w}), 0);
    EXPECT_EQ(W::state.get(c, w), 1);
    // The calls are counted over all three runs, so the two waiting ones must not have turned the
    // display off or dropped the light filters.
    EXPECT_EQ(calls_to(at(M.FMAP_TaskDispOff)).size(), 1u);
    EXPECT_EQ(calls_to(at(M.lf_remove)).size(), 1u);
}

TEST_F(EventStateTest, APostEventWordOfNoContinuationRunsOnThere) {
    fake(OTHER_LABEL, [](EeCtx* c) {
        W::state.set(c, arg(c, 0), 6);
        ret(c, 0);
    });
    // Request kind 2 now leads to a routine that is none of the state's own continuations. It gets
    // the main work as its argument, and its answer 0 becomes the answer of the step.
    wr32(c, at(M.CMMF_PostEventTable) + 4 * 2, OTHER_LABEL);
    GlbMapChangeReq.set(c, 1), GlbMapChangeKind.set(c, 2);
    u32 w = ended(0, 0);
    EXPECT_EQ(step(w), 0);
    EXPECT_EQ(W::state.get(c, w), 6);
}

}  // namespace
