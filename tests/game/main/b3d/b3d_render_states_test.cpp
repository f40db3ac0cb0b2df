// Render-state setters, the camera projection, the rotation from degrees,
// the fog states and the two line kinds.
#include <cmath>

#include "support/game/main/b3d/b3d_fixture.h"

// Checks how camera and prim settings become device states, screen points and drawn lines. The
// base fixture keeps a fake device: reads count in one place, writes are logged in order, and
// drawn vertices are stored for inspection. The view transform is replaced by a plain copy, so the
// input points are already in view space and each expected screen value can be worked out by hand.
// Camera 1 draws to a 640 by 448 raster unless a test gives it a texture target.
class RenderStatesTest : public B3DFixture {
protected:
    static constexpr std::array<s32, 12> COUNTS = {2, 4, 4, 0, 4, 2, 4, 4, 16, 2, 2, 16};
    static constexpr u32 RWCAM = 0x00A10000, RASTER = 0x00A10400, OUT = 0x00A20000;
    void SetUp() override {
        B3DFixture::SetUp();
        init(COUNTS);
        B3DDisplayRaster.set(c, RASTER);
        put_words(RASTER + 12, {640, 448});
        B3DCamera::camera.set(c, camera(1), RWCAM);
        // The view transform copies the points.
        fake(addr_of::RwV3dTransformPoints, [](EeCtx* c) {
            for (u32 i = 0; i < 12 * arg<u32>(c, 2); i += 4) wr32(c, arg(c, 0) + i, rd32(c, arg(c, 1) + i));
            ret(c, arg(c, 0));
        });
        B3D_CamNear.set(c, 1.0f);
        B3D_CamFar.set(c, 101.0f);
        B3D_CamZNear.set(c, Z_NEAR);
        B3D_CamZFar.set(c, Z_FAR);
        // Scale of screen Z over the view range, where 100 is far minus near. It must agree with
        // the four values above, or the near and far planes would not map exactly to Z_NEAR and
        // Z_FAR.
        B3D_CamG.set(c, fpu_div(fpu_sub(Z_FAR, Z_NEAR), 100.0f));
    }
    // Packs the floats from SCRATCH on without gaps, so every three make one 12-byte point.
    void points(std::initializer_list<float> v) {
        u32 a = SCRATCH;
        for (float f : v) st<float>(c, a, f), a += 4;
    }
    float at(u32 a) { return ld<float>(c, a); }
};

// Each setter reads the current state once and writes only if the value differs: 1 over 1 writes
// nothing, -3 over 1 writes once. The negative value shows that the sign survives.
TEST_F(RenderStatesTest, SettersSetOnlyAChangedState) {
    const std::pair<u32, u32> setters[] = {
        {addr_of::B3D_SetTextureRasterState, 1}, {addr_of::B3D_SetTextureAddressState, 2},
        {addr_of::B3D_SetShadeModeState, 7},     {addr_of::B3D_SetCullModeState, 20},
        {addr_of::B3D_SetSrcBlendState, 10},     {addr_of::B3D_SetDestBlendState, 11},
        {addr_of::B3D_SetVertexAlphaState, 12},  {addr_of::B3D_SetZTestState, 6},
        {addr_of::B3D_SetZWriteState, 8},        {addr_of::B3D_SetTextureFilterState, 9}};
    for (auto& [addr, s] : setters) {
        state[s] = 1;
        sets.clear();
        gets = 0;
        call(c, 0, addr, 1);
        EXPECT_EQ(gets, 1) << s;
        EXPECT_TRUE(sets.empty()) << s;
        call(c, 0, addr, -3);
        ASSERT_EQ(sets.size(), 1u) << s;
        EXPECT_EQ(sets[0], (std::pair<u32, s32>{s, -3}));
    }
}

