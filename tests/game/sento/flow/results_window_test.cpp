// The results window: its start from the gains, the frame counts, the
// experience count's segments and level-ups, the skips, the money cap, the
// learnings announced and the window's course from the load to its end.
#include <gtest/gtest.h>

#include "tests/game/sento/flow/results_fixture.h"

using W = SntEndWork;

class ResultsWindowTest : public ResultsFixture {};

TEST_F(ResultsWindowTest, CountFrames) {
    const std::pair<s32, s32> cases[] = {{0, 1}, {1, 1}, {7, 7}, {9, 9}, {10, 9}, {30, 9}, {70, 9}, {250, 18}, {65535, 41}};
    for (auto [x, frames] : cases) EXPECT_EQ(call<s32>(c, 0, f(F.SNTEND_GetCountFrames), x), frames) << x;
}

TEST_F(ResultsWindowTest, StartFillsTheRowsFromTheParty) {
    // Two front members (the second down), slot 2 empty, one escort at the cap.
    seat({{3, 250}, {7, 600}, {50, 4900}, {1, 0}});
    GlbBattleSlot.set(c, 2, 0xFF);
    GlbBattleSlot.set(c, 3, 3);
    wr8(c, GlbPilotRec::at(3) + 14, 50);
    down_units = {1};
    GlbMoney.set(c, 1234);
    u32 w = start(120, 77, {{{5, 0x0102}, {0xFFFF, 3}, {9, 1}}});
    EXPECT_EQ(SYS_TaskRec::func.get(c, task()), f(F.SNTEND_ResultTask));
    EXPECT_EQ(SYS_TaskRec::prio.get(c, task()), 254u);
    EXPECT_EQ(W::state.get(c, w), 0);
    EXPECT_EQ(W::n_front.get(c, w), 2);
    EXPECT_EQ(W::n_escort.get(c, w), 1);
    EXPECT_EQ(level(0), 3);
    EXPECT_EQ(next(0), 300 - 250);
    EXPECT_EQ(SntEndMemberRec::down.get(c, row(1)), 1);
    EXPECT_EQ(next(1), 700 - 600);
    // Row 2 is the empty slot: no level, counted as down; rows past the party stay empty.
    EXPECT_EQ(level(2), 255);
    EXPECT_EQ(SntEndMemberRec::down.get(c, row(2)), 1);
    EXPECT_EQ(level(3), 255);
    EXPECT_EQ(level(4), 255);
    EXPECT_EQ(SntEndMemberRec::down.get(c, row(4)), 0);
    // The down ailment is asked of each row of the party, by battle unit.
    std::vector<std::pair<u32, u32>> asked;
    for (const FakeCall& k : row_calls(F.Naibu_VrekJyotaiChk)) asked.push_back({(u32)k.a[0], (u32)k.a[1]});
    EXPECT_EQ(asked, (std::vector<std::pair<u32, u32>>{{0, 6}, {1, 6}, {2, 6}}));
    EXPECT_EQ(W::exp_won.get(c, w), 120);
    EXPECT_EQ(W::exp_left.get(c, w), 120);
    EXPECT_EQ(W::money_left.get(c, w), 77);
    EXPECT_EQ(W::money_shown.get(c, w), 1234);
    EXPECT_EQ(W::item.get(c, w, 0), 5);
    EXPECT_EQ(W::count.get(c, w, 0), 2);  // the low byte
    EXPECT_EQ(W::item.get(c, w, 1), 0xFFFF);
    EXPECT_EQ(W::item.get(c, w, 2), 9);
    EXPECT_EQ(W::camera.get(c, w), 3);
    EXPECT_EQ(W::new_segment.get(c, w), 1);
    EXPECT_EQ(SntEndCount::frames.get(c, w + W::money_count), 16);  // 77: 9 + 7
    EXPECT_EQ(call<s32>(c, 0, f(F.SNTEND_IsEnd)), 0);
}

TEST_F(ResultsWindowTest, TwoHundredFiftyCountOverEighteenFrames) {
    seat({{1, 0}});
    wr32(c, f(F.SNTEND_exp_table) + 8, 1000);  // far from level 2
    start(250, 0);
    std::vector<s32> amounts;
    for (int i = 0; i < 19; i++) {
        s32 before = W::exp_left.get(c, work());
        count_exp();
        amounts.push_back(before - W::exp_left.get(c, work()));
    }
    EXPECT_EQ(std::count(amounts.begin(), amounts.begin() + 18, 14), 16);
    EXPECT_EQ(std::count(amounts.begin(), amounts.begin() + 18, 13), 2);
    EXPECT_EQ(amounts[18], 0);
    EXPECT_EQ(W::exp_left.get(c, work()), 0);
    EXPECT_EQ(next(0), 1000 - 250);
    EXPECT_EQ(level(0), 1);
}

