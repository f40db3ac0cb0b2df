// The selection list window frame: linking a list's prims from its kind's
// part tables, the frame drawn with the open and light levels (or hidden),
// the scroll bar and its thumb, and the cursor bar on a row or a cell.
#include <gtest/gtest.h>

#include "select_list_fixture.h"

namespace {
using PR = ::B3D2DPrim;

class SelectListFrameTest : public SelectListFixture {};

TEST_F(SelectListFrameTest, LinkWindowLinksTheKindsPartsAtItsHeight) {
    u32 prev_layer = ld<u32>(c, at(OFFS.draw_layer));
    linked.clear();
    u32 wk = open_list(0, 0, 3, 3, {1});  // 96 pixels short: height 88
    ASSERT_EQ(SW::height.get(c, wk), 88);
    EXPECT_EQ(ld<u16>(c, f4(0, 0) + 10), 88);
    EXPECT_EQ(ld<u16>(c, f4(0, 1) + 10), 84);
    EXPECT_EQ(ld<u16>(c, f4(0, 2) + 10), 84);
    EXPECT_EQ(ld<u16>(c, f4(0, 4) + 6), 86);
    EXPECT_EQ(ld<s16>(c, g4(0, 2) + 18), 78);
    EXPECT_EQ(ld<u16>(c, f4(1, 0) + 10), 20);  // other kinds keep theirs

    // Every slot but the one without a part kind, in slot order, on the
    // window camera; the toolkit's camera word is restored.
    std::vector<s32> expect;
    for (s32 s = 0; s < 30; s++)
        if (s != 7) expect.push_back(first(0) + s);
    EXPECT_EQ(linked, expect);
    EXPECT_EQ(ld<u32>(c, at(OFFS.draw_layer)), prev_layer);
    for (s32 n : expect) EXPECT_EQ(ld<u8>(c, prim(n) + 12), 3) << n;

    // Flat parts about the window centre (half sizes 100, 44), the n-th
    // slot of a kind taking its n-th part.
    EXPECT_EQ(ld<s16>(c, prim(first(0) + 10) + 50), 100 - 11);  // the thumb: flat part 7, x 11
    EXPECT_EQ(ld<s16>(c, prim(first(0) + 10) + 52), 44 - THUMB_PART_Y);
    EXPECT_EQ(ld<u16>(c, prim(first(0) + 8) + 48), TRACK_PART_H);  // slot 8: flat part 5
    // Textured slot 14 is textured part 2, whose UV entry is 2: texture row
    // 4 of the window texture table.
    u32 icon = prim(first(0) + 14);
    EXPECT_EQ(ld<s16>(c, icon + 40), 104);
    EXPECT_EQ(ld<u16>(c, icon + 42), 32);
    EXPECT_EQ(ld<s16>(c, icon + 50), 100 - 12);
    EXPECT_EQ(ld<s16>(c, icon + 52), 44 - 14);
}

TEST_F(SelectListFrameTest, FrameFollowsTheOpenAndLightLevels) {
    u32 wk = open_list(0, 0, 7, 20, {1});
    frame();  // fade 0: drawn with alpha 0
    s32 bg = first(0), bar = first(0) + 11, icon = first(0) + 14;
    EXPECT_TRUE(displayed(bg));
    EXPECT_EQ(rgba(bg, 0, 3), 0);
    EXPECT_FALSE(displayed(icon));  // the lists draw their icons themselves
    frame(8);
    ASSERT_EQ(SW::fade.get(c, wk), 8);
    EXPECT_EQ(rgba(bg, 0, 0), 200);
    EXPECT_EQ(rgba(bg, 0, 3), 128);
    EXPECT_EQ(ld<u8>(c, prim(bg) + 14), 100);      // window priority 100 - part priority 0
    EXPECT_EQ(ld<u8>(c, prim(bar) + 14), 100 - 1);  // gouraud part 0's priority 1
    EXPECT_EQ(ld<float>(c, prim(bg) + 64), 40.0f + 100.0f);
    EXPECT_EQ(ld<float>(c, prim(bg) + 68), 60.0f + 92.0f);
    // The scroll arrow (gouraud part 1) at the window's place plus its own.
    EXPECT_EQ(px(first(0) + 12, 0), 40.0f + 108.0f);
    EXPECT_EQ(py(first(0) + 12, 0), 60.0f + 13.0f);

    SW::bright.set(c, wk, 2);
    call(c, 0, w(W.SELLIST_DrawWindow), wk);
    EXPECT_EQ(rgba(bg, 0, 0), 200 * 191 / 255);

    // Hidden: no frame prim displayed, whatever the fade.
    SW::shown.set(c, wk, 0);
    call(c, 0, w(W.SELLIST_DrawWindow), wk);
    for (s32 s = 0; s < 14; s++) EXPECT_FALSE(displayed(first(0) + s)) << s;
}

TEST_F(SelectListFrameTest, ScrollBarShowsOnlyForALongerListAndItsThumbFollowsTheTop) {
    const s32 scroll[] = {8, 9, 10, 12, 13};
    u32 wk = open_list(3, 0, 7, 7, {1});
    call(c, 0, w(W.SELLIST_DrawWindow), wk);
    for (s32 s : scroll) EXPECT_FALSE(displayed(first(3) + s)) << s;
    EXPECT_TRUE(displayed(first(3) + 11));
    call(c, 0, w(W.SELLIST_Release), 3u);

    struct Case {
        u8 kind;
        s32 vis, rows, top, offset;
    } cases[] = {
        {0, 7, 20, 0, 0},
        {0, 7, 20, 5, 65 * 5 / 13},
        {0, 7, 20, 13, 65},  // the last page: the track's whole free length
        {3, 7, 20, 13, 65},
        {1, 4, 10, 6, 60 * 3 / 6},  // two columns: top 6 is row 3
        {2, 4, 10, 12, 60},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << (int)k.kind << " top " << k.top);
        wk = open_list(k.kind, 0, k.vis, k.rows, {1});
        place(wk, k.top, 0);
        call(c, 0, w(W.SELLIST_DrawWindow), wk);
        for (s32 s : scroll) EXPECT_TRUE(displayed(first(k.kind) + s)) << s;
        s32 h2 = SW::height.get(c, wk) / 2;
        EXPECT_EQ(ld<s16>(c, prim(first(k.kind) + 10) + 52), h2 - THUMB_PART_Y - k.offset);
        call(c, 0, w(W.SELLIST_Release), (u32)k.kind);
    }
}

