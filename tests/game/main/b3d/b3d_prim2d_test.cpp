// The 2-D prim renderers against a device fake that keeps every draw.
#include <map>

#include "game/main/b3d/b3d.h"
#include "game/main/rw/engine/rwengine.h"
#include "support/game/main/b3d/b3d_quad_lists.h"
#include "support/game/game_fixture.h"

// Each renderer reads a prim at PRIM, sets render states and sends one indexed draw per quad to
// the device. The device slots point at fakes that copy the vertices and indices into draws, and
// the state setters are faked to record their values by name. Tests change prim fields, call a
// renderer and compare what reached the device. Draws and states pile up until a test clears them.
class Prim2DTest : public GameFixture {
protected:
    static constexpr u32 PRIM = 0x300000, TEXPOOL = 0x310000, CAMPOOL = 0x320000, RWCAM = 0x330000,
                         DEV_SET = 0x11F00, DEV_INDEXED = 0x11F10, XS = 0x340000, YS = 0x340100, ZS = 0x340200;
    // One device call: its four vertices, plus as many indices as it passed.
    struct Draw {
        float x[4], y[4], z[4], u[4], v[4], camz[4], invz[4], rgba[4][4];
        std::vector<u16> idx;
    };
    std::vector<Draw> draws;
    std::map<std::string, std::vector<u32>> states;
    std::vector<std::pair<u32, u32>> dev_states;

