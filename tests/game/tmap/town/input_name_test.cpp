/*
 * Runs the INPUTNAME on-screen keyboard on prepared game memory and checks its work record, prims,
 * sounds and calls. Opening seeds the 16-character name; the task then loads two textures, waits
 * for a fade-in, edits in state 6 and rests in state 7 until it is closed, when it releases what
 * it holds. Most tests skip the loading by writing state 6 straight into the work record, while
 * one walks the whole path frame by frame. The task record and work record sit at fixed addresses,
 * so a test can read and change them between frames.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/dll_main_calls.h"
#include "game/fmap/screen_effects/seff.h"
#include "game/main/b3d/b3d.h"
#include "game/main/core/glb_data.h"
#include "game/tmap/town/town_records.h"
#include "support/game/tmap/town/input_name_data.h"
#include "support/game/tmap/town/town_fixture.h"

namespace {
using W = INPUTNAME_Work;
using Q = B3D2DQuad;

constexpr u16 UP = 0x1000, RIGHT = 0x2000, DOWN = 0x4000, LEFT = 0x8000, L2 = 0x0001, R2 = 0x0002, L1 = 0x0004,
              R1 = 0x0008, CIRCLE = 0x0020, CROSS = 0x0040, SQUARE = 0x0080, START = 0x0800;
// Sixteen blanks, the full width of the name field; the tests cut a tail from it to pad a shorter
// name.
const std::string BLANKS(16, ' ');

// Gives the keyboard its tables, a fixed task record and silent engine calls, with helpers to open
// it, run a frame and read the outcome.
class InputNameTest : public TownFixture {
protected:
    static constexpr u32 REC = 0x1EC9000, WORK = 0x1EC9100, PRIMS = 0x1ECA000, PRIM_BYTES = 160;
    u32 draw_ = 0;
    // One entry per draw call: the word at byte 24 of the description passed to it.
    std::vector<s32> brightness;

    void SetUp() override {
        TownFixture::SetUp();
        // The second word of a task record points to its work, so every opening ends up at WORK.
        put_words(REC, {0, WORK});
        fake(addr_of::SYS_RgstTask, [](EeCtx* c) { ret(c, REC); });
        for (u32 f :
             {addr_of::SYS_DelTask, addr_of::SNDDRV_StartSound, addr_of::B3D_UnLink2DDrawPrim, addr_of::B3D_DelTexture,
              addr_of::DISC_ReadCancel, addr_of::FSF_SetDispArea, addr_of::FSF_SetCanning, addr_of::FSF_SetFont,
              addr_of::FSF_SetPriority, addr_of::FSF_SetFontColor, addr_of::FSF_MoveFocus, addr_of::FSF_Print})
            fake(f);
        // Answers 9 as the camera in use before, which the task must put back after drawing.
        fake(addr_of::FSF_ChangeCamera, [](EeCtx* c) { ret(c, 9); });
        // Prims are numbered from 1019 and lie 160 bytes apart, so prim(89) is number 1108.
        fake(addr_of::B3D_Get2DDrawPrim, [](EeCtx* c) { ret(c, PRIMS + PRIM_BYTES * (arg(c, 0) - 1019)); });
        draw_ = hook(T, T.INPUTNAME_Task_WIN_Draw_jal, [this](EeCtx* c) { brightness.push_back(ld<s32>(c, arg(c, 0) + 24)); });
        hook(T, T.INPUTNAME_Task_WIN_CursorAnim_jal);
        // The keyboard's data as the title image carries them: pages 0 and
        // 1 of 15 columns and 3 rows, page 2 of 10 and 2; names of 12
        // (kind 0) and 16 (kind 1) characters, blank-padded.
        for (const input_name_data::Datum& d : input_name_data::data(T)) {
            u32 a = g(*d.row);
            for (size_t i = 0; i < d.bytes.size(); i++) wr8(c, a + (u32)i, (u8)d.bytes[i]);
        }
        // The task jumps through a table of code addresses, one per state; the entries must be
        // written in state order.
        u32 table = g(T.INPUTNAME_StateTable_INPUTNAME_Task_hi);
        for (const Off* label : input_name_data::state_labels(T)) wr32(c, table, at_in(T, *label)), table += 4;
    }
    u32 g(const Off& row) { return global(T, row); }
    u32 prim(u32 i) const { return PRIMS + PRIM_BYTES * i; }
    void open(u32 kind, s32 subject) { run_in(T, T.INPUTNAME_Open, {kind, (u32)subject}); }
    // Reads all sixteen characters, so trailing blanks count in a comparison.
    std::string name() { return text(W::name.at(WORK), 16); }
    // Runs the task once. Both pad words are written each time, so a call without arguments also
    // releases the buttons of the frame before.
    void frame(u16 trigger = 0, u16 repeat = 0) {
        st<u16>(c, g(T.PadTrigger_lo_51f60), trigger);
        st<u16>(c, g(T.PadRepeat_INPUTNAME_Task_lo), repeat);
        run_in(T, T.INPUTNAME_Task, {REC});
    }
    // An open kind-1 keyboard in the editing state.
    void editing(const std::string& field, u8 page = 0, s16 col = 0, s16 row = 0, s16 cursor = 0) {
        open(1, 0);
        put_text(W::name.at(WORK), field);
        W::state.set(c, WORK, 6);
        W::page.set(c, WORK, page), W::column.set(c, WORK, col), W::row.set(c, WORK, row);
        W::cursor.set(c, WORK, cursor);
        calls.clear();
    }
    // Number of the last sound since the log was cleared, or -1 if there was none.
    s64 sound() {
        auto s = calls_to(addr_of::SNDDRV_StartSound);
        return s.empty() ? -1 : (s64)s.back().a[0];
    }
};

// Three sources of the first name, and with each the picture number, which is a base plus a small
// index.
TEST_F(InputNameTest, OpeningSeedsTheNameFromTheUnitOrTheDefaultTexts) {
    // A character's unit: its name over the template, the picture by its first part.
    put_text(GlbVrekRec::at(2), "Zed");
    GlbVrekRec::parts.set(c, GlbVrekRec::at(2), 7);
    wr32(c, g(T.INPUTNAME_PictureTable_Open_lo) + 4, 300);
    open(1, 2);
    // The three letters replace the start of the blank template and thirteen blanks remain. The
    // picture is 300 + 7 = 307.
    EXPECT_EQ(name(), "Zed" + BLANKS.substr(3));
    EXPECT_EQ(W::picture.get(c, WORK), 307u);
    EXPECT_EQ(W::result.get(c, WORK), -1);
    EXPECT_EQ(W::state.get(c, WORK), 0);
    EXPECT_EQ(W::kind.get(c, WORK), 1);
    EXPECT_EQ(W::firstPrim.get(c, WORK), 1019);
    EXPECT_EQ(W::priority.get(c, WORK), 128);
    EXPECT_EQ(W::brightStep.get(c, WORK), 4);
    EXPECT_EQ(W::keyTexture.get(c, WORK), -1);
    EXPECT_EQ(W::picTexture.get(c, WORK), -1);
    EXPECT_EQ(calls_to(addr_of::SYS_RgstTask)[0].a[1], W::SIZE);
    EXPECT_EQ(calls_to(addr_of::SYS_RgstTask)[0].a[2], 254u);

    // A stock unit (-1 is stock record 0) whose stored name runs to 17
    // characters: the field takes sixteen and keeps its terminator.
    put_text(GlbStockVrekRec::at(0), "ABCDEFGHIJKLMNOPQ");
    GlbStockVrekRec::parts.set(c, GlbStockVrekRec::at(0), 3);
    open(1, -1);
    EXPECT_EQ(text(W::name.at(WORK)), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(W::picture.get(c, WORK), 303u);

    // Kind 0: text A, then text B over its start; the picture by the subject.
    put_text(g(T.INPUTNAME_DefaultTextA_INPUTNAME_Open_lo), "aaaaaaaaaaaa");
    put_text(g(T.INPUTNAME_DefaultTextB_INPUTNAME_Open_lo), "bbbbbbb");
    // The picture is the base plus the subject itself here: 40 + 5 = 45.
    wr32(c, g(T.INPUTNAME_PictureBase0_INPUTNAME_Open_lo), 40);
    open(0, 5);
    // Text B takes seven characters and its terminator, places 0 to 7, so the last four of the
    // twelve letters of text A survive from place 8.
    EXPECT_EQ(text(W::name.at(WORK)), "bbbbbbb");
    EXPECT_EQ(text(W::name.at(WORK) + 8), "aaaa");
    EXPECT_EQ(W::picture.get(c, WORK), 45u);
}

// Replacing the fake makes registration return 0; the opening must then stop the game and not go
// on to use a null record.
TEST_F(InputNameTest, NoTaskRecordStopsTheGame) {
    fake(addr_of::SYS_RgstTask, [](EeCtx* c) { ret(c, 0u); });
    put_text(g(T.INPUTNAME_ErrorMsg_INPUTNAME_Open_lo), "no task");
    EXPECT_THROW(open(1, 0), GameStop);
}

// The edit table: one key from a starting point.
TEST_F(InputNameTest, EditingKeys) {
    struct Case {
        const char* what;
        std::string field;
        u8 page;
        s16 col, row, cursor;
        // A trigger is a fresh press and a repeat also comes from a held button. Wrapping needs
        // the trigger; with the repeat alone the cursor stops at the edge.
        u16 trigger, repeat;
        // expected
        std::string after;
        u8 page2;
        s16 col2, row2, cursor2;
        s64 sound;
        // Defaults for the cases that leave the keyboard in editing; only the last step, deciding
        // or cancelling, changes them.
        s32 state = 6, result = -1;
    };
    const std::string ABCD = "ABCD" + BLANKS.substr(4), AB = "AB" + BLANKS.substr(2);
    // Column 15 is the command column with five rows: 0 to 2 pick a page, 3 deletes and 4 ends.
    // Leaving it, or changing page, lowers the row to the last one the page has: 4 becomes 2 on
    // page 0. The cell at column 2, row 1 is number 15 + 2 = 17, and seventeen letters after A is
    // R. The sounds are 252 for a move, 253 for accepting, 254 for deleting or cancelling, 255 for
    // a refusal.
    const Case cases[] = {
        {"up wraps on a press", BLANKS, 0, 0, 0, 0, UP, UP, BLANKS, 0, 0, 2, 0, 252},
        {"up held stops at the top", BLANKS, 0, 0, 0, 0, 0, UP, BLANKS, 0, 0, 0, 0, -1},
        {"down wraps on a press", BLANKS, 0, 0, 2, 0, DOWN, DOWN, BLANKS, 0, 0, 0, 0, 252},
        {"down held stops at the bottom", BLANKS, 0, 0, 2, 0, 0, DOWN, BLANKS, 0, 0, 2, 0, -1},
        {"command column: up from row 0 to 4", BLANKS, 0, 15, 0, 0, UP, UP, BLANKS, 0, 15, 4, 0, 252},
        {"left from column 0 to the command column", BLANKS, 0, 0, 2, 0, LEFT, LEFT, BLANKS, 0, 15, 2, 0, 252},
        {"left held stays in column 0", BLANKS, 0, 0, 1, 0, 0, LEFT, BLANKS, 0, 0, 1, 0, -1},
        {"right from the command column's row 4 to row 2", BLANKS, 0, 15, 4, 0, RIGHT, RIGHT, BLANKS, 0, 0, 2, 0, 252},
        {"right held stays on the command column", BLANKS, 0, 15, 4, 0, 0, RIGHT, BLANKS, 0, 15, 4, 0, -1},
        {"right onto the command column keeps the row", BLANKS, 1, 14, 2, 0, 0, RIGHT, BLANKS, 1, 15, 2, 0, 252},
        {"R2 from page 2 to page 0", BLANKS, 2, 0, 1, 0, R2, 0, BLANKS, 0, 0, 1, 0, 252},
        {"L2 from page 0 to page 2 brings row 2 to 1", BLANKS, 0, 3, 2, 0, L2, 0, BLANKS, 2, 3, 1, 0, 252},
        {"L1 at the first position", BLANKS, 0, 0, 0, 0, L1, 0, BLANKS, 0, 0, 0, 0, -1},
        {"R1 moves the name cursor", BLANKS, 0, 0, 0, 3, R1, 0, BLANKS, 0, 0, 0, 4, 252},
        {"R1 at the last position", BLANKS, 0, 0, 0, 15, R1, 0, BLANKS, 0, 0, 0, 15, -1},
        {"cross enters the cell's character", BLANKS, 0, 2, 1, 3, CROSS, 0, "   R" + BLANKS.substr(4), 0, 2, 1, 4, 253},
        {"the last position is overwritten in place", BLANKS, 0, 0, 0, 15, CROSS, 0, BLANKS.substr(1) + "A", 0, 0, 0, 15,
         253},
        {"delete closes the gap", ABCD, 0, 0, 0, 1, SQUARE, 0, "ACD" + BLANKS.substr(3), 0, 0, 0, 1, 254},
        {"delete after the name steps back", AB, 0, 0, 0, 2, SQUARE, 0, "A" + BLANKS.substr(1), 0, 0, 0, 1, 254},
        {"the delete row", ABCD, 0, 15, 3, 0, CROSS, 0, "BCD" + BLANKS.substr(3), 0, 15, 3, 0, 253},
        {"a page row", BLANKS, 0, 15, 1, 0, CROSS, 0, BLANKS, 1, 15, 1, 0, 253},
        {"start on a blank name is refused", BLANKS, 0, 0, 0, 0, START, 0, BLANKS, 0, 0, 0, 0, 255},
        {"the end row on a blank name is refused", BLANKS, 0, 15, 4, 0, CROSS, 0, BLANKS, 0, 15, 4, 0, 255},
        {"start with a name decides", AB, 0, 0, 0, 0, START, 0, AB, 0, 0, 0, 0, 253, 7, 10},
        {"circle cancels", AB, 0, 0, 0, 0, CIRCLE, 0, AB, 0, 0, 0, 0, 254, 7, 2},
        {"a direction comes before the buttons", BLANKS, 0, 0, 0, 0, START, DOWN, BLANKS, 0, 0, 1, 0, 252},
    };
    for (const Case& k : cases) {
        // Each case opens the keyboard again, so neither the name nor a decided state carries over
        // to the next.
        editing(k.field, k.page, k.col, k.row, k.cursor);
        frame(k.trigger, k.repeat);
        EXPECT_EQ(name(), k.after) << k.what;
        EXPECT_EQ(W::page.get(c, WORK), k.page2) << k.what;
        EXPECT_EQ(W::column.get(c, WORK), k.col2) << k.what;
        EXPECT_EQ(W::row.get(c, WORK), k.row2) << k.what;
        EXPECT_EQ(W::cursor.get(c, WORK), k.cursor2) << k.what;
        EXPECT_EQ(sound(), k.sound) << k.what;
        EXPECT_EQ(W::state.get(c, WORK), k.state) << k.what;
        EXPECT_EQ(W::result.get(c, WORK), k.result) << k.what;
    }
}

// Follows one keyboard from opening to release. The fakes for the read and the fade answer from
// local variables, so the test chooses the frame in which each wait ends.
TEST_F(InputNameTest, LoadsFadesInEditsAndReleases) {
    u32 fadein = hook(T, T.INPUTNAME_Task_FADEIN_Start_jal);
    u32 flag = hook(T, T.INPUTNAME_Task_FADE_SetFlag_jal);
    u32 flag2 = hook(T, T.INPUTNAME_Task_FADE_SetFlag_2_jal);
    s32 fade_done = 0;
    hook(T, T.INPUTNAME_Task_FADEIN_IsEnd_jal, [&](EeCtx* c) { ret(c, fade_done); });
    u32 reset = hook(T, T.INPUTNAME_Task_FADE_Reset_jal);
    u32 reset2 = hook(T, T.INPUTNAME_Reset_FADE_Reset_jal);
    s32 parts = 0;
    // The number of parts is read during the call, from word 16 of the description.
    u32 init = hook(T, T.INPUTNAME_Task_WIN_DrawInit_jal, [&](EeCtx* c) { parts = ld<s32>(c, arg(c, 0) + 16); });
    // A request of -1 means the read was not accepted, and an ended value of 0 means it is still
    // running.
    s32 request = -1, ended = 0;
    fake(addr_of::_DISC_RegistReadFile, [&](EeCtx* c) { ret(c, request); });
    fake(addr_of::DISC_ReadEndChk, [&](EeCtx* c) { ret(c, ended); });
    fake(addr_of::DISC_GetFifoId, [](EeCtx* c) { ret(c, arg(c, 0) + 1000); });
    fake(addr_of::FIFO_GetHandle, [](EeCtx* c) { ret(c, arg(c, 0)); });
    fake(addr_of::FIFO_GetAddress, [](EeCtx* c) { ret(c, 0x100000u + arg(c, 0)); });
    fake(addr_of::FIFO_OpenMemory);
    fake(dll_main_calls.FIFO_LockMemory.addr);
    fake(dll_main_calls.FIFO_UnLockMemory.addr);
    // Counts up so the two textures differ: the keyboard's gets 20 and the picture's 21.
    s32 texture = 20;
    fake(addr_of::B3D_SetImageTexture, [&](EeCtx* c) { ret(c, texture++); });
    wr32(c, g(T.INPUTNAME_TexSlotBase_INPUTNAME_Task_lo), 100);
    wr32(c, g(T.INPUTNAME_TexSlotBase_Task_picture_lo), 100);

    run_in(T, T.INPUTNAME_Init);
    open(1, 0);
    // An easily recognised file number for the picture, set before the task asks for it.
    W::picture.set(c, WORK, 77);
    frame();  // set-up and a refused read request
    EXPECT_EQ(calls_to(fadein)[0].a[0], 6u);
    EXPECT_EQ(calls_to(flag)[0].a[0], 0u);
    // The refused request leaves the task in state 1, where it asks again in the next frame.
    EXPECT_EQ(W::state.get(c, WORK), 1);
    request = 5;
    frame();
    EXPECT_EQ(calls_to(addr_of::_DISC_RegistReadFile).back().a[0], 450u);
    EXPECT_EQ(W::state.get(c, WORK), 2);
    frame();  // the read is not done
    EXPECT_EQ(W::state.get(c, WORK), 2);
    ended = 1;
    frame();
    EXPECT_EQ(W::keyTexture.get(c, WORK), 20);
    // The slots follow from the base of 100 set above: 100 + 79 for the keyboard, 100 + 80 for the
    // picture.
    EXPECT_EQ(calls_to(addr_of::B3D_SetImageTexture).back().a[4], 179u);
    frame();
    EXPECT_EQ(calls_to(addr_of::_DISC_RegistReadFile).back().a[0], 77u);
    frame();
    EXPECT_EQ(W::picTexture.get(c, WORK), 21);
    EXPECT_EQ(calls_to(addr_of::B3D_SetImageTexture).back().a[4], 180u);
    // With both files loaded no read is pending, which is why the release further down has none to
    // cancel.
    EXPECT_EQ(W::request.get(c, WORK), -1);
    EXPECT_EQ(W::state.get(c, WORK), 5);
    EXPECT_EQ(calls_to(flag2)[0].a[0], 1u);
    ASSERT_EQ(calls_to(init).size(), 1u);
    EXPECT_EQ(parts, 90);
    // The last part shows the picture; the first one uses the keyboard's texture.
    EXPECT_EQ(B3D2DPrim::texture.get(c, prim(89)), 21);
    EXPECT_EQ(Q::texture.get(c, prim(0)), 20);
    EXPECT_EQ(brightness.size(), 1u);  // drawn from the fade-in on
    frame();
    // State 5 holds for as long as the fade is not reported as finished.
    EXPECT_EQ(W::state.get(c, WORK), 5);
    fade_done = 1;
    frame();
    EXPECT_EQ(W::state.get(c, WORK), 6);
    EXPECT_EQ(calls_to(reset).size(), 1u);

    // Suspended and resumed, then decided, read, closed and released.
    run_in(T, T.INPUTNAME_SuspendON);
    EXPECT_EQ(W::suspend.get(c, WORK), 1);
    // A stored decision shows that resuming clears the result to -1, so the caller can have the
    // name edited again.
    W::result.set(c, WORK, 10);
    run_in(T, T.INPUTNAME_SuspendOFF);
    EXPECT_EQ(W::result.get(c, WORK), -1);
    EXPECT_EQ(W::suspend.get(c, WORK), 0);
    put_text(W::name.at(WORK), "Kay" + BLANKS.substr(3));
    frame(START);
    u32 info = 0x1ECB000;
    EXPECT_EQ(run_in(T, T.INPUTNAME_GetInfo, {info}), 10);
    EXPECT_EQ(ld<s32>(c, info), 10);
    run_in(T, T.INPUTNAME_GetName, {info});
    // The name is handed over with its blank padding; trimming it is left to the caller.
    EXPECT_EQ(text(info), "Kay" + BLANKS.substr(3));
    // After the decision the task keeps running in state 7, and nothing is released until it is
    // closed.
    frame();
    EXPECT_EQ(W::state.get(c, WORK), 7);
    EXPECT_EQ(run_in(T, T.INPUTNAME_IsEnd), 0);
    run_in(T, T.INPUTNAME_Close);
    // Clearing here limits the checks below to the closing frame, which releases everything and
    // draws nothing.
    calls.clear();
    frame();
    EXPECT_TRUE(calls_to(reset2).empty());  // the fade is the caller's to remove
    EXPECT_EQ(calls_to(addr_of::B3D_UnLink2DDrawPrim).size(), 90u);
    // Ninety prims from 1019 end at 1108.
    EXPECT_EQ(calls_to(addr_of::B3D_UnLink2DDrawPrim).back().a[0], 1108u);
    ASSERT_EQ(calls_to(addr_of::B3D_DelTexture).size(), 2u);
    EXPECT_TRUE(calls_to(addr_of::DISC_ReadCancel).empty());
    EXPECT_EQ(calls_to(addr_of::SYS_DelTask)[0].a[0], REC);
    EXPECT_EQ(run_in(T, T.INPUTNAME_IsEnd), 1);
    EXPECT_TRUE(calls_to(draw_).empty());
}

// A keyboard released while it loads has nothing drawn to release; its
// read is cancelled.
TEST_F(InputNameTest, ReleasingWhileLoadingCancelsTheRead) {
    open(1, 0);
    W::state.set(c, WORK, 2);
    W::request.set(c, WORK, 3);
    // The reset is called directly, without closing first and running a frame, and the keyboard
    // counts as ended at once.
    run_in(T, T.INPUTNAME_Reset);
    EXPECT_TRUE(calls_to(addr_of::B3D_UnLink2DDrawPrim).empty());
    EXPECT_TRUE(calls_to(addr_of::B3D_DelTexture).empty());
    ASSERT_EQ(calls_to(addr_of::DISC_ReadCancel).size(), 1u);
    EXPECT_EQ(calls_to(addr_of::DISC_ReadCancel)[0].a[0], 3u);
    EXPECT_EQ(run_in(T, T.INPUTNAME_IsEnd), 1);
}

// Checks the corner positions the task writes for the cell cursor, prim 62, the name cursor, prim
// 87 with its mark 88, and the page highlight, prim 61.
TEST_F(InputNameTest, TheCursorsFollowTheGridAndTheName) {
    for (u32 p : {61u, 62u, 87u}) {
        for (u32 v = 0; v < 4; v++) Q::px.set(c, prim(p), v, 100.0f + 4 * (float)v), Q::py.set(c, prim(p), v, 50.0f);
        Q::py.set(c, prim(p), 2, 60.0f);
    }
    struct Case {
        u8 page;
        s16 col, row, cursor;
        float x0, y0, x1, y1;
    };
    // A cell is 24 wide with 8 more after each group of five columns: column 14 gives 100 + 14 *
    // 24 + 2 * 8 = 452, and the right edge is 22 further at 474. Rows are 28 apart from 78, so row
    // 2 is at 134. The command column has a wider box, 72 by 24.
    const Case cases[] = {
        {0, 0, 0, 0, 100, 78, 122, 100},
        {0, 5, 1, 0, 228, 106, 250, 128},  // the second group, 128 to the right
        {0, 15, 3, 0, 491, 178, 563, 202},  // the command column
        {1, 14, 2, 0, 100 + 336 + 16, 134, 474, 156},
    };
    for (const Case& k : cases) {
        editing(BLANKS, k.page, k.col, k.row, k.cursor);
        // The prims keep their values between openings, so the corners are reset before each case.
        for (u32 v = 0; v < 4; v++) Q::px.set(c, prim(62), v, 100.0f), Q::py.set(c, prim(62), v, 50.0f);
        frame();
        u32 p = prim(62);
        // Corners run round the quad: left and right on top, then right and left at the bottom.
        EXPECT_EQ((std::vector<float>{Q::px.get(c, p, 0), Q::px.get(c, p, 1), Q::px.get(c, p, 2), Q::px.get(c, p, 3)}),
                  (std::vector<float>{k.x0, k.x1, k.x1, k.x0}))
            << k.col;
        EXPECT_EQ((std::vector<float>{Q::py.get(c, p, 0), Q::py.get(c, p, 1), Q::py.get(c, p, 2), Q::py.get(c, p, 3)}),
                  (std::vector<float>{k.y0, k.y0, k.y1, k.y1}))
            << k.col;
    }
    // The name cursor 12 a position along, its mark opposite; the page
    // highlight 32 a page down.
    editing(BLANKS, 2, 0, 0, 3);
    for (u32 v = 0; v < 4; v++) Q::px.set(c, prim(87), v, 100.0f + 4 * (float)v);
    Q::py.set(c, prim(61), 0, 50.0f), Q::py.set(c, prim(61), 2, 60.0f);
    frame();
    EXPECT_EQ((std::vector<float>{Q::px.get(c, prim(87), 0), Q::px.get(c, prim(87), 1), Q::px.get(c, prim(87), 2),
                                  Q::px.get(c, prim(87), 3)}),
              (std::vector<float>{136, 140, 140, 136}));
    EXPECT_EQ(B3D2DPrim::pivotX.get(c, prim(88)), 71 - 36);
    EXPECT_EQ((std::vector<float>{Q::py.get(c, prim(61), 0), Q::py.get(c, prim(61), 1), Q::py.get(c, prim(61), 2),
                                  Q::py.get(c, prim(61), 3)}),
              (std::vector<float>{146, 146, 156, 156}));
}

// Three effects on how parts are shown: fading while suspended, the end label dimmed for a blank
// name, and parts hidden for kind 0.
TEST_F(InputNameTest, BrightnessEndLabelAndHiddenParts) {
    // Suspended, the keyboard dims a step a frame and the name cursor's
    // phase stays at 32; resumed, it brightens again.
    editing(BLANKS);
    run_in(T, T.INPUTNAME_SuspendON);
    for (int i = 0; i < 6; i++) frame();
    EXPECT_EQ(W::phase.get(c, WORK), 32);
    run_in(T, T.INPUTNAME_SuspendOFF);
    for (int i = 0; i < 2; i++) frame();
    // The change shows one frame late: the first suspended frame is still drawn at 255 and the
    // first resumed one still at 128.
    EXPECT_EQ(brightness, (std::vector<s32>{255, 223, 191, 159, 128, 128, 128, 159}));
    // The phase was held at 32 and has advanced once for each of the two resumed frames.
    EXPECT_EQ(W::phase.get(c, WORK), 34);

    // A blank name: the end label and its background at half brightness.
    for (u32 b = 24; b < 40; b++) wr8(c, prim(60) + b, 200);
    editing(BLANKS);
    W::brightStep.set(c, WORK, 4);
    frame();
    EXPECT_EQ(rd8(c, prim(60) + 24), 100);
    EXPECT_EQ(rd8(c, prim(60) + 38), 100);
    EXPECT_EQ(rd8(c, prim(60) + 27), 200);  // alpha kept
    auto colours = calls_to(addr_of::FSF_SetFontColor);
    // The third colour set in a frame is the end label's; half of 255 is 127.
    EXPECT_EQ(colours[2].a[0], 127u);
    // One character makes it normal.
    for (u32 b = 24; b < 40; b++) wr8(c, prim(60) + b, 200);
    editing("A" + BLANKS.substr(1));
    frame();
    EXPECT_EQ(rd8(c, prim(60) + 24), 200);
    EXPECT_EQ(calls_to(addr_of::FSF_SetFontColor)[2].a[0], 255u);

    // Kind 0 hides four parts every frame; kind 1 leaves them.
    for (u32 p = 83; p <= 86; p++) B3D2DPrim::flags.set(c, prim(p), 3);
    frame();
    EXPECT_EQ(B3D2DPrim::flags.get(c, prim(83)), 3);
    W::kind.set(c, WORK, 0);
    frame();
    for (u32 p = 83; p <= 86; p++) EXPECT_EQ(B3D2DPrim::flags.get(c, prim(p)), 2) << p;
}

// Checks positions and text pointers by their place in the drawing order, so any text added or
// moved shifts the indexes below.
TEST_F(InputNameTest, TheGridAndTheGuideAreDrawnWhereTheyBelong) {
    editing("Ab" + BLANKS.substr(2), 2);
    frame();
    auto focus = calls_to(addr_of::FSF_MoveFocus);
    auto prints = calls_to(addr_of::FSF_Print);
    // 4 command labels, the end label, 16 name characters, 45 cells, 7 guide texts.
    ASSERT_EQ(prints.size(), 4u + 1 + 16 + 45 + 7);
    // Five labels come first, so index 6 is the second character of the name.
    EXPECT_FLOAT_EQ(focus[6].f[0], 197.0f);
    // Row 1, i = 2, group 1 of page 2.
    size_t cell = 21 + 15 + 2 * 3 + 1;
    // One group is 128 to the right and two places are 48 more, which gives 203.
    EXPECT_FLOAT_EQ(focus[cell].f[0], 27 + 128 + 48);
    EXPECT_FLOAT_EQ(focus[cell].f[1], 199);
    // The table is ordered by row, group and place, unlike the printing, with 3 bytes a cell: this
    // is cell 15 + 5 + 2 = 22.
    EXPECT_EQ(prints[cell].a[1], g(T.INPUTNAME_GridTable2_INPUTNAME_Task_g1_lo) + 3 * (15 + 5 + 2));
    // Pages 1 and 2 share the format's upper half.
    EXPECT_EQ(prints[cell].a[0], hi_lo(c, at_in(T, T.INPUTNAME_GridFormat1_INPUTNAME_Task_hi),
                                       at_in(T, T.INPUTNAME_GridFormat2_INPUTNAME_Task_lo)));
    auto colours = calls_to(addr_of::FSF_SetFontColor);
    // The seven guide texts come last, so the seventh colour from the end belongs to the first of
    // them.
    EXPECT_EQ((std::vector<u64>{colours[colours.size() - 7].a[0], colours[colours.size() - 7].a[2]}),
              (std::vector<u64>{64, 224}));
    EXPECT_EQ(calls_to(addr_of::FSF_ChangeCamera).back().a[0], 9u);
}

// Each row of the keyboard is its own name: rows are matched by name
// wherever a second layout of an image holds them, so two rows of one name
// at two offsets would pass for each other.
TEST(InputNameRowNames, EveryRowHasANameOfItsOwn) {
    // Each copy keeps only that group of rows out of the town layout.
    const InputNameRows rows = tmap_town;
    const InputNameDrawRows draw = tmap_town;
    std::map<std::string, u32> seen;
    auto check = [&](const Off* o, size_t n) {
        for (size_t i = 0; i < n; i++) {
            // The first offset seen for a name stays in the map. Meeting the name again is
            // accepted only at the same offset, as for a row that both groups hold.
            auto [it, fresh] = seen.emplace(o[i].name, o[i].off);
            EXPECT_TRUE(fresh || it->second == o[i].off) << o[i].name;
        }
    };
    // The group is walked as a plain array of Off, which requires that it has no members of
    // another type.
    check(reinterpret_cast<const Off*>(&rows), sizeof rows / sizeof(Off));
    check(reinterpret_cast<const Off*>(&draw), sizeof draw / sizeof(Off));
}

}  // namespace
