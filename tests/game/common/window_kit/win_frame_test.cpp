// Whole windows and the frame styles: part-kind walks, the Normal frame's
// geometry, the scroll bar's thumb, show/hide and end, and two images
// keeping their own module words.
#include "support/game/common/window_kit/win_fixture.h"

namespace {

using PR = ::B3D2DPrim;

class WinFrameTest : public WinFixture {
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
    EXPECT_EQ(PR::camera.get(c, prim(40)), 6);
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
    EXPECT_EQ(PR::priority.get(c, prim(101)), 11) << "one bucket above the window";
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
    EXPECT_EQ(PR::camera.get(c, prim(5)), 12);
    EXPECT_EQ(PR::camera.get(c, prim(6)), 9);
}

// A window of two flat parts, a flat textured one and a gouraud one on
// prims 20-23 (kinds F4, FT4, G4, F4), its draw request at `param`.
class WinDrawTest : public WinFrameTest {
protected:
    u32 kinds = PARTS + 0x800, f4 = PARTS + 0x900, ft4 = PARTS + 0xA00, g4 = PARTS + 0xB00, param = PARTS + 0xC00;
    void SetUp() override {
        WinFrameTest::SetUp();
        put(kinds, {WIN_KIND_F4, WIN_KIND_FT4, WIN_KIND_G4, WIN_KIND_F4});
        for (u32 i = 0; i < 2; i++) {
            put(f4 + WINF4Part::SIZE * i, {(u8)(200 - 50 * i), 90, 33, 255});
            wr8(c, f4 + WINF4Part::SIZE * i + 12, (u8)(2 + i));
        }
        put(ft4, {10, 20, 30, 128});
        wr8(c, ft4 + 10, 1);
        for (u32 k = 0; k < 4; k++) put(g4 + 4 * k, {(u8)(60 * k), 7, 8, 255});
        win_fill_draw_param(c, param, {.first = 20, .count = 4, .x = 100, .y = 40, .w = 201, .h = 61,
                                       .bright = 170, .alpha = 200, .pri = 12, .f4 = f4, .g4 = g4, .ft4 = ft4,
                                       .kinds = kinds});
    }
    // The draw from prims of a known pattern: the prims' bytes, a0, ra,
    // v0, LO, HI and the stack below sp (where the requests were) after it.
    std::vector<u32> draw() {
        for (s32 n = 20; n < 24; n++)
            for (u32 b = 0; b < PRIM_SIZE; b += 4) wr32(c, prim(n) + b, 0x5A5A5A5A);
        call(c, 0, fn(L().win_draw), param);
        std::vector<u32> seen;
        for (s32 n = 20; n < 24; n++)
            for (u32 b = 0; b < PRIM_SIZE; b += 4) seen.push_back(rd32(c, prim(n) + b));
        for (int r : {R_A0, R_RA, R_V0}) seen.push_back(c->r[r].w[0]);
        seen.push_back(c->lo.w[0]), seen.push_back(c->hi.w[0]);
        for (u32 b = 0; b < 0x100; b += 4) seen.push_back(rd32(c, c->r[R_SP].w[0] - 0x100 + b));
        return seen;
    }
};

// The window draw runs the image's own flat updates in place of their
// calls. What it leaves is what the calls leave, which stand-ins at the two
// rows that hand each call on to the image's function receive instead.
TEST_F(WinDrawTest, TheFlatUpdatesInPlaceLeaveWhatTheirCallsLeave) {
    std::vector<u32> in_place = draw();
    EXPECT_EQ(rgba(20, 0, 0), 200 * 170 / 255);
    EXPECT_EQ(rgba(21, 0, 3), 128 * 200 / 255);
    EXPECT_EQ(PR::priority.get(c, prim(23)), 12 - 3);
    for (const Off* row : {&L().draw_f4, &L().draw_ft4}) {
        GuestFn own = rt_find(fn(*row))->fn;
        fake(fn(*row), [own](EeCtx* c) { own(c); }, "forward");
    }
    EXPECT_EQ(draw(), in_place);
    EXPECT_EQ(calls_to(fn(L().draw_f4)).size(), 2u);
    ASSERT_EQ(calls_to(fn(L().draw_ft4)).size(), 1u);
    EXPECT_EQ(calls_to(fn(L().draw_ft4))[0].ra, fn(L().win_draw) + 8);
}

// A stand-in put at the flat row while the window draws (by the prim
// lookup of the first part) is called for the flat part after it.
TEST_F(WinDrawTest, AStandInPutAtTheFlatRowMidDrawIsCalled) {
    const u32 row = fn(L().draw_f4);
    bool put_in = false;
    fake(addr_of::B3D_Get2DDrawPrim, [&](EeCtx* c) {
        if (!put_in) put_in = true, fake(row, {}, "stand-in");
        ret(c, prim(arg<s32>(c, 0)));
    });
    draw();
    EXPECT_EQ(rgba(20, 0, 0), 200 * 170 / 255) << "the first part in place";
    ASSERT_EQ(calls_to(row).size(), 1u);
    EXPECT_EQ(ld<s32>(c, (u32)calls_to(row)[0].a[0] + 4), 23) << "the flat request, for prim 23";
    EXPECT_EQ(rd32(c, prim(23) + 24), 0x5A5A5A5Au) << "the last part left to the stand-in";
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