TEST_F(RenderStatesTest, ProjectionOntoTheTarget) {
    // The first point gives x = 1 / 2 * 640 = 320 and y = 0.5 / 2 * 448 = 112. The others sit at
    // the near plane, at the far plane and at depth 0, where the division has no finite result.
    points({1.0f, 0.5f, 2.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 101.0f, 1.0f, 1.0f, 0.0f});
    // Screen points go to the first address and view-space points to the second, both 12 bytes
    // apart.
    call(c, 0, addr_of::B3D_CameraProjectPoints, OUT, OUT + 0x100, SCRATCH, 4, 1);
    EXPECT_EQ(at(OUT), 320.0f);
    EXPECT_EQ(at(OUT + 4), 112.0f);
    EXPECT_EQ(at(OUT + 12 + 8), Z_NEAR);  // at the near plane: zNear
    EXPECT_EQ(at(OUT + 24 + 8), Z_FAR);   // at the far plane: zFar
    EXPECT_EQ(rd32(c, OUT + 36), 0x7F7FFFFFu);  // 1 / 0 saturates
    EXPECT_EQ(at(OUT + 0x100 + 8), 2.0f);
    // Count 0 writes no screen point.
    wr32(c, OUT + 0x200, 0xAAAA);
    call(c, 0, addr_of::B3D_CameraProjectPoints, OUT + 0x200, OUT + 0x300, SCRATCH, 0, 1);
    EXPECT_EQ(rd32(c, OUT + 0x200), 0xAAAAu);
    EXPECT_EQ(calls_to(addr_of::RwV3dTransformPoints).size(), 2u);  // called for count 0 too
}

TEST_F(RenderStatesTest, ProjectionTrustsNoSlot) {
    points({1.0f, 0.5f, 2.0f});
    // A camera slot outside the pool: nothing written.
    for (s32 slot : {-1, 4, 100}) {
        // Marker values in both outputs, so that even a write of zero would be noticed.
        wr32(c, OUT, 0xAAAA);
        wr32(c, OUT + 0x100, 0xBBBB);
        call(c, 0, addr_of::B3D_CameraProjectPoints, OUT, OUT + 0x100, SCRATCH, 1, slot);
        EXPECT_EQ(rd32(c, OUT), 0xAAAAu) << slot;
        EXPECT_EQ(rd32(c, OUT + 0x100), 0xBBBBu) << slot;
    }
    // A target texture outside the pool or without a raster: size 0.
    for (s16 t : {(s16)9, (s16)2}) {
        // Slot 9 is outside the pool and slot 2 is inside it but has no raster yet; either way the
        // size counts as 0 and the point collapses to the origin.
        B3DCamera::targetTexture.set(c, camera(1), t);
        call(c, 0, addr_of::B3D_CameraProjectPoints, OUT, OUT + 0x100, SCRATCH, 1, 1);
        EXPECT_EQ(at(OUT), 0.0f) << t;
        EXPECT_EQ(at(OUT + 4), 0.0f) << t;
    }
    // A texture target: the parent raster's size.
    u32 tex = texture(2), sub = 0x00A10800;
    B3DTexture::raster.set(c, tex, sub);
    wr32(c, sub, RASTER);
    // The sub-raster's own width of 32 would give x = 16; the expected 320 shows that the parent's
    // 640 is used.
    put_words(sub + 12, {32, 32});
    call(c, 0, addr_of::B3D_CameraProjectPoints, OUT, OUT + 0x100, SCRATCH, 1, 1);
    EXPECT_EQ(at(OUT), 320.0f);
}

TEST_F(RenderStatesTest, RotationByDegreesFoldsTheAngle) {
    open_vector();
    put_words(SCRATCH, {float_bits(0.0f), float_bits(0.0f), float_bits(1.0f)});
    auto rot = [&](float a) {
        // The same address is used for each matrix, so the bytes are copied out before the next
        // call overwrites them.
        u32 m = OUT + 0x400;
        call(c, 0, addr_of::B3D_MatrixRotateDegrees, m, SCRATCH, a);
        return bytes(m, 48);
    };
    // The comparison is bit for bit, so the angle must be folded by whole turns before the sine
    // and cosine are taken: 540 - 360 = 180, -190 + 360 = 170.
    EXPECT_EQ(rot(540.0f), rot(180.0f));
    EXPECT_EQ(rot(-190.0f), rot(170.0f));
    EXPECT_EQ(rot(720.0f), rot(0.0f));
    // Guards the equalities above against a routine that gives the same matrix for every angle.
    EXPECT_NE(rot(90.0f), rot(0.0f));
    // Close to the true rotation.
    for (float a : {0.0f, 30.0f, 90.0f, 135.0f, 180.0f, -45.0f}) {
        u32 m = OUT + 0x400;
        call(c, 0, addr_of::B3D_MatrixRotateDegrees, m, SCRATCH, a);
        double r = a * M_PI / 180.0;
        // For a turn about Z, the first row holds cosine and sine, and the second row, 16 bytes
        // on, starts with minus sine. The tolerance leaves room for an approximated sine.
        EXPECT_NEAR(at(m), std::cos(r), 5e-5) << a;
        EXPECT_NEAR(at(m + 4), std::sin(r), 5e-5) << a;
        EXPECT_NEAR(at(m + 16), -std::sin(r), 5e-5) << a;
    }
    rot(0.0f);
    EXPECT_EQ(at(OUT + 0x400), 1.0f);  // 0 degrees: exactly 1
}