    void SetUp() override {
        GameFixture::SetUp();
        // The renderers reach the device through function pointers in memory, so the slots get
        // made-up addresses that fake then answers.
        wr32(c, RW_DEVICE_SET_RENDER_STATE_SLOT, DEV_SET);
        wr32(c, RW_DEVICE_IM2D_INDEXED_SLOT, DEV_INDEXED);
        // Near is the larger number: valid screen depths run from 0 up to 65535.
        rwDeviceZNear.set(c, 65535.0f);
        rwDeviceZFar.set(c, 0.0f);
        fake(DEV_SET, [this](EeCtx* c) { dev_states.push_back({arg(c, 0), arg(c, 1)}); ret(c, 1); });
        fake(DEV_INDEXED, [this](EeCtx* c) {
            Draw d{};
            u32 v = arg(c, 1), list = arg(c, 3);
            s32 n = arg<s32>(c, 4);
            // Vertices are 64 bytes apart. All four are read even when clipping leaves fewer
            // indices, so the index list alone shows what is drawn.
            for (u32 i = 0; i < 4; i++) {
                u32 a = v + 64 * i;
                d.x[i] = ld<float>(c, a), d.y[i] = ld<float>(c, a + 4), d.z[i] = ld<float>(c, a + 8);
                d.camz[i] = ld<float>(c, a + 12), d.u[i] = ld<float>(c, a + 16), d.v[i] = ld<float>(c, a + 20);
                d.invz[i] = ld<float>(c, a + 24);
                for (u32 k = 0; k < 4; k++) d.rgba[i][k] = ld<float>(c, a + 32 + 4 * k);
            }
            for (s32 i = 0; i < n; i++) d.idx.push_back(rd16(c, list + 2 * i));
            draws.push_back(d);
            ret(c, 1);
        });
        const std::pair<u32, const char*> setters[] = {
            {addr_of::B3D_SetTextureRasterState, "raster"}, {addr_of::B3D_SetTextureAddressState, "address"},
            {addr_of::B3D_SetShadeModeState, "shade"},      {addr_of::B3D_SetCullModeState, "cull"},
            {addr_of::B3D_SetSrcBlendState, "src"},         {addr_of::B3D_SetDestBlendState, "dst"},
            {addr_of::B3D_SetVertexAlphaState, "valpha"},   {addr_of::B3D_SetZTestState, "ztest"},
            {addr_of::B3D_SetZWriteState, "zwrite"},        {addr_of::B3D_SetTextureFilterState, "filter"}};
        for (auto& [a, n] : setters) {
            // The lambda keeps its own copy of the name, as it is called long after this loop has
            // ended.
            std::string name = n;
            fake(a, [this, name](EeCtx* c) { states[name].push_back(arg(c, 0)); });
        }
        // A fixed sub-raster offset of 64 by 32, written as 16-bit values through the two
        // pointers.
        fake(addr_of::RwRasterGetOffset, [](EeCtx* c) {
            wr16(c, arg(c, 1), 64);
            wr16(c, arg(c, 2), 32);
            ret(c, arg(c, 0));
        });
        fake(addr_of::B3D_MatrixRotateDegrees);
        // Turns points by a quarter whatever the angle was, so positions are meaningful for 90
        // degrees; a test with another angle can check texels but not corners.
        fake(addr_of::RwV3dTransformPoints, quarter_turn_points);
        // Index lists: k = the lowest vertex outside; 4 = all inside.
        for (u32 i = 0; i < 20; i++) wr16(c, B3D_INDEX_LISTS + 2 * i, B3D_QUAD_INDEX_LISTS[i]);
        // Rows of two words, source and destination blend; the sprite uses row 1, which is {2, 2}.
        put_words(B3D_BLEND_TABLE, {5, 6, 2, 2});
        B3D_TexturePool.set(c, TEXPOOL);
        B3D_TextureCount.set(c, 4);
        // Texture records are 20 bytes, so this is slot 1. Slots 2 and 3 are in range but get no
        // raster, which the empty-slot test needs.
        B3DTexture::width.set(c, TEXPOOL + 20, 256);
        B3DTexture::height.set(c, TEXPOOL + 20, 128);
        B3DTexture::raster.set(c, TEXPOOL + 20, 0x123400);
        B3D_CameraPool.set(c, CAMPOOL);
        // Camera entries are 128 bytes apart; this fills slot 3, the one the prims name.
        wr32(c, CAMPOOL + 128 * 3, RWCAM);
        sprite();
    }
    // A 32 x 16 sprite of texture 1 at texels (64, 32), pivot (8, 4), at screen (100, 50, 1000).
    void sprite(u16 flags = 0x0101) {
        using P = B3D2DPrim;
        P::flags.set(c, PRIM, flags);
        P::camera.set(c, PRIM, 3);
        P::blend.set(c, PRIM, 1);
        put(PRIM + 24, {10, 20, 30, 40});
        P::texture.set(c, PRIM, 1);
        P::u.set(c, PRIM, 64);
        P::v.set(c, PRIM, 32);
        P::w.set(c, PRIM, 32);
        P::h.set(c, PRIM, 16);
        P::pivotX.set(c, PRIM, 8);
        P::pivotY.set(c, PRIM, 4);
        P::scale.set(c, PRIM, 1.0f);
        P::angle.set(c, PRIM, 0.0f);
        P::scrX.set(c, PRIM, 100.0f);
        P::scrY.set(c, PRIM, 50.0f);
        P::scrZ.set(c, PRIM, 1000.0f);
    }
    Draw draw_sprite() {
        draws.clear();
        call(c, 0, addr_of::B3D_Draw2DSprite, PRIM);
        EXPECT_EQ(draws.size(), 1u);
        // An empty Draw lets the test go on to its own checks if nothing was drawn. Clears draws
        // but not states, so states add up over several calls.
        return draws.empty() ? Draw{} : draws[0];
    }
};

