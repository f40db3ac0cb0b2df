#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/main/b3d/b3d.h"
#include "game/main/core/glb_data.h"
#include "support/game/tmap/lists/town_list_fixture.h"

namespace {
namespace tw = town_window;
using B = BaseWindowWork;
using P = B3D2DPrim;

class ColorListTest : public TownListFixture {
protected:
    static constexpr u16 FIRST = 600, TRACK = 10;

    void SetUp() override {
        TownListFixture::SetUp();
        if (HasFatalFailure()) return;
        b3d_fakes();
        frames(T.ColorList_Open_BaseWindowOpen_jal);
        first_prim(FIRST);
        wr16(c, at_in(T, T.ColorList_TrackOffset), TRACK);
        wr8(c, at_in(T, T.ColorList_SwatchPriority), 6);
        u32 names = at_in(T, T.ColorList_NameTable), colours = at_in(T, T.ColorList_SwatchColours);
        for (u32 n = 0; n < 38; n++) {
            wr32(c, names + 4 * n, names + 0x100 + 0x10 * n);
            put_text(names + 0x100 + 0x10 * n, "c" + std::to_string(n));
            wr32(c, colours + 4 * n, 0x01000000u * n + 0x00AABB00u + n);
        }
        for (u32 r = 0; r < 12; r++) {
            wr16(c, at_in(T, T.ColorList_RowTextTable) + 2 * r, (u16)(4 + 24 * r));
            wr16(c, at_in(T, T.ColorList_BarTable) + 2 * r, (u16)(TRACK + 24 * r));
        }
        GlbColorListCursor.set(c, 0);
        GlbColorListTop.set(c, 0);
    }
    void first_prim(u16 n) { wr16(c, at_in(T, T.ColorList_FirstPrim), n); }
    void open() {
        ASSERT_EQ(run_in(T, T.ColorList_Open, {3}), 1);
        pass();
    }
    s32 global(const Off& row) { return (s32)rd32(c, at_in(T, row)); }
    bool shown(u32 row) { return P::flags.get(c, prim((s32)(FIRST + row))) & 1; }
};

// The keys on 38 entries in twelve rows: pages, wraps, and the one row of
// margin a step keeps while the list can scroll.
TEST_F(ColorListTest, MoveKeys) {
    struct Case {
        s16 top, cursor;
        u16 trigger, repeat;
        s32 to_top, to_cursor;
        bool sound;
    } cases[] = {
        {0, 0, tw::PAD_UP, 0, 26, 11, true},     {26, 11, tw::PAD_DOWN, 0, 0, 0, true},
        {0, 9, 0, tw::PAD_DOWN, 0, 10, true},    {0, 10, 0, tw::PAD_DOWN, 1, 10, true},
        {26, 10, 0, tw::PAD_DOWN, 26, 11, true}, {26, 11, 0, tw::PAD_DOWN, 26, 11, false},
        {5, 2, 0, tw::PAD_UP, 5, 1, true},       {5, 1, 0, tw::PAD_UP, 4, 1, true},
        {0, 1, 0, tw::PAD_UP, 0, 0, true},       {0, 0, 0, tw::PAD_UP, 0, 0, false},
        {0, 3, tw::PAD_R2, 0, 12, 3, true},      {12, 3, tw::PAD_R2, 0, 24, 3, true},
        {24, 3, tw::PAD_R2, 0, 26, 3, true},     {26, 3, tw::PAD_R2, 0, 26, 11, true},
        {26, 11, tw::PAD_R2, 0, 26, 11, false},  {26, 5, tw::PAD_L2, 0, 14, 5, true},
        {14, 5, tw::PAD_L2, 0, 2, 5, true},      {2, 5, tw::PAD_L2, 0, 0, 5, true},
        {0, 5, tw::PAD_L2, 0, 0, 0, true},       {0, 0, tw::PAD_L2, 0, 0, 0, false},
        // A page key comes before cancel.
        {0, 0, tw::PAD_R2 | tw::PAD_CIRCLE, 0, 12, 0, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "top " << k.top << " row " << k.cursor << " keys " << k.trigger << "/"
                                        << k.repeat);
        GlbColorListTop.set(c, k.top);
        GlbColorListCursor.set(c, k.cursor);
        open();
        sounds(true);
        press(k.trigger, k.repeat);
        EXPECT_EQ(global(T.ColorList_Top), k.to_top);
        EXPECT_EQ(global(T.ColorList_Cursor), k.to_cursor);
        EXPECT_EQ(sounds(true), k.sound ? std::vector<u32>{252} : std::vector<u32>{});
        EXPECT_EQ(global(T.ColorList_State), tw::STATE_ACTIVE);
        EXPECT_EQ(run_in(T, T.ColorList_Close), 1);
    }
}

// The frame with its scroll bar; the thumb at the last page ends at the
// track's length less 8.
TEST_F(ColorListTest, ScrollBar) {
    open();
    u32 f = frame_work();
    EXPECT_EQ(B::trackLen.get(c, f), 284);
    EXPECT_EQ(B::scrollTop.get(c, f), TRACK);
    EXPECT_EQ(B::scrollOn.get(c, f), 1);
    EXPECT_EQ(B::scrollPieces.get(c, f), 1);
    EXPECT_EQ(B::firstPrim.get(c, f), FIRST + 38);
    EXPECT_NEAR(B::thumbLen.get(c, f), 81.68f, 0.01f);
    EXPECT_EQ(B::thumbPos.get(c, f), 0.0f);
    for (auto [top, pos] : {std::pair{4, 29.89f}, {26, 194.32f}}) {
        wr32(c, at_in(T, T.ColorList_Top), (u32)top);
        pass();
        EXPECT_NEAR(B::thumbPos.get(c, f), pos, 0.01f);
    }
    EXPECT_EQ(B::thumbPos.get(c, f) + B::thumbLen.get(c, f), 276.0f);
}

// The rows: entry 0 has its name but no swatch, the others a swatch in
// their colour; hiding the frame hides every swatch.
TEST_F(ColorListTest, RowsAndSwatches) {
    run_in(T, T.ColorList_Open, {3});
    for (u32 r = 0; r < 12; r++) {
        u32 p = prim((s32)(FIRST + r));
        EXPECT_TRUE(linked.count((s32)(FIRST + r)));
        EXPECT_EQ(P::flags.get(c, p), 0x0100);
        EXPECT_EQ(P::priority.get(c, p), 10);
        EXPECT_EQ(P::camera.get(c, p), 3);
        EXPECT_EQ(P::x.get(c, p), 63.0f + 191.0f);
        EXPECT_EQ(P::y.get(c, p), 86.0f + 8.0f + 24.0f * (float)r);
    }
    pass();
    std::vector<std::string> want;
    for (u32 n = 0; n < 12; n++) want.push_back("c" + std::to_string(n));
    EXPECT_EQ(prints(), want);
    EXPECT_FALSE(shown(0));
    EXPECT_TRUE(shown(1));
    EXPECT_EQ(rd32(c, prim(FIRST + 1) + P::rgba), 0x00AABB00u);  // colour 1: swatch entry 0
    EXPECT_EQ(rd32(c, prim(FIRST + 11) + P::rgba), 0x0AAABB0Au);

    B::disp.set(c, frame_work(), 0);
    pass();
    for (u32 r = 0; r < 12; r++) EXPECT_FALSE(shown(r));
}

// A pick gives the colour number under the cursor; Close keeps the place
// in the game data for the next opening, takes the swatches out and asks
// the frame to go. A second Close, or Suspend after it, does nothing.
TEST_F(ColorListTest, PickCloseAndReopen) {
    GlbColorListTop.set(c, 20);
    GlbColorListCursor.set(c, 4);
    open();
    press(tw::PAD_DOWN);
    press(tw::PAD_CROSS);
    EXPECT_EQ(run_in(T, T.ColorList_GetStat), tw::STATE_DECIDED);
    EXPECT_EQ(run_in(T, T.ColorList_GetPressButton), 1);
    EXPECT_EQ(run_in(T, T.ColorList_GetCursorPos), 25);
    EXPECT_EQ(B::barBright.get(c, frame_work()), 50);
    u32 rec = rd32(c, at_in(T, T.ColorList_TaskRec));
    EXPECT_EQ(run_in(T, T.ColorList_Close), 1);
    EXPECT_FALSE(task_live(rec));
    EXPECT_TRUE(linked.empty());
    EXPECT_EQ(B::closeReq.get(c, frame_work()), 1);
    EXPECT_EQ(GlbColorListTop.get(c), 20);
    EXPECT_EQ(GlbColorListCursor.get(c), 5);
    EXPECT_EQ(run_in(T, T.ColorList_Close), 0);
    EXPECT_EQ(run_in(T, T.ColorList_Suspend, {1}), 0);
    EXPECT_EQ(global(T.ColorList_State), tw::STATE_CLOSED);

    open();
    EXPECT_EQ(run_in(T, T.ColorList_GetCursorPos), 25);
    press(tw::PAD_CIRCLE);
    EXPECT_EQ(run_in(T, T.ColorList_GetPressButton), 0);
}

// A save whose two fields were swapped (cursor 26, top 11) opens with the
// cursor on the last row, inside the twelve rows; a negative place on the
// first entry.
TEST_F(ColorListTest, OpenBringsASavedPlaceIntoRange) {
    GlbColorListCursor.set(c, 26);
    GlbColorListTop.set(c, 11);
    open();
    EXPECT_EQ(global(T.ColorList_Cursor), 11);
    EXPECT_EQ(global(T.ColorList_Top), 11);
    EXPECT_EQ(run_in(T, T.ColorList_GetCursorPos), 22);
    EXPECT_EQ(B::barY.get(c, frame_work()), TRACK + 24 * 11);
    run_in(T, T.ColorList_Close);
    GlbColorListCursor.set(c, -3);
    GlbColorListTop.set(c, 40);
    open();
    EXPECT_EQ(run_in(T, T.ColorList_GetCursorPos), 26);
    run_in(T, T.ColorList_Close);
    GlbColorListTop.set(c, -1);
    open();
    EXPECT_EQ(run_in(T, T.ColorList_GetCursorPos), 0);
}

// Prim numbers the 3-D layer has no prim for are passed over: the rows
// below them keep their swatches and nothing is written at guest 0.
TEST_F(ColorListTest, MissingPrimsAreSkipped) {
    u16 first = PRIM_COUNT - 8;
    first_prim(first);
    for (u32 a = 0; a < 0x60; a += 4) wr32(c, a, 0x5A5A5A5A);
    open();
    pass();
    for (u32 r = 0; r < 8; r++) EXPECT_TRUE(linked.count(first + (s32)r));
    EXPECT_EQ(linked.size(), 8u);
    EXPECT_TRUE(P::flags.get(c, prim(first + 1)) & 1);
    for (u32 a = 0; a < 0x60; a += 4) EXPECT_EQ(rd32(c, a), 0x5A5A5A5Au) << a;
}
}  // namespace
