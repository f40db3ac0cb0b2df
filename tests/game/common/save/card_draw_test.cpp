// The card screens' rectangles as camera 3's draw emits them: the same
// vertices on a never-used prim and on one an earlier user left its pivot,
// angle, depth and layer in.
#include "game/common/save/card_draw.h"
#include "support/game/main/b3d/b3d_fixture.h"
#include "support/game/main/b3d/b3d_quad_lists.h"
#include "support/game/main/b3d/prim_leftovers.h"

namespace {

class CardDrawTest : public B3DFixture {
protected:
    static constexpr u32 RWCAM = 0x00A10000, CAMFRAME = 0x00A11800;
    static constexpr s32 BAND = 7, QUAD = 9;
    static constexpr u32 COLOURS = 0x00A12000;

    void SetUp() override {
        B3DFixture::SetUp();
        init({2, 4, 4, 0, 4, 2, 4, 4, 16, 2, 2, 256});
        B3DDisplayRaster.set(c, 0x00A30000);
        B3DZRaster.set(c, 0x00A30100);
        for (u32 a : {addr_of::RwCameraClear, addr_of::RwCameraBeginUpdate, addr_of::RwCameraEndUpdate,
                      addr_of::B3D_SetDefaultRenderStates, addr_of::RwFrameUpdateObjects,
                      addr_of::RwCameraSetProjection, addr_of::_rwDMAAddPkt, addr_of::_rwDMAWaitQueue})
            fake(a, [](EeCtx* c) { ret(c, arg(c, 0)); });
        // A rotation, if a draw asked for one, turns the corners a quarter.
        fake(addr_of::B3D_MatrixRotateDegrees);
        fake(addr_of::RwV3dTransformPoints, quarter_turn_points);
        for (u32 i = 0; i < 20; i++) wr16(c, B3D_INDEX_LISTS + 2 * i, B3D_QUAD_INDEX_LISTS[i]);
        // Camera 3, the card screens' 2-D camera: no scene, near 1, far 101.
        wr32(c, RWCAM + 4, CAMFRAME);
        st<float>(c, RWCAM + 128, 1.0f);
        st<float>(c, RWCAM + 132, 101.0f);
        u32 k = camera(3);
        B3DCamera::camera.set(c, k, RWCAM);
        B3DCamera::scene.set(c, k, -1);
        B3DCamera::flags.set(c, k, 0x0001);
        append(B3D_CameraHead.addr, 12, k);
    }
    // A top band and a free quad as the backdrop builds them, drawn once.
    std::vector<Drawn> band_and_quad() {
        drawn.clear();
        sl_rect(c, prim(BAND), 0xF81, 1, 1, 1, 0, 512, 69, sl_rgba(5, 5, 5, 255));
        call(c, 0, addr_of::B3D_Link2DDrawPrim, BAND);
        wr32(c, COLOURS, 0xFFFFFFFF), wr32(c, COLOURS + 4, 0xFFFFFFFF);
        wr32(c, COLOURS + 8, 0xFFFFFFFF), wr32(c, COLOURS + 12, 0xFFFFFFFF);
        sl_quad(c, prim(QUAD), 0x4F81, 1, 0, COLOURS);
        sl_quad_box(c, prim(QUAD), 0.0f, 512.0f, 0.0f, 448.0f);
        call(c, 0, addr_of::B3D_Link2DDrawPrim, QUAD);
        b3d_draw_camera(c, camera(3));
        call(c, 0, addr_of::B3D_UnLink2DDrawPrim, BAND);
        call(c, 0, addr_of::B3D_UnLink2DDrawPrim, QUAD);
        return drawn;
    }
};

TEST_F(CardDrawTest, LeftoversInThePrimDoNotMoveTheRectangles) {
    std::vector<Drawn> fresh = band_and_quad();
    // The quad (priority 0) first, then the band (priority 1), both whole.
    ASSERT_EQ(fresh.size(), 2u);
    const float qx[4] = {0, 512, 512, 0}, qy[4] = {0, 0, 448, 448};
    const float bx[4] = {1, 513, 513, 1}, by[4] = {0, 0, 69, 69};
    for (u32 i = 0; i < 4; i++) {
        EXPECT_EQ(fresh[0].v[i][0], qx[i]) << i;
        EXPECT_EQ(fresh[0].v[i][1], qy[i]) << i;
        EXPECT_EQ(fresh[1].v[i][0], bx[i]) << i;
        EXPECT_EQ(fresh[1].v[i][1], by[i]) << i;
        EXPECT_EQ(fresh[1].v[i][2], 0.0f) << i;
    }

    // An earlier user's sprite: pivot x 18176, angle and z 32768.0, layer 2.
    fill_prim_leftovers(c, prim(0), 16);
    for (s32 n : {BAND, QUAD}) {
        B3D2DPrim::pivotX.set(c, prim(n), 18176);
        B3D2DPrim::angle.set(c, prim(n), 32768.0f);
        B3D2DPrim::z.set(c, prim(n), 32768.0f);
        B3D2DPrim::layer.set(c, prim(n), 2);
    }
    std::vector<Drawn> reused = band_and_quad();
    ASSERT_EQ(reused.size(), fresh.size());
    for (u32 k = 0; k < fresh.size(); k++) EXPECT_EQ(reused[k].v, fresh[k].v) << k;
}

}  // namespace
