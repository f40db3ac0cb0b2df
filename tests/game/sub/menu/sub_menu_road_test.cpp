// A sub-menu from its boot through the options to its end, frame by frame
// on the task list with scripted pads: the real command panel, party panel,
// options window (on its base window) and cursor memory; the start-up state,
// the information window, the background and the time panel are fakes.
#include "sub_menu_fixture.h"
#include "sub_window_fixture.h"

namespace {
constexpr u16 UP = 0x1000, DOWN = 0x4000, RIGHT = 0x2000, CROSS = 0x0040, CIRCLE = 0x0020;
}

class SubMenuRoadTest : public SubMenuFixture {
protected:
    using CW = ConfigWindowWork;

    void SetUp() override {
        SubMenuFixture::SetUp();
        if (HasFatalFailure()) return;
        // The windows the fixture fakes for the flow on its own run for real.
        for (const Off* r : {&S.SUBGAMEN_CharaPanelOpen, &S.SUBGAMEN_CharaPanelSelectChara,
                             &S.SUBGAMEN_CharaPanelSuspendOFF, &S.SUBGAMEN_CharaPanelSetChangeMode,
                             &S.SUBGAMEN_CharaPanelResetChangeMode, &S.SUBGAMEN_CharaPanelClose,
                             &S.SUBGAMEN_CharaPanelGetInfo, &S.SUBGAMEN_CharaPanelIsEnd, &S.ConfigWindowOpen,
                             &S.ConfigWindowGetStat, &S.ConfigWindowGetCursorPos, &S.SBMF_CursorMemorySave})
            real(*r);
        sub_window_tables(c, S);
        for (u32 a : {addr_of::FSF_SetColor, addr_of::FSF_FlagOn, addr_of::FSF_FlagOff}) fake(a, {}, "FSF_");
        // The start-up state as its share gives it: the cursors from the
        // global game data, then the top menu at once.
        answer(S.SBMF_StartState, 1, [this](EeCtx* c) {
            u32 w = arg(c, 0);
            call(c, 0, s(S.SBMF_CursorMemoryLoad), w);
            W::panels.set(c, w, SBMF_PANELS_CLOSED);
            W::command.set(c, w, W::cursor.get(c, w, SBMF_CUR_COMMAND));
            W::state.set(c, w, SBMF_ST_TOP);
            W::sub_state.set(c, w, 0);
            ret(c, 0);
        });
        party({0, 1, 2, 0xFF, 0xFF, 0xFF});
        // Cursor memory off, the command cursor remembered at items.
        GlbCursorMemory.set(c, 0);
        for (u32 i = 0; i < 6; i++) GlbSubCursor.set(c, i, 0);
        call(c, 0, s(S.SUBGAMEN_CmdPanelInit));
        call(c, 0, s(S.SUBGAMEN_CharaPanelInit));
    }
    // A row of the image back on its own function (the fixture's fake calls it).
    void real(const Off& row) {
        for (const FuncTabEntry& e : module_entries(1))
            if (e.addr == row.off) {
                GuestFn fn = e.fn;
                fake(s(row), [fn](EeCtx* c) { fn(c); }, row.name);
                return;
            }
        ADD_FAILURE() << row.name << " has no function in the image";
    }
    // One frame with these pads held (rep) and newly pressed (trg).
    void press(u16 rep, u16 trg) {
        pads(rep, trg);
        frame();
        pads(0, 0);
    }
    // Frames until `done` holds, at most `limit`; whether it came to hold.
    template <class F>
    bool until(F done, int limit = 20) {
        for (int i = 0; i < limit && !done(); i++) frame();
        return done();
    }
    s16 state() { return W::state.get(c, main_work()); }
    u32 chara_panel_task() { return rd32(c, s(S.chara_panel_task)); }
    u32 options_status() { return rd32(c, s(S.Config_status)); }
    u32 options_work() { return SYS_TaskRec::work.get(c, rd32(c, s(S.Config_task))); }
    s32 query() { return call<s32>(c, 0, s(S.SBMF_SubMainQuery)); }
};

