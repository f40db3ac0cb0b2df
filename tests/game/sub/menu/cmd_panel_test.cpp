// The command panel: what an Open takes from the checks and the inventory,
// the cursor's moves and wrap, the decision and its refusal, the dimming
// while suspended, the slide-in and the drawing, and the end of the task.
#include "sub_menu_fixture.h"

namespace {
constexpr u16 UP = 0x1000, DOWN = 0x4000, CROSS = 0x0040, CIRCLE = 0x0020;
}

class CmdPanelTest : public SubMenuFixture {
protected:
    void SetUp() override {
        SubMenuFixture::SetUp();
        if (HasFatalFailure()) return;
        call(c, 0, s(S.SUBGAMEN_CmdPanelInit));
    }
    void holds_encyclopedia(bool yes) { answer_value(S.Naibu_GetItemKosu, 1, yes ? 1 : 0); }
    void open(s32 cursor) { call(c, 0, s(S.SUBGAMEN_CmdPanelOpen), cursor); }
    void close_and_end() {
        call(c, 0, s(S.SUBGAMEN_CmdPanelClose));
        frame();
        ASSERT_EQ(panel_task(), 0u);
    }
    // An open panel past its first frame, no keys held.
    void ready(s32 cursor, bool seven = false) {
        holds_encyclopedia(seven);
        open(cursor);
        pads(0, 0);
        frame();
    }
};

TEST_F(CmdPanelTest, OpenTakesTheChecksOnceAndCountsTheEncyclopedia) {
    holds_encyclopedia(false);
    stub_value(S.SubWinNaibu_TechCmdChk, -1);
    size_t from = calls.size();
    open(2);
    EXPECT_EQ((std::vector<std::string>{"Naibu_GetItemKosu", "SubWinNaibu_ItemCmdChk", "SubWinNaibu_TechCmdChk",
                                        "SubWinNaibu_SobiCmdChk", "SubWinNaibu_ChangeCmdChk"}),
              trail(from));
    EXPECT_EQ(args_of(S.Naibu_GetItemKosu, from), std::vector<s32>{934});
    EXPECT_EQ(command_count(), 6);
    EXPECT_EQ(enables(), (std::vector<s8>{0, -1, 0, 0, 0, 0, -1}));
    u32 w = panel();
    EXPECT_EQ(K::state.get(c, w), CMDP_BUILD);
    EXPECT_EQ(K::fade.get(c, w), 4);
    EXPECT_EQ(K::cursor.get(c, w), 2);
    EXPECT_EQ(K::camera.get(c, w), 3u);
    EXPECT_EQ(panel_info(), std::make_pair(-1, 2));
    // The first Open since Init slides command i in from 6 - i.
    EXPECT_EQ(slides(), (std::vector<s16>{6, 5, 4, 3, 2, 1, 7}));

    // The encyclopedia item makes seven commands; later Opens stand in place.
    close_and_end();
    holds_encyclopedia(true);
    open(0);
    EXPECT_EQ(command_count(), 7);
    EXPECT_EQ(enables()[6], 0);
    EXPECT_EQ(slides(), (std::vector<s16>(7, 7)));
    // Without the item again the count stays, the command greyed.
    close_and_end();
    holds_encyclopedia(false);
    open(0);
    EXPECT_EQ(command_count(), 7);
    EXPECT_EQ(enables()[6], -1);
    // Init starts over.
    close_and_end();
    call(c, 0, s(S.SUBGAMEN_CmdPanelInit));
    holds_encyclopedia(true);
    open(0);
    EXPECT_EQ(slides(), (std::vector<s16>{7, 6, 5, 4, 3, 2, 1}));
}

TEST_F(CmdPanelTest, AnOpenOfTheRunningPanelOnlyReactivatesIt) {
    ready(2);
    pads(0, CROSS);
    frame();
    EXPECT_EQ(panel_info(), std::make_pair(1, 2));
    u32 task = panel_task();
    size_t from = calls.size();
    open(4);
    EXPECT_EQ(panel_task(), task);
    EXPECT_TRUE(trail(from).empty());  // no checks asked again
    EXPECT_EQ(K::state.get(c, panel()), CMDP_ACTIVE);
    EXPECT_EQ(panel_info(), std::make_pair(-1, 2));
}

