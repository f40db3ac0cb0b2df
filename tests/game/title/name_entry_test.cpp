// The hero name entry task: the name taken from the keyboard as a table
// (twelve bytes whole, trailing pad bytes cut, pad only empty); the decided
// path with a "no" in between, the cancelled path that writes nothing, and
// the windows' close waits, a frame at a time over faked windows.
#include <deque>

#include "game/main/core/glb_data.h"
#include "support/game/title/title_fixture.h"

namespace {
using W = InputCharaNameWork;

// The task record and its work block 0x100 past it (scratch memory, no function).
constexpr u32 TASK = 0x120000, WORK = TASK + 0x100;
constexpr u32 PILOT_NAME = 0x1FDE880;

class NameEntry : public TitleFixture {
protected:
    std::deque<u32> keyboard;  // the keyboard's results, one a frame (0 once they run out)
    std::deque<u32> yes_no;    // the yes/no window's
    std::string name;          // what the keyboard gives
    bool fade_done = false, keyboard_gone = false, info_gone = false, yes_no_gone = false;

    void SetUp() override {
        TitleFixture::SetUp();
        st<u32>(c, TASK + 4, WORK);
        fake(addr_of::SYS_DelTask, {}, "SYS_DelTask");
        put_text(at(L.InputCharaNamePad), "_x");
        auto store = [](std::deque<u32>& q) {
            return [&q](EeCtx* c) {
                u32 v = 0;
                if (!q.empty()) v = q.front(), q.pop_front();
                st<u32>(c, arg(c, 0), v);
            };
        };
        answer(L.INPUTNAME_GetInfo, store(keyboard));
        answer(L.YESNOMESW_GetInfo, store(yes_no));
        answer(L.INPUTNAME_GetName, [this](EeCtx* c) {
            for (size_t k = 0; k <= name.size(); k++) st<u8>(c, arg(c, 0) + (u32)k, k < name.size() ? name[k] : 0);
        });
        answer(L.fadeout_is_end, [this](EeCtx* c) { ret(c, fade_done ? 1 : 0); });
        answer(L.INPUTNAME_IsEnd, [this](EeCtx* c) { ret(c, keyboard_gone ? 1 : 0); });
        answer(L.INFOW_IsEnd, [this](EeCtx* c) { ret(c, info_gone ? 1 : 0); });
        answer(L.YESNOMESW_IsEnd, [this](EeCtx* c) { ret(c, yes_no_gone ? 1 : 0); });
    }
    // A fresh task as INPUTCHARANAME_Start leaves it, its name buffer holding
    // what an earlier use of the memory left there.
    void start(u8 chara) {
        W::state.set(c, WORK, 0);
        W::arg.set(c, WORK, chara);
        for (u32 k = 0; k < 16; k++) wr8(c, WORK + 2 + k, 0xC5);
        st<u32>(c, at(L.InputCharaNameHandle), TASK);
    }
    // One frame; the faked rows it called.
    std::vector<std::string> frame() {
        size_t from = calls.size();
        call(c, 0, at(L.INPUTCHARANAME_Task), TASK);
        return called(from);
    }
    u8 step() { return W::state.get(c, WORK); }
    s32 is_end() { return call<s32>(c, 0, at(L.INPUTCHARANAME_IsEnd)); }
    using Names = std::vector<std::string>;
};

// The keyboard's text -> the stored name: cut after its last byte that is
// not the pad byte, twelve bytes at most; pad bytes only give an empty name.
TEST_F(NameEntry, TheNameIsTheKeyboardsTextWithoutItsTrailingPadBytes) {
    struct Case {
        std::string typed, stored;
    } cases[] = {
        {"ABCDEFGHIJKL", "ABCDEFGHIJKL"},  // twelve bytes, stored whole
        {"ABCDEFGHIJKLMN", "ABCDEFGHIJKL"},
        {"Rin_________", "Rin"},
        {"R_n_________", "R_n"},
        {"Rin", "Rin"},
        {"____________", ""},
        {"____________Z", ""},             // only bytes 0-11 are looked at
        {"", ""},
        {"___________K", "___________K"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        start(0);
        for (u32 b = 0; b < 14; b++) wr8(c, PILOT_NAME + b, 0xEE);
        name = k.typed;
        keyboard = {10};
        yes_no = {1};
        frame(), frame(), frame();
        ASSERT_EQ(step(), 3);
        EXPECT_EQ(text(PILOT_NAME, 14), k.stored);
        // Behind the stored name and its zero the field keeps its bytes.
        EXPECT_EQ(rd8(c, PILOT_NAME + 13), 0xEEu);
    }
}

// Decided: the keyboard and the information window open; a finished name
// suspends both under the yes/no window; "no" resumes them with nothing
// written; a second finish and "yes" store the name, set the result and
// start the fade; once it ends the three windows close, and once all three
// have gone (asked in turn, each only after the one before has gone) the
// fade is reset and the task deletes itself.
TEST_F(NameEntry, ADecidedNameIsStoredAndTheWindowsClose) {
    st<s32>(c, at(L.InputCharaNameResult), 2);  // the last entry's outcome
    start(7);
    put_text(PILOT_NAME, "Old");
    name = "Kai_________";
    keyboard = {0, 10, 10};
    yes_no = {0, 2, 1};

    EXPECT_EQ(frame(), (Names{"INPUTNAME_Init", "YESNOMESW_Init", "INFOW_Init", "INPUTNAME_Open", "INFOW_Open"}));
    auto open = row_calls(L.INPUTNAME_Open);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].a[0], 0u);
    EXPECT_EQ(open[0].a[1], 7u);
    EXPECT_EQ(row_calls(L.INFOW_Open)[0].a[0], 85u);
    EXPECT_EQ(row_calls(L.INFOW_Open)[0].a[1], 0u);