TEST_F(Prim2DTest, SpriteVerticesColoursAndStates) {
    Draw d = draw_sprite();
    // Corners run clockwise from the top left. With the pivot at (8, 4): x from 100 - 8 = 92 to 92
    // + 32 = 124, y from 50 - 4 = 46 to 46 + 16 = 62.
    const float xs[4] = {92, 124, 124, 92}, ys[4] = {46, 46, 62, 62};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(d.x[i], xs[i]) << i;
        EXPECT_EQ(d.y[i], ys[i]) << i;
        EXPECT_EQ(d.z[i], 1000.0f);
        EXPECT_EQ(d.camz[i], 1.0f);
        EXPECT_EQ(d.invz[i], 1.0f);
        EXPECT_EQ(d.rgba[i][0], 10.0f);
        EXPECT_EQ(d.rgba[i][3], 40.0f);
    }
    // No corner is outside, so list 4 is used with all four indices, in strip order.
    EXPECT_EQ(d.idx, (std::vector<u16>{0, 1, 3, 2}));
    EXPECT_EQ(states["raster"], (std::vector<u32>{0x123400}));
    // Follows from flag 0x0100, which selects linear filtering.
    EXPECT_EQ(states["filter"], (std::vector<u32>{2}));
    EXPECT_EQ(states["address"], (std::vector<u32>{1}));
    EXPECT_EQ(states["src"], (std::vector<u32>{2}));  // blend row 1
    EXPECT_EQ(states["dst"], (std::vector<u32>{2}));
    EXPECT_EQ(states["valpha"], (std::vector<u32>{0}));
    EXPECT_EQ(states["zwrite"], (std::vector<u32>{1}));
    EXPECT_EQ(states["cull"], (std::vector<u32>{1}));
    // Sent straight to the device rather than through a setter, so it shows up in dev_states; the
    // check wants it as the last such state.
    EXPECT_EQ(dev_states.back(), (std::pair<u32, u32>{14, 0}));  // fog off, always
}

TEST_F(Prim2DTest, TexelEdges) {
    // Expected right and bottom texel edges. Unshifted they are (64 + 32) / 256 and (32 + 16) /
    // 128. Nearest filtering, a rotation or a scale above 2 moves the right edge by -0.1 texel and
    // the bottom by +0.01; a mirror moves the edge on its own axis. A scale of exactly 2.0 still
    // counts as unshifted.
    struct Case {
        u16 flags;
        float scale, angle, uR, vB;
    } cases[] = {
        {0x0101, 1.0f, 0.0f, 96.0f / 256, 48.0f / 128},                        // exact
        {0x0001, 1.0f, 0.0f, (96.0f - 0.1f) / 256, (48.0f + 0.01f) / 128},     // nearest
        {0x0111, 1.0f, 0.0f, (96.0f - 0.1f) / 256, 48.0f / 128},               // mirrored in x
        {0x0121, 1.0f, 0.0f, 96.0f / 256, (48.0f + 0.01f) / 128},              // mirrored in y
        {0x0101, 2.5f, 0.0f, (96.0f - 0.1f) / 256, (48.0f + 0.01f) / 128},     // scaled past 2
        {0x0101, 2.0f, 0.0f, 96.0f / 256, 48.0f / 128},
        {0x0101, 1.0f, 30.0f, (96.0f - 0.1f) / 256, (48.0f + 0.01f) / 128},    // rotated
    };
    for (auto& k : cases) {
        sprite(k.flags);
        B3D2DPrim::scale.set(c, PRIM, k.scale);
        B3D2DPrim::angle.set(c, PRIM, k.angle);
        Draw d = draw_sprite();
        // The left and top edges are never shifted: 64 / 256 and 32 / 128 are both 0.25 in every
        // case.
        EXPECT_EQ(d.u[0], 0.25f) << std::hex << k.flags;
        EXPECT_EQ(d.v[0], 0.25f);
        EXPECT_EQ(d.u[1], k.uR) << std::hex << k.flags << " " << k.scale;
        EXPECT_EQ(d.v[2], k.vB) << std::hex << k.flags << " " << k.scale;
        EXPECT_EQ(d.u[3], 0.25f);
    }
}

