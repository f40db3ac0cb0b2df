// The sound test's entry, task state machine, pad codes, main menu and the
// six value screens.
#include "sound_fixture.h"

namespace {
using namespace sound_test;

// Each test sets the work fields and pad word by hand, runs a function and reads back the work,
// its result and the log of calls. The last test alone lets the task run its own steps over
// several frames.
class SoundTestMenu : public SoundFixture {};

TEST_F(SoundTestMenu, StartRegistersTheTaskAndFillsItsWork) {
    st<s32>(c, at(L.SndTestEndFlag), 1);
    // The work is filled with 0xAA first, so a field that Start leaves unwritten cannot pass for
    // one set to 0 or -1.
    for (u32 k = 0; k < W::SIZE; k++) st<u8>(c, WORK + k, 0xAA);
    on_value(SndGetVolumeTbl, 100);
    // The answer is the negated argument, so the stored volume shows which number was asked for.
    // BGM 1 gives -1, and ADX 0 gives -139 because ADX numbers follow the 139 BGM numbers 0 to
    // 138.
    on(GetVolumeTbl, [](EeCtx* c) { ret(c, -(s32)arg(c, 0)); });
    call(c, 0, at(L.SndTest_Start));

    auto reg = to(addr_of::SYS_RgstTask);
    ASSERT_EQ(reg.size(), 1u);
    EXPECT_EQ((u32)reg[0].a[0], at(L.SndTest_Task));
    EXPECT_EQ(reg[0].a[1], 48u);
    EXPECT_EQ(reg[0].a[2], 255u);
    EXPECT_EQ(ld<u32>(c, at(L.SndTestHandle)), TASK);
    EXPECT_EQ(ld<s32>(c, at(L.SndTestEndFlag)), 0);
    EXPECT_EQ(to(SndGetVolumeTbl)[0].a[0], 0u);
    // The value to fall back on is not a copy of the current one. The effect volume starts at the
    // table's 100 while its last value is 127, and the BGM and ADX volumes start from the table
    // with last values of 0.
    struct {
        const char* name;
        s32 got, want;
    } fields[] = {{"BGM slot", W::bgmSlot.get(c, WORK), -1}, {"ADX slot", W::adxSlot.get(c, WORK), -1},
                  {"voice", W::seVoice.get(c, WORK), -1},    {"effect", W::se.get(c, WORK), 0},
                  {"BGM", W::bgm.get(c, WORK), 1},           {"ADX", W::adx.get(c, WORK), 0},
                  {"effect volume", W::seVol.get(c, WORK), 100}, {"BGM volume", W::bgmVol.get(c, WORK), -1},
                  {"ADX volume", W::adxVol.get(c, WORK), -139}, {"effect last", W::seLast.get(c, WORK), 0},
                  {"BGM last", W::bgmLast.get(c, WORK), 1},  {"ADX last", W::adxLast.get(c, WORK), 0},
                  {"effect volume last", W::seVolLast.get(c, WORK), 127},
                  {"BGM volume last", W::bgmVolLast.get(c, WORK), 0},
                  {"ADX volume last", W::adxVolLast.get(c, WORK), 0}, {"cursor", W::cursor.get(c, WORK), 0},
                  {"state", W::state.get(c, WORK), 0},       {"BGM phase", W::bgmPhase.get(c, WORK), 0},
                  {"ADX phase", W::adxPhase.get(c, WORK), 0}, {"return state", W::back.get(c, WORK), 1},
                  {"action", W::action.get(c, WORK), -1}};
    for (auto& f : fields) EXPECT_EQ(f.got, f.want) << f.name;
    // The end flag was set to 1 before the call, so a 0 here shows that Start clears what an
    // earlier run left.
    EXPECT_EQ(call<s32>(c, 0, at(L.SndTest_EndChk)), 0);
}

TEST_F(SoundTestMenu, PadCodeIsTheFirstButtonInTableOrder) {
    // With several buttons down the lowest code wins: 0x0040 with 0x0020 gives 6, not 7, and
    // 0x2000 with 0x8000 gives 1. Code 9 means no listed button, whether the pad is 0 or holds
    // only other bits such as 0x0104.
    struct {
        u16 pad;
        s32 code;
    } cases[] = {{0x1000, 0},          {0x8000, 1},          {0x4000, 2}, {0x2000, 3}, {0x0010, 4},
                 {0x0080, 5},          {0x0040, 6},          {0x0020, 7}, {0x0800, 8}, {0x0000, 9},
                 {0x0100 | 0x0004, 9}, {0x1000 | 0x0020, 0}, {0x0040 | 0x0020, 6}, {0x2000 | 0x8000, 1}};
    for (auto k : cases) {
        pad(k.pad);
        EXPECT_EQ(call<s32>(c, 0, at(L.SndTest_GetPadCode)), k.code) << std::hex << k.pad;
    }
}

TEST_F(SoundTestMenu, CursorMovesOverTheGridWithWrap) {
    // Items 0 to 5 lie in three rows of two, even ones on the left. Up and down move by 2 and
    // wrap, so up from 0 lands on 4; left and right both switch column, so left from 4 lands on 5.
    // Circle answers cursor + 2, the state of that item's value screen, so item 5 gives 7.
    struct {
        u8 cursor;
        u16 pad;
        u8 moved;
        s32 result;
    } cases[] = {
        {0, 0x1000, 4, 1}, {0, 0x4000, 2, 1}, {1, 0x1000, 5, 1}, {4, 0x4000, 0, 1}, {5, 0x4000, 1, 1},
        {2, 0x1000, 0, 1}, {3, 0x8000, 2, 1}, {2, 0x2000, 3, 1}, {4, 0x8000, 5, 1}, {5, 0x0020, 5, 7},
        {0, 0x0020, 0, 2}, {3, 0x0010, 3, 1}, {3, 0x0080, 3, 1}, {3, 0x0000, 3, 1},
        {6, 0x4000, 6, 1}, {6, 0x0020, 6, 1},  // a cursor off the grid changes nothing
    };
    for (auto k : cases) {
        work_at(ST_MENU);
        W::cursor.set(c, WORK, k.cursor);
        pad(k.pad);
        EXPECT_EQ(run(L.SndTest_Menu), k.result) << (int)k.cursor << " " << std::hex << k.pad;
        EXPECT_EQ(W::cursor.get(c, WORK), k.moved) << (int)k.cursor << " " << std::hex << k.pad;
        // Picking an item only opens its screen; an action is set later, by Circle on that screen
        // or by a stop.
        EXPECT_EQ(W::action.get(c, WORK), -1);
    }
}

TEST_F(SoundTestMenu, CrossStopsAndStartStopsThenEnds) {
    // The second number is the return state expected after the stop. The 0 in the last pair is
    // only a mark for the case where no stop may happen.
    for (auto [bits, back] : {std::pair<u16, u8>{0x0040, ST_MENU}, {0x0800, ST_END}, {0x0040 | 0x1000, 0}}) {
        work_at(ST_MENU);
        W::cursor.set(c, WORK, 6);  // answered whatever the cursor
        pad(bits);
        s32 r = run(L.SndTest_Menu);
        if (back == 0) {  // up comes first: a step, not a stop
            EXPECT_EQ(r, 1);
            continue;
        }
        EXPECT_EQ(r, ST_ACTION);
        // The return state is where the task goes once the action is done, so it alone tells a
        // plain stop from leaving the test.
        EXPECT_EQ(W::back.get(c, WORK), back);
        EXPECT_EQ(W::action.get(c, WORK), ACT_STOP);
    }
}

// Stepping each value screen: up and right +1, down and left -1, with the
// wraps of each range.
TEST_F(SoundTestMenu, ValueScreensStepAndWrap) {
    // Both tables answer with a value made from the number asked for, so the volume checks at the
    // end prove which entry was read.
    on(SndGetVolumeTbl, [](EeCtx* c) { ret(c, 10 + (s32)arg(c, 0)); });
    on(GetVolumeTbl, [](EeCtx* c) { ret(c, -(s32)arg(c, 0)); });
    // The ranges are inclusive: -999 to 0 for BGM and ADX volume, 0 to 127 for effect volume, 0 to
    // 65 for effects, 0 to 138 for BGM and 0 to 112 for ADX. A step past one end lands on the
    // other, so BGM volume 0 plus one becomes -999.
    struct {
        const Off& fn;
        u8 state;
        const Field<s16>& value;
        s16 from;
        u16 pad;
        s16 to;
    } cases[] = {
        {L.SndTest_SetBGMVolume, 3, W::bgmVol, 0, 0x1000, -999},
        {L.SndTest_SetBGMVolume, 3, W::bgmVol, -999, 0x4000, 0},
        {L.SndTest_SetBGMVolume, 3, W::bgmVol, -500, 0x2000, -499},
        {L.SndTest_SetBGMVolume, 3, W::bgmVol, -500, 0x8000, -501},
        {L.SndTest_SetADXSEVolume, 5, W::adxVol, 0, 0x2000, -999},
        {L.SndTest_SetADXSEVolume, 5, W::adxVol, -999, 0x8000, 0},
        {L.SndTest_SetSEVolume, 7, W::seVol, 127, 0x1000, 0},
        {L.SndTest_SetSEVolume, 7, W::seVol, 0, 0x4000, 127},
        {L.SndTest_SetSEVolume, 7, W::seVol, 64, 0x2000, 65},
        {L.SndTest_SelSE, 6, W::se, 65, 0x1000, 0},
        {L.SndTest_SelSE, 6, W::se, 0, 0x4000, 65},
        {L.SndTest_SelSE, 6, W::se, 7, 0x8000, 6},
        {L.SndTest_SelBGM, 2, W::bgm, 138, 0x1000, 0},
        {L.SndTest_SelBGM, 2, W::bgm, 0, 0x4000, 138},
        {L.SndTest_SelADXSE, 4, W::adx, 112, 0x2000, 0},
        {L.SndTest_SelADXSE, 4, W::adx, 0, 0x8000, 112},
    };
    for (auto& k : cases) {
        work_at(k.state);
        k.value.set(c, WORK, k.from);
        pad(k.pad);
        EXPECT_EQ(run(k.fn), k.state) << k.fn.name << " " << k.from;
        EXPECT_EQ(k.value.get(c, WORK), k.to) << k.fn.name << " " << k.from;
    }
    // The selections bring the selected sound's stored volume along.
    work_at(ST_SEL_SE);
    pad(0x1000);
    run(L.SndTest_SelSE);
    // The volume is looked up after the step: effect 0 moves to 1 and the table gives 10 + 1.
    EXPECT_EQ(W::seVol.get(c, WORK), 11);
    work_at(ST_SEL_BGM);
    pad(0x1000);
    run(L.SndTest_SelBGM);
    EXPECT_EQ(W::bgmVol.get(c, WORK), -2);
    work_at(ST_SEL_ADX);
    pad(0x1000);
    run(L.SndTest_SelADXSE);
    // ADX 0 moves to 1, and its volume is asked for as 139 + 1, hence -140.
    EXPECT_EQ(W::adxVol.get(c, WORK), -140);
}

// The selections skip numbers without a file, in the key's direction and
// across the wrap.
TEST_F(SoundTestMenu, SelectionsSkipSoundsWithoutAFile) {
    // ADX n has its file at 139 + n, so this takes the files of BGM 0, 1 and 138 and of ADX 0, 111
    // and 112. ADX 110 stepped right passes 111 and 112, wraps, passes 0 and stops at 1.
    for (u32 n : {0u, 1u, 138u, 139u + 0, 139u + 112, 139u + 111})
        set_file(n, NO_FILE);
    struct {
        const Off& fn;
        u8 state;
        const Field<s16>& value;
        s16 from;
        u16 pad;
        s16 to;
    } cases[] = {
        {L.SndTest_SelBGM, 2, W::bgm, 137, 0x1000, 2},  // 138, 0 and 1 have none
        {L.SndTest_SelBGM, 2, W::bgm, 2, 0x4000, 137},
        {L.SndTest_SelADXSE, 4, W::adx, 110, 0x2000, 1},
        {L.SndTest_SelADXSE, 4, W::adx, 1, 0x8000, 110},
    };
    for (auto& k : cases) {
        work_at(k.state);
        k.value.set(c, WORK, k.from);
        pad(k.pad);
        run(k.fn);
        EXPECT_EQ(k.value.get(c, WORK), k.to) << k.fn.name << " " << k.from;
    }
}

// With no sound of its kind on file a selection goes round once and stays.
TEST_F(SoundTestMenu, SkipLoopsStopAfterOneLap) {
    // 252 covers both kinds: 139 BGM numbers and 113 ADX numbers.
    for (u32 n = 0; n < 252; n++) set_file(n, NO_FILE);
    for (auto [fn, state, value] : {std::tuple<const Off*, u8, const Field<s16>*>{&L.SndTest_SelBGM, 2, &W::bgm},
                                    {&L.SndTest_SelADXSE, 4, &W::adx}}) {
        work_at(state);
        value->set(c, WORK, 9);
        pad(0x4000);
        EXPECT_EQ(run(*fn), state);
        // The starting number has no file either, so the search cannot end by finding one. It has
        // to stop on coming back to 9, or it would never return.
        EXPECT_EQ(value->get(c, WORK), 9);
    }
}

TEST_F(SoundTestMenu, CircleSetsTheActionCrossRestores) {
    // The action number is the screen's state less 2, so state 2 sets action 0 and state 7 sets
    // action 5.
    struct {
        const Off& fn;
        u8 state;
        const Field<s16>& value;
        const Field<s16>& last;
        s8 action;
    } cases[] = {
        {L.SndTest_SelBGM, 2, W::bgm, W::bgmLast, 0},
        {L.SndTest_SetBGMVolume, 3, W::bgmVol, W::bgmVolLast, 1},
        {L.SndTest_SelADXSE, 4, W::adx, W::adxLast, 2},
        {L.SndTest_SetADXSEVolume, 5, W::adxVol, W::adxVolLast, 3},
        {L.SndTest_SelSE, 6, W::se, W::seLast, 4},
        {L.SndTest_SetSEVolume, 7, W::seVol, W::seVolLast, 5},
    };
    for (auto& k : cases) {
        work_at(k.state);
        k.value.set(c, WORK, 33);
        k.last.set(c, WORK, 12);
        pad(0x0020);
        EXPECT_EQ(run(k.fn), ST_ACTION) << k.fn.name;
        EXPECT_EQ(W::action.get(c, WORK), k.action) << k.fn.name;
        // Circle leaves both the edited value and the last one alone, which is why Cross just
        // after it can still bring back 12.
        EXPECT_EQ(k.value.get(c, WORK), 33) << k.fn.name;
        pad(0x0040);
        EXPECT_EQ(run(k.fn), ST_MENU) << k.fn.name;
        EXPECT_EQ(k.value.get(c, WORK), 12) << k.fn.name;
        // Start is among these: it ends the test from the menu but does nothing on a value screen.
        for (u16 other : {0x0010, 0x0080, 0x0800, 0x0000}) {
            pad(other);
            EXPECT_EQ(run(k.fn), k.state) << k.fn.name;
            EXPECT_EQ(k.value.get(c, WORK), 12) << k.fn.name;
        }
    }
    // Cross on the bank volume screen before any play: 127.
    work_at(ST_SE_VOL);
    W::seVol.set(c, WORK, 3);
    pad(0x0040);
    run(L.SndTest_SetSEVolume);
    EXPECT_EQ(W::seVol.get(c, WORK), 127);
}

// The task: each state's step, then the stream watch and the screen.
TEST_F(SoundTestMenu, TaskRunsTheStateThenWatchesAndDraws) {
    // The step's answer becomes the next state through its low byte, so 0x108 gives 8. The camera
    // and play steps differ: a camera answer of -1 keeps state 0, and play keeps state 8 until it
    // answers 1, then the return state is taken. After a value screen the return state is that
    // screen's own number. State 10 has no step but is still watched and drawn.
    struct {
        u8 state;
        const Off* step;
        s32 answer;
        u8 next, back;
    } cases[] = {
        {0, &L.SndTest_InitCamera, -1, 0, 1}, {0, &L.SndTest_InitCamera, 0, 1, 1},
        {1, &L.SndTest_Menu, 5, 5, 1},        {2, &L.SndTest_SelBGM, 8, 8, 2},
        {3, &L.SndTest_SetBGMVolume, 1, 1, 3}, {4, &L.SndTest_SelADXSE, 4, 4, 4},
        {5, &L.SndTest_SetADXSEVolume, 0x108, 8, 5}, {6, &L.SndTest_SelSE, 6, 6, 6},
        {7, &L.SndTest_SetSEVolume, 8, 8, 7},  {8, &L.SndTest_Play, 0, 8, 1},
        {8, &L.SndTest_Play, 1, 1, 1},         {10, nullptr, 0, 10, 1},
    };
    for (auto& k : cases) {
        work_at(k.state);
        if (k.step) answer_value(*k.step, k.answer);
        answer_value(L.SndTest_WatchStream, 0);
        answer_value(L.SndTest_Draw, 0);
        // The log keeps growing over the cases, so only calls from this point on belong to this
        // frame.
        size_t from = calls.size();
        call(c, 0, at(L.SndTest_Task), TASK);
        std::vector<u32> want;
        if (k.step) want.push_back(at(*k.step));
        want.push_back(at(L.SndTest_WatchStream));
        want.push_back(at(L.SndTest_Draw));
        EXPECT_EQ(reached(from), want) << (int)k.state;
        // The task's own entry in the log is left out because it carries the task handle; what it
        // calls gets the work address.
        for (size_t i = from; i < calls.size(); i++)
            if (calls[i].addr != at(L.SndTest_Task)) EXPECT_EQ((u32)calls[i].a[0], WORK) << (int)k.state;
        EXPECT_EQ(W::state.get(c, WORK), k.next) << (int)k.state;
        EXPECT_EQ(W::back.get(c, WORK), k.back) << (int)k.state;
    }
    // State 9 ends the task and touches nothing after.
    work_at(ST_END);
    answer_value(L.SndTest_End, 0);
    size_t from = calls.size();
    call(c, 0, at(L.SndTest_Task), TASK);
    EXPECT_EQ(reached(from), std::vector<u32>{at(L.SndTest_End)});
}

TEST_F(SoundTestMenu, ATableWordThatIsNoCaseIsJumpedTo) {
    constexpr u32 ELSEWHERE = 0x007E0000;
    fake(ELSEWHERE, [](EeCtx* c) { ret(c, 0); }, "elsewhere");
    work_at(ST_MENU);
    // Byte 8 is the third word of the table, the one picked by cursor 2.
    st<u32>(c, at(L.SndTest_MenuJumpTbl) + 8, ELSEWHERE);
    W::cursor.set(c, WORK, 2);
    pad(0x1000);
    run(L.SndTest_Menu);
    EXPECT_EQ(to(ELSEWHERE).size(), 1u);
    // Up would have moved the cursor from 2 to 0, so an unchanged 2 shows that the menu's own case
    // did not run.
    EXPECT_EQ(W::cursor.get(c, WORK), 2);

    for (const Off* f : {&L.SndTest_Menu, &L.SndTest_WatchStream, &L.SndTest_Draw}) answer_value(*f, 1);
    // Byte 4 is the word for state 1, the menu.
    st<u32>(c, at(L.SndTest_TaskJumpTbl) + 4, ELSEWHERE);
    size_t from = calls.size();
    call(c, 0, at(L.SndTest_Task), TASK);
    // The log was not cleared, so the count takes in the jump made from the menu above.
    EXPECT_EQ(to(ELSEWHERE).size(), 2u);
    EXPECT_EQ(reached(from), std::vector<u32>{ELSEWHERE});  // neither the menu nor the watch and screen
    EXPECT_EQ(W::state.get(c, WORK), ST_MENU);
}

// Start in the menu, over the real bodies: one frame in state 8 with the
// stop action, then the end.
TEST_F(SoundTestMenu, StartInTheMenuStopsThenEnds) {
    on_value(CreateCamera, 3);
    call(c, 0, at(L.SndTest_Start));
    // A voice number is put in so that the stop has something to pass on; StopSE must receive this
    // 4.
    W::seVoice.set(c, WORK, 4);
    auto frame = [&](u16 bits) {
        pad(bits);
        call(c, 0, at(L.SndTest_Task), TASK);
    };
    frame(0);  // the camera
    EXPECT_EQ(W::state.get(c, WORK), ST_MENU);
    frame(0x0800);
    EXPECT_EQ(W::state.get(c, WORK), ST_ACTION);
    // The end is not reported while the stop is still to be carried out. The flag turns to 1 only
    // after the frame run in the end state.
    EXPECT_EQ(call<s32>(c, 0, at(L.SndTest_EndChk)), 0);
    frame(0);
    EXPECT_EQ(W::state.get(c, WORK), ST_END);
    ASSERT_EQ(to(StopSE).size(), 1u);
    EXPECT_EQ(to(StopSE)[0].a[0], 4u);
    // The stop and the clean-up take separate frames: this one stops the voice and moves to the
    // end state, and the next gives back camera 3, deletes the task and clears the handle.
    EXPECT_TRUE(to(DelCamera).empty());
    frame(0);
    ASSERT_EQ(to(DelCamera).size(), 1u);
    EXPECT_EQ(to(DelCamera)[0].a[0], 3u);
    ASSERT_EQ(to(addr_of::SYS_DelTask).size(), 1u);
    EXPECT_EQ((u32)to(addr_of::SYS_DelTask)[0].a[0], TASK);
    EXPECT_EQ(ld<u32>(c, at(L.SndTestHandle)), 0u);
    EXPECT_EQ(call<s32>(c, 0, at(L.SndTest_EndChk)), 1);
}

}  // namespace
