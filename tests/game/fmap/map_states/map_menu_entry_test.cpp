/*
 * Checks the entries that start, poll and stop the map menu and the game system menu, the setup of
 * the map menu's message window, and the map state that opens the game system menu. Boot registers
 * a task, stores its record in a cell and puts the request into the task's work; query, break,
 * send and a second boot all depend on what that cell holds. The menu task bodies are faked, so
 * the tests write the work fields a real menu would write. The map state is driven one frame at a
 * time and reacts to bit 0x8000 of the menu's flags, which it turns into an area change.
 */
#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "game/dll_main_calls.h"
#include "game/fmap/screen_effects/seff.h"
#include "game/fmap/map_states/map_state_records.h"
#include "game/main/core/glb_data.h"
#include "game/main/core/sys_task.h"
#include "support/game/fmap/map_states/map_state_fixture.h"

namespace {

using MW = MNMF_MapMenuWork;
using GW = MNMF_GSysMenuWork;
using MainW = CMMF_MainWork;

// The cells are read afresh on each call, because boot fills them and a break or a close empties
// them. A record or work address kept by a test is good only as long as its task lives.
class MapMenuEntryTest : public MapStateFixture {
protected:
    void SetUp() override {
        MapStateFixture::SetUp();
        init_tasks();
    }
    u32 menu_rec() const { return rd32(c, MAP_MENU_CELL); }
    u32 gsys_rec() const { return rd32(c, at(M.MNMF_GSysMenuTaskRec)); }
    u32 work_of(u32 rec) const { return SYS_TaskRec::work.get(c, rec); }
    // The menu task bodies of the menu module: each run counted.
    int menu_runs = 0;
    // Boot stores these routine addresses in the task record, so a frame that runs the task lands
    // in the fake.
    void fake_menu_tasks() {
        fake(at(M.MNMF_MapMenuTask), [this](EeCtx*) { menu_runs++; });
        fake(at(M.MNMF_GSysMenuTask));
    }
};

TEST_F(MapMenuEntryTest, TheMapMenuStartsOnceAndQueryFollowsItUntilItEnds) {
    // The menu deletes itself in its second frame.
    fake(at(M.MNMF_MapMenuTask), [this](EeCtx* c) {
        // The first frame returns here with the menu still up, so query has to answer 1 once more
        // before the end.
        if (++menu_runs < 2) return;
        call(c, 0, addr_of::SYS_DelTask, arg(c, 0));
        // Query goes by this cell and not by the task list, so the ending menu has to empty it as
        // well as delete its task.
        wr32(c, MAP_MENU_CELL, 0);
    });
    EXPECT_EQ(run(M.MNMF_MapMenuMainQuery), 0);
    // The second argument is cut to a signed half: 0xFFFF5 leaves 0xFFF5, which is -11. The fourth
    // keeps all its 32 bits.
    run(M.MNMF_MapMenuMainBoot, {0x1234, 0xFFFF5, 7, 0xDEADBEEF});
    u32 rec = menu_rec();
    ASSERT_NE(rec, 0u);
    EXPECT_EQ(SYS_TaskRec::func.get(c, rec), at(M.MNMF_MapMenuTask));
    EXPECT_EQ(SYS_TaskRec::prio.get(c, rec), 100);
    u32 w = work_of(rec);
    EXPECT_EQ(MW::mode.get(c, w), 0x1234);
    EXPECT_EQ(MW::menuKind.get(c, w), -11);
    EXPECT_EQ(MW::facility.get(c, w), 7);
    EXPECT_EQ((u32)MW::msgBase.get(c, w), 0xDEADBEEFu);
    EXPECT_EQ(MW::stateStep.get(c, w), 0u);
    EXPECT_EQ(run(M.MNMF_MapMenuMainQuery), 1);  // before the menu has run

    run(M.MNMF_MapMenuMainBoot, {1, 2, 3, 4});  // a second request is ignored
    EXPECT_EQ(menu_rec(), rec);
    EXPECT_EQ(MW::mode.get(c, w), 0x1234);
    EXPECT_EQ((u32)MW::msgBase.get(c, w), 0xDEADBEEFu);

    frame();
    EXPECT_EQ(run(M.MNMF_MapMenuMainQuery), 1);
    frame();
    EXPECT_EQ(run(M.MNMF_MapMenuMainQuery), 0);
}

TEST_F(MapMenuEntryTest, BreakPutsBackTheWindowsOfAMenuPastItsFirstStep) {
    fake_menu_tasks();
    // The order of this list is part of the test: the calls reached are compared with it one by
    // one.
    const Off* resets[] = {&M.MNMF_WinReset1_jal, &M.MNMF_WinReset2_jal, &M.MNMF_WinReset3_jal,
                           &M.MNMF_WinReset4_jal, &M.MNMF_WinReset5_jal, &M.TMENU_StatusWinReset_jal,
                           &M.MNMF_WinReset7_jal};
    std::vector<u32> targets;
    // Each call site is aimed at a target of its own, so the recorded addresses tell which reset
    // ran and when.
    for (u32 i = 0; i < 7; i++) {
        u32 target = TEST_DATA + 0x10 * i;
        put_jal(at(*resets[i]), target);
        fake(target);
        targets.push_back(target);
    }
    // state_step is one word with the state in its low half and the step in its high half:
    // 0x00010000 is state 0 at step 1, and 3 is state 3 at step 0. Break skips the resets when the
    // whole word is 0.
    struct Case {
        const char* name;
        bool menu;
        u32 state_step;
        bool resets;
    };
    for (const Case& k : {Case{"no menu", false, 0, false}, Case{"state 0 step 0", true, 0, false},
                          Case{"step 1", true, 0x00010000, true}, Case{"state 3", true, 3, true}}) {
        calls.clear();
        menu_runs = 0;
        if (k.menu) {
            run(M.MNMF_MapMenuMainBoot, {0, 0, 0, 0});
            MW::stateStep.set(c, work_of(menu_rec()), k.state_step);
        }
        run(M.MNMF_MapMenuMainBreak);
        std::vector<u32> reached;
        for (const FakeCall& f : calls) reached.push_back(f.addr);
        EXPECT_EQ(reached, k.resets ? targets : std::vector<u32>{}) << k.name;
        EXPECT_EQ(menu_rec(), 0u) << k.name;
        EXPECT_EQ(run(M.MNMF_MapMenuMainQuery), 0) << k.name;
        // An empty cell does not prove that the task was deleted. Running a frame does: a task
        // still registered would raise menu_runs.
        frame();
        EXPECT_EQ(menu_runs, 0) << k.name;  // the task is gone
    }
}

TEST_F(MapMenuEntryTest, TheMessageWindowIsSetUpInItsOrderAndTakesTheSpeedSetting) {
    for (const Off* r : {&M.MsfRows::create, &M.set_insert_cb, &M.set_anim_cb_wnd, &M.set_anim_cb_pgcur,
                         &M.set_flag, &M.add, &M.set_space_size, &M.set_speed, &M.set_spk_color, &M.set_region,
                         &M.set_region_flag, &M.destroy})
        fake(at(*r));
    constexpr u32 OTHER = 0x1A10000, FIRST = 0x1A20000;
    // The routine yields two addresses, one as its result and one through its first argument.
    // Giving them different values lets the list below show that the one from the argument is
    // added first.
    fake(at(M.EVMF_GetMsgAddr), [](EeCtx* c) {
        wr32(c, arg(c, 0), OTHER);
        ret(c, FIRST);
    });
    // An image with three speeds, 0.5, 1 and 2, and a word past its table.
    fmap_map_state.MNMF_MsgSpeedEntries.off = 3;
    // Word 3 lies beyond the three speeds. Its 99 would give away a read past the table.
    for (u32 i = 0; i < 4; i++)
        wr32(c, at(M.MNMF_MsgSpeedTable) + 4 * i, std::bit_cast<u32>(std::vector<float>{0.5f, 1, 2, 99}[i]));
    // Setting 1 picks the speed 1.0. It is passed as a float, so it is checked apart from the
    // list, at calls[9], the place of set_speed.
    GlbMsgSpeed.set(c, 1);
    run(M.MNMF_MapMenuMsgInit);
    struct Want {
        const Off* fn;
        std::vector<u32> args;
    };
    const Want want[] = {
        {&M.MsfRows::create, {1, 0, at(M.MNMF_MapMenuMsgParam), 0}},
        {&M.set_insert_cb, {1, at(M.MNMF_MsgInsert)}},
        {&M.set_anim_cb_wnd, {1, at(M.MNMF_MsgAnimWnd)}},
        {&M.set_anim_cb_pgcur, {1, at(M.MNMF_MsgAnimPgcur)}},
        {&M.set_flag, {1, 0x20800000, 0}},
        {&M.EVMF_GetMsgAddr, {}},
        {&M.add, {1, OTHER, 1}},
        {&M.add, {1, FIRST, 1}},
        {&M.set_space_size, {1, 6, 12}},
        {&M.set_speed, {1}},
        {&M.set_spk_color, {1, at(M.MNMF_MsgSpkColorTbl)}},
        {&M.set_region, {1, 28, 18, 456, 412}},
        {&M.set_region_flag, {1, 0x2400}},
    };
    ASSERT_EQ(calls.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); i++) {
        EXPECT_EQ(calls[i].addr, at(*want[i].fn)) << i;
        // Just the arguments listed are compared. The empty list of EVMF_GetMsgAddr therefore
        // checks its place in the order and nothing more.
        for (size_t a = 0; a < want[i].args.size(); a++) EXPECT_EQ((u32)calls[i].a[a], want[i].args[a]) << i;
    }
    EXPECT_EQ(calls[9].f[0], 1.0f);