// A remembered cursor comes from the saved data; one that names no command
// opens the panel at the first.
TEST_F(CmdPanelTest, ARememberedCursorOutsideTheCommandsOpensAtTheFirst) {
    struct Case {
        bool seven;
        s32 arg, cursor;
    } cases[] = {{false, 9, 0}, {false, 6, 0}, {true, 6, 6}, {false, -1, 0}, {false, 5, 5}, {true, 0x103, 3}};
    for (const Case& k : cases) {
        call(c, 0, s(S.SUBGAMEN_CmdPanelInit));
        holds_encyclopedia(k.seven);
        open(k.arg);
        EXPECT_EQ(panel_info().second, k.cursor) << "cursor " << k.arg;
        call(c, 0, s(S.SUBGAMEN_CmdPanelReset));
    }
}

TEST_F(CmdPanelTest, TheCursorWrapsOnlyOnAFreshPressAndDecidesOnlyEnabledCommands) {
    struct Case {
        bool seven;
        s32 cursor;
        u16 rep, trg;
        s32 to, result;
        std::vector<u32> sounds;
    } cases[] = {
        {true, 6, DOWN, DOWN, 0, -1, {252}},
        {true, 6, DOWN, 0, 6, -1, {}},
        {false, 0, UP, UP, 5, -1, {252}},
        {false, 0, UP, 0, 0, -1, {}},
        {false, 3, UP, 0, 2, -1, {252}},
        {false, 3, DOWN, 0, 4, -1, {252}},
        {false, 2, UP, UP | CROSS, 1, -1, {252}},    // a move takes the frame
        {false, 0, UP, CROSS, 0, -1, {}},          // up held at the top: still no decision
        {false, 2, 0, CIRCLE | CROSS, 2, 2, {254}},
        {false, 2, 0, CROSS, 2, 1, {253}},
        {false, 1, 0, CROSS, 1, -1, {255}},        // techniques disabled
    };
    stub_value(S.SubWinNaibu_TechCmdChk, -1);
    for (const Case& k : cases) {
        call(c, 0, s(S.SUBGAMEN_CmdPanelInit));
        ready(k.cursor, k.seven);
        sounds.clear();
        pads(k.rep, k.trg);
        frame();
        EXPECT_EQ(panel_info(), std::make_pair(k.result, k.to)) << "from " << k.cursor << " keys " << k.rep << "/" << k.trg;
        EXPECT_EQ(sounds, k.sounds) << "from " << k.cursor << " keys " << k.rep << "/" << k.trg;
        EXPECT_EQ(K::state.get(c, panel()), k.result == -1 ? CMDP_ACTIVE : CMDP_ANSWERED);
        call(c, 0, s(S.SUBGAMEN_CmdPanelReset));
    }
}

TEST_F(CmdPanelTest, AnAnsweredPanelTakesNoInputUntilResumed) {
    ready(2);
    pads(0, CROSS);
    frame();
    sounds.clear();
    pads(DOWN, DOWN);
    frame();
    EXPECT_EQ(panel_info(), std::make_pair(1, 2));
    EXPECT_TRUE(sounds.empty());
    call(c, 0, s(S.SUBGAMEN_CmdPanelSuspendOFF));
    EXPECT_EQ(panel_info(), std::make_pair(-1, 2));
    frame();
    EXPECT_EQ(panel_info(), std::make_pair(-1, 3));
}

