// The town selection window: the list from the available-town bits (town 2
// greyed by its event), the frame's size, cursor memory, the picture read
// and its cancel on a move, decisions, re-opening and closing.
#include <gtest/gtest.h>

#include "game/common/window_kit/task_window.h"
#include "support/game/sub/sub_win_fixture.h"

// Drives the town selection window through its own routines and checks the state, list, prims,
// sounds and disc calls that come back. A test sets the available-town bits, opens the window,
// runs frames with or without pad input, then reads the task's work and the logs of the fakes. The
// fakes for disc reads and the event variable answer from members of the fixture, so a test steers
// a read by changing a member between frames. The bits must be set before the open, which builds
// the list, and the prims come with the first frame after it.
class TownWindowTest : public SubWinFixture {
protected:
    using TW = SelectTownWinWork;
    using PR = ::B3D2DPrim;
    // The tests hand the directions to the repeat word and the buttons to the trigger word; CROSS
    // decides and CIRCLE cancels.
    static constexpr u16 UP = 0x1000, DOWN = 0x4000, CIRCLE = 0x20, CROSS = 0x40;
    // The first argument of each read request and of each cancel, in call order.
    std::vector<s32> read_files, cancelled;
    // What the fakes answer: the number a read request gets (-1 refuses it), whether the read has
    // ended (0 keeps it pending), and event variable 84, which locks town 2 when it is 1.
    s32 next_request = 3, ready = 1, hensu84 = 0;

    void SetUp() override {
        SubWinFixture::SetUp();
        // A fatal failure in the base SetUp leaves that function alone, so without this return the
        // writes below would run on a fixture that is not ready.
        if (HasFatalFailure()) return;
        // The cursor bar (gouraud) on 1421 and the picture (textured) on 1422.
        put(s(S.town_kinds), {1, 2});
        u32 g4 = s(S.town_g4);
        for (u32 k = 0; k < 16; k++) wr8(c, g4 + k, 200);
        WING4Part::x.set(c, g4, 4), WING4Part::y.set(c, g4, 38), WING4Part::w.set(c, g4, 240);
        WING4Part::h.set(c, g4, 24);
        u32 cur = s(S.town_cursor_part);
        // The cursor part starts as a byte copy of the bar's part, so both have the same place and
        // size.
        for (u32 k = 0; k < WING4Part::SIZE; k++) wr8(c, cur + k, rd8(c, g4 + k));
        u32 ft4 = s(S.town_ft4);
        put(ft4, {255, 255, 255, 128});
        WINFT4Part::x.set(c, ft4, 20), WINFT4Part::y.set(c, ft4, 40);
        u32 uv = s(S.town_uv);
        WINUVRect::w.set(c, uv, 128), WINUVRect::h.set(c, uv, 96);
        put_text(s(S.town_title), "TOWNS");
        put_text(s(S.town_name_fmt), "%s");
        put_text(s(S.town_empty_msg), "no town");
        // Names lie 24 bytes apart, one for each of the 14 towns; "T5" in a log is therefore town
        // 5.
        for (u32 t = 0; t < 14; t++) put_text(s(S.town_names) + 24 * t, "T" + std::to_string(t));
        // With this base at 100 the tests expect the picture in texture slot 182.
        wr32(c, s(S.SubMenuTexBase), 100);
        // Off by default, so an open starts on the first row unless a test turns the memory on.
        GlbCursorMemory.set(c, 0);
        answer_main(addr_of::_DISC_RegistReadFile, [this](EeCtx* c) {
            read_files.push_back(arg<s32>(c, 0));
            ret(c, next_request);
        });
        answer_main(addr_of::DISC_ReadEndChk, [this](EeCtx* c) { ret(c, ready); });
        answer_main(addr_of::DISC_ReadCancel, [this](EeCtx* c) {
            cancelled.push_back(arg<s32>(c, 0));
            ret(c, 1);
        });
        // Answers with its fifth argument, the slot asked for, so the slot turns up as the
        // window's texture number.
        answer_main(addr_of::B3D_SetImageTexture, [](EeCtx* c) { ret(c, arg<s32>(c, 4)); });
        answer_main(dll_main_calls.EvtGetHensu.addr, [this](EeCtx* c) { ret(c, arg(c, 0) == 84 ? hensu84 : 0); });
    }