TEST_F(RenderStatesTest, FogStates) {
    u32 k = camera(1);
    put(k + B3DCamera::fogColor, {0x11, 0x22, 0x33, 0x44});
    // Without flag 0x40 the fog is only switched off; no colour or type is sent.
    call(c, 0, addr_of::B3D_SetCameraFogStates, 1);
    EXPECT_EQ(sets, (std::vector<std::pair<u32, s32>>{{14, 0}}));
    B3DCamera::flags.set(c, k, 0x40);
    sets.clear();
    call(c, 0, addr_of::B3D_SetCameraFogStates, 1);
    // The fourth colour byte moves to the top: bytes 11 22 33 44 become 0x44112233.
    EXPECT_EQ(sets, (std::vector<std::pair<u32, s32>>{{14, 1}, {15, 0x44112233}, {16, 1}}));
    sets.clear();
    call(c, 0, addr_of::B3D_SetCameraFogStates, 77);  // outside the pool: fog off
    EXPECT_EQ(sets, (std::vector<std::pair<u32, s32>>{{14, 0}}));
}

TEST_F(RenderStatesTest, LineDepthsStatesAndClip) {
    u32 p = prim(3);
    B3D2DPrim::camera.set(c, p, 1);
    // The kind sits in the top three bits, here 4 for a single line; 0x0002 is the 3-D flag.
    B3D2DPrim::flags.set(c, p, (u16)(4 << 13 | 0x0002 | 0x0200));
    B3D2DPrim::blend.set(c, p, 2);
    B3D2DPrim::depth.set(c, p, 2.0f);
    put(p + 24, {1, 2, 3, 4, 5, 6, 7, 8});
    // Two end points of X, Y and Z. The second X is exactly 2200, the largest value the clip still
    // accepts.
    put_words(p + 32, {float_bits(10), float_bits(20), float_bits(1000), float_bits(2200.0f), float_bits(30),
                       float_bits(1000)});
    call(c, 0, addr_of::B3D_Draw2DLine, p);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].type, 1u);
    EXPECT_EQ(drawn[0].count, 2u);
    EXPECT_EQ(drawn[0].v[0][3], 2.0f);
    // The reciprocal of the prim's depth of 2, stored beside the depth itself.
    EXPECT_EQ(drawn[0].v[0][4], 0.5f);
    EXPECT_EQ(drawn[0].v[1][0], 2200.0f);
    EXPECT_EQ(state[1], 0);
    EXPECT_EQ(state[8], 0);
    EXPECT_EQ(state[6], 1);
    EXPECT_EQ(state[10], 3);
    EXPECT_EQ(state[11], 4);
    EXPECT_EQ(state[20], 1);
    EXPECT_EQ(sets.back(), (std::pair<u32, s32>{14, 0}));
    // 2200.5 drops the whole line; so does a Z outside the device range.
    st<float>(c, p + 44, 2200.5f);
    call(c, 0, addr_of::B3D_Draw2DLine, p);
    EXPECT_EQ(drawn.size(), 1u);
    // X goes back into range first, so that only the Z at p + 40 can cause the next line to be
    // dropped.
    st<float>(c, p + 44, 0.0f);
    st<float>(c, p + 40, 100.0f);  // below zFar
    call(c, 0, addr_of::B3D_Draw2DLine, p);
    EXPECT_EQ(drawn.size(), 1u);
    // Without the 3-D flag both depths are 1.
    st<float>(c, p + 40, 1000.0f);
    B3D2DPrim::flags.set(c, p, (u16)(4 << 13));
    call(c, 0, addr_of::B3D_Draw2DLine, p);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[1].v[1][3], 1.0f);
    EXPECT_EQ(drawn[1].v[1][4], 1.0f);
}