// Suspended, the panel dims over four frames and the bar stops pulsing at
// full colour; resumed, both come back.
TEST_F(CmdPanelTest, SuspendDimsThePanelAndHoldsTheBar) {
    stub_value(S.SubWinNaibu_TechCmdChk, -1);
    ready(0);
    call(c, 0, s(S.SUBGAMEN_CmdPanelSuspendON));
    std::vector<s32> grey, dim, red;
    auto run = [&] {
        fsf.clear();
        frame();
        auto colours = fsf_calls("FSF_SetFontColor");
        grey.push_back(colours.at(0).a[0]);
        dim.push_back(colours.at(1).a[0]);
        red.push_back(rgba(745, 0, 0));
    };
    for (int i = 0; i < 5; i++) run();
    EXPECT_EQ(grey, (std::vector<s32>{223, 191, 159, 128, 128}));
    EXPECT_EQ(dim, (std::vector<s32>{111, 95, 79, 64, 64}));
    EXPECT_EQ(red, (std::vector<s32>{200 * 223 / 255, 200 * 191 / 255, 200 * 159 / 255, 200 * 128 / 255, 200 * 128 / 255}));
    EXPECT_EQ(K::state.get(c, panel()), CMDP_ANSWERED);
    EXPECT_EQ(K::phase.get(c, panel()), 32);

    call(c, 0, s(S.SUBGAMEN_CmdPanelSuspendOFF));
    EXPECT_EQ(K::state.get(c, panel()), CMDP_ACTIVE);
    grey.clear(), red.clear();
    run();
    run();
    EXPECT_EQ(grey, (std::vector<s32>{159, 191}));
    // Phase 33, then 34: the wave falls from its top.
    EXPECT_EQ(red, (std::vector<s32>{(200 * 31 / 32) * 159 / 255, (200 * 30 / 32) * 191 / 255}));
}

TEST_F(CmdPanelTest, TheCommandsSlideInAndDrawAtTheirOffsets) {
    stub_value(S.SubWinNaibu_SobiCmdChk, -1);
    std::vector<std::pair<s32, s32>> frames;  // part count and brightness of each frame's WIN_Draw
    stub(S.win_draw, [&](EeCtx* c) {
        u32 p = arg(c, 0);
        frames.push_back({WINDrawParam::count.get(c, p), WINDrawParam::bright.get(c, p)});
        EXPECT_EQ(WINDrawParam::first.get(c, p), 745);
        EXPECT_EQ(WINDrawParam::x.get(c, p), 8);
        EXPECT_EQ(WINDrawParam::y.get(c, p), 62);
        EXPECT_EQ(WINDrawParam::w.get(c, p), 107);
        EXPECT_EQ(WINDrawParam::h.get(c, p), 257);
        EXPECT_EQ(WINDrawParam::alpha.get(c, p), 255);
        EXPECT_EQ(WINDrawParam::pri.get(c, p), 138);
    });
    holds_encyclopedia(true);
    open(3);
    pads(0, 0);
    frame();
    EXPECT_EQ(frames, (std::vector<std::pair<s32, s32>>{{15, 255}}));
    // Drawn at 7, 6, .. 1: command i's text part and bar stand off by the
    // slide table's entry; the seventh's parts are the last two prims.
    const s32 texts[7] = {746, 747, 748, 749, 750, 751, 758}, bars[7] = {752, 753, 754, 755, 756, 757, 759};
    for (u32 i = 0; i < 7; i++) {
        s32 off = SLIDE[7 - i];
        EXPECT_EQ(ld<s16>(c, prim(texts[i]) + 50), 50 - off) << "command " << i;
        EXPECT_EQ((std::vector<float>{px(bars[i], 0), px(bars[i], 1), px(bars[i], 2), px(bars[i], 3)}),
                  (std::vector<float>{(float)off + 8, (float)off + 112, (float)off + 112, (float)off + 8}))
            << "command " << i;
    }
    EXPECT_EQ(printed(), (std::vector<std::string>{"cmd0", "cmd1", "cmd2", "cmd3", "cmd4", "cmd5", "cmd6"}));
    auto focus = fsf_calls("FSF_MoveFocus");
    ASSERT_EQ(focus.size(), 7u);
    EXPECT_EQ(focus[6].a[0], 1);
    EXPECT_EQ(focus[6].f, (std::vector<float>{(float)SLIDE[1] + 8, 1.0f + 32 * 6}));
    std::vector<s32> colours;
    for (auto& k : fsf_calls("FSF_SetFontColor")) colours.push_back(k.a[0]);
    EXPECT_EQ(colours, (std::vector<s32>{255, 255, 127, 255, 255, 255, 255}));
    // The bar under command 3 at phase 1 of its pulse.
    EXPECT_EQ(ld<s16>(c, prim(745) + 50), 53 - SLIDE[4]);
    EXPECT_EQ(ld<s16>(c, prim(745) + 52), 128 - 32 * 3);
    EXPECT_EQ((std::vector<u8>{rgba(745, 0, 0), rgba(745, 0, 1), rgba(745, 0, 2)}),
              (std::vector<u8>{200 / 32, 100 / 32, 64 / 32}));
    EXPECT_EQ(slides(), (std::vector<s16>{7, 7, 6, 5, 4, 3, 2}));
    frame(5);
    EXPECT_EQ(slides(), (std::vector<s16>(7, 7)));
    frame();  // drawn in place
    EXPECT_EQ(ld<s16>(c, prim(758) + 50), 50 - SLIDE[7]);
    EXPECT_EQ(ld<s16>(c, prim(745) + 50), 53 - SLIDE[7]);

    // Six commands draw thirteen parts and print six texts.
    call(c, 0, s(S.SUBGAMEN_CmdPanelReset));
    call(c, 0, s(S.SUBGAMEN_CmdPanelInit));
    holds_encyclopedia(false);
    open(0);
    frames.clear(), fsf.clear();
    frame();
    EXPECT_EQ(frames, (std::vector<std::pair<s32, s32>>{{13, 255}}));
    EXPECT_EQ(printed().size(), 6u);
}