    EXPECT_EQ(frame(), (Names{"INPUTNAME_GetInfo"}));  // still editing
    EXPECT_EQ(frame(), (Names{"INPUTNAME_GetInfo", "INPUTNAME_SuspendON", "INFOW_SuspendON", "YESNOMESW_Open"}));
    EXPECT_EQ(row_calls(L.YESNOMESW_Open)[0].a[0], 42u);
    EXPECT_EQ(step(), 2);
    EXPECT_EQ(frame(), (Names{"YESNOMESW_GetInfo"}));  // undecided
    EXPECT_EQ(frame(), (Names{"YESNOMESW_GetInfo", "YESNOMESW_Close", "INPUTNAME_SuspendOFF", "INFOW_SuspendOFF"}));
    EXPECT_EQ(step(), 1);
    EXPECT_EQ(text(PILOT_NAME), "Old");
    EXPECT_EQ(ld<s32>(c, at(L.InputCharaNameResult)), 2);
    frame();
    EXPECT_EQ(frame(), (Names{"YESNOMESW_GetInfo", "INPUTNAME_GetName", "FADEOUT_Start"}));
    EXPECT_EQ(text(PILOT_NAME), "Kai");
    EXPECT_EQ(ld<s32>(c, at(L.InputCharaNameResult)), 1);
    EXPECT_EQ(row_calls(L.fadeout_start)[0].a[0], 6u);
    EXPECT_EQ(is_end(), 0);  // the task still runs

    EXPECT_EQ(frame(), (Names{"FADEOUT_IsEnd"}));
    fade_done = true;
    EXPECT_EQ(frame(), (Names{"FADEOUT_IsEnd", "INPUTNAME_Close", "INFOW_Close", "YESNOMESW_Close"}));
    EXPECT_EQ(frame(), (Names{"INPUTNAME_IsEnd"}));
    keyboard_gone = true;
    EXPECT_EQ(frame(), (Names{"INPUTNAME_IsEnd", "INFOW_IsEnd"}));
    info_gone = true;
    EXPECT_EQ(frame(), (Names{"INPUTNAME_IsEnd", "INFOW_IsEnd", "YESNOMESW_IsEnd"}));
    EXPECT_TRUE(calls_to(addr_of::SYS_DelTask).empty());
    yes_no_gone = true;
    EXPECT_EQ(frame(), (Names{"INPUTNAME_IsEnd", "INFOW_IsEnd", "YESNOMESW_IsEnd", "FADE_Reset"}));
    auto del = calls_to(addr_of::SYS_DelTask);
    ASSERT_EQ(del.size(), 1u);
    EXPECT_EQ((u32)del[0].a[0], TASK);
    EXPECT_EQ(ld<u32>(c, at(L.InputCharaNameHandle)), 0u);
    EXPECT_EQ(is_end(), 1);
}

// Cancelled: leaving the keyboard sets the result and fades; the keyboard
// and the information window close (the yes/no window was never opened)
// and the pilot's name is never written.
TEST_F(NameEntry, ACancelWritesNothing) {
    st<s32>(c, at(L.InputCharaNameResult), 1);
    start(0);
    put_text(PILOT_NAME, "Old");
    name = "New";
    keyboard = {2};
    frame();
    EXPECT_EQ(is_end(), 0);
    EXPECT_EQ(frame(), (Names{"INPUTNAME_GetInfo", "FADEOUT_Start"}));
    EXPECT_EQ(ld<s32>(c, at(L.InputCharaNameResult)), 2);
    EXPECT_EQ(step(), 5);
    frame();
    fade_done = true;
    EXPECT_EQ(frame(), (Names{"FADEOUT_IsEnd", "INPUTNAME_Close", "INFOW_Close"}));
    keyboard_gone = true;
    EXPECT_EQ(frame(), (Names{"INPUTNAME_IsEnd", "INFOW_IsEnd"}));
    info_gone = true;
    EXPECT_EQ(frame(), (Names{"INPUTNAME_IsEnd", "INFOW_IsEnd", "FADE_Reset"}));
    EXPECT_EQ(calls_to(addr_of::SYS_DelTask).size(), 1u);
    EXPECT_EQ(is_end(), 2);
    EXPECT_EQ(text(PILOT_NAME), "Old");
    EXPECT_TRUE(row_calls(L.INPUTNAME_GetName).empty());
    EXPECT_TRUE(row_calls(L.YESNOMESW_Close).empty());

    // A step of 7 or more does nothing.
    W::state.set(c, WORK, 7);
    EXPECT_TRUE(frame().empty());
    EXPECT_EQ(step(), 7);
}
}  // namespace