    // A setting beyond the image's speeds takes the last; how many there
    // are is the image's, so with four the fourth is reached.
    struct Case {
        u32 entries, setting;
        float speed;
    };
    // The index is the smaller of the setting and entries - 1: with three entries 255 becomes 2
    // and gives 2.0, and with one entry 2 becomes 0 and gives 0.5.
    for (auto [entries, setting, speed] : {Case{3, 0, 0.5f}, {3, 2, 2.0f}, {3, 3, 2.0f}, {3, 255, 2.0f},
                                           {4, 3, 99.0f}, {4, 255, 99.0f}, {1, 2, 0.5f}}) {
        calls.clear();
        // In this row `off` carries a count and not an address, so it is set directly and never
        // passed through at().
        fmap_map_state.MNMF_MsgSpeedEntries.off = entries;
        GlbMsgSpeed.set(c, (u8)setting);
        run(M.MNMF_MapMenuMsgSpeed);
        ASSERT_EQ(calls_to(at(M.set_speed)).size(), 1u);
        EXPECT_EQ(calls_to(at(M.set_speed))[0].a[0], 1u);
        EXPECT_EQ(calls_to(at(M.set_speed))[0].f[0], speed) << entries << " " << setting;
    }
    calls.clear();
    run(M.MNMF_MapMenuMsgExit);
    ASSERT_EQ(calls_to(at(M.destroy)).size(), 1u);
    EXPECT_EQ(calls_to(at(M.destroy))[0].a[0], 1u);
}