    template <class... A>
    s32 op(const Off& row, A... args) {
        return call<s32>(c, 0, s(row), args...);
    }
    // Bit t stands for town t, so the order of the arguments is lost: {5, 0, 2} gives 1 + 4 + 32 =
    // 37.
    void towns(std::initializer_list<u32> list) {
        u32 bits = 0;
        for (u32 t : list) bits |= 1u << t;
        GlbTownSelectBits.set(c, bits);
    }
    // Runs no frame, which lets a test look at the window, or reset it, before its prims are
    // linked.
    void open() {
        op(S.SUBGAMEN_SelectTownWinInit);
        op(S.SUBGAMEN_SelectTownWinOpen);
    }
    u32 task() { return ld<u32>(c, s(S.town_task)); }
    // The work pointer is the task's second word. It is read afresh on each call and needs an open
    // window.
    u32 tw() { return ld<u32>(c, task() + 4); }
    s16 list(const Field<s16>& f) { return f.get(c, tw() + TW::list); }
    // Holds the input for exactly one frame and clears both words after it, so the next frame()
    // sees no buttons.
    void press(u16 rep, u16 trg) {
        SYS_PadRep.set(c, rep);
        SYS_PadTrg.set(c, trg);
        frame();
        SYS_PadRep.set(c, 0);
        SYS_PadTrg.set(c, 0);
    }
    // The routine fills two words on a guest stack frame: the result (-1 none yet, 1 decided, 2
    // cancelled) and the number of the town under the cursor.
    std::pair<s32, s32> info() {
        GuestFrame f(c, 8);
        op(S.SUBGAMEN_SelectTownWinGetInfo, f.addr());
        return {ld<s32>(c, f.addr()), ld<s32>(c, f.addr() + 4)};
    }
    // The grey each town name was printed in, by name.
    std::vector<std::pair<std::string, s32>> name_greys() const {
        std::vector<std::pair<std::string, s32>> out;
        // A colour holds for every print until the next one is set. A name printed before any
        // colour would show as -1.
        s32 grey = -1;
        for (const FsfCall& k : fsf) {
            if (k.fn == "FSF_SetFontColor") grey = k.a[0];
            if (k.fn == "FSF_Print" && k.text != "TOWNS") out.push_back({k.text, grey});
        }
        return out;
    }
};

TEST_F(TownWindowTest, TheListFollowsTheBitsAndTownTwoIsGreyedByItsEvent) {
    for (s32 lock : {1, 0}) {
        hensu84 = lock;
        // Given out of order on purpose: the list must come out as 0, 2, 5 and then the end mark
        // 255, which puts town 2 at index 1.
        towns({5, 0, 2});
        open();
        EXPECT_EQ(ld<u8>(c, s(S.town_list) + 1), 2);
        EXPECT_EQ(ld<u8>(c, s(S.town_list) + 3), 255);
        EXPECT_EQ(ld<u8>(c, s(S.town_selectable) + 1), lock ? 0 : 1);
        EXPECT_EQ(ld<u8>(c, s(S.town_selectable) + 3), 0);
        frame();
        // Drops the first frame's calls, so the names below come from one frame and appear once
        // each.
        fsf.clear();
        frame();
        s32 t2 = lock ? 127 : 255;
        EXPECT_EQ(name_greys(), (std::vector<std::pair<std::string, s32>>{{"T0", 255}, {"T2", t2}, {"T5", 255}}))
            << lock;
        press(DOWN, 0);
        sounds.clear();
        press(0, CROSS);
        // Sound 255 refuses the locked town and 253 accepts it. After a refusal the window stays
        // in state 1 and the result stays -1, yet the town number is still given.
        EXPECT_EQ(sounds, std::vector<u32>{lock ? 255u : 253u});
        EXPECT_EQ(TW::state.get(c, tw()), lock ? 1 : 2);
        EXPECT_EQ(info(), std::make_pair(lock ? -1 : 1, 2));
        // Needed before the next pass, since opening a window that still exists keeps its old
        // list.
        op(S.SUBGAMEN_SelectTownWinReset);
    }
}

// The window shows at most eight rows of 24 each. One town leaves out seven of them, so the height
// is 376 - 168 = 208.
TEST_F(TownWindowTest, OneTownMakesOneShortRowAndNineScroll) {
    struct Case {
        std::initializer_list<u32> towns;
        s32 rows, height;
    } cases[] = {{{4}, 1, 376 - 7 * 24}, {{0, 1, 2, 3, 4, 5, 6, 7, 8}, 8, 376}};
    float picture_y[2];
    int i = 0;
    for (const Case& k : cases) {
        towns(k.towns);
        open();
        frame(2);
        u32 fr = s(S.town_frame);
        EXPECT_EQ(list(WINList::rows), k.rows);
        EXPECT_EQ(WINFrame::h.get(c, fr), k.height);
        EXPECT_EQ(WINFrame::visible.get(c, fr), k.rows);
        EXPECT_EQ(WINFrame::total.get(c, fr), (s32)k.towns.size());
        picture_y[i++] = PR::y.get(c, prim(1422));
        op(S.SUBGAMEN_SelectTownWinReset);
    }
    // The picture sits below the rows and moves with the frame's height: eight rows put it 168
    // lower than one row.
    EXPECT_EQ(picture_y[1] - picture_y[0], 7.0f * 24);
    // With nine towns the list scrolls and the frame's bar follows the top.
    towns({0, 1, 2, 3, 4, 5, 6, 7, 8});
    open();
    frame();
    // Seven presses bring the cursor from row 0 to row 7, the last visible one; the eighth scrolls
    // the list, so top 1 + row 7 gives town 8.
    for (int n = 0; n < 8; n++) press(DOWN, 0);
    EXPECT_EQ(list(WINList::top), 1);
    EXPECT_EQ(list(WINList::cursor), 7);
    EXPECT_EQ(WINFrame::top.get(c, s(S.town_frame)), 1);
    EXPECT_EQ(info().second, 8);
}

