#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/tmap/town/status_window.h"
#include "support/game/tmap/lists/town_list_fixture.h"

namespace {
namespace TW = town_window;
using W = TMENU_StatusWinWork;

// Every call word of the window points at a fake that logs the panel call
// with its arguments ("SobiInfoWinOpen(-3)"); the parameter query fills
// its record with `params` and logs index and kind; the fade-end query
// answers `ready`.
class StatusWindowTest : public TownListFixture {
protected:
    std::vector<std::string> log;
    s32 params[7] = {10, 0x1FFFF, 12, 13, 14, 15, 0x18000};
    s32 ready = 1;

    void SetUp() override {
        TownListFixture::SetUp();
        if (HasFatalFailure()) return;
        const StatusWinRows& rows = T;
        const Off* row = reinterpret_cast<const Off*>(&rows);
        for (size_t k = 0; k < sizeof(StatusWinRows) / sizeof(Off); k++) {
            std::string name = row[k].name;
            size_t end = name.find(" call word in ");
            if (end == std::string::npos) continue;
            name.resize(end);
            for (const char* prefix : {"SUBGAMEN_", "ComonNaibu_"})
                if (name.starts_with(prefix)) name.erase(0, strlen(prefix));
            hook(T, row[k], [this, name](EeCtx* c) { panel_call(c, name); });
        }
    }
    static int arity(const std::string& name) {
        if (name == "VREKInfoWinSetDispVal") return 7;
        if (name == "VREKInfoWinOpen" || name == "PartsInfoWinOpen") return 4;
        if (name == "KaizoLvInfoWinOpen") return 3;
        for (const char* none : {"Init", "Reset", "Close", "IsEnd"})
            if (name.ends_with(none)) return 0;
        return 1;
    }
    void panel_call(EeCtx* c, const std::string& name) {
        if (name == "FADEIN_IsEnd") return ret(c, ready);
        std::string s = name + "(";
        if (name == "GetVrekParam") {
            for (u32 k = 0; k < 7; k++) st<s32>(c, arg<u32>(c, 1) + 4 * k, params[k]);
            s += std::to_string(arg<s32>(c, 0)) + "," + std::to_string(arg<s32>(c, 2));
        } else {
            for (int k = 0; k < arity(name); k++) s += (k ? "," : "") + std::to_string(arg<s32>(c, k));
        }
        log.push_back(s + ")");
    }
    std::vector<std::string> take() { return std::exchange(log, {}); }
    u32 handle() { return rd32(c, at_in(T, T.TMENU_StatusWin_TaskRec)); }
    u32 work() { return work_of(handle()); }
    s32 run(const Off& row, std::initializer_list<u32> args = {}) { return run_in(T, row, args); }
    // Opens the window on a unit, runs its first frame and forgets the
    // calls so far.
    void open_on(s32 unit, u8 page = 0) {
        ASSERT_NE(run(T.TMENU_StatusWinOpen, {(u32)unit}), -1);
        pass();
        W::page.set(c, work(), page);
        take();
        sounds(true);
    }
};

// The parameters as the information panel is given them: values 0, 1, 2,
// 3, 5, 4, 6 of the query's record, each as a signed 16-bit value.
const std::string SHOWN = "VREKInfoWinSetDispVal(10,-1,12,13,15,14,-32768)";

// Open: the panels of page 0 for a character's unit and for a stock unit,
// the query by character index or by stock index; the work starts in the
// state of opening, with no result, on page 0.
TEST_F(StatusWindowTest, OpenShowsPageZeroOfEitherKindOfUnit) {
    struct Case {
        s32 unit;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {3,
         {"VREKInfoWinOpen(3,257,56,0)", "PilotInfoWinOpen(3)", "GetVrekParam(3,0)", SHOWN, "SobiInfoWinOpen(3)",
          "KaizoLvInfoWinOpen(3,257,349)"}},
        {-45,
         {"VREKInfoWinOpen(-45,257,56,0)", "VREKWinOpen(-45)", "GetVrekParam(44,1)", SHOWN, "SobiInfoWinOpen(-45)",
          "KaizoLvInfoWinOpen(-45,257,349)"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.unit);
        s32 r = run(T.TMENU_StatusWinOpen, {(u32)k.unit});
        ASSERT_EQ((u32)r, handle());
        EXPECT_EQ(SYS_TaskRec::func.get(c, (u32)r), at_in(T, T.TMENU_StatusWinTask));
        EXPECT_EQ(SYS_TaskRec::prio.get(c, (u32)r), 255);
        EXPECT_EQ(take(), k.calls);
        u32 w = work();
        EXPECT_EQ((std::vector<s32>{W::state.get(c, w), W::page.get(c, w), W::paramDisp.get(c, w),
                                    W::result.get(c, w), W::unit.get(c, w)}),
                  (std::vector<s32>{0, 0, 0, -1, k.unit}));
        if (k.unit >= 0) {
            EXPECT_EQ(W::chara.get(c, w), k.unit);
        }
        // Open while open: nothing opens; the open window is marked
        // cancelled with no result.
        EXPECT_EQ(run(T.TMENU_StatusWinOpen, {5}), -1);
        EXPECT_TRUE(take().empty());
        EXPECT_EQ(W::state.get(c, w), 2);
        EXPECT_EQ(W::result.get(c, w), -1);
        run(T.TMENU_StatusWinReset);
        take();
    }
}

// The keys of the active window, frame by frame, with the panels each
// turn closes and opens: cross, left and right turn the page; triangle
// switches the parts panel's parameters on page 1 only, and the setting
// survives a turn away and back.
struct Step {
    u16 trigger, repeat;
    std::vector<std::string> calls;
    s32 page;
};
struct PageCase {
    const char* name;
    s32 unit;
    std::vector<Step> steps;
};
void PrintTo(const PageCase& k, std::ostream* os) { *os << k.name; }

class StatusPageTest : public StatusWindowTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(StatusPageTest, KeysTurnThePages) {
    const PageCase& k = GetParam();
    open_on(k.unit);
    for (size_t i = 0; i < k.steps.size(); i++) {
        SCOPED_TRACE(i);
        const Step& s = k.steps[i];
        press(s.trigger, s.repeat);
        EXPECT_EQ(take(), s.calls);
        EXPECT_EQ(sounds(true), (s.calls.empty() ? std::vector<u32>{} : std::vector<u32>{253}));
        EXPECT_EQ(W::page.get(c, work()), s.page);
        EXPECT_EQ(W::state.get(c, work()), 1);
    }
}

constexpr u16 CROSS = TW::PAD_CROSS, TRIANGLE = TW::PAD_TRIANGLE, LEFT = TW::PAD_LEFT, RIGHT = TW::PAD_RIGHT;
INSTANTIATE_TEST_SUITE_P(
    Keys, StatusPageTest,
    ::testing::Values(
        PageCase{"CharactersUnit",
                 4,
                 {{TRIANGLE, 0, {}, 0},
                  {CROSS, 0,
                   {"PilotInfoWinClose()", "SobiInfoWinClose()", "KaizoLvInfoWinClose()", "VREKWinOpen(4)",
                    "PartsInfoWinOpen(4,257,177,0)", "PartsInfoWinParamDispON_OFF(0)"},
                   1},
                  {TRIANGLE, 0, {"PartsInfoWinParamDispON_OFF(1)"}, 1},
                  {0, LEFT,
                   {"VREKWinClose()", "PartsInfoWinClose()", "PilotInfoWinOpen(4)", "SobiInfoWinOpen(4)",
                    "KaizoLvInfoWinOpen(4,257,349)"},
                   0},
                  {0, RIGHT,
                   {"PilotInfoWinClose()", "SobiInfoWinClose()", "KaizoLvInfoWinClose()", "VREKWinOpen(4)",
                    "PartsInfoWinOpen(4,257,177,0)", "PartsInfoWinParamDispON_OFF(1)"},
                   1}}},
        PageCase{"StockUnit",
                 -2,
                 {{CROSS, 0,
                   {"SobiInfoWinClose()", "KaizoLvInfoWinClose()", "PartsInfoWinOpen(-2,257,177,0)",
                    "PartsInfoWinParamDispON_OFF(0)"},
                   1},
                  {TRIANGLE, 0, {"PartsInfoWinParamDispON_OFF(1)"}, 1},
                  {TRIANGLE, 0, {"PartsInfoWinParamDispON_OFF(0)"}, 1},
                  {0, RIGHT, {"PartsInfoWinClose()", "SobiInfoWinOpen(-2)", "KaizoLvInfoWinOpen(-2,257,349)"}, 0}}}),
    [](const auto& i) { return std::string(i.param.name); });

// The pad is read from the frame after the first; while the fade-end query
// answers 0 the presses of that frame are lost.
TEST_F(StatusWindowTest, PressesAreLostWhileTheQueryGivesZero) {
    run(T.TMENU_StatusWinOpen, {2});
    take();
    press(TW::PAD_CIRCLE);  // the first run takes no input
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(W::state.get(c, work()), 1);
    ready = 0;
    for (u16 key : {TW::PAD_CIRCLE, TW::PAD_CROSS, TW::PAD_TRIANGLE}) press(key);
    press(0, TW::PAD_LEFT);
    ready = 1;
    press(0);
    EXPECT_TRUE(take().empty());
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ((std::vector<s32>{W::state.get(c, work()), W::page.get(c, work()), W::result.get(c, work())}),
              (std::vector<s32>{1, 0, -1}));
    // Circle wins over cross in one frame.
    press(TW::PAD_CIRCLE | TW::PAD_CROSS);
    EXPECT_EQ(sounds(), (std::vector<u32>{254}));
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(W::state.get(c, work()), 2);
    press(TW::PAD_CROSS);  // cancelled: no more input
    EXPECT_EQ(W::page.get(c, work()), 0);
}

// ChangeChara re-targets the page's panels and queries the parameters
// again; on page 0 a change of the kind of unit trades the pilot panel and
// the turning unit; the same unit changes nothing.
TEST_F(StatusWindowTest, ChangeCharaRetargetsThePagesPanels) {
    struct Case {
        s32 from;
        u8 page;
        s32 to;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {3, 0, 3, {}},
        {-2, 1, -2, {}},
        {3, 0, 5,
         {"PilotInfoWinChangeChara(5)", "VREKInfoWinChangeChara(5)", "SobiInfoWinChangeChara(5)",
          "KaizoLvInfoWinChangeChara(5)", "GetVrekParam(5,0)", SHOWN}},
        {3, 0, -2,
         {"PilotInfoWinClose()", "VREKWinOpen(-2)", "VREKWinChangeChara(-2)", "VREKInfoWinChangeChara(-2)",
          "SobiInfoWinChangeChara(-2)", "KaizoLvInfoWinChangeChara(-2)", "GetVrekParam(1,1)", SHOWN}},
        {-2, 0, 4,
         {"VREKWinClose()", "PilotInfoWinOpen(4)", "PilotInfoWinChangeChara(4)", "VREKInfoWinChangeChara(4)",
          "SobiInfoWinChangeChara(4)", "KaizoLvInfoWinChangeChara(4)", "GetVrekParam(4,0)", SHOWN}},
        {3, 1, -1,
         {"VREKWinChangeChara(-1)", "VREKInfoWinChangeChara(-1)", "PartsInfoWinChangeChara(-1)", "GetVrekParam(0,1)",
          SHOWN}},
        {-1, 1, 6,
         {"VREKWinChangeChara(6)", "VREKInfoWinChangeChara(6)", "PartsInfoWinChangeChara(6)", "GetVrekParam(6,0)",
          SHOWN}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.from) + " -> " + std::to_string(k.to) + " on page " + std::to_string(k.page));
        open_on(k.from, k.page);
        W::paramDisp.set(c, work(), 1);
        run(T.TMENU_StatusWinChangeChara, {(u32)k.to});
        EXPECT_EQ(take(), k.calls);
        u32 w = work();
        EXPECT_EQ(W::unit.get(c, w), k.to);
        EXPECT_EQ(W::page.get(c, w), k.page);
        EXPECT_EQ(W::paramDisp.get(c, w), 1);
        if (k.to >= 0) {
            EXPECT_EQ(W::chara.get(c, w), k.to);
        }
        run(T.TMENU_StatusWinReset);
    }
}

// Cancel, read through GetInfo, then Close: the page's panels are asked to
// end, and the task's next run deletes every panel, the task and the
// handle; IsEnd turns to 1 only then.
TEST_F(StatusWindowTest, CloseEndsThePagesPanelsAndTheNextRunTearsDown) {
    struct Case {
        s32 unit;
        u8 page;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {3, 0, {"PilotInfoWinClose()", "VREKInfoWinClose()", "SobiInfoWinClose()", "KaizoLvInfoWinClose()"}},
        {-4, 0, {"VREKWinClose()", "VREKInfoWinClose()", "SobiInfoWinClose()", "KaizoLvInfoWinClose()"}},
        {3, 1, {"VREKWinClose()", "VREKInfoWinClose()", "PartsInfoWinClose()"}},
        {-4, 1, {"VREKWinClose()", "VREKInfoWinClose()", "PartsInfoWinClose()"}},
    };
    const std::vector<std::string> reset{"VREKInfoWinReset()", "PilotInfoWinReset()", "VREKWinReset()",
                                         "SobiInfoWinReset()", "KaizoLvInfoWinReset()", "PartsInfoWinReset()"};
    u32 info = at_in(T, T.TMENU_StatusWin_TaskRec) + 0x100;
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.unit) + " on page " + std::to_string(k.page));
        open_on(k.unit, k.page);
        EXPECT_EQ(run(T.TMENU_StatusWinGetInfo, {info}), k.page);
        EXPECT_EQ((std::vector<s32>{ld<s32>(c, info), ld<s32>(c, info + 4)}), (std::vector<s32>{-1, k.page}));
        press(TW::PAD_CIRCLE);
        EXPECT_EQ(sounds(true), (std::vector<u32>{254}));
        EXPECT_EQ(run(T.TMENU_StatusWinGetInfo, {info}), k.page);
        EXPECT_EQ((std::vector<s32>{ld<s32>(c, info), ld<s32>(c, info + 4)}), (std::vector<s32>{2, k.page}));
        u32 r = handle();
        run(T.TMENU_StatusWinClose);
        EXPECT_EQ(take(), k.calls);
        EXPECT_EQ(W::state.get(c, work()), 4);
        EXPECT_EQ(run(T.TMENU_StatusWinIsEnd), 0);
        pass();
        EXPECT_EQ(take(), reset);
        EXPECT_EQ(handle(), 0u);
        EXPECT_FALSE(task_live(r));
        EXPECT_EQ(run(T.TMENU_StatusWinIsEnd), 1);
    }
}

