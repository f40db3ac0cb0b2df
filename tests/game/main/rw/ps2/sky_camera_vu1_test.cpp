// The per-camera VU1 constants and the driver's Im2D render functions.
#include "support/game/main/rw/ps2/skytex_fixture.h"

namespace {

using R = ::RwRaster;

// Checks the constants that _rwSkyPipeSetupForCamera leaves in memory for VU1, and how the Im2D
// entry points forward their arguments. camera() builds the raster and the camera and runs the
// setup, after which tests read the constants back by address. Globals such as the guard band edge
// and the fog source feed the setup, so they must be set before camera() is called.
class SkyCameraVu1Test : public SkyTexFixture {
protected:
    static constexpr u32 CAM = 0x00A00000;
    void SetUp() override {
        SkyTexFixture::SetUp();
        skyGuardBandEdge.set(c, 2048.0f);
    }
    // A camera over a frame buffer w x h at (x, y) of a parent pw x ph.
    void camera(s32 w, s32 h, s32 x, s32 y, s32 pw, s32 ph, s32 proj, float n, float f, float fog) {
        u32 par = raster(0, pw, ph, 32, 0, 2), ras = par;
        // A view that covers its parent uses the parent raster itself. Any other gets a sub-raster
        // whose first word points to the parent and whose offsets place it there.
        if (w != pw || h != ph || x || y) {
            ras = raster(1, w, h, 32, 0, 2);
            st<u32>(c, ras, par);
            R::nOffsetX.set(c, ras, (s16)x);
            R::nOffsetY.set(c, ras, (s16)y);
        }
        st<u32>(c, CAM + 96, ras);
        st<s32>(c, CAM + 20, proj);
        st<float>(c, CAM + 128, n);
        st<float>(c, CAM + 132, f);
        st<float>(c, CAM + 136, fog);
        // These two values come back as the third components at 0x355500 and 0x355510.
        st<float>(c, CAM + 140, 3.0f);
        st<float>(c, CAM + 144, 4.0f);
        call(c, 0, _rwSkyPipeSetupForCamera, CAM);
    }
    std::vector<float> qw(u32 a) {
        return {ld<float>(c, a), ld<float>(c, a + 4), ld<float>(c, a + 8), ld<float>(c, a + 12)};
    }
};

TEST_F(SkyCameraVu1Test, FullScreenPerspectiveCamera) {
    skyFogEndFromCamera.set(c, 1);
    skyRenderFlags.set(c, 0x29);
    camera(640, 448, 0, 0, 640, 448, 1, 1.0f, 101.0f, 50.0f);
    // The top left corner with the screen centred on 2048: 2048 - 320 and 2048 - 224. The next
    // line is the centre, corner plus half size.
    EXPECT_EQ(qw(skyVU1Corner), (std::vector<float>{1728.0f, 1824.0f, 0, 0}));
    EXPECT_EQ(qw(0x355520), (std::vector<float>{2048.0f, 2048.0f, 0, 0}));
    EXPECT_EQ(qw(0x355500), (std::vector<float>{640.0f, 448.0f, 3.0f, 0}));
    EXPECT_EQ(qw(0x355510), (std::vector<float>{0, 0, 4.0f, 0}));
    EXPECT_EQ(qw(0x3554D0), (std::vector<float>{1, 1, 1, 1}));
    EXPECT_EQ(qw(0x3554E0), (std::vector<float>{101, 101, 101, 101}));
    // Half the width plus 5, and below it half the height plus 5: 320 + 5 and 224 + 5.
    EXPECT_EQ(ld<float>(c, 0x3554B0), 325.0f);
    EXPECT_EQ(ld<float>(c, 0x3554C0), 229.0f);
    EXPECT_EQ(ld<float>(c, 0x3554C4), 1.0f / 229.0f);
    // Guard band edge minus half the width, with its reciprocal in the next word.
    EXPECT_EQ(ld<float>(c, 0x355490), 2048.0f - 320.0f);
    EXPECT_EQ(ld<float>(c, 0x355494), 1.0f / 1728.0f);
    EXPECT_EQ(ld<float>(c, 0x35549C), 101.0f);
    EXPECT_EQ(ld<float>(c, 0x3554AC), 1.0f);
    float r = 1.0f / 100.0f;
    // Perspective depth scale, -2 * far / (far - near) = -202 / 100. The exact comparison holds
    // only if the code multiplies by the reciprocal in this order, as a plain division may round
    // differently.
    EXPECT_EQ(ld<float>(c, 0x355498), (101.0f * -2.0f) * r);
    EXPECT_NEAR(ld<float>(c, 0x355498), -2.02f, 1e-5);
    EXPECT_EQ(ld<float>(c, 0x3554B8), ld<float>(c, 0x355498));
    // (far + near) / (far - near) = 102 / 100.
    EXPECT_NEAR(ld<float>(c, 0x3554A8), 1.02f, 1e-5);
    EXPECT_EQ(ld<float>(c, 0x3554C8), ld<float>(c, 0x3554A8));
    EXPECT_EQ(skyRenderFlags.get(c), 0x21);  // perspective clears bit 3 only
}

TEST_F(SkyCameraVu1Test, ParallelSubRasterCamera) {
    skyRenderFlags.set(c, 0x01);
    camera(320, 224, 320, 224, 640, 448, 2, 1.0f, 101.0f, 50.0f);
    // The parent's corner (1728, 1824) plus the offset (320, 224). The centre then adds half of
    // the view's own size, 160 and 112.
    EXPECT_EQ(qw(skyVU1Corner), (std::vector<float>{2048.0f, 2048.0f, 0, 0}));
    EXPECT_EQ(qw(0x355520), (std::vector<float>{2208.0f, 2160.0f, 0, 0}));
    // The parallel form swaps the roles: -(far + near) / (far - near) = -1.02 here, and 2 / (far -
    // near) = 0.02 below.
    EXPECT_NEAR(ld<float>(c, 0x355498), -1.02f, 1e-5);
    EXPECT_NEAR(ld<float>(c, 0x3554A8), 0.02f, 1e-7);
    // Bit 3 marks a parallel camera, so 0x01 becomes 0x09.
    EXPECT_EQ(skyRenderFlags.get(c), 0x09);
}

TEST_F(SkyCameraVu1Test, FogEndAndEdgeCases) {
    skyFogEndFromCamera.set(c, 1);
    camera(641, 448, 0, 0, 641, 448, 1, 1.0f, 1000.0f, 500.0f);
    // Fog scale, -255 / (end - start): -255 / (1000 - 500) = -0.51. With the end at 800 below it
    // is -255 / 300 = -0.85.
    EXPECT_FLOAT_EQ(ld<float>(c, 0x3554F8), -0.51f);
    EXPECT_EQ(ld<float>(c, 0x3554FC), 1000.0f);
    EXPECT_EQ(ld<float>(c, 0x3554B0), 325.0f);  // W / 2 = 320 for 641
    skyFogEndFromCamera.set(c, 0);
    skyFogEndDistance.set(c, 800.0f);
    st<u32>(c, 0x3554F0, 0xAAAA);  // words 0 and 1 are not written here
    camera(640, 448, 0, 0, 640, 448, 1, 1.0f, 1000.0f, 500.0f);
    EXPECT_FLOAT_EQ(ld<float>(c, 0x3554F8), -0.85f);
    EXPECT_EQ(ld<float>(c, 0x3554FC), 800.0f);
    EXPECT_EQ(ld<u32>(c, 0x3554F0), 0xAAAAu);
    // Equal planes and a half width equal to G: the largest real, signed.
    skyGuardBandEdge.set(c, 320.0f);
    skyFogEndFromCamera.set(c, 1);
    camera(640, 448, 0, 0, 640, 448, 2, 5.0f, 5.0f, 5.0f);
    EXPECT_EQ(ld<u32>(c, 0x355494), 0x7F7FFFFFu);
    EXPECT_EQ(ld<u32>(c, 0x3554A8), 0x7F7FFFFFu);  // r + r
    EXPECT_EQ(ld<u32>(c, 0x3554F8), 0xFF7FFFFFu);  // -255 / 0
}

TEST_F(SkyCameraVu1Test, OverloadAndTheRenderFunctions) {
    const u32 PRIM3 = 0x000F6000, IDX5 = 0x000F6010;
    for (u32 a : {addr_of::_rwSkyInitVU1Templates, addr_of::skyIm2DLine, addr_of::skyIm2DTriangle, PRIM3, IDX5})
        fake(a);
    // The tables are indexed by primitive type with four bytes per entry: type 3 is at +12 and
    // type 5 at +20.
    st<u32>(c, skyIm2DPrimFuncs + 12, PRIM3);
    st<u32>(c, skyIm2DIndexedPrimFuncs + 20, IDX5);
    call(c, 0, _rwSkyOverloadPipelines);
    EXPECT_EQ(words(RW_DEVICE_IM2D_LINE_SLOT, 4),
              (std::vector<u32>{addr_of::_rwSkyIm2DRenderLine, addr_of::_rwSkyIm2DRenderTriangle,
                                addr_of::_rwSkyIm2DRenderPrimitive, addr_of::_rwSkyIm2DRenderIndexedPrimitive}));
    EXPECT_EQ(calls_to(addr_of::_rwSkyInitVU1Templates).size(), 1u);
    call(c, 0, _rwSkyUnOverloadPipelines);
    // Undoing the overload leaves the Im2D slots as they are, so the driver's functions can still
    // be called through them.
    EXPECT_EQ(ld<u32>(c, RW_DEVICE_IM2D_LINE_SLOT), addr_of::_rwSkyIm2DRenderLine);
    const u32 V = 0x00A10000;
    skyRenderFlags.set(c, 0);
    EXPECT_EQ(call<u32>(c, 0, ld<u32>(c, RW_DEVICE_IM2D_LINE_SLOT), V, 9, 2, 5), 1u);
    ASSERT_EQ(calls_to(addr_of::skyIm2DLine).size(), 1u);
    auto l = calls_to(addr_of::skyIm2DLine)[0];
    EXPECT_EQ(l.a[0], skyIm2DCodeSets);
    EXPECT_EQ(l.a[1], 0u);
    // Vertices are 64 bytes apart, so index 2 is at +128 and index 5 at +320.
    EXPECT_EQ(l.a[2], V + 128);
    EXPECT_EQ(l.a[3], V + 320);
    skyRenderFlags.set(c, 1);
    EXPECT_EQ(call<u32>(c, 0, _rwSkyIm2DRenderTriangle, V, 9, 0, 1, 7), 1u);
    auto t = calls_to(addr_of::skyIm2DTriangle)[0];
    // Bit 0 of the render flags picks the second code set.
    EXPECT_EQ(t.a[0], skyIm2DCodeSets + RwSkyIm2DCodeSet::SIZE);
    EXPECT_EQ(t.a[4], V + 448);
    EXPECT_EQ(call<u32>(c, 0, _rwSkyIm2DRenderPrimitive, 3, V, 12), 1u);
    ASSERT_EQ(calls_to(PRIM3).size(), 1u);
    EXPECT_EQ(calls_to(PRIM3)[0].a[2], V);
    EXPECT_EQ(calls_to(PRIM3)[0].a[3], 12u);
    const u32 IDX = 0x00A20000;
    EXPECT_EQ(call<u32>(c, 0, _rwSkyIm2DRenderIndexedPrimitive, 5, V, 9, IDX, 6), 1u);
    ASSERT_EQ(calls_to(IDX5).size(), 1u);
    EXPECT_EQ(calls_to(IDX5)[0].a[3], IDX);
    EXPECT_EQ(calls_to(IDX5)[0].a[4], 6u);
    // Types 0 and 6 lie just outside the table's primitives. They return 1 as a success would, and
    // the unchanged call count is what shows that nothing was drawn.
    size_t n = calls.size();
    for (u32 type : {0u, 6u}) {
        EXPECT_EQ(call<u32>(c, 0, _rwSkyIm2DRenderPrimitive, type, V, 3), 1u);
        EXPECT_EQ(call<u32>(c, 0, _rwSkyIm2DRenderIndexedPrimitive, type, V, 3, IDX, 3), 1u);
    }
    EXPECT_EQ(calls.size(), n);
}

}  // namespace