TEST_F(CmdPanelTest, CloseEndsThePanelOnItsNextFrame) {
    ready(0);
    std::vector<s32> panel_prims;
    for (s32 n = 745; n <= 759; n++) panel_prims.push_back(n);
    EXPECT_EQ(linked_prims(), panel_prims);
    call(c, 0, s(S.SUBGAMEN_CmdPanelClose));
    EXPECT_EQ(call<s32>(c, 0, s(S.SUBGAMEN_CmdPanelIsEnd)), 0);
    unlinked.clear();
    fsf.clear();
    frame();
    EXPECT_EQ(unlinked, panel_prims);
    EXPECT_TRUE(fsf.empty());  // nothing drawn on the last frame
    EXPECT_EQ(call<s32>(c, 0, s(S.SUBGAMEN_CmdPanelIsEnd)), 1);
    frame();  // the task is gone
    EXPECT_TRUE(fsf.empty());

    // A panel reset before its first frame has linked nothing to unlink.
    open(0);
    unlinked.clear();
    call(c, 0, s(S.SUBGAMEN_CmdPanelReset));
    EXPECT_TRUE(unlinked.empty());
    EXPECT_EQ(call<s32>(c, 0, s(S.SUBGAMEN_CmdPanelIsEnd)), 1);
}

TEST_F(CmdPanelTest, WithoutAPanelItsOperationsDoNothing) {
    for (const Off* r : {&S.SUBGAMEN_CmdPanelSuspendON, &S.SUBGAMEN_CmdPanelSuspendOFF, &S.SUBGAMEN_CmdPanelClose,
                         &S.SUBGAMEN_CmdPanelReset})
        call(c, 0, s(*r));
    EXPECT_EQ(panel_info(), std::make_pair((s32)0xDEAD, (s32)0xDEAD));
    EXPECT_EQ(call<s32>(c, 0, s(S.SUBGAMEN_CmdPanelIsEnd)), 1);
}

TEST_F(CmdPanelTest, AnOpenWithoutATaskRecordStopsTheGame) {
    answer_main_value(addr_of::SYS_RgstTask, 0);
    try {
        open(0);
        ADD_FAILURE() << "the open returned";
    } catch (const GameStop& stop) {
        EXPECT_EQ(stop.text, "no task for the command panel");
    }
    EXPECT_EQ(panel_task(), 0u);
}