// With no window, GetInfo, ChangeChara and Close write nothing, call no
// panel and answer -1; Reset does nothing; Init clears the handle and
// initialises the six panels.
TEST_F(StatusWindowTest, NoWindowWritesNothing) {
    u32 info = at_in(T, T.TMENU_StatusWin_TaskRec) + 0x100;
    wr32(c, info, 0x11111111), wr32(c, info + 4, 0x22222222);
    EXPECT_EQ(run(T.TMENU_StatusWinGetInfo, {info}), -1);
    EXPECT_EQ((std::vector<u32>{rd32(c, info), rd32(c, info + 4)}), (std::vector<u32>{0x11111111, 0x22222222}));
    EXPECT_EQ(run(T.TMENU_StatusWinChangeChara, {3}), -1);
    EXPECT_EQ(run(T.TMENU_StatusWinClose), -1);
    run(T.TMENU_StatusWinReset);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(run(T.TMENU_StatusWinIsEnd), 1);

    wr32(c, at_in(T, T.TMENU_StatusWin_TaskRec), 0xDEAD0);
    run(T.TMENU_StatusWinInit);
    EXPECT_EQ(handle(), 0u);
    EXPECT_EQ(take(), (std::vector<std::string>{"VREKInfoWinInit()", "PilotInfoWinInit()", "VREKWinInit()",
                                                "SobiInfoWinInit()", "KaizoLvInfoWinInit()", "PartsInfoWinInit()"}));
}
}  // namespace