TEST_F(ResultsWindowTest, ASegmentEndsOnTheLevelUpAndTheNextIsSizedAfresh) {
    seat({{1, 70}});  // 30 short of level 2
    start(100, 0);
    for (int i = 0; i < 8; i++) {
        count_exp();
        ASSERT_EQ(level(0), 1) << "frame " << i;
    }
    count_exp();
    EXPECT_EQ(level(0), 2);
    EXPECT_EQ(levelups(0), 1);
    EXPECT_EQ(next(0), 100);
    EXPECT_EQ(W::exp_left.get(c, work()), 70);
    EXPECT_EQ(W::new_segment.get(c, work()), 1);
    count_exp();
    u32 k = work() + W::exp_count;
    EXPECT_EQ(SntEndCount::frames.get(c, k), 9);  // 70
    EXPECT_EQ(SntEndCount::left.get(c, k), 8);
    EXPECT_EQ(W::new_segment.get(c, work()), 0);
}

TEST_F(ResultsWindowTest, LevelsCountedOneByOneButSkippedAsOne) {
    // Row 0 gains two levels; row 1 is down; row 2 is at the cap; row 3's
    // level is past the cap (broken data) and counts as at the cap.
    for (bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipped" : "counted");
        seat({{1, 0}, {4, 320}, {50, 4900}, {60, 0}});
        down_units = {1};
        start(250, 0);
        if (skip) {
            call(c, 0, f(F.SNTEND_SkipExpCount), work());
        } else {
            int ups = 0;
            for (int i = 0; i < 60 && W::exp_left.get(c, work()) != 0; i++) {
                u8 before = levelups(0);
                count_exp();
                ups += levelups(0) - before;
            }
            EXPECT_EQ(ups, 2);
        }
        EXPECT_EQ(W::exp_left.get(c, work()), 0);
        EXPECT_EQ(level(0), 3);
        EXPECT_EQ(next(0), 50);
        EXPECT_EQ(levelups(0), skip ? 1 : 2);
        EXPECT_EQ(level(1), 4);
        EXPECT_EQ(next(1), 80);
        EXPECT_EQ(levelups(1), 0);
        EXPECT_EQ(level(2), 50);
        EXPECT_EQ(next(2), 0);
        EXPECT_EQ(level(3), 60);
        EXPECT_EQ(next(3), 0);
        EXPECT_EQ(levelups(3), 0);
        call(c, 0, addr_of::SYS_DelTask, task());
    }
}

TEST_F(ResultsWindowTest, TheCapEndsTheCount) {
    seat({{49, 4750}});
    start(500, 0);
    call(c, 0, f(F.SNTEND_SkipExpCount), work());
    EXPECT_EQ(level(0), 50);
    EXPECT_EQ(next(0), 0);
}

TEST_F(ResultsWindowTest, MoneyShownStopsAtTheCap) {
    for (bool skip : {false, true}) {
        seat({{1, 0}});
        GlbMoney.set(c, 999990);
        start(0, 100);
        if (skip) call(c, 0, f(F.SNTEND_SkipMoneyCount), work());
        else
            for (int i = 0; i < 18; i++) count_money();  // 100 takes 18 frames
        EXPECT_EQ(W::money_left.get(c, work()), 0);
        EXPECT_EQ(W::money_shown.get(c, work()), 999999);
        call(c, 0, addr_of::SYS_DelTask, task());
    }
}

// The course of the window, frame by frame.
class ResultsCourseTest : public ResultsFixture {
protected:
    std::vector<std::string> messages;  // "row slot value" insertions and message numbers
    int reads = 0;                      // frames each message stays open
    void SetUp() override {
        ResultsFixture::SetUp();
        answer_jal(F.EVMF_SetInsWord_jal, [this](EeCtx* c) {
            messages.push_back("ins " + std::to_string(arg<s32>(c, 1)) + "=" + std::to_string(arg<s32>(c, 0)));
        });
        answer_jal(F.EVMF_SetMsg_jal, [this](EeCtx* c) {
            // Open on the first call, read on the second.
            if (messages.empty() || messages.back().rfind("msg", 0) != 0) {
                messages.push_back("msg " + std::to_string(arg<s32>(c, 0)));
                return ret(c, 1);
            }
            ret(c, 0);
        });
    }
};