TEST_F(TownWindowTest, CursorMemoryIsCorrectedToTheListAndWrittenBackAtOnce) {
    // The saved pair is top and row. With ten towns and eight rows the last possible top is 2, so
    // a saved 5 and 2 (entry 7) becomes 2 and 5, which is still entry 7.
    struct Case {
        u8 memory;
        std::initializer_list<u32> towns;
        u16 top, row;
        s16 want_top, want_row;
    } cases[] = {
        {1, {0, 1, 2, 3}, 5, 3, 0, 3},                      // all rows visible: top 0
        {1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 5, 2, 2, 5},    // top past the end: moved up, row kept on its town
        {1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 1, 6, 1, 6},    // in range: kept
        {0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 1, 6, 0, 0},    // memory off: first row
    };
    for (const Case& k : cases) {
        GlbCursorMemory.set(c, k.memory);
        towns(k.towns);
        // The saved position has to be in place before the open, which reads and corrects it.
        wr16(c, 0x1FFFD0C, k.top);
        wr16(c, 0x1FFFD0E, k.row);
        open();
        EXPECT_EQ(list(WINList::top), k.want_top) << k.top << "," << k.row;
        EXPECT_EQ(list(WINList::cursor), k.want_row);
        EXPECT_EQ(list(WINList::prevCursor), k.want_row);
        // With the memory off the open must leave both words as the test wrote them, even though
        // the list itself starts at the first row.
        u16 saved_top = k.memory ? (u16)k.want_top : k.top, saved_row = k.memory ? (u16)k.want_row : k.row;
        EXPECT_EQ(rd16(c, 0x1FFFD0C), saved_top);
        EXPECT_EQ(rd16(c, 0x1FFFD0E), saved_row);
        // Close saves the position only with the memory on.
        frame();
        press(UP, 0);
        op(S.SUBGAMEN_SelectTownWinClose);
        // Checked before the next frame, because Close itself does the saving and that frame ends
        // the task whose list is compared here.
        EXPECT_EQ(rd16(c, 0x1FFFD0C), k.memory ? (u16)list(WINList::top) : k.top);
        EXPECT_EQ(rd16(c, 0x1FFFD0E), k.memory ? (u16)list(WINList::cursor) : k.row);
        frame();
        EXPECT_EQ(op(S.SUBGAMEN_SelectTownWinIsEnd), 1);
    }
}

TEST_F(TownWindowTest, ThePictureIsReadForTheTownUnderTheCursorAndAMoveCancelsIt) {
    towns({1, 3, 6});
    open();
    ready = 0;
    frame();
    // The file number is 514 plus the town: 515, 517 and 520 for towns 1, 3 and 6.
    EXPECT_EQ(read_files, std::vector<s32>{515});
    EXPECT_EQ(TW::picture.get(c, tw()), 1);
    // Bit 0 of the prim's flags shows it; the picture stays hidden while its read is pending.
    EXPECT_FALSE(PR::flags.get(c, prim(1422)) & 1);
    // Moving on while the read is pending cancels it and asks for the next
    // town's picture in the same frame; a decision in that frame is ignored.
    next_request = 4;
    press(DOWN, CROSS);
    EXPECT_EQ(cancelled, std::vector<s32>{3});
    EXPECT_EQ(read_files, (std::vector<s32>{515, 517}));
    EXPECT_EQ(TW::state.get(c, tw()), 1);
    EXPECT_EQ(TW::request.get(c, tw()), 4);
    ready = 1;
    // The finished read turns into a texture, and the request goes back to -1 so that nothing is
    // left to cancel.
    frame();
    EXPECT_EQ(TW::texture.get(c, tw()), 182);
    EXPECT_EQ(TW::request.get(c, tw()), -1);
    EXPECT_EQ(PR::texture.get(c, prim(1422)), 182);
    EXPECT_TRUE(PR::flags.get(c, prim(1422)) & 1);
    // A shown picture is freed on the next move; a refused request is made
    // again next frame.
    next_request = -1;
    press(DOWN, 0);
    EXPECT_EQ(deleted_textures, std::vector<s32>{182});
    EXPECT_EQ(TW::texture.get(c, tw()), -1);
    EXPECT_EQ(TW::picture.get(c, tw()), 0);
    EXPECT_FALSE(PR::flags.get(c, prim(1422)) & 1);
    next_request = 5;
    frame();
    // File 520 appears twice: once for the refused request and once for the repeat. The read
    // counts as ended at once, so the picture is there in the same frame.
    EXPECT_EQ(read_files, (std::vector<s32>{515, 517, 520, 520}));
    EXPECT_EQ(TW::texture.get(c, tw()), 182);
    EXPECT_EQ(calls_to(addr_of::B3D_SetImageTexture).back().a[4], 182u);
}