TEST_F(Prim2DTest, MirrorScaleRotationAndSubRaster) {
    sprite(0x0111);
    Draw d = draw_sprite();
    EXPECT_EQ(d.x[0], 108.0f);  // -(-8) about the pivot
    // The right corner, 24 from the pivot, is mirrored to 100 - 24 = 76, left of corner 0.
    EXPECT_EQ(d.x[1], 76.0f);
    EXPECT_EQ(d.u[0], 0.25f);   // texels stay in vertex order
    sprite();
    B3D2DPrim::scale.set(c, PRIM, 2.0f);
    d = draw_sprite();
    // Scaling works about the pivot: 100 - 8 * 2 = 84, and for the bottom 50 + 12 * 2 = 74.
    EXPECT_EQ(d.x[0], 84.0f);
    EXPECT_EQ(d.y[2], 74.0f);
    sprite();
    B3D2DPrim::angle.set(c, PRIM, 90.0f);
    d = draw_sprite();
    EXPECT_EQ(d.x[0], 104.0f);  // (-8, -4) -> (4, -8)
    EXPECT_EQ(d.y[0], 42.0f);
    // Flag 0x0080 subtracts the sub-raster offset from the position.
    sprite(0x0181);
    d = draw_sprite();
    EXPECT_EQ(d.x[0], 92.0f - 64);
    EXPECT_EQ(d.y[0], 46.0f - 32);
    // The prim itself changes, 100 - 64 = 36, so drawing it again without refilling it would start
    // from the moved position.
    EXPECT_EQ(B3D2DPrim::scrX.get(c, PRIM), 36.0f);  // written back
    EXPECT_EQ(calls_to(addr_of::RwRasterGetOffset)[0].a[0], 0u);
}

TEST_F(Prim2DTest, ClipBox) {
    // The left edge, -1700, is itself inside. The lowest corner outside picks the index list, and
    // the number of corners inside sets how many of its entries are sent. With corners 0 and 1
    // both out, that is list 0 cut to two: {1, 2}.
    struct Case {
        float x0, x1;
        std::vector<u16> idx;
    } cases[] = {
        {-1700.0f, 0.0f, {0, 1, 3, 2}},
        {-1700.5f, 0.0f, {1, 2, 3}},
        {-1800.0f, -1800.0f, {1, 2}},
    };
    using Q = B3D2DQuad;
    for (auto& k : cases) {
        B3D2DPrim::flags.set(c, PRIM, 0x4001);
        // Texture -1 means untextured: the quad is still drawn, in contrast to other negative
        // slots.
        Q::texture.set(c, PRIM, -1);
        const float xs[4] = {k.x0, k.x1, 10, 10};
        for (u32 i = 0; i < 4; i++) {
            st<float>(c, PRIM + Q::scrPos + 12 * i, xs[i]);
            st<float>(c, PRIM + Q::scrPos + 12 * i + 4, 0.0f);
            st<float>(c, PRIM + Q::scrPos + 12 * i + 8, 100.0f);
        }
        draws.clear();
        call(c, 0, addr_of::B3D_Draw2DQuad, PRIM);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].idx, k.idx) << k.x0;
    }
    EXPECT_EQ(dev_states.front(), (std::pair<u32, u32>{1, 0}));  // untextured
    // Z outside the device's range is clipped too.
    st<float>(c, PRIM + Q::scrPos + 8, 70000.0f);
    draws.clear();
    call(c, 0, addr_of::B3D_Draw2DQuad, PRIM);
    EXPECT_EQ(draws[0].idx.size(), 2u);
}