TEST_F(SubMenuRoadTest, FromBootThroughTheOptionsToItsEnd) {
    call(c, 0, s(S.SBMF_SubMainBoot));
    ASSERT_EQ(query(), 1);
    // The top menu over the command panel (at items) and the party panel.
    ASSERT_TRUE(until([&] { return panel_task() && K::state.get(c, panel()) == CMDP_ACTIVE; }));
    EXPECT_EQ(state(), SBMF_ST_TOP);
    EXPECT_NE(chara_panel_task(), 0u);
    EXPECT_EQ(K::cursor.get(c, panel()), SBMF_CMD_ITEM);

    // Up from items wraps to the options, which are decided.
    press(UP, UP);
    EXPECT_EQ(K::cursor.get(c, panel()), SBMF_CMD_CONFIG);
    press(0, CROSS);
    ASSERT_TRUE(until([&] { return state() == SBMF_ST_CONFIG; }));
    ASSERT_TRUE(until([&] { return panel_task() == 0 && chara_panel_task() == 0; }));
    EXPECT_EQ(options_status(), 1u);

    // Once faded in: down to the cursor memory row, on, confirmed, then
    // the window left with circle.
    ASSERT_TRUE(until([&] { return CW::input.get(c, options_work()) != 0; }));
    for (int i = 0; i < 4; i++) press(DOWN, DOWN);
    ASSERT_EQ(CW::cursor.get(c, options_work()), 4);
    press(RIGHT, RIGHT);
    press(0, CROSS);
    EXPECT_EQ(CW::confirmed.get(c, options_work(), 4), 1);
    EXPECT_EQ(GlbCursorMemory.get(c), 0);  // written back only at the close
    press(0, CIRCLE);

    // The window fades out and writes the option back; in the frame the
    // sub-menu sees it closed, the top menu reopens both panels, the
    // command panel on the options, and cursor memory is on.
    ASSERT_TRUE(until([&] { return options_status() == 0; }));
    EXPECT_EQ(GlbCursorMemory.get(c), 1);
    ASSERT_TRUE(until([&] { return state() == SBMF_ST_TOP; }));
    EXPECT_EQ(W::panels.get(c, main_work()), SBMF_PANELS_OPEN);
    ASSERT_NE(panel_task(), 0u);
    EXPECT_NE(chara_panel_task(), 0u);
    EXPECT_EQ(K::cursor.get(c, panel()), SBMF_CMD_CONFIG);
    EXPECT_EQ(W::cursor_mem.get(c, main_work()), 1);

    // Circle on the command panel: the exit, then the end once every
    // window of the IsEnd table has ended.
    ASSERT_TRUE(until([&] { return K::state.get(c, panel()) == CMDP_ACTIVE; }));
    press(0, CIRCLE);
    ASSERT_TRUE(until([&] { return state() == SBMF_ST_EXIT; }));
    EXPECT_EQ(query(), 1);
    u32 task = main_task();
    ASSERT_TRUE(until([&] { return query() == 0; }));
    EXPECT_EQ(main_task(), 0u);
    EXPECT_EQ(SYS_TaskRec::func.get(c, task), 0u);  // deleted
    for (const Off* r : {&S.SUBGAMEN_CmdPanelIsEnd, &S.SUBGAMEN_CharaPanelIsEnd, &S.INFOW_IsEnd})
        EXPECT_EQ(call<s32>(c, 0, s(*r)), 1) << r->name;
    // With the option on, the exit kept the command cursor for the next
    // sub-menu.
    EXPECT_EQ(GlbCursorMemory.get(c), 1);
    EXPECT_EQ(GlbSubCursor.get(c, SBMF_CUR_COMMAND), SBMF_CMD_CONFIG);
    EXPECT_EQ(rd8(c, s(S.model_result)), 0);
}