TEST_F(TownWindowTest, DecisionsGiveTheTownNumberAndReopeningReArmsInput) {
    towns({3, 7});
    open();
    u32 first = task();
    // Already valid before the first frame: no result yet, and the first town under the cursor.
    EXPECT_EQ(info(), std::make_pair(-1, 3));
    frame();
    press(DOWN, 0);
    sounds.clear();
    press(0, CROSS);
    EXPECT_EQ(info(), std::make_pair(1, 7));
    EXPECT_EQ(sounds, std::vector<u32>{253});
    EXPECT_EQ(TW::state.get(c, tw()), 2);
    // SuspendOFF clears the result but leaves the window without input.
    op(S.SUBGAMEN_SelectTownWinSuspendON);
    op(S.SUBGAMEN_SelectTownWinSuspendOFF);
    EXPECT_EQ(info().first, -1);
    press(0, CIRCLE);
    EXPECT_EQ(info().first, -1);
    // Open again: the same task takes input with the list and cursor kept.
    op(S.SUBGAMEN_SelectTownWinOpen);
    EXPECT_EQ(task(), first);
    EXPECT_EQ(TW::state.get(c, tw()), 1);
    press(0, CIRCLE);
    // A cancel still gives the town under the cursor; only the result tells it from a decision.
    EXPECT_EQ(info(), std::make_pair(2, 7));
    EXPECT_EQ(sounds.back(), 254u);
}

TEST_F(TownWindowTest, CloseReleasesTheReadThePrimsAndTheTask) {
    towns({2});
    open();
    // Reset before the first frame unlinks nothing.
    op(S.SUBGAMEN_SelectTownWinReset);
    EXPECT_TRUE(unlinked.empty());
    EXPECT_EQ(op(S.SUBGAMEN_SelectTownWinIsEnd), 1);
    open();
    // Keeps the read pending, so that closing has a request to cancel.
    ready = 0;
    frame();
    // Prims 1410 to 1422, with the cursor bar and the picture as the last two.
    EXPECT_EQ(linked_prims().size(), 13u);
    op(S.SUBGAMEN_SelectTownWinClose);
    // Close just asks for the end; the task, its prims and the pending read go in the next frame.
    EXPECT_EQ(op(S.SUBGAMEN_SelectTownWinIsEnd), 0);
    fsf.clear();
    frame();
    EXPECT_EQ(op(S.SUBGAMEN_SelectTownWinIsEnd), 1);
    EXPECT_EQ(cancelled, std::vector<s32>{3});
    EXPECT_TRUE(linked_prims().empty());
    EXPECT_EQ(unlinked.front(), 1410);
    EXPECT_EQ(unlinked.back(), 1422);
    EXPECT_TRUE(printed().empty());
}

TEST_F(TownWindowTest, SuspendedTheWindowDimsTo128AndHoldsTheCursorCycle) {
    towns({0, 1});
    open();
    frame(3);
    op(S.SUBGAMEN_SelectTownWinSuspendON);
    // Four frames take the fade down to 0; the frame after them is drawn at the full dimming.
    frame(4);
    EXPECT_EQ(TW::fade.get(c, tw()), 0);
    EXPECT_EQ(TW::counter.get(c, tw()), 32);
    fsf.clear();
    frame();
    EXPECT_EQ(fsf_calls("FSF_SetFontColor").front().a[0], 128);
    EXPECT_EQ(WINFrame::bright.get(c, s(S.town_frame)), 128);
    // Input is still read while suspended.
    press(DOWN, 0);
    EXPECT_EQ(list(WINList::cursor), 1);
}

TEST_F(TownWindowTest, NoAvailableTownStopsTheGame) {
    towns({});
    try {
        open();
        ADD_FAILURE() << "the open returned";
    } catch (const GameStop& stop) {
        // The stop carries the empty-list message that SetUp wrote. Reaching the line after open()
        // would mean that the window opened with no rows.
        EXPECT_NE(stop.text.find("no town"), std::string::npos) << stop.text;
    }
}
