// The encyclopedia's controller over scripted list, page and model view:
// the road from the list to a page and back, the start-up stop, and the
// browsing over seen entries with its wrap at both ends.
#include "zukan_fixture.h"

namespace {
// On a page L1 goes to the previous seen entry and R1 to the next one.
constexpr u16 L1 = 0x0004, R1 = 0x0008;
// Guest addresses for a made-up page task: the record, and the work area that its word at byte 4
// points to.
constexpr u32 PAGE_REC = 0x1A80000, PAGE_WORK = 0x1A80100;
}  // namespace

// The list, page and model view are replaced by scripted answers, so step() exercises the
// controller alone. Its state goes from 0 to the list (1), the page opening (2), the page shown
// (3), the closing (4) and back to 1.
class ZukanTest : public ZukanFixture {
protected:
    // The script's values: list_decision is -1 for none, 1 for an entry chosen and 2 for leaving;
    // page_state 2 is a page fully shown; model_answer 1 means the view has been released.
    s32 list_decision = -1, list_entry = 0, page_state = 0, model_answer = 0;
    void SetUp() override {
        ZukanFixture::SetUp();
        if (HasFatalFailure()) return;
        answer(S.ZUKAN_ListWinGetInfo, 1, [this](EeCtx* c) {
            ZukanListInfo::decision.set(c, arg(c, 0), list_decision);
            ZukanListInfo::entry.set(c, arg(c, 0), list_entry);
        });
        // These just answer 0 and build nothing, so the task handles keep whatever the test puts
        // there.
        for (const Off* r : {&S.ZUKAN_ListWinOpen, &S.ZUKAN_ListWinClose, &S.ZUKAN_ListWinReset,
                             &S.ZUKAN_ListWinDrawDataUnlink, &S.ZUKAN_OpenPage, &S.ZUKAN_PageWinClose})
            answer_value(*r, 1, 0);
        answer(S.ZUKAN_PageWinGetState, 1, [this](EeCtx* c) { ret(c, page_state); });
        answer(S.ZUKAN_ModelView, 1, [this](EeCtx* c) { ret(c, model_answer); });
    }
    s32 step() { return run(S.ZUKAN_Main); }
    // The scripted rows among `rows` called since `from`, in order.
    std::vector<std::string> order(size_t from, std::initializer_list<const Off*> rows) const {
        // Filtering the one shared call record keeps the order between different routines, which
        // separate lists per routine would lose.
        std::vector<std::string> out;
        for (size_t i = from; i < calls.size(); i++)
            for (const Off* r : rows)
                if (calls[i].addr == s(*r)) out.push_back(r->name);
        return out;
    }
    s32 state() { return ld<s32>(c, s(S.zukan_state)); }
    s32 entry() { return ld<s32>(c, s(S.zukan_entry)); }
    // On the page of entry e, the page's task a fake record.
    void on_page(s32 e) {
        st<s32>(c, s(S.zukan_state), 3);
        st<s32>(c, s(S.zukan_entry), e);
        // Browsing writes the new entry into the page's own work, reached from the task handle
        // through the record, so both pointers must be in place.
        wr32(c, s(S.zukan_page_task), PAGE_REC);
        wr32(c, PAGE_REC + 4, PAGE_WORK);
        ZukanPageWork::entry.set(c, PAGE_WORK, (u16)e);
    }
};

