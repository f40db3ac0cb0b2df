// Window quad parts: set-up of the four kinds, the per-frame update's
// colours, buckets and geometry, and the fields an update leaves alone.
#include "support/game/common/window_kit/win_fixture.h"

namespace {

using PR = ::B3D2DPrim;

class WinPartsTest : public WinFixture {
protected:
    u32 part = PARTS, uv = PARTS + 0x100, req = PARTS + 0x200;
    void f4_part(u16 x, u16 y, u16 w, u16 h, std::initializer_list<u8> rgba, u8 pri = 0xFF) {
        put(part, rgba);
        wr16(c, part + 4, x), wr16(c, part + 6, y), wr16(c, part + 8, w), wr16(c, part + 10, h);
        put(part + 12, {pri, 0xFF});
        wr16(c, part + 14, 0x0900);
        put(part + 16, {1, 3});
    }
    void g4_part(u32 p, s16 x, s16 y, s16 w, s16 h, u8 pri, u16 flags, u32 size) {
        for (u32 k = 0; k < 4; k++) put(p + 4 * k, {(u8)(10 * k + 1), (u8)(10 * k + 2), (u8)(10 * k + 3), 255});
        u32 o = size == 30 ? 16 : 18;  // GT4 carries its UV row first
        wr16(c, p + o, (u16)x), wr16(c, p + o + 2, (u16)y);
        if (size == 30) wr16(c, p + 20, (u16)w), wr16(c, p + 22, (u16)h);
        u32 t = size == 30 ? 24 : 22;
        put(p + t, {pri, 0});
        wr16(c, p + t + 2, flags);
        put(p + t + 4, {3, 0});
    }
    void flat_req(s32 n, s32 cx, s32 cy, s32 pri, s32 bright, s32 alpha, float scale) {
        put_words(req, {part, (u32)n, (u32)cx, (u32)cy, (u32)pri, (u32)bright, (u32)alpha});
        st<float>(c, req + 28, scale);
    }
};

TEST_F(WinPartsTest, FlatQuadSetupAndUpdate) {
    f4_part(2, 3, 40, 10, {204, 100, 50, 255});
    call(c, 0, fn(L().link_f4), part, 10, -50, -20);
    u32 p = prim(10);
    EXPECT_EQ(PR::flags.get(c, p), 0x0900);
    EXPECT_EQ(PR::camera.get(c, p), 9) << "the module's draw layer";
    EXPECT_EQ(PR::blend.get(c, p), 1);
    EXPECT_EQ(PR::layer.get(c, p), 3);
    EXPECT_EQ(PR::texture.get(c, p), -1);
    EXPECT_EQ(PR::w.get(c, p), 40);
    EXPECT_EQ(PR::h.get(c, p), 10);
    EXPECT_EQ(PR::pivotX.get(c, p), 48);
    EXPECT_EQ(PR::pivotY.get(c, p), 17);
    EXPECT_EQ(PR::scale.get(c, p), 1.0f);
    EXPECT_EQ(rgba(10, 0, 0), 204);
    EXPECT_EQ(linked, (std::vector<s32>{10}));
    // Factors: 255 keeps a colour, 128 halves 204 to 102, 0 clears it; a
    // window priority of 255 less the offset 0xFF is bucket 0.
    struct Row {
        s32 bright, alpha;
        u8 r, a;
    } rows[] = {{255, 255, 204, 255}, {128, 255, 102, 255}, {0, 128, 0, 128}};
    for (auto& r : rows) {
        flat_req(10, 150, 60, 255, r.bright, r.alpha, 1.0f);
        call(c, 0, fn(L().draw_f4), req);
        EXPECT_EQ(rgba(10, 0, 0), r.r) << r.bright;
        EXPECT_EQ(rgba(10, 0, 3), r.a) << r.alpha;
    }
    EXPECT_EQ(PR::flags.get(c, p) & 1, 1);
    EXPECT_EQ(PR::priority.get(c, p), 0);
    EXPECT_EQ(PR::x.get(c, p), 150.0f);
    EXPECT_EQ(PR::y.get(c, p), 60.0f);
    EXPECT_EQ(PR::z.get(c, p), 65535.0f);
    // With centre 150 (left 100) the quad starts at 150 - 48 = 102.
    EXPECT_EQ(PR::x.get(c, p) - PR::pivotX.get(c, p), 102.0f);
    // An update leaves the set-up fields alone.
    PR::texture.set(c, p, 77);
    PR::blend.set(c, p, 5);
    flat_req(10, 0, 0, 3, 255, 255, 2.0f);
    call(c, 0, fn(L().draw_f4), req);
    EXPECT_EQ(PR::texture.get(c, p), 77);
    EXPECT_EQ(PR::blend.get(c, p), 5);
    EXPECT_EQ(PR::pivotX.get(c, p), 48);
    EXPECT_EQ(PR::scale.get(c, p), 2.0f);
    EXPECT_EQ(PR::priority.get(c, p), 4) << "3 - 0xFF modulo 256";
}

// A part colour that overlaps the prim's colour from one byte below: each
// byte is read after the store before it, as the console's loop does, so at
// full brightness every byte takes the first.
TEST_F(WinPartsTest, AnOverlappingColourIsScaledByteByByte) {
    part = prim(10) + PR::rgba - 1;
    put(part, {7, 8, 9, 10, 11});
    flat_req(10, 0, 0, 255, 255, 255, 1.0f);
    call(c, 0, fn(L().draw_f4), req);
    for (u32 i = 0; i < 4; i++) EXPECT_EQ(rgba(10, 0, i), 7) << i;
    // Apart, the four bytes are the part's.
    part = PARTS;
    put(part, {7, 8, 9, 10});
    flat_req(10, 0, 0, 255, 255, 255, 1.0f);
    call(c, 0, fn(L().draw_f4), req);
    for (u32 i = 0; i < 4; i++) EXPECT_EQ(rgba(10, 0, i), 7 + i) << i;
}

TEST_F(WinPartsTest, FlatTexturedQuadTakesTheTableAndRectangle) {
    put(part, {10, 20, 30, 40});
    wr16(c, part + 4, 1), wr16(c, part + 6, 4), wr16(c, part + 8, 6);
    put(part + 10, {0xFE, 0});
    wr16(c, part + 12, 0x0101);
    put(part + 14, {1, 0});
    wr16(c, uv, 5), wr16(c, uv + 2, 16), wr16(c, uv + 4, 32), wr16(c, uv + 6, 24), wr16(c, uv + 8, 12);
    call(c, 0, fn(L().link_ft4), uv, part, 20, -10, -10);
    u32 p = prim(20);
    EXPECT_EQ(PR::flags.get(c, p), 0x0109) << "clamped addressing added";
    EXPECT_EQ(PR::texture.get(c, p), 105) << "row 5 of the texture table";
    EXPECT_EQ(PR::u.get(c, p), 16);
    EXPECT_EQ(PR::v.get(c, p), 32);
    EXPECT_EQ(PR::w.get(c, p), 24);
    EXPECT_EQ(PR::h.get(c, p), 12);
    EXPECT_EQ(PR::pivotX.get(c, p), 6);
    EXPECT_EQ(PR::pivotY.get(c, p), 4);
    flat_req(20, 5, 6, 10, 255, 0, 1.0f);
    call(c, 0, fn(L().draw_ft4), req);
    EXPECT_EQ(PR::priority.get(c, p), 12) << "the offset at +10";
    EXPECT_EQ(rgba(20, 0, 2), 30);
    EXPECT_EQ(rgba(20, 0, 3), 0);
    EXPECT_EQ(PR::u.get(c, p), 16) << "the update keeps the rectangle";
}

TEST_F(WinPartsTest, GouraudQuadsTakeCornersAndScale) {
    // The part colours run top-left, bottom-left, bottom-right, top-right.
    g4_part(part, 0, 0, 201, 100, 0, 0x4904, 30);
    call(c, 0, fn(L().link_g4), part, 30);
    EXPECT_EQ(ld<s16>(c, prim(30) + 152), -1);
    for (u32 k = 0; k < 4; k++) EXPECT_EQ(rgba(30, k, 0), 10 * WIN_CORNER[k] + 1) << k;
    // Window at (100, 50), 201 x 100: centre 200, half width 100.
    put_words(req, {part, 30, 200, 100, 0, 255, 255, (u32)-100, (u32)-50});
    st<float>(c, req + 36, 1.0f);
    call(c, 0, fn(L().draw_g4), req);
    EXPECT_EQ(px(30, 0), 100.0f);
    EXPECT_EQ(px(30, 1), 301.0f);
    EXPECT_EQ(px(30, 3), 100.0f);
    EXPECT_EQ(py(30, 0), 50.0f);
    EXPECT_EQ(py(30, 2), 150.0f);
    EXPECT_EQ(ld<float>(c, prim(30) + 136), 65535.0f);
    // GT4: a 32 x 16 rectangle at scale 2.0 spans 64 x 32, whatever the part.
    u32 gt = PARTS + 0x400;
    g4_part(gt, 8, 4, 0, 0, 0, 0, 28);
    wr16(c, gt + 16, 2);
    wr16(c, uv, 3), wr16(c, uv + 2, 10), wr16(c, uv + 4, 20), wr16(c, uv + 6, 32), wr16(c, uv + 8, 16);
    call(c, 0, fn(L().link_gt4), uv, gt, 31);
    EXPECT_EQ(ld<s16>(c, prim(31) + 152), 103);
    const u16 us[4] = {10, 42, 42, 10}, vs[4] = {20, 20, 36, 36};
    for (u32 k = 0; k < 4; k++) {
        EXPECT_EQ(ld<u16>(c, prim(31) + 88 + 2 * k), us[k]);
        EXPECT_EQ(ld<u16>(c, prim(31) + 96 + 2 * k), vs[k]);
    }
    u32 rq = PARTS + 0x500;
    put_words(rq, {gt, uv, 31, 100, 100, 0, 255, 255, (u32)-50, (u32)-50});
    st<float>(c, rq + 40, 2.0f);
    call(c, 0, fn(L().draw_gt4), rq);
    EXPECT_EQ(px(31, 1) - px(31, 0), 64.0f);
    EXPECT_EQ(py(31, 2) - py(31, 1), 32.0f);
    EXPECT_EQ(px(31, 0), 100.0f + 2.0f * (8 - 50));
    // Flag 0x20 turns it upside down.
    PR::flags.set(c, prim(31), 0x20);
    call(c, 0, fn(L().draw_gt4), rq);
    EXPECT_EQ(py(31, 0) - py(31, 2), 32.0f);
}

}  // namespace
