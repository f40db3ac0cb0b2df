/*
 * Runs the save slot window's guest routines over hand-written slot records and checks the work
 * words, primitives, sounds and texts they leave. Most tests fill the records, open the window,
 * set the pad, run a frame and read the result back. The window shows five rows of a list of up to
 * 16 slots, and its state (top slot, cursor row, mode) sits in a work block reached through the
 * task handle. Waiting, reactivating and closing change that same window, so the order of those
 * calls matters within a test.
 */
#include "card_window_fixture.h"
#include "game/common/save/save_records.h"
#include "game/main/core/glb_data.h"

namespace {
using D = SL_SlotDirRecF;
using S = SL_SlotInfoF;

// Points the four jal sites of the window drawing at the WIN_ addresses, which the tests later
// pass to calls_to to count calls and read their arguments.
class SlotWindowTest : public CardWindowTest {
protected:
    void SetUp() override {
        CardWindowTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // code below would go on with a half-built fixture.
        if (HasFatalFailure()) return;
        put_jal(at(SV.SL_Slot_WIN_NormalDrawInit_jal), WIN_INIT);
        put_jal(at(SV.SL_Slot_WIN_NormalDraw_jal), WIN_DRAW);
        put_jal(at(SV.SL_Slot_WIN_NormalDispON_OFF_jal), WIN_ONOFF);
        put_jal(at(SV.SL_Slot_WIN_NormalDrawEnd_jal), WIN_END);
        clear_slots();
        // Slot byte 0xFF means the game has no save of its own, so the first cursor goes to the
        // newest save until a test calls ident().
        GLB_SaveIdent.set(c, 0xFF);
    }
    u32 dir(s32 i) { return at(SV.SL_SlotDirRec) + D::SIZE * (u32)i; }
    u32 info(s32 i) { return at(SV.SL_SlotInfo) + S::SIZE * (u32)i; }
    // The count only sets the list's length. All 16 records are blanked whatever it is, so a short
    // list has no old saves behind it.
    void clear_slots(u8 count = 16) {
        wr8(c, at(SV.SL_SlotCount), count);
        for (s32 i = 0; i < 16; i++) {
            for (u32 k = 0; k < D::SIZE; k++) wr8(c, dir(i) + k, 0);
            for (u32 k = 0; k < S::SIZE; k++) wr8(c, info(i) + k, 0);
            // Zero would pass for slot 0 and for a level, so the zeroed records still need these
            // two empty marks.
            D::slot.set(c, dir(i), 0xFF);
            S::level.set(c, info(i), S::NO_SAVE);
        }
    }
    // A save in slot i written at the stamp, its clock bytes `clock`.
    void save(s32 i, u16 year, u8 month, u8 day, u8 hour, u8 minute, u8 second, u8 level = 10, u8 clock = 0) {
        D::slot.set(c, dir(i), (u8)i);
        D::year.set(c, dir(i), year);
        D::month.set(c, dir(i), month), D::day.set(c, dir(i), day), D::hour.set(c, dir(i), hour);
        D::minute.set(c, dir(i), minute), D::second.set(c, dir(i), second);
        S::level.set(c, info(i), level);
        // The clock is six consecutive bytes: 0x30 gives 0x30 to 0x35. ident() writes the same
        // run, so equal start values make a save and the identity match.
        for (u32 k = 0; k < 6; k++) wr8(c, info(i) + S::clock + k, (u8)(clock + k));
    }
    // The game's own save: slot and clock bytes.
    void ident(u8 slot, u8 clock) {
        GLB_SaveIdent.set(c, slot);
        for (u32 k = 0; k < 6; k++) GLB_SaveIdent.set(c, 1 + k, (u8)(clock + k));
    }
    // Two steps: the handle word gives the task record, and the record's word at +4 gives the work
    // block. Once the window is closed the handle is 0 and this address no longer means anything.
    u32 work() { return rd32(c, rd32(c, at(SV.SL_SlotWindowTaskRec)) + 4); }
    s32 top() { return (s32)rd32(c, work() + 12); }
    s32 row() { return (s32)rd32(c, work() + 16); }
    // An open window past its set-up frame.
    void open(u32 mode) {
        // The first frame after opening builds the window and prints nothing, so it is spent here
        // without input, and its calls are dropped before the test starts counting.
        run(SV.SL_OpenSlotWindow, {mode});
        pad(0, 0);
        frame();
        calls.clear();
    }
    // Colour k is four bytes at +24 + 4 * k with red in the lowest, which is why 100, 50, 25 with
    // alpha 0x4D reads as the word 0x4D193264.
    u8 red(s32 n, u32 k = 0) { return rd8(c, prim(n) + 24 + 4 * k); }
};

TEST_F(SlotWindowTest, FirstCursorOnTheGamesOwnSaveOrTheNewest) {
    // The chosen slot is top + row. The cursor rests on row 3 where it can: slot 9 gives 6/3 and
    // slot 4 gives 1/3. Near the start the top stops at 0, so slot 2 is 0/2; near the end it stops
    // at 16 - 5 = 11, so slot 15 is 11/4.
    struct Case {
        const char* what;
        u32 mode;
        u8 ident_slot, ident_clock;
        s32 newest;  // -1: no save on the card
        s32 top, row;
    } cases[] = {
        {"own save in slot 9", 1, 9, 0x30, 2, 6, 3},
        {"own slot, other clock", 1, 9, 0x31, 2, 0, 2},
        {"no identity", 1, 0xFF, 0x30, 2, 0, 2},
        {"loading ignores the identity", 0, 9, 0x30, 2, 0, 2},
        {"no save", 0, 0xFF, 0, -1, 0, 0},
        {"newest 15 of 16", 0, 0xFF, 0, 15, 11, 4},
        {"newest 4", 0, 0xFF, 0, 4, 1, 3},
        {"newest 5", 0, 0xFF, 0, 5, 2, 3},
        {"newest 3", 0, 0xFF, 0, 3, 0, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        init_tasks();
        clear_slots();
        // Slot 9 is older than the newest save in the cases that have one, so landing on it shows
        // that the identity was matched and not the date.
        save(9, 2001, 1, 1, 0, 0, 0, 10, 0x30);
        if (k.newest >= 0) save(k.newest, 2003, 1, 1, 0, 0, 0);
        else clear_slots();
        ident(k.ident_slot, k.ident_clock);
        run(SV.SL_OpenSlotWindow, {k.mode});
        EXPECT_EQ(top(), k.top);
        EXPECT_EQ(row(), k.row);
        EXPECT_EQ(run(SV.SL_GetSlotWindowNo), k.top + k.row);
        EXPECT_EQ(run(SV.SL_GetSlotWindowKey), -1);
        EXPECT_EQ(rd32(c, work() + 24), 255u);
        EXPECT_EQ(rd32(c, work() + 28), k.mode);
    }
    // Every match overwrites the choice: the last one wins.
    init_tasks();
    clear_slots();
    save(2, 2001, 1, 1, 0, 0, 0, 10, 0x30);
    save(7, 2000, 1, 1, 0, 0, 0, 10, 0x30);
    // Record 7 now also claims slot 2, so both records fit the identity. The expected 7 is the
    // record's index, not the slot number stored in it.
    D::slot.set(c, dir(7), 2);
    ident(2, 0x30);
    run(SV.SL_OpenSlotWindow, {1});
    EXPECT_EQ(run(SV.SL_GetSlotWindowNo), 7);
}

TEST_F(SlotWindowTest, NewestSaveByStampFieldByField) {
    // Level 0xFF marks a damaged save and directory slot 0xFF an absent one; both are passed over
    // from slot 1 on. Slot 0 is the starting candidate without that check, so a damaged slot 0
    // dated 2009 still beats a good save of 2002.
    struct Case {
        const char* what;
        std::function<void()> fill;
        s32 want;
    } cases[] = {
        {"year before month", [&] { save(3, 2002, 1, 1, 0, 0, 0), save(4, 2001, 12, 31, 23, 59, 59); }, 3},
        {"second decides", [&] { save(3, 2002, 5, 5, 5, 5, 5), save(4, 2002, 5, 5, 5, 5, 6); }, 4},
        {"ties keep the lower", [&] { save(6, 2002, 5, 5, 5, 5, 5), save(4, 2002, 5, 5, 5, 5, 5); }, 4},
        {"damaged saves do not count", [&] { save(3, 2002, 1, 1, 0, 0, 0), save(4, 2009, 1, 1, 0, 0, 0, 0xFF); }, 3},
        {"no directory does not count", [&] { save(3, 2002, 1, 1, 0, 0, 0), save(4, 2009, 1, 1, 0, 0, 0), D::slot.set(c, dir(4), 0xFF); }, 3},
        {"slot 0 starts whatever it holds", [&] { save(0, 2009, 1, 1, 0, 0, 0, 0xFF), save(4, 2002, 1, 1, 0, 0, 0); }, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        clear_slots();
        k.fill();
        EXPECT_EQ(run(SV.SL_GetNewestSlot), k.want);
    }
}

// The cursor moves on the repeat word; only a fresh press jumps it from one
// end of the list to the other.
TEST_F(SlotWindowTest, CursorMovesScrollsAndWrapsOnTheTriggerWordOnly) {
    // Columns: slot count, starting top and row, repeat and trigger words, then the expected top,
    // row and sound. Going down, the cursor stops at row 3 and the list scrolls (2/3 to 3/3) until
    // the top reaches 11; going up it stops at row 1 (2/1 to 1/1) until the top is 0. Up wins when
    // both are held, and a single slot neither moves nor sounds.
    struct Case {
        u8 n;
        s32 top, row;
        u16 rep, trg;
        s32 to_top, to_row;
        bool sound;
    } cases[] = {
        {16, 0, 0, PAD_UP, PAD_UP, 11, 4, true},          {16, 0, 0, PAD_UP, 0, 0, 0, false},
        {16, 11, 4, PAD_DOWN, PAD_DOWN, 0, 0, true},      {16, 11, 4, PAD_DOWN, 0, 11, 4, false},
        {16, 2, 3, PAD_DOWN, 0, 3, 3, true},              {16, 2, 1, PAD_UP, 0, 1, 1, true},
        {16, 0, 2, PAD_UP, 0, 0, 1, true},                {16, 11, 3, PAD_DOWN, 0, 11, 4, true},
        {16, 2, 3, PAD_UP | PAD_DOWN, 0, 2, 2, true},     {3, 0, 2, PAD_DOWN, PAD_DOWN, 0, 0, true},
        {3, 0, 2, PAD_DOWN, 0, 0, 2, false},              {3, 0, 0, PAD_UP, PAD_UP, 0, 2, true},
        {1, 0, 0, PAD_DOWN, PAD_DOWN, 0, 0, false},       {1, 0, 0, PAD_UP, PAD_UP, 0, 0, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << (int)k.n << " " << k.top << "/" << k.row << " " << k.rep << " " << k.trg);
        init_tasks();
        clear_slots(k.n);
        open(0);
        // The position is written straight into the work block after the set-up frame, so a case
        // can start anywhere without playing the moves that lead there.
        wr32(c, work() + 12, (u32)k.top);
        wr32(c, work() + 16, (u32)k.row);
        pad(k.rep, k.trg);
        frame();
        EXPECT_EQ(top(), k.to_top);
        EXPECT_EQ(row(), k.to_row);
        EXPECT_EQ(sounds(), k.sound ? std::vector<u32>{252} : std::vector<u32>{});
        // The cursor follows the row alone, 64 units a row: row 4 runs from 338 to 382 whatever
        // the top is.
        EXPECT_EQ(qy(1804, 0), (float)(82 + 64 * k.to_row));
        EXPECT_EQ(qy(1804, 2), (float)(126 + 64 * k.to_row));
    }
}

TEST_F(SlotWindowTest, CircleBeatsCrossAndWaitingFreezesTheAnswer) {
    open(1);
    // The answer belongs to the frame: 1 for circle, 0 for cross, and back to -1 as soon as a
    // frame brings no press.
    struct Case {
        u16 trg;
        s32 answer;
        std::vector<u32> sounds;
    } cases[] = {{0x20 | 0x40, 1, {254}}, {0x40, 0, {}}, {0, -1, {}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.trg);
        calls.clear();
        pad(0, k.trg);
        frame();
        EXPECT_EQ(run(SV.SL_GetSlotWindowKey), k.answer);
        EXPECT_EQ(sounds(), k.sounds);
    }
    pad(0, 0x40);
    frame();
    run(SV.SL_WaitSlotWindow);
    // Down and circle would move the row to 1 and turn the answer to 1 if they were read. While
    // waiting, the earlier 0 has to stand until SL_ActiveSlotWindow clears it to -1.
    pad(PAD_DOWN, PAD_DOWN | 0x20);
    frame();
    EXPECT_EQ(run(SV.SL_GetSlotWindowKey), 0) << "no input while waiting";
    EXPECT_EQ(row(), 0);
    run(SV.SL_ActiveSlotWindow);
    EXPECT_EQ(run(SV.SL_GetSlotWindowKey), -1);
}

TEST_F(SlotWindowTest, SetUpBuildsTheRowsAndHidesThoseBeyondTheList) {
    clear_slots(3);
    save(2, 2002, 1, 1, 0, 0, 0);
    run(SV.SL_OpenSlotWindow, {0});
    frame();
    auto init = calls_to(WIN_INIT);
    // All five row frames are set up even for a list of three; the surplus ones are then switched
    // off by the calls checked below.
    ASSERT_EQ(init.size(), 5u);
    for (u32 r = 0; r < 5; r++) {
        u32 f = (u32)init[r].a[0];
        EXPECT_EQ(f, at(SV.SL_SlotWinFrames) + 64 * r);
        // The second word grows by 5 a row, from 1754 to 1774, and the fourth by 64, from 80 to
        // 336, while the others are the same for all rows.
        const s32 want[] = {3, 1754 + 5 * (s32)r, 24, 80 + 64 * (s32)r, 448, 48, 255, 255, 3};
        for (u32 k = 0; k < 9; k++) EXPECT_EQ((s32)rd32(c, f + 4 * k), want[k]) << r << " +" << 4 * k;
        EXPECT_EQ(rd32(c, f + 56), at(SV.SL_SlotFlatParts) + 72 * r);
        EXPECT_EQ(rd32(c, f + 60), at(SV.SL_SlotGradParts) + 30 * r);
    }
    auto off = calls_to(WIN_ONOFF);
    ASSERT_EQ(off.size(), 2u);
    EXPECT_EQ((u32)off[0].a[0], at(SV.SL_SlotWinFrames) + 64 * 3);
    EXPECT_EQ((u32)off[1].a[0], at(SV.SL_SlotWinFrames) + 64 * 4);
    EXPECT_EQ(off[0].a[1], 0u);
    std::vector<s32> order;
    for (const FakeCall& k : calls_to(addr_of::B3D_Link2DDrawPrim)) order.push_back((s32)k.a[0]);
    std::vector<s32> want;
    // The window links 41 primitives, and the test holds them to ascending order, not just to the
    // right set.
    for (s32 n = 1779; n <= 1819; n++) want.push_back(n);
    EXPECT_EQ(order, want);
    // Numbering: one primitive per row from 1779, four tiles per row from 1784, then the cursor at
    // 1784 + 20 = 1804.
    for (s32 r = 0; r < 5; r++) {
        EXPECT_EQ(shown(1779 + r), r < 3) << r;
        for (s32 k = 0; k < 4; k++) EXPECT_EQ(shown(1784 + 4 * r + k), r < 3) << r << " " << k;
    }
    EXPECT_TRUE(shown(1804));
    // The only save is in slot 2, so the cursor opens on row 2, at 82 + 128 = 210.
    EXPECT_EQ(qy(1804, 0), 82.0f + 64 * 2);
    EXPECT_EQ(qx(1804, 0), 26.0f);
    EXPECT_EQ(qx(1804, 1), 470.0f);
    EXPECT_EQ(rd16(c, prim(1783) + 8), 0x0F80);
    EXPECT_EQ(rd32(c, prim(1779) + 12), 0x03010103u);
    EXPECT_EQ(ld<float>(c, prim(1780) + 68), 152.0f);
    EXPECT_EQ(rd32(c, prim(1784) + 12), 0x03020103u);
    EXPECT_EQ(rd32(c, prim(1804) + 12), 0x030A0203u);
    EXPECT_EQ((s16)rd16(c, prim(1805) + 40), 66);
    EXPECT_EQ((s16)rd16(c, prim(1810) + 40), 65);
    EXPECT_EQ(ld<float>(c, prim(1810) + 64), 89.0f);
    EXPECT_EQ(ld<float>(c, prim(1811) + 64), 99.0f);
    EXPECT_EQ(ld<float>(c, prim(1811) + 68), 84.0f);
    EXPECT_TRUE(prints().empty()) << "no text in the set-up frame";
}

TEST_F(SlotWindowTest, TilesFromTheirRectangles) {
    u32 rects = at(SV.SL_SlotTileRects);
    // A tile's rectangle is x, y, width and height, 16 bytes per tile. Row 1 adds 138 to y, so 4
    // and 8 give edges at 142 and 150; x stays 30 to 130. The corners go round the tile from the
    // top left.
    put_f(rects + 16 * 2, {30.0f, 4.0f, 100.0f, 8.0f});
    run(SV.SL_OpenSlotWindow, {0});
    frame();
    s32 n = 1784 + 4 * 1 + 2;  // row 1, tile 2
    const float xs[4] = {30, 130, 130, 30}, ys[4] = {142, 142, 150, 150};
    for (u32 k = 0; k < 4; k++) {
        EXPECT_EQ(qx(n, k), xs[k]) << k;
        EXPECT_EQ(qy(n, k), ys[k]) << k;
    }
}

// Level digits from the digit texture's cells, the slot number's tens text
// from 10 on.
TEST_F(SlotWindowTest, RowDigitsAndSlotNumbers) {
    save(0, 2002, 1, 1, 0, 0, 0, 7);
    save(1, 2002, 1, 1, 0, 0, 0, 12);
    open(0);
    frame();
    EXPECT_TRUE(shown(1805));
    EXPECT_FALSE(shown(1810)) << "level 7 has no tens digit";
    EXPECT_TRUE(shown(1811));
    // Row r has its tens digit in 1810 + 2 * r and its ones digit in the next primitive. Level 7
    // takes the cell at (10, 17); level 12 takes 1 at (10, 0) and 2 at u 20.
    EXPECT_EQ(rd16(c, prim(1811) + 42), 10);
    EXPECT_EQ(rd16(c, prim(1811) + 44), 17);
    EXPECT_TRUE(shown(1812));
    EXPECT_EQ(rd16(c, prim(1812) + 42), 10);
    EXPECT_EQ(rd16(c, prim(1812) + 44), 0);
    EXPECT_EQ(rd16(c, prim(1813) + 42), 20);
    EXPECT_FALSE(shown(1807)) << "an empty slot shows no level";

    wr32(c, work() + 12, 9);  // slots 10..14 on screen
    calls.clear();
    frame();
    std::vector<std::pair<float, float>> tens, ones;
    for (const Print& p : prints()) {
        if (p.text == at(SV.SL_SlotTensText)) tens.push_back({p.x, p.y});
        // The second member here is the digit passed to the format, not a height as in tens: {47,
        // 4} is the 4 of slot number 14.
        if (p.text == at(SV.SL_SlotDigitFormat)) ones.push_back({p.x, (float)p.a1});
    }
    ASSERT_EQ(tens.size(), 5u);
    EXPECT_EQ(tens[0], (std::pair<float, float>{27, 84}));
    ASSERT_EQ(ones.size(), 5u);
    EXPECT_EQ(ones[0], (std::pair<float, float>{47, 0}));
    EXPECT_EQ(ones[4], (std::pair<float, float>{47, 4}));
    EXPECT_EQ(calls_to(addr_of::FSF_FlagOn).size(), 5u);
    EXPECT_EQ(calls_to(addr_of::FSF_FlagOff).size(), 5u);
    EXPECT_EQ(calls_to(addr_of::FSF_FlagOn)[0].a[0], 0x8000u);

    wr32(c, work() + 12, 0);
    calls.clear();
    frame();
    for (const Print& p : prints()) EXPECT_NE(p.text, at(SV.SL_SlotTensText)) << "slots 1-5 have one digit";
}

// The texts of a save: names as long as their fields and no longer, the
// location only from its table, the empty slots' text dimmed when loading.
TEST_F(SlotWindowTest, SaveTextsAreBoundedAndDimmedAsTheModeWants) {
    // Three rows of 24 bytes make index 2 the last valid one. "Beyond" lies directly behind the
    // second table, so a lookup without a bound would print it.
    fmap_save.SL_SlotPlaceNames1_bytes.off = 3 * 24;
    fmap_save.SL_SlotPlaceNames2_bytes.off = 3 * 24;
    put_text(at(SV.SL_SlotPlaceNames2) + 24 * 2, "Harbour");
    put_text(at(SV.SL_SlotPlaceNames2) + 24 * 3, "Beyond");
    std::vector<std::string> names;
    fake(addr_of::FSF_Print, [&](EeCtx* c) {
        if (arg(c, 0) == at(SV.SL_SlotNameFormat) || arg(c, 0) == at(SV.SL_SlotVrekFormat))
            names.push_back(text(arg(c, 1)));
    });
    save(0, 2002, 1, 1, 0, 0, 0, 20);
    // The letters run on through both names: the first takes 14 bytes from +1 (A to N), the second
    // 18 bytes from +15 (O to Z, then A to F). The fill comes before the field writes below so
    // that it cannot overwrite them.
    for (u32 k = 0; k < 46 - 1; k++) wr8(c, info(0) + 1 + k, 'A' + k % 26);  // no terminator anywhere
    S::hours.set(c, info(0), 12), S::minutes.set(c, info(0), 30);
    S::place1.set(c, info(0), 2), S::place2.set(c, info(0), 2);
    save(1, 2002, 1, 1, 0, 0, 0, 20);
    put_text(info(1) + 1, "Rin"), put_text(info(1) + 15, "Kestrel");
    S::place1.set(c, info(1), 2), S::place2.set(c, info(1), 3);  // past its table
    save(2, 2002, 1, 1, 0, 0, 0, 20);
    S::place1.set(c, info(2), 3);
    save(3, 2002, 1, 1, 0, 0, 0, 0xFF);
    for (u32 mode : {0u, 1u}) {
        SCOPED_TRACE(mode);
        init_tasks();
        open(mode);
        names.clear();
        calls.clear();
        frame();
        std::string a = "ABCDEFGHIJKLMN", b = "OPQRSTUVWXYZABCDEF";
        // A place index past its table adds no entry at all, so Kestrel is followed by the two
        // empty names of slot 2, which are still printed.
        EXPECT_EQ(names, (std::vector<std::string>{a, b, "Harbour", "Rin", "Kestrel", "", ""}));
        auto p = prints();
        auto find = [&](u32 text) {
            std::vector<Print> out;
            for (const Print& q : p)
                if (q.text == text) out.push_back(q);
            return out;
        };
        auto time = find(at(SV.SL_SlotPlayTimeFormat));
        // Slots 0 to 2 have a play time. The damaged slot 3 shows its own text instead, and row 4
        // is the one empty slot on screen.
        ASSERT_EQ(time.size(), 3u);
        EXPECT_EQ(time[0].a1, 12u);
        EXPECT_EQ(time[0].a2, 30u);
        EXPECT_EQ(time[0].x, 378.0f);
        EXPECT_EQ(time[0].y, 109.0f);
        EXPECT_EQ(time[0].rgba, 0xFF66C809u);
        EXPECT_EQ(time[0].font, 1u);
        auto damaged = find(at(SV.SL_SlotDamagedText));
        ASSERT_EQ(damaged.size(), 1u);
        EXPECT_EQ(damaged[0].y, 96.0f + 64 * 3);
        auto empty = find(at(mode == 0 ? SV.SL_SlotEmptyLoadText : SV.SL_SlotEmptySaveText));
        ASSERT_EQ(empty.size(), 1u);
        EXPECT_EQ(empty[0].x, 196.0f);
        // An empty slot cannot be loaded, so mode 0 greys its text, while mode 1 leaves it white.
        // Waiting darkens both again, to 0x40 and 0x80.
        EXPECT_EQ(empty[0].rgba, mode == 0 ? 0xFF7F7F7Fu : 0xFFFFFFFFu);
        run(SV.SL_WaitSlotWindow);
        calls.clear();
        frame();
        p = prints();
        empty = find(at(mode == 0 ? SV.SL_SlotEmptyLoadText : SV.SL_SlotEmptySaveText));
        ASSERT_EQ(empty.size(), 1u);
        EXPECT_EQ(empty[0].rgba, mode == 0 ? 0xFF404040u : 0xFF808080u);
        time = find(at(SV.SL_SlotPlayTimeFormat));
        ASSERT_EQ(time.size(), 3u);
        EXPECT_EQ(time[0].rgba, 0xFF336404u) << "4, 100, 51 at brightness 128";
    }
}

TEST_F(SlotWindowTest, WaitingAndActiveRecolourTheWindow) {
    put(at(SV.SL_SlotTileColors) + 16, {200, 100, 50, 77});
    put(at(SV.SL_SlotCursorColors), {255, 0, 128, 99});
    open(0);
    run(SV.SL_WaitSlotWindow);
    // No frame runs between the wait call and these checks, so the redraw and the new colours must
    // come from the call itself.
    auto draw = calls_to(WIN_DRAW);
    ASSERT_EQ(draw.size(), 5u);
    EXPECT_EQ(rd32(c, at(SV.SL_SlotWinFrames) + 24), 128u);
    EXPECT_EQ(red(1779), 2);
    EXPECT_EQ(red(1783), 2);
    u32 tile = prim(1784 + 4 * 2 + 1);  // row 2, tile 1
    EXPECT_EQ(rd32(c, tile + 24), 0x4D193264u) << "100, 50, 25 and the alpha as it was";
    // 255, 0, 128 becomes 128, 0, 64, and the alpha 99 (0x63) is kept.
    EXPECT_EQ(rd32(c, prim(1804) + 24), 0x63400080u);
    EXPECT_EQ(red(1805), 128);
    EXPECT_EQ(red(1819), 128);
    EXPECT_EQ(rd32(c, work()), 2u);
    run(SV.SL_ActiveSlotWindow);
    EXPECT_EQ(rd32(c, work()), 1u);
    // The full colours have to come from their source again: 5 was dimmed to 2, and doubling that
    // would give 4.
    EXPECT_EQ(red(1781), 5);
    EXPECT_EQ(rd32(c, tile + 24), 0x4D3264C8u);
    EXPECT_EQ(red(1812), 255);
}

TEST_F(SlotWindowTest, CloseAndTheEndRequest) {
    open(0);
    // Closing zeroes the handle, so the record's address is kept beforehand to check its word at
    // +8 afterwards.
    u32 rec = rd32(c, at(SV.SL_SlotWindowTaskRec));
    run(SV.SL_CloseSlotWindow);
    auto end = calls_to(WIN_END);
    ASSERT_EQ(end.size(), 5u);
    for (u32 r = 0; r < 5; r++) EXPECT_EQ((u32)end[r].a[0], at(SV.SL_SlotWinFrames) + 64 * r);
    EXPECT_TRUE(linked.empty());
    EXPECT_EQ(rd32(c, at(SV.SL_SlotWindowTaskRec)), 0u);
    EXPECT_EQ(rd32(c, rec + 8), 0u);

    // A window left to end by itself: state 3 ends it in the next frame and
    // is collected then, prims and frames left as they are.
    init_tasks();
    open(0);
    rec = rd32(c, at(SV.SL_SlotWindowTaskRec));
    EXPECT_EQ(run(SV.SL_SlotWindowIsEnd), 0);
    wr32(c, work(), 3);
    frame();
    EXPECT_EQ(run(SV.SL_SlotWindowIsEnd), 1);
    EXPECT_EQ(rd32(c, at(SV.SL_SlotWindowTaskRec)), 0u);
    EXPECT_EQ(rd32(c, rec + 8), 0u);
    EXPECT_FALSE(linked.empty());
}

}  // namespace