TEST_F(ZukanTest, FromTheListToAPageAndBackOnTheEntryLastShown) {
    // Init clears the encyclopedia's words, not the task handles.
    for (const Off* r : {&S.zukan_state, &S.zukan_entry, &S.zukan_view_state, &S.zukan_model_entry,
                         &S.zukan_viewer_camera, &S.zukan_model_handle, &S.zukan_loader_state})
        st<s32>(c, s(*r), 9);
    run(S.ZUKAN_Init);
    for (const Off* r : {&S.zukan_state, &S.zukan_entry, &S.zukan_view_state, &S.zukan_model_entry,
                         &S.zukan_viewer_camera, &S.zukan_model_handle, &S.zukan_loader_state})
        EXPECT_EQ(ld<s32>(c, s(*r)), 0) << r->name;

    EXPECT_EQ(step(), 0);
    ASSERT_EQ(row_calls(S.ZUKAN_ListWinOpen, 1).size(), 1u);
    EXPECT_EQ(row_calls(S.ZUKAN_ListWinOpen, 1)[0].a[0], 0u);
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(step(), 0);  // no decision yet
    EXPECT_EQ(state(), 1);

    list_decision = 1, list_entry = 7;
    size_t from = calls.size();
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(order(from, {&S.ZUKAN_ListWinGetInfo, &S.ZUKAN_ListWinClose, &S.ZUKAN_OpenPage}),
              (std::vector<std::string>{"ZUKAN_ListWinGetInfo", "ZUKAN_ListWinClose", "ZUKAN_OpenPage"}));
    EXPECT_EQ(row_calls(S.ZUKAN_OpenPage, 1)[0].a[0], 7u);
    EXPECT_EQ(state(), 2);
    // page_state is still 0, so the controller waits in state 2.
    EXPECT_EQ(step(), 0);  // the page still fading in
    EXPECT_EQ(state(), 2);
    page_state = 2;
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(state(), 3);
    EXPECT_EQ(row_calls(S.ZUKAN_ModelView, 1).back().a[0], 7u);

    // Browsed to 9, then closed.
    see_entries({7, 9});
    on_page(7);
    press(R1);
    EXPECT_EQ(step(), 0);
    // Without this the next pass would still have R1 down while the view is closing.
    press(0);
    model_answer = 1;
    from = calls.size();
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(order(from, {&S.ZUKAN_PageWinClose}).size(), 1u);
    // One close comes from browsing away from 7, the other from leaving the page.
    ASSERT_EQ(jal_calls(S.zukan_main_close_jal).size(), 2u);
    EXPECT_EQ(jal_calls(S.zukan_main_close_jal)[1].a[0], 2u);
    EXPECT_EQ(state(), 4);
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(state(), 1);
    // The list opens on 9, the entry browsed to, not on 7, which was chosen in it.
    EXPECT_EQ(row_calls(S.ZUKAN_ListWinOpen, 1).back().a[0], 9u);
    EXPECT_EQ(calls_to(dll_main_calls.B3D_DelAnimation.addr).back().a[0], 22u);

    // Leaving from the list answers 1 once, the list's prims and task gone.
    list_decision = 2;
    from = calls.size();
    EXPECT_EQ(step(), 1);
    // The prims are unlinked before the reset, which drops the list's task.
    EXPECT_EQ(order(from, {&S.ZUKAN_ListWinGetInfo, &S.ZUKAN_ListWinDrawDataUnlink, &S.ZUKAN_ListWinReset}),
              (std::vector<std::string>{"ZUKAN_ListWinGetInfo", "ZUKAN_ListWinDrawDataUnlink", "ZUKAN_ListWinReset"}));
}

TEST_F(ZukanTest, AListOrPageLeftOverStopsTheStart) {
    for (const Off* handle : {&S.zukan_list_task, &S.zukan_page_task}) {
        // Init keeps the task handles for this check.
        wr32(c, s(S.zukan_list_task), 0);
        wr32(c, s(S.zukan_page_task), 0);
        wr32(c, s(*handle), PAGE_REC);
        run(S.ZUKAN_Init);
        try {
            step();
            ADD_FAILURE() << handle->name << ": no stop";
        } catch (const GameStop& stop) {
            EXPECT_EQ(stop.text, handle == &S.zukan_list_task ? "list left" : "page left");
        }
        // The check comes before the list is opened, so a stop leaves nothing half built.
        EXPECT_TRUE(row_calls(S.ZUKAN_ListWinOpen, 1).empty());
    }
}

TEST_F(ZukanTest, BrowsingStepsOverUnseenEntriesAndWraps) {
    struct Case {
        std::initializer_list<u32> seen;
        s32 from;
        u16 keys;
        s32 to;
    };
    // The search walks one way until it meets a seen entry: R1 from 3 passes 4 to 6 and stops at
    // 7, and R1 from 269 goes on at 0. With one seen entry it comes round to where it began.
    const Case cases[] = {
        {{0, 269}, 269, R1, 0}, {{0, 269}, 0, L1, 269}, {{3, 7, 100}, 3, R1, 7},
        {{3, 7, 100}, 7, L1, 3}, {{3, 7, 100}, 7, L1 | R1, 3},  // L1 wins
        {{5}, 5, R1, 5},        {{5}, 5, L1, 5},  // a single seen entry: nothing happens
    };
    for (const Case& k : cases) {
        // Marks left from an earlier case would give the search other places to stop: with 7 still
        // seen, R1 from 5 would not stay at 5.
        seen_marks.clear();
        see_entries(k.seen);
        on_page(k.from);
        sounds.clear();
        // The recorded calls add up over the cases, so each case compares against the counts taken
        // before its step.
        size_t closes = jal_calls(S.zukan_main_close_jal).size();
        size_t dels = calls_to(dll_main_calls.B3D_DelAnimation.addr).size();
        press(k.keys);
        EXPECT_EQ(step(), 0);
        // A search that ends on its own entry must leave no trace: no sound, and neither the model
        // closed nor its animation deleted.
        bool moved = k.to != k.from;
        EXPECT_EQ(entry(), k.to) << k.from;
        EXPECT_EQ(ZukanPageWork::entry.get(c, PAGE_WORK), (u16)k.to) << k.from;
        EXPECT_EQ(sounds, moved ? std::vector<u32>{252} : std::vector<u32>{}) << k.from;
        EXPECT_EQ(jal_calls(S.zukan_main_close_jal).size(), closes + (moved ? 1 : 0)) << k.from;
        EXPECT_EQ(calls_to(dll_main_calls.B3D_DelAnimation.addr).size(), dels + (moved ? 1 : 0)) << k.from;
        // Browsing changes the entry within state 3 and does not open the page again.
        EXPECT_EQ(state(), 3);
    }
}