TEST_F(MapMenuEntryTest, TheGameSystemMenuEntryStartsPollsResumesAndCloses) {
    fake_menu_tasks();
    constexpr u32 CLOSE = TEST_DATA + 0x200;
    // The window close is reached through a jump in the image, so that jump is pointed at the
    // fake.
    put_jal(at(M.MNMF_GMENU_WinClose_jal), CLOSE);
    fake(CLOSE);
    EXPECT_EQ(run(M.MNMF_GSysMenuMainQuery), 0);
    EXPECT_EQ(run(M.MNMF_GSysMenuMainStockIndex), -1);
    // With the cell empty there is no work to write to, so both kinds of send must leave
    // everything alone.
    run(M.MNMF_GSysMenuMainSend, {0});
    run(M.MNMF_GSysMenuMainSend, {1});
    EXPECT_TRUE(calls.empty());

    run(M.MNMF_GSysMenuMainBoot, {5, 0x12345678});
    u32 rec = gsys_rec(), w = work_of(rec);
    ASSERT_NE(rec, 0u);
    EXPECT_EQ(SYS_TaskRec::func.get(c, rec), at(M.MNMF_GSysMenuTask));
    EXPECT_EQ(GW::menuNo.get(c, w), 5);
    EXPECT_EQ(GW::msgBase.get(c, w), 0x12345678u);
    run(M.MNMF_GSysMenuMainBoot, {6, 7});  // ignored while one runs
    EXPECT_EQ(gsys_rec(), rec);
    EXPECT_EQ(GW::menuNo.get(c, w), 5);

    // The faked body never builds anything, so the test writes the field that the index is read
    // from.
    GW::builtStock.set(c, w, 3);
    EXPECT_EQ(run(M.MNMF_GSysMenuMainStockIndex), 3);
    GW::flags.set(c, w, 0x0042);
    EXPECT_EQ(run(M.MNMF_GSysMenuMainQuery), 1);
    run(M.MNMF_GSysMenuMainSend, {1});  // no request pending: nothing changes
    EXPECT_EQ(GW::flags.get(c, w), 0x0042);
    // Bit 0x8000 marks a pending request: query answers 2 while it is set and 1 when it is not.
    // Sending 1 takes away that bit alone, so 0x8042 goes back to 0x0042.
    GW::flags.set(c, w, 0x8042);
    EXPECT_EQ(run(M.MNMF_GSysMenuMainQuery), 2);
    run(M.MNMF_GSysMenuMainSend, {1});
    EXPECT_EQ(GW::flags.get(c, w), 0x0042);
    EXPECT_EQ(run(M.MNMF_GSysMenuMainQuery), 1);
    EXPECT_TRUE(calls_to(CLOSE).empty());

    // Sending 0 closes the menu even though no request is pending at this point.
    run(M.MNMF_GSysMenuMainSend, {0});
    EXPECT_EQ(calls_to(CLOSE).size(), 1u);
    EXPECT_EQ(gsys_rec(), 0u);
    EXPECT_EQ(run(M.MNMF_GSysMenuMainQuery), 0);
}

