// The widescreen camera patch on a synthetic camera, raster and frame in
// guest memory, with a counting fake in place of the engine's frame call.
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/main/rw/engine/rw_camera_wide.h"
#include "runtime/host/widescreen.h"
#include "support/game/game_fixture.h"
#include "support/tools/tools.h"

namespace {

constexpr u32 CAM = 0x100000, FRAME = 0x100200, RASTER = 0x100300, WIN = 0x100400;
constexpr float W = 0.5f, H = 0.375f;

class Widescreen : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        setenv("QORVEL_DATA", dir.path.c_str(), 1);
        widescreen_reload();
        rw_camera_wide_reset();
        fake(addr_of::RwFrameUpdateObjects);
        st<u32>(c, CAM + 4, FRAME);
        st<u32>(c, CAM + 96, RASTER);
        raster(640, 448);
    }
    void TearDown() override {
        unsetenv("QORVEL_DATA");
        unsetenv("QORVEL_WIDESCREEN");
        widescreen_reload();
        rw_camera_wide_reset();
        GameFixture::TearDown();
    }
    void raster(u32 w, u32 h) {
        st<u32>(c, RASTER + 12, w);
        st<u32>(c, RASTER + 16, h);
    }
    void set_window(u32 cam, float w, float h) {
        st<float>(c, WIN, w);
        st<float>(c, WIN + 4, h);
        c->r[R_A0].d[0] = cam;
        c->r[R_A1].d[0] = WIN;
        hle_RwCameraSetViewWindow(c);
        EXPECT_EQ(c->r[R_V0].w[0], cam);
    }
    void begin(u32 cam) {
        c->r[R_A0].d[0] = cam;
        c->r[R_A1].d[0] = 0x1234;
        c->r[R_RA].d[0] = 0x2468AC;
        hle_RwCameraBeginUpdate(c);
        EXPECT_EQ(c->r[R_A0].d[0], cam);
        EXPECT_EQ(c->r[R_A1].d[0], 0x1234u);
        EXPECT_EQ(c->r[R_RA].d[0], 0x2468ACu);
    }
    // The window in the camera must be exactly width x H with reciprocals.
    void expect_window(u32 cam, float width) {
        EXPECT_EQ(ld<float>(c, cam + 104), width);
        EXPECT_EQ(ld<float>(c, cam + 108), H);
        EXPECT_EQ(ld<float>(c, cam + 112), 1.0f / width);
        EXPECT_EQ(ld<float>(c, cam + 116), 1.0f / H);
    }
    size_t frame_calls() {
        size_t n = 0;
        for (const FakeCall& k : calls_to(addr_of::RwFrameUpdateObjects)) n += k.a[0] == FRAME;
        return n;
    }
    TempDir dir;
    const float wide = W * 4.0f / 3.0f;
};

TEST_F(Widescreen, SmallRasterKeepsTheGameWidthUntilItGrows) {
    // Until the camera's first begin-update its raster is not known to be small.
    set_window(CAM, W, H);
    expect_window(CAM, wide);
    EXPECT_EQ(frame_calls(), 1u);

    raster(256, 256);
    begin(CAM);
    expect_window(CAM, W);
    EXPECT_EQ(frame_calls(), 2u);
    set_window(CAM, W, H);  // small stays known
    expect_window(CAM, W);
    begin(CAM);             // nothing changed: no write
    EXPECT_EQ(frame_calls(), 3u);

    raster(640, 448);
    begin(CAM);
    expect_window(CAM, wide);
    EXPECT_EQ(frame_calls(), 4u);

    raster(256, 256);
    begin(CAM);
    raster(640, 224);  // not small: only the height is under its limit
    begin(CAM);
    expect_window(CAM, wide);
    raster(300, 448);  // not small either
    begin(CAM);
    expect_window(CAM, wide);
}

TEST_F(Widescreen, ToggleRewindowsAtTheNextBeginUpdate) {
    set_window(CAM, W, H);
    expect_window(CAM, wide);
    widescreen_toggle();
    EXPECT_EQ(read_file(dir / "widescreen"), "0\n");
    expect_window(CAM, wide);  // nothing happens at once
    begin(CAM);
    expect_window(CAM, W);
    widescreen_toggle();
    begin(CAM);
    expect_window(CAM, wide);
    EXPECT_EQ(read_file(dir / "widescreen"), "1\n");
}

TEST_F(Widescreen, CamerasWithoutFrameRasterOrEntry) {
    // No frame: the window is written without the engine call.
    constexpr u32 BARE = 0x101000;
    set_window(BARE, W, H);
    expect_window(BARE, wide);
    EXPECT_TRUE(calls_to(addr_of::RwFrameUpdateObjects).empty());
    // Not in the table, or without a raster: begin-update does nothing.
    st<u32>(c, 0x102000 + 96, RASTER);
    begin(0x102000);
    EXPECT_EQ(ld<float>(c, 0x102000 + 104), 0.0f);
    st<u32>(c, CAM + 96, 0);
    set_window(CAM, W, H);
    widescreen_toggle();
    begin(CAM);
    expect_window(CAM, wide);
}

TEST_F(Widescreen, SixtyFifthCameraReusesTheOldestEntry) {
    for (u32 i = 0; i < 65; i++) set_window(0x200000 + i * 0x100, W, H);
    raster(256, 256);
    // The first camera lost its entry: its begin-update finds nothing.
    st<u32>(c, 0x200000 + 96, RASTER);
    begin(0x200000);
    EXPECT_EQ(ld<float>(c, 0x200000 + 104), wide);
    // The second is still known.
    st<u32>(c, 0x200100 + 96, RASTER);
    begin(0x200100);
    EXPECT_EQ(ld<float>(c, 0x200100 + 104), W);
}

TEST_F(Widescreen, NothingWidenedWhenTheSettingIsOffOrWithoutTheGpuRenderer) {
    write_file(dir / "widescreen", "0\n");
    widescreen_reload();
    set_window(CAM, W, H);
    expect_window(CAM, W);
    write_file(dir / "widescreen", "1\n");
    widescreen_reload();
    gpu_on = 0;
    set_window(CAM, W, H);
    expect_window(CAM, W);
    gpu_on = 1;
}

}  // namespace