TEST_F(ResultsCourseTest, NothingWonGoesStraightToTheDecideButton) {
    seat({{1, 0}});
    start(0, 0);
    frame();  // load, draw set-up
    EXPECT_EQ(state(), 3);
    EXPECT_EQ(row_calls(F.INFOW_Open)[0].a[0], 39u);
    frame();  // fade-in over
    EXPECT_EQ(state(), 4);
    EXPECT_TRUE(row_calls(F.INFOW_ChangeMessage).empty());
    frame();
    EXPECT_EQ(state(), 5);
    ASSERT_EQ(row_calls(F.INFOW_ChangeMessage).size(), 1u);
    EXPECT_EQ(row_calls(F.INFOW_ChangeMessage)[0].a[0], 40u);
    frame();
    EXPECT_EQ(state(), 8);
    frame(3);
    EXPECT_EQ(state(), 8);
    SYS_PadTrg.set(c, 0x40);
    frame();
    SYS_PadTrg.set(c, 0);
    EXPECT_EQ(state(), 9);
    frame();
    EXPECT_EQ(state(), 10);
    std::vector<s32> window;
    for (s32 n : unlinked)
        if (n >= 941 && n <= 1018) window.push_back(n);
    ASSERT_EQ(window.size(), 78u);
    EXPECT_TRUE(std::is_sorted(window.begin(), window.end()));
    size_t texts = fsf.size();
    frame();
    EXPECT_EQ(task(), 0u);
    EXPECT_EQ(call<s32>(c, 0, f(F.SNTEND_IsEnd)), 1);
    EXPECT_EQ(fsf.size(), texts);  // nothing drawn on the last frame
    for (s32 n : linked_prims()) EXPECT_FALSE(n >= 941 && n <= 1018) << n;
}

TEST_F(ResultsCourseTest, TheLoadHoldsTheWindowWithoutDrawing) {
    seat({{1, 0}});
    answer_jal_value(F.SNTEND_IsEndLoad_jal, 0);
    answer_value(F.fade_set_flag, 0, 0);
    start(10, 10);
    frame(3);
    EXPECT_EQ(state(), 1);
    EXPECT_TRUE(fsf.empty());
    ASSERT_EQ(row_calls(F.fade_set_flag).size(), 1u);
    EXPECT_EQ(row_calls(F.fade_set_flag)[0].a[0], 0u);  // the fade-in held
    answer_jal_value(F.SNTEND_IsEndLoad_jal, 1);
    frame();
    EXPECT_EQ(state(), 3);
    EXPECT_FALSE(fsf.empty());
}

TEST_F(ResultsCourseTest, LearningsInRowThenLevelOrderEachWaitingToBeRead) {
    // Rows 0 and 1 learn one thing each, row 2 two things on levels 3 and 4;
    // the down row 3 would learn but gets no experience.
    seat({{1, 0}, {1, 0}, {2, 100}, {1, 0}});
    GlbBattleSlot.set(c, 3, 3);
    down_units = {3};
    learns(0, 2, 7);          // charge attack 7
    learns(1, 2, 111 + 4);    // technique 4
    learns(2, 4, 111 + 9);
    learns(2, 3, 12);
    learns(3, 2, 5);
    start(300, 0);
    frame(2);
    ASSERT_EQ(state(), 4);
    SYS_PadTrg.set(c, 0x40);  // skip the count
    frame();
    SYS_PadTrg.set(c, 0);
    ASSERT_EQ(state(), 5);
    frame();
    EXPECT_EQ(W::found.get(c, work()), 4);
    EXPECT_EQ(jal_calls(F.EVMF_SetWndPos_jal).at(0).a[0], 7u);
    EXPECT_EQ(jal_calls(F.EVMF_SetPriority_jal).at(0).a[0], 240u);
    for (int i = 0; i < 12 && state() != 8; i++) frame();
    EXPECT_EQ(state(), 8);
    EXPECT_EQ(messages, (std::vector<std::string>{"ins 0=0", "ins 1=7", "msg 4734",  //
                                                  "ins 0=1", "ins 1=4", "msg 4733",  //
                                                  "ins 0=2", "ins 1=12", "msg 4734", //
                                                  "ins 0=2", "ins 1=9", "msg 4733"}));
    // Each message was asked for until read: open, then closed a frame later.
    EXPECT_EQ(jal_calls(F.EVMF_SetMsg_jal).size(), 8u);
}

TEST_F(ResultsCourseTest, LevelUpsReachTheDrawingAsEffects) {
    seat({{1, 90}});  // 10 short of level 2, 110 of level 3
    start(120, 0);
    frame(2);
    for (int i = 0; i < 40 && W::exp_left.get(c, work()) != 0; i++) frame();
    frame();
    EXPECT_EQ(level(0), 3);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 257), 2);
}