TEST_F(MapMenuEntryTest, TheGameSystemMenuStateOpensTheMenuAndTurnsASendIntoAnAreaChange) {
    fake_menu_tasks();
    fake(at(M.CMMF_SmallMapClose));
    fake(addr_of::SNDDRV_StartSound);
    struct Case {
        const char* name;
        s32 stock;
        std::vector<u32> hensu;  // event variable 0's new value, if any
    };
    // Event variable 0 receives 1050 plus the stock unit, so unit 4 gives 1054. With -1 the
    // variable is not written at all.
    for (const Case& k : {Case{"stock unit 4", 4, {1054}}, Case{"no stock unit", -1, {}}}) {
        init_tasks();
        // The case before leaves its menu open. Without an empty cell the next boot would be
        // ignored and the old work kept.
        wr32(c, at(M.MNMF_GSysMenuTaskRec), 0);
        calls.clear();
        u32 w = main_work();
        MainW::state.set(c, w, 13);
        MainW::param_kind.set(c, w, 123);     // the map the row sends to
        MainW::param_value.set(c, w, 0x8001);  // the row's second parameter
        MainW::param_index.set(c, w, 9);       // and its first
        // Bit 0x4 shows that other flags survive: the word goes from 0x4 to 0x80000004 when the
        // menu opens and to 0x80011004 when the area change starts.
        MainW::flags.set(c, w, 0x4);
        GlbMapEntryNo.set(c, 5);

        EXPECT_EQ(run(M.CMMF_StateGSysMenu, {w}), 1) << k.name;
        EXPECT_EQ((u32)calls_to(at(M.CMMF_SmallMapClose)).at(0).a[0], w);
        EXPECT_EQ(calls_to(addr_of::SNDDRV_StartSound).at(0).a[0], 306u);
        EXPECT_EQ(MainW::flags.get(c, w), 0x80000004u);
        EXPECT_EQ(MainW::step.get(c, w), 1);
        // The work belongs to the menu the state has just booted. Its address stays good for the
        // whole case, since the send does not close the menu.
        u32 mw = work_of(gsys_rec());
        EXPECT_EQ(GW::menuNo.get(c, mw), 9);
        EXPECT_EQ(GW::msgBase.get(c, mw), 0xFFFF8001u);  // read as a signed half

        // No request is pending yet, so the state stays in step 1 and merely polls.
        EXPECT_EQ(run(M.CMMF_StateGSysMenu, {w}), 1);  // the menu runs
        EXPECT_EQ(MainW::step.get(c, w), 1);
        EXPECT_EQ(MainW::state.get(c, w), 13);

        // This plays the player's choice: the pending bit together with the unit built, both in
        // place before the state polls again.
        GW::flags.set(c, mw, 0x8000);
        GW::builtStock.set(c, mw, k.stock);
        EXPECT_EQ(run(M.CMMF_StateGSysMenu, {w}), 1);
        EXPECT_EQ(GlbMapNo.get(c), 123) << k.name;
        EXPECT_EQ((s16)GlbMapEntryNo.get(c), -2);
        EXPECT_EQ(rd32(c, at(M.CMMF_GSysSendMapNo)), 123u);
        EXPECT_EQ(MainW::flags.get(c, w), 0x80011004u);
        EXPECT_EQ(MainW::event_bits.get(c, w), 1);
        EXPECT_EQ(ld<s16>(c, w + MainW::location), 2);
        EXPECT_EQ(MainW::state.get(c, w), 10);
        EXPECT_EQ(MainW::step.get(c, w), 0);
        std::vector<u32> set;
        // All writes are collected, so a second write, or one in the case without a unit, would
        // fail the comparison.
        for (const FakeCall& f : calls_to(dll_main_calls.EvtSetHensu.addr)) {
            EXPECT_EQ(f.a[0], 0u);
            set.push_back((u32)f.a[1]);
        }
        EXPECT_EQ(set, k.hensu) << k.name;
        EXPECT_NE(gsys_rec(), 0u);  // the menu waits for the event at the destination
    }
}

TEST_F(MapMenuEntryTest, BackInTheStateAfterAMoveWithTheMenuGoneItWalks) {
    fake_menu_tasks();
    fake(at(M.CMMF_SmallMapClose));
    u32 w = main_work();
    MainW::state.set(c, w, 13);
    // The first frame clears 0x1800 from 0x11804, leaving 0x10004, and goes to step 1 without
    // opening a menu or closing the small map. The second frame polls, finds no menu and changes
    // to state 2.
    MainW::flags.set(c, w, 0x11804);
    EXPECT_EQ(run(M.CMMF_StateGSysMenu, {w}), 1);
    EXPECT_EQ(MainW::flags.get(c, w), 0x10004u);
    EXPECT_EQ(MainW::step.get(c, w), 1);
    EXPECT_EQ(gsys_rec(), 0u);  // no second menu
    EXPECT_TRUE(calls_to(at(M.CMMF_SmallMapClose)).empty());
    EXPECT_EQ(run(M.CMMF_StateGSysMenu, {w}), 1);
    EXPECT_EQ(MainW::state.get(c, w), 2);
    EXPECT_EQ(MainW::step.get(c, w), 0);
}

}  // namespace
