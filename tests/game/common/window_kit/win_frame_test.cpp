// Whole windows and the frame styles: part-kind walks, the Normal frame's
// geometry, the scroll bar's thumb, show/hide and end, and two images
// keeping their own module words.
#include "support/win_bench.h"

namespace {

using PR = win_ext::B3D2DPrim;

class WinFrameTest : public WinBench {
protected:
    u32 frame = PARTS, f4 = PARTS + 0x100, g4 = PARTS + 0x300, info = PARTS + 0x600;
    void set_frame(s32 x, s32 y, s32 w, s32 h, s32 bar_y = 0, s32 bar_h = 0, s32 vis = 1, s32 total = 1,
                   s32 top = 0) {
        put_words(frame, {3, 100, (u32)x, (u32)y, (u32)w, (u32)h, 255, 255, 10, (u32)bar_y, (u32)bar_h, (u32)vis,
                          (u32)total, (u32)top, f4, g4});
    }
    // Screen left and top of a flat quad at scale 1.
    float left(s32 n) { return PR::x.get(c, prim(n)) - PR::pivotX.get(c, prim(n)); }
    float top(s32 n) { return PR::y.get(c, prim(n)) - PR::pivotY.get(c, prim(n)); }
};

TEST_F(WinFrameTest, DrawInitWalksTheKinds) {
    // F4, an unknown kind 4, G4, FT4 and GT4 on prims 40..44.
    u32 kinds = PARTS + 0x800, uv = PARTS + 0x900, ft4 = PARTS + 0xA00, gt4 = PARTS + 0xB00;
    put(kinds, {0, 4, 1, 2, 3});
    wr16(c, ft4 + 4, 1);   // UV row 1
    wr16(c, gt4 + 16, 2);  // UV row 2
    for (u32 r = 0; r < 3; r++) wr16(c, uv + 10 * r, (u16)r);
    put_words(info, {6, 40, 100, 50, 5, kinds, uv, f4, g4, ft4, gt4});
    call(c, 0, fn(L().draw_init), info);
    EXPECT_EQ(linked, (std::vector<s32>{40, 42, 43, 44}));
    EXPECT_EQ(PR::layer.get(c, prim(40)), 6);
    EXPECT_EQ(PR::pivotX.get(c, prim(40)), 50) << "x offset -W/2";
    EXPECT_EQ(ld<s16>(c, prim(43) + 40), 101) << "FT4 from UV row 1";
    EXPECT_EQ(ld<s16>(c, prim(44) + 152), 102) << "GT4 from UV row 2";
    EXPECT_EQ(rd32(c, at(OFFS.draw_layer)), 9u) << "the draw layer is restored";
    // A count of 0 sets up nothing.
    linked.clear();
    put_words(info + 16, {0});
    call(c, 0, fn(L().draw_init), info);
    EXPECT_TRUE(linked.empty());
}

TEST_F(WinFrameTest, NormalFrame) {
    set_frame(40, 30, 200, 100);
    call(c, 0, fn(L().normal_init), frame);
    EXPECT_EQ(linked, (std::vector<s32>{100, 101, 102, 103, 104}));
    EXPECT_EQ(PR::flags.get(c, prim(101)) & 1, 0) << "hidden until drawn";
    call(c, 0, fn(L().normal_draw), frame);
    // Body: (40, 30) to (240, 130), darker at the left.
    EXPECT_EQ(px(100, 0), 40.0f);
    EXPECT_EQ(px(100, 1), 240.0f);
    EXPECT_EQ(py(100, 0), 30.0f);
    EXPECT_EQ(py(100, 2), 130.0f);
    EXPECT_EQ(rgba(100, 0, 2), 47);
    EXPECT_EQ(rgba(100, 1, 2), 66);
    // Right border at x 238; bottom border at y 128 over x 42..238.
    EXPECT_EQ(left(102), 238.0f);
    EXPECT_EQ(top(104), 128.0f);
    EXPECT_EQ(left(104), 42.0f);
    EXPECT_EQ(PR::w.get(c, prim(104)), 196);
    EXPECT_EQ(PR::bucket.get(c, prim(101)), 11) << "one bucket above the window";
    EXPECT_EQ(PR::flags.get(c, prim(101)) & 1, 1);
    call(c, 0, fn(L().normal_disp), frame, 0);
    for (s32 n = 100; n < 105; n++) EXPECT_EQ(PR::flags.get(c, prim(n)) & 1, 0);
    call(c, 0, fn(L().normal_end), frame);
    EXPECT_EQ(unlinked, (std::vector<s32>{100, 101, 102, 103, 104}));
    // An odd width: the body spans x + 0 to x + 201.
    set_frame(40, 30, 201, 100);
    call(c, 0, fn(L().normal_init), frame);
    call(c, 0, fn(L().normal_draw), frame);
    EXPECT_EQ(px(100, 0), 40.0f);
    EXPECT_EQ(px(100, 1), 241.0f);
}

TEST_F(WinFrameTest, ScrollThumb) {
    // 4 of 10 rows, a 100-high bar at y 20: thumb 36 high.
    set_frame(0, 0, 100, 160, 20, 100, 4, 10, 0);
    call(c, 0, fn(L().scroll_init), frame);
    EXPECT_EQ(ld<s16>(c, f4 + 6 * 18 + 10), 36);
    call(c, 0, fn(L().scroll_draw), frame);
    EXPECT_EQ(top(107), 24.0f) << "first row: Y + 4";
    wr32(c, frame + 52, 6);
    call(c, 0, fn(L().scroll_draw), frame);
    EXPECT_EQ(top(107), 20.0f + 4 + 56) << "moved 56, ending 2 above the inner track's bottom";
    EXPECT_EQ(PR::flags.get(c, prim(107)) & 1, 1);
    // All rows visible: the bar disappears.
    wr32(c, frame + 44, 10);
    call(c, 0, fn(L().scroll_draw), frame);
    for (s32 n = 105; n <= 107; n++) EXPECT_EQ(PR::flags.get(c, prim(n)) & 1, 0) << n;
    EXPECT_EQ(PR::flags.get(c, prim(104)) & 1, 1);
    // No rows at all: the thumb is 0 high instead of a division by zero.
    set_frame(0, 0, 100, 160, 20, 100, 0, 0, 0);
    call(c, 0, fn(L().set_scroll_parts), f4 + 4 * 18, 20, 100, 0, 0, 100);
    EXPECT_EQ(ld<s16>(c, f4 + 6 * 18 + 10), 0);
}

TEST_F(WinFrameTest, TitleScrollShowsAndHides) {
    set_frame(10, 10, 120, 80, 30, 40, 2, 2, 0);
    call(c, 0, fn(L().title_scroll_init), frame);
    EXPECT_EQ(linked.size(), 11u);
    // The title bar: G4 1 on entry 8, at (6, 6) inside the window.
    call(c, 0, fn(L().title_scroll_draw), frame);
    EXPECT_EQ(px(108, 0), 16.0f);
    EXPECT_EQ(py(108, 2), 16.0f + 22);
    EXPECT_EQ(PR::flags.get(c, prim(106)) & 1, 0) << "all rows fit";
    call(c, 0, fn(L().title_scroll_disp), frame, 1);
    for (s32 n = 100; n < 111; n++) EXPECT_EQ(PR::flags.get(c, prim(n)) & 1, 1) << n;
    call(c, 0, fn(L().title_scroll_disp), frame, 0);
    for (s32 n = 100; n < 111; n++) EXPECT_EQ(PR::flags.get(c, prim(n)) & 1, 0) << n;
    // The Title style's highlight band: 18 high from y 8.
    set_frame(10, 10, 120, 80);
    call(c, 0, fn(L().title_init), frame);
    call(c, 0, fn(L().title_draw), frame);
    EXPECT_EQ(py(102, 0), 18.0f);
    EXPECT_EQ(py(102, 2), 36.0f);
}

TEST_F(WinFrameTest, ImagesKeepTheirOwnDrawLayer) {
    wr32(c, at(OFFS.draw_layer, 1), 12);
    u32 part = PARTS + 0x700;
    put(part, {1, 2, 3, 4});
    call(c, 0, fn(L(1).link_f4, 1), part, 5, 0, 0);
    call(c, 0, fn(L().link_f4), part, 6, 0, 0);
    EXPECT_EQ(PR::layer.get(c, prim(5)), 12);
    EXPECT_EQ(PR::layer.get(c, prim(6)), 9);
}

using WinFrameDeathTest = WinFrameTest;
TEST_F(WinFrameDeathTest, ALayoutWithoutOffsetsNamesTheMissingRow) {
    EXPECT_DEATH(
        {
            c->r[R_A0].d[0] = PARTS;
            WINCMN_drawLinkF4_body(c, sub_win);
        },
        "the sub layout lacks the offset of WINCMN_drawLinkF4");
}

}  // namespace