TEST_F(Prim2DTest, TextureSlotsOutOfRangeOrEmpty) {
    // The pool has 4 slots, so 4 is just past the end. For both values the renderer returns before
    // it sets any state.
    for (s16 slot : {(s16)4, (s16)-2}) {
        sprite();
        B3D2DPrim::texture.set(c, PRIM, slot);
        draws.clear();
        states.clear();
        call(c, 0, addr_of::B3D_Draw2DSprite, PRIM);
        EXPECT_TRUE(draws.empty());
        EXPECT_TRUE(states.empty());
    }
    sprite();
    B3D2DPrim::texture.set(c, PRIM, 2);  // a slot without raster: drawn, texels 0.0
    // Cleared so that the raster check sees this draw alone.
    states.clear();
    Draw d = draw_sprite();
    EXPECT_TRUE(states["raster"].empty());
    EXPECT_EQ(d.u[1], 0.0f);
    EXPECT_EQ(d.v[2], 0.0f);
    // The batch kind gives up instead.
    using B = B3D2DSpriteBatch;
    // Same empty slot 2, but in a batch: it is in range, yet nothing is drawn.
    B3D2DPrim::flags.set(c, PRIM, 0x2001);
    B::texture.set(c, PRIM, 2);
    B::count.set(c, PRIM, 1);
    draws.clear();
    call(c, 0, addr_of::B3D_Draw2DSpriteBatch, PRIM);
    EXPECT_TRUE(draws.empty());
}

TEST_F(Prim2DTest, BatchesDrawEachCopyAndNothingForCountZero) {
    using B = B3D2DSpriteBatch;
    B3D2DPrim::flags.set(c, PRIM, 0x2101);
    B3D2DPrim::camera.set(c, PRIM, 3);
    put(PRIM + 24, {1, 2, 3, 4});
    B::texture.set(c, PRIM, 1);
    B::u.set(c, PRIM, 0);
    B::v.set(c, PRIM, 0);
    B::w.set(c, PRIM, 16);
    B::h.set(c, PRIM, 16);
    B::pivotX.set(c, PRIM, 0);
    B::pivotY.set(c, PRIM, 0);
    B::scale.set(c, PRIM, 1.0f);
    B::angle.set(c, PRIM, 0.0f);
    B::xs.set(c, PRIM, XS);
    B::ys.set(c, PRIM, YS);
    B::zs.set(c, PRIM, ZS);
    // Copies at x = 0, 10 and 20. With a zero pivot these are also the left corners.
    for (u32 i = 0; i < 3; i++) {
        st<float>(c, XS + 4 * i, 10.0f * i);
        st<float>(c, YS + 4 * i, 5.0f);
        st<float>(c, ZS + 4 * i, 100.0f);
    }
    B::count.set(c, PRIM, 0);
    call(c, 0, addr_of::B3D_Draw2DSpriteBatch, PRIM);
    EXPECT_TRUE(draws.empty());
    // The count is looked at after the state setup, so an empty batch still changes the render
    // states.
    EXPECT_EQ(states["filter"].size(), 1u);  // the states were set all the same
    B::count.set(c, PRIM, 3);
    call(c, 0, addr_of::B3D_Draw2DSpriteBatch, PRIM);
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[2].x[0], 20.0f);
    // Copy 2 starts at 20 and is 16 wide.
    EXPECT_EQ(draws[2].x[1], 36.0f);
    EXPECT_EQ(draws[0].u[1], 16.0f / 256);  // exact edge with the linear filter
    B3D2DPrim::flags.set(c, PRIM, 0x2001);
    draws.clear();
    call(c, 0, addr_of::B3D_Draw2DSpriteBatch, PRIM);
    // The opposite sign to a single sprite, which takes 0.1 off; the two renderers must not be
    // given one shared adjustment.
    EXPECT_EQ(draws[0].u[1], (16.0f + 0.1f) / 256);  // nearest: plus 0.1
    // Quad batch: four vertices per quad from the arrays, count 0 draws nothing.
    using QB = B3D2DQuadBatch;
    B3D2DPrim::flags.set(c, PRIM, 0x6001);
    QB::texture.set(c, PRIM, -1);
    QB::xs.set(c, PRIM, XS);
    QB::ys.set(c, PRIM, YS);
    QB::zs.set(c, PRIM, ZS);
    QB::count.set(c, PRIM, 0);
    draws.clear();
    call(c, 0, addr_of::B3D_Draw2DQuadBatch, PRIM);
    EXPECT_TRUE(draws.empty());
    // Eight entries make two quads. The second begins at entry 4, so its corners have x = 4 to 7.
    for (u32 i = 0; i < 8; i++) {
        st<float>(c, XS + 4 * i, 1.0f * i);
        st<float>(c, YS + 4 * i, 2.0f);
        st<float>(c, ZS + 4 * i, 3.0f);
    }
    QB::count.set(c, PRIM, 2);
    call(c, 0, addr_of::B3D_Draw2DQuadBatch, PRIM);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[1].x[0], 4.0f);
    EXPECT_EQ(draws[1].x[3], 7.0f);
}

