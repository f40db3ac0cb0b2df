// The 3-D layer on the engine opened for real: the boot disc's executable
// data in guest memory, the engine started by B3D_InitSystem through its
// own start and the layer's cameras, textures and frame made on it, the
// frame's packets going through the runtime's DMA controller to the GS.
#include <vector>

#include "support/game/main/b3d/b3d_fixture.h"
#include "support/runtime/gs/gs_picture.h"
#include "support/tools/tools.h"
// (after the fixture)
#include "game/main/rw/core/rwcore.h"
#include "game/main/rw/engine/rwengine.h"
#include "game/main/lib/sce.h"
#include "runtime/gs/gpu.h"
#include "runtime/gs/gs.h"

namespace {

class EngineOpenTest : public B3DFixture {
protected:
    void SetUp() override {
        real_engine = true;
        B3DFixture::SetUp();
        init();
    }
    // The guest address of stream bytes put in the fixture's scratch room.
    u32 put_stream(const std::vector<u8>& b) {
        for (size_t i = 0; i < b.size(); i++) wr8(c, SCRATCH + (u32)i, b[i]);
        return SCRATCH;
    }
    // Pixels of the GS's whole memory whose colour (alpha aside) is `rgb`.
    static size_t pixels_of(u32 rgb) {
        std::vector<u32> vram(1024 * 1024);
        gs_dump_vram(vram.data());
        size_t n = 0;
        for (u32 v : vram) n += (v & 0xFFFFFF) == rgb;
        return n;
    }
};

TEST_F(EngineOpenTest, TheEngineStartsOnTheExecutablesData) {
    EXPECT_EQ((s32)rwEngineState.get(c), rwENGINESTATESTARTED);
    // The display and Z rasters of the 512 x 448 mode.
    for (u32 r : {B3DDisplayRaster.get(c), B3DZRaster.get(c)}) {
        ASSERT_NE(r, 0u);
        EXPECT_EQ(ld<s32>(c, r + 12), 512);
        EXPECT_EQ(ld<s32>(c, r + 16), 448);
    }
}

TEST_F(EngineOpenTest, ACameraIsReadFromTheBuiltInClumpAndGivenBack) {
    ASSERT_EQ(call<s32>(c, 0, B3D_CreateCamera, -1), 0);
    const u32 k = camera(0);
    EXPECT_NE(B3DCamera::camera.get(c, k), 0u);
    EXPECT_NE(B3DCamera::clump.get(c, k), 0u);
    EXPECT_EQ(B3D_CameraHead.get(c), k);
    ASSERT_EQ(call<s32>(c, 0, B3D_DelCamera, 0), 1);
    EXPECT_EQ(B3DCamera::clump.get(c, k), 0u);
    EXPECT_EQ(B3D_CameraHead.get(c), 0u);
    // The slot is taken again.
    EXPECT_EQ(call<s32>(c, 0, B3D_CreateCamera, -1), 0);
}

TEST_F(EngineOpenTest, ATextureIsMadeFromAnImageStreamAndGivenBack) {
    const u32 data = put_stream(image_chunk(16, 16, 32, 64, 16 * 64, 0));
    ASSERT_EQ(call<s32>(c, 0, addr_of::B3D_SetImageTexture, data, 1, 2, -1, -1), 0);
    const u32 t = texture(0);
    ASSERT_NE(B3DTexture::raster.get(c, t), 0u);
    ASSERT_NE(B3DTexture::texture.get(c, t), 0u);
    EXPECT_EQ(B3DTexture::width.get(c, t), 16);
    EXPECT_EQ(B3DTexture::height.get(c, t), 16);
    EXPECT_EQ(ld<u32>(c, B3DTexture::texture.get(c, t)), B3DTexture::raster.get(c, t));
    EXPECT_EQ(call<s32>(c, 0, addr_of::B3D_DelTexture, 0), 1);
    EXPECT_EQ(B3DTexture::raster.get(c, t), 0u);
    // A stream that holds no image makes none.
    EXPECT_EQ(
        call<s32>(c, 0, addr_of::B3D_SetImageTexture, put_stream({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), 1, 2, -1, -1),
        -1);
}

// A camera that clears the display raster: the frame pass sends the clear
// through the DMA manager to the GS, which fills the frame with its colour.
TEST_F(EngineOpenTest, AFrameClearsTheDisplayInTheGsMemory) {
    struct SoftwareGs {  // draws into the GS's memory, which is read back
        int saved = gpu_on;
        SoftwareGs() { gpu_on = 0; }
        ~SoftwareGs() { gpu_on = saved; }
    } sw;
    gs_reset();
    ASSERT_EQ(call<s32>(c, 0, B3D_CreateCamera, -1), 0);
    const u32 k = camera(0);
    B3DCamera::flags.set(c, k, 0x0001 | 0x0004);  // drawn, the picture cleared
    put(k + B3DCamera::clearColor.off, {0x12, 0x34, 0x56, 0xFF});
    EXPECT_EQ(pixels_of(0x563412), 0u);
    // Two frames as the frame loop ends them: the first frame's packets go
    // out when the second pass waits for the queue, a transfer at each of
    // the DMA manager's interrupts.
    vblank_clock(true);
    for (int frame = 0; frame < 2; frame++) {
        call(c, 0, addr_of::B3D_Main);
        call(c, 0, B3D_ShowRaster);
    }
    for (int i = 0; i < 4; i++) call(c, 0, sceGsSyncV, 0u);
    vblank_clock(false);
    EXPECT_GE(pixels_of(0x563412), 512u * 448u);
}

// The frames as the frame loop ends them show the camera's clear on the
// display: the picture of the displayed frame buffer is the clear colour
// all over.
TEST_F(EngineOpenTest, ThePictureOfTheDisplayIsTheFrameJustDrawn) {
    TempDir dir;
    SoftwareGs sw;
    ASSERT_EQ(call<s32>(c, 0, B3D_CreateCamera, -1), 0);
    const u32 k = camera(0);
    B3DCamera::flags.set(c, k, 0x0001 | 0x0004);
    put(k + B3DCamera::clearColor.off, {0x20, 0x40, 0x60, 0xFF});
    show_frames();
    GsPicture p = gs_picture(dir / "frame.ppm");
    EXPECT_EQ(p.width, 512);
    EXPECT_EQ(p.height, 448);
    EXPECT_EQ(p.lit, 512u * 448u);
    ASSERT_TRUE(p.written);
    std::string ppm = read_file(dir / "frame.ppm");
    const std::string head = "P6\n512 448\n255\n";
    ASSERT_EQ(ppm.size(), head.size() + 512 * 448 * 3);
    EXPECT_EQ(ppm.substr(0, head.size()), head);
    EXPECT_EQ(ppm.substr(head.size(), 3), "\x20\x40\x60");
    // Another colour: the next frames show it.
    put(k + B3DCamera::clearColor.off, {0x00, 0x00, 0x00, 0xFF});
    show_frames();
    EXPECT_EQ(gs_picture(dir / "black.ppm").lit, 0u);
}

}  // namespace