TEST_F(SelectListFrameTest, CursorBarSitsOnTheCursorsRowOrCell) {
    struct Case {
        u8 kind;
        s32 cursor;
        float x0, x1, y0;
    } cases[] = {
        // One column: row 4, 96 pixels down; x from the part (drawn at the
        // window's x plus the part's).
        {0, 4, 40 + 8, 40 + 8 + 90, 60 + 12 + 96},
        {3, 0, 44 + 8, 44 + 8 + 90, 64 + 12},
        // Two columns: cell 5 is row 2, right column: a bar width and 8 on.
        {1, 5, 30 + 8 + 98, 30 + 8 + 98 + 90, 50 + 12 + 48},
        {2, 4, 34 + 8, 34 + 8 + 90, 54 + 12 + 48},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << (int)k.kind << " cursor " << k.cursor);
        u32 wk = open_list(k.kind, 0, 7, 7, {1});
        place(wk, 0, k.cursor);
        SW::cursorPhase.set(c, wk, 32);
        call(c, 0, w(W.SELLIST_DrawWindow), wk);
        s32 bar = first(k.kind) + 11;
        const float xs[4] = {k.x0, k.x1, k.x1, k.x0};
        const float ys[4] = {k.y0, k.y0, k.y0 + 20, k.y0 + 20};
        for (u32 v = 0; v < 4; v++) {
            EXPECT_EQ(px(bar, v), xs[v]) << v;
            EXPECT_EQ(py(bar, v), ys[v]) << v;
        }
        // At phase 32 and full light the pulse gives the part's colours
        // (prim colour 1 is part colour 3).
        EXPECT_EQ(rgba(bar, 1, 0), 64 * 3 + 10);
        SW::cursorPhase.set(c, wk, 16);
        SW::bright.set(c, wk, 0);
        call(c, 0, w(W.SELLIST_DrawWindow), wk);
        EXPECT_EQ(rgba(bar, 1, 0), (64 * 3 + 10) * 16 / 32 * 128 / 255);
        call(c, 0, w(W.SELLIST_Release), (u32)k.kind);
    }
}
}  // namespace