// A sprite's clip test on the positions it computes, each edge of the box
// and the device's depth range; corners that a call changes in the frame
// (the sub-raster offset here) are the ones the vertices take.
TEST_F(Prim2DTest, SpriteClipAndCornersAfterACall) {
    using P = B3D2DPrim;
    // Positions that put the computed corners on or just past the box, which runs from -1700 to
    // 2200 on both axes. For example x = -1692 with pivot 8 gives -1700, inside, while y = 2188.5
    // plus 12 gives 2200.5, outside. The fourth case sits on the right and top edges at once: 2176
    // + 24 = 2200 and -1696 - 4 = -1700.
    struct Case {
        float x, y, z;
        std::vector<u16> idx;
    } cases[] = {
        {-1692.0f, 50.0f, 1000.0f, {0, 1, 3, 2}},   // left corners on the edge: inside
        {-1692.5f, 50.0f, 1000.0f, {1, 2}},         // left corners out: list 0, two indices
        {100.0f, 2188.5f, 1000.0f, {0, 1}},         // bottom corners out: list 2
        {2176.0f, -1696.0f, 65535.0f, {0, 1, 3, 2}}, // right and top edges, the near depth
        {100.0f, 50.0f, 65535.5f, {}},              // beyond the near depth
        {100.0f, 50.0f, -0.5f, {}},                 // before the far depth
    };
    for (const Case& k : cases) {
        sprite();
        P::scrX.set(c, PRIM, k.x);
        P::scrY.set(c, PRIM, k.y);
        P::scrZ.set(c, PRIM, k.z);
        // With all four corners out of depth range the index list is empty, but draw_sprite still
        // expects one device call: the draw is sent with a count of 0.
        EXPECT_EQ(draw_sprite().idx, k.idx) << k.x << " " << k.y << " " << k.z;
    }
    fake(addr_of::RwRasterGetOffset, [](EeCtx* c) {
        // Relies on the renderer's stack layout: corners of 12 bytes from byte 304, the offset
        // pair at 432. Moving either breaks this fake.
        u32 f = arg(c, 1) - 432;  // the frame: the offset lies 432 bytes in
        st<float>(c, f + 304, ld<float>(c, f + 304) + 1.0f);  // corner 0's x
        st<float>(c, f + 304 + 24 + 8, 5.0f);                // corner 2's z
        // Zero offsets leave the screen position alone, so any change in the vertices comes from
        // the edited corners.
        wr16(c, arg(c, 1), 0);
        wr16(c, arg(c, 2), 0);
    });
    // Both scales are tried, so that the unscaled and the scaled path must each read the corners
    // after the call.
    for (float scale : {1.0f, 2.0f}) {
        sprite(0x0181);
        P::scale.set(c, PRIM, scale);
        Draw d = draw_sprite();
        // Corner 0 moves from -8 to -7 before scaling, which gives 93 at scale 1 and 86 at scale
        // 2.
        EXPECT_EQ(d.x[0], 100.0f + (-8.0f + 1.0f) * scale);
        EXPECT_EQ(d.x[1], 100.0f + 24.0f * scale);
        // A corner's z is added to the prim's depth without the scale: 1000 + 5 in both rounds.
        EXPECT_EQ(d.z[2], 1005.0f);
        EXPECT_EQ(d.z[3], 1000.0f);
    }
}
