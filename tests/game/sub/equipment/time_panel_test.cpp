// The play-time and money panel: the time and money it shows (within the
// two-digit hours and seven-digit money of its fields), its layout and
// label, and its lifecycle.
#include <gtest/gtest.h>

#include <string>

#include "support/game/sub/sub_win_fixture.h"

// Drives the panel through its own routines and reads the outcome back from the prims, the
// recorded FSF calls and the work record. SetUp gives each texture rectangle a u of its own, so
// the helpers can turn a prim's picture back into a digit and compare whole strings.
class TimePanelTest : public SubEquipFixture {
protected:
    using TW = TimePanelWork;
    using PR = ::B3D2DPrim;

    void SetUp() override {
        SubEquipFixture::SetUp();
        if (HasFatalFailure()) return;
        // Texture rectangle k: texture reference k, u 1000 + k; entry d + 1
        // is the picture of digit d.
        for (u32 k = 0; k <= 10; k++) {
            // Entries are 10 bytes apart and hold five halfwords: entry 3 starts at +30 with
            // reference 3 and u 1003.
            u32 e = s(S.time_uv) + 10 * k;
            wr16(c, e, (u16)k);
            wr16(c, e + 2, (u16)(1000 + k));
            wr16(c, e + 4, 2), wr16(c, e + 6, 8), wr16(c, e + 8, 12);
        }
        put_text(s(S.time_label), "TIME");
        put_text(s(S.time_error), "no task for the time panel");
    }
    template <class... A>
    s32 op(const Off& row, A... args) {
        return call<s32>(c, 0, s(row), args...);
    }
    u32 task() { return ld<u32>(c, s(S.TimePanelHandle)); }
    u32 work() { return ld<u32>(c, task() + 4); }
    // The panel made here has no prims linked yet; that waits for the first frame() after it.
    void open() {
        op(S.SUBGAMEN_TimePanelInit);
        op(S.SUBGAMEN_TimePanelOpen);
    }
    bool shown(s32 n) { return (PR::flags.get(c, prim(n)) & 1) != 0; }
    // The digit a shown prim pictures (its texture must be that entry's too).
    std::string digit(s32 n) {
        // A hidden prim adds nothing to the string, so blanked leading digits simply drop out:
        // hour 7 reads "7", not "07".
        if (!shown(n)) return "";
        // Undoes the u written in SetUp: u 1006 gives entry 6, which pictures digit 5.
        s32 k = PR::u.get(c, prim(n)) - 1000;
        EXPECT_EQ(PR::texture.get(c, prim(n)), 100 + k) << n;
        return std::to_string(k - 1);
    }
    std::string time_shown() {
        // 765 and 766 are the hour's tens and ones, 768 and 769 the minute's. A hidden colon gives
        // "?", which matches no expected time.
        return digit(765) + digit(766) + (shown(767) ? ":" : "?") + digit(768) + digit(769);
    }
    std::string money_shown() {
        std::string s;
        // The ones are at 770 and the highest digit at 776, so counting down gives reading order;
        // 42 is five empty strings, then "4" and "2".
        for (s32 n = 776; n >= 770; n--) s += digit(n);
        return s;
    }
};

// The fields show at most 99:59 and 9,999,999 (a negative sum as 0); the
// stored bytes are left as they are.
TEST_F(TimePanelTest, TimeAndMoneyShowWithinTheirFields) {
    // An hour above 99 caps the minutes too: 150:07 shows 99:59, not 99:07. Minutes above 59 are
    // capped alone, so 3:75 shows 3:59.
    struct Case {
        u8 h, m;
        s32 money;
        const char *time, *shown;
    } cases[] = {
        {7, 5, 0, "7:05", "0"},           {0, 0, 1234567, "0:00", "1234567"}, {12, 40, 90, "12:40", "90"},
        {99, 59, 9999999, "99:59", "9999999"}, {150, 7, 12345678, "99:59", "9999999"}, {255, 0, -5, "99:59", "0"},
        {3, 75, 1000000, "3:59", "1000000"},
    };
    open();
    for (const Case& k : cases) {
        GlbPlayHour.set(c, k.h);
        GlbPlayMin.set(c, k.m);
        GlbMoney.set(c, k.money);
        // One panel serves all cases, so a short number after a long one (90 after 1234567) also
        // checks that unused digits are hidden again.
        frame();
        EXPECT_EQ(time_shown(), k.time) << (int)k.h << ":" << (int)k.m;
        EXPECT_EQ(money_shown(), k.shown) << k.money;
        EXPECT_EQ(GlbPlayHour.get(c), k.h);
        EXPECT_EQ(GlbMoney.get(c), k.money);
    }
}