// The raster's offset is subtracted from both ends and stored back in the prim: 110 - 100 = 10, 20
// + 8 = 28 and 300 - 100 = 200. The drawn vertex is the shifted one.
TEST_F(RenderStatesTest, LineRasterOffsetChangesThePrim) {
    u32 p = prim(3);
    B3D2DPrim::camera.set(c, p, 1);
    B3D2DPrim::flags.set(c, p, (u16)(4 << 13 | 0x0080));
    wr32(c, RWCAM + 96, RASTER);
    fake(addr_of::RwRasterGetOffset, [](EeCtx* c) {
        st<s16>(c, arg(c, 1), 100);
        st<s16>(c, arg(c, 2), -8);
        ret(c, arg(c, 0));
    });
    put_words(p + 32, {float_bits(110), float_bits(20), float_bits(1000), float_bits(300), float_bits(30),
                       float_bits(1000)});
    call(c, 0, addr_of::B3D_Draw2DLine, p);
    EXPECT_EQ(at(p + 32), 10.0f);
    EXPECT_EQ(at(p + 36), 28.0f);
    EXPECT_EQ(at(p + 44), 200.0f);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].v[0][0], 10.0f);
}

TEST_F(RenderStatesTest, LineListDrawsEachLineAndKeepsTheArrays) {
    u32 p = prim(4);
    B3D2DPrim::camera.set(c, p, 1);
    B3D2DPrim::flags.set(c, p, (u16)(5 << 13 | 0x0080));
    wr32(c, RWCAM + 96, RASTER);
    fake(addr_of::RwRasterGetOffset, [](EeCtx* c) {
        st<s16>(c, arg(c, 1), 5);
        st<s16>(c, arg(c, 2), 6);
        ret(c, arg(c, 0));
    });
    u32 xs = SCRATCH, ys = SCRATCH + 0x40, zs = SCRATCH + 0x80;
    // Line i takes elements 2i and 2i + 1 of each array, so 3000 is the start of the second line
    // and 50 the start of the third.
    put_words(xs, {float_bits(10), float_bits(20), float_bits(3000), float_bits(40), float_bits(50), float_bits(60)});
    put_words(ys, {float_bits(1), float_bits(2), float_bits(3), float_bits(4), float_bits(5), float_bits(6)});
    put_words(zs, {float_bits(1000), float_bits(1000), float_bits(1000), float_bits(1000), float_bits(1000),
                   float_bits(1000)});
    put_words(p + 32, {xs, ys, zs});
    // A count of zero must draw nothing, although the array pointers are valid.
    st<u16>(c, p + 44, 0);
    call(c, 0, addr_of::B3D_Draw2DLineList, p);
    EXPECT_TRUE(drawn.empty());
    st<u16>(c, p + 44, 3);
    call(c, 0, addr_of::B3D_Draw2DLineList, p);
    ASSERT_EQ(drawn.size(), 2u);  // the second line reaches x = 3000
    // Offset applied to copies: 10 - 5 = 5, 2 - 6 = -4 and 50 - 5 = 45. The dropped second line
    // does not stop the third.
    EXPECT_EQ(drawn[0].v[0][0], 5.0f);
    EXPECT_EQ(drawn[0].v[1][1], -4.0f);
    EXPECT_EQ(drawn[1].v[0][0], 45.0f);
    EXPECT_EQ(at(xs), 10.0f);  // the caller's arrays stay
    // With the 3-D flag each end point is projected: depths from view z.
    B3D2DPrim::flags.set(c, p, (u16)(5 << 13 | 0x0002));
    put_words(xs, {float_bits(1), float_bits(2)});
    // Depths 2 and 4 give the first vertex depth 2 and the second a reciprocal of 0.25. The second
    // X becomes 2 / 4 * 640 = 320, with no raster offset because flag 0x0080 is now clear.
    put_words(zs, {float_bits(2), float_bits(4), float_bits(2), float_bits(2), float_bits(2), float_bits(2)});
    st<u16>(c, p + 44, 1);
    drawn.clear();
    call(c, 0, addr_of::B3D_Draw2DLineList, p);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].v[0][3], 2.0f);
    EXPECT_EQ(drawn[0].v[1][4], 0.25f);
    EXPECT_EQ(drawn[0].v[1][0], fpu_mul(fpu_div(2.0f, 4.0f), 640.0f));
}