TEST_F(TimePanelTest, TheFirstRunLaysOutTheFrameAndEveryRunPrintsTheLabel) {
    open();
    EXPECT_EQ(SYS_TaskRec::prio.get(c, task()), 0);
    EXPECT_EQ(TW::state.get(c, work()), 0);
    EXPECT_EQ(TW::fade.get(c, work()), 4);
    EXPECT_EQ(TW::camera.get(c, work()), 3);
    // Opening fills the work record but links nothing; the run below does the layout and moves the
    // state from 0 to 2.
    EXPECT_TRUE(linked_prims().empty());
    frame();
    EXPECT_EQ(TW::state.get(c, work()), 2);
    std::vector<s32> l = linked_prims();
    // Fatal, because front() and back() below need a list that is not empty.
    ASSERT_EQ(l.size(), 18u);
    EXPECT_EQ(l.front(), 760);
    EXPECT_EQ(l.back(), 777);
    EXPECT_EQ(PR::camera.get(c, prim(760)), 3);
    EXPECT_EQ(printed(), (std::vector<std::string>{"TIME"}));
    EXPECT_EQ(fsf_calls("FSF_SetDispArea")[0].a, (std::vector<s32>{8, 370, 104, 66, 0}));
    EXPECT_EQ(fsf_calls("FSF_SetPriority")[0].a[0], 143);
    EXPECT_EQ(fsf_calls("FSF_ChangeCamera")[0].a[0], 3);
    EXPECT_EQ(fsf_calls("FSF_SetFontColor")[0].a, (std::vector<s32>{0, 172, 100, 255}));
    FsfCall at = fsf_calls("FSF_MoveFocus")[0];
    EXPECT_EQ(at.a[0], 1);
    EXPECT_EQ(at.f, (std::vector<float>{9.0f, 45.0f}));
    EXPECT_EQ(fsf_camera, 0);  // the camera is put back

    size_t links = linked.size();
    // Without this, printed() would still hold the first run's label and give "TIME" twice.
    fsf.clear();
    frame();
    EXPECT_EQ(linked.size(), links);  // no second layout
    EXPECT_EQ(printed(), (std::vector<std::string>{"TIME"}));
}

TEST_F(TimePanelTest, SuspendChangesNothingAndOpenTakesBackAClose) {
    GlbPlayHour.set(c, 7), GlbPlayMin.set(c, 5), GlbMoney.set(c, 42);
    open();
    frame();
    op(S.SUBGAMEN_TimePanelSuspendON);
    EXPECT_EQ(TW::suspend.get(c, work()), 1);
    frame(5);
    EXPECT_EQ(time_shown(), "7:05");
    EXPECT_EQ(money_shown(), "42");
    op(S.SUBGAMEN_TimePanelSuspendOFF);
    EXPECT_EQ(TW::suspend.get(c, work()), 0);

    u32 t = task();
    size_t links = linked.size();
    // No frame runs between the close and the open, so the close is still pending and can be
    // withdrawn.
    op(S.SUBGAMEN_TimePanelClose);
    op(S.SUBGAMEN_TimePanelOpen);
    EXPECT_EQ(task(), t);
    // State 2 means the panel goes on as laid out; a restarted one would be at 0.
    EXPECT_EQ(TW::state.get(c, work()), 2);
    // A close still pending would be carried out in this run.
    frame();
    EXPECT_EQ(op(S.SUBGAMEN_TimePanelIsEnd), 0);
    EXPECT_EQ(linked.size(), links);
}

TEST_F(TimePanelTest, CloseEndsInTheNextRunAndResetBeforeTheLayoutUnlinksNothing) {
    open();
    frame();
    op(S.SUBGAMEN_TimePanelClose);
    EXPECT_EQ(op(S.SUBGAMEN_TimePanelIsEnd), 0);
    fsf.clear();
    frame();
    EXPECT_EQ(op(S.SUBGAMEN_TimePanelIsEnd), 1);
    EXPECT_TRUE(linked_prims().empty());
    EXPECT_TRUE(printed().empty());

    // This panel gets no frame before the reset, so it has no linked prims to give back.
    open();
    unlinked.clear();
    op(S.SUBGAMEN_TimePanelReset);
    EXPECT_TRUE(unlinked.empty());
    // Unlike a close, the reset clears the handle at once, without a frame.
    EXPECT_EQ(task(), 0u);
    op(S.SUBGAMEN_TimePanelReset);  // no panel: nothing
    EXPECT_EQ(op(S.SUBGAMEN_TimePanelIsEnd), 1);
}

TEST_F(TimePanelTest, AnOpenWithoutATaskRecordStopsTheGame) {
    // Makes the task registration answer 0, which the open has to treat as a failure.
    answer_main_value(addr_of::SYS_RgstTask, 0);
    try {
        open();
        // Reached when no GameStop was thrown, which would otherwise let the test pass unnoticed.
        ADD_FAILURE() << "the open returned";
    } catch (const GameStop& stop) {
        EXPECT_EQ(stop.text, "no task for the time panel");
    }
    EXPECT_EQ(task(), 0u);
}
