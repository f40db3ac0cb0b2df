// The test fixture of the game's 3-D layer: the engine core fixture with the
// layer's pools carved by its own B3D_InitSystem over the game's counts (or
// a test's), the engine start faked, a device whose render-state functions
// keep a state table and log every set, logging 2-D primitive functions,
// and the game data the layer reads seeded (engine Z range, the blend-pair
// table, the material id name).
//
// With `real_engine` set before SetUp the fixture holds the boot disc's
// executable data instead (support/game/main/boot/boot_disc.h: the device record, the
// driver's request and render-state tables, the pipeline templates, the
// raster tables, the 2-D microprograms, the built-in camera clump) and
// init() starts the engine through its own start on it: the PS2 device
// opened and started by the driver, every plugin attached, the display and
// Z rasters made, the DMA manager's transfers run by the runtime's DMA
// controller (on the calling thread), the VIF and VU1 and the GS. No
// function of the engine is faked then, nor the device's. The vertical
// blanks the device's start waits for come from a clock of the fixture's
// while init() runs; a test that waits for more turns it on itself.
//
//     class PassTest : public B3DFixture {};
//     TEST_F(PassTest, ...) {
//         init();
//         u32 cam = camera(0);
//         ...
//     }
#pragma once
#include <array>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "support/game/main/rw/rw_fixture.h"
// (after the fixture)
#include "game/main/b3d/b3d.h"

class B3DFixture : public RwFixture {
protected:
    static constexpr u32 WORK = 0x728000;            // the game's work area
    static constexpr u32 CONFIG = 0x00A80000;        // the config record the fixture passes
    static constexpr u32 DEV_SET = 0x000F4000, DEV_GET = 0x000F4010, IM2D_PRIM = 0x000F4020,
                         IM2D_INDEXED = 0x000F4030;
    static constexpr std::array<s32, 12> GAME_COUNTS = {13, 281, 103, 0, 181, 346, 18, 25, 1833, 50, 6, 256};
    static constexpr float Z_NEAR = 16777215.0f, Z_FAR = 256.0f;  // the device's screen-Z range

    void SetUp() override;
    void TearDown() override;

    // Carves the pools through B3D_InitSystem (engine start faked, its
    // video mode logged in `engine_mode`; with `real_engine` the engine's
    // own start, asserted to answer 1).
    void init(const std::array<s32, 12>& counts = GAME_COUNTS);
    s32 engine_mode = -1;
    bool real_engine = false;
    // With `real_engine`: a host thread marks a vertical blank pending every
    // millisecond while on, as the kernel's timer thread does in the
    // program (interrupt handlers then run at the guest's preemption points,
    // whenever the blank comes; off, no handler runs but when a test says).
    void vblank_clock(bool on);
    // With `real_engine`: `frames` frames ended as the frame loop ends them
    // (B3D_Main, then B3D_ShowRaster) on the vblank clock, then vertical
    // blanks waited for. A frame's packets go out when the next pass waits
    // for the queue and its raster is shown at a later blank: after three
    // the display shows what the cameras draw now. The clock is left as it
    // was.
    void show_frames(int frames = 3);

    // Slot records.
    u32 model(s32 n) const { return slot(1, n); }
    u32 texture(s32 n) const { return slot(4, n); }
    u32 light(s32 n) const { return slot(6, n); }
    u32 camera(s32 n) const { return slot(7, n); }
    u32 prim(s32 n) const { return slot(8, n); }
    u32 particle(s32 n) const { return slot(9, n); }
    u32 dma(s32 n) const { return slot(10, n); }
    u32 cell(u32 pool, s32 n) const { return slot(pool, n); }
    u32 slot(u32 pool, s32 n) const;

    // The device's render states and the sets that reached it {state, value}.
    s32 state[32] = {};
    std::vector<std::pair<u32, s32>> sets;
    int gets = 0;
    // The vertices of every 2-D primitive drawn: {x, y, z, camz, invz} per vertex.
    struct Drawn {
        u32 type, count;
        std::vector<std::array<float, 5>> v;
    };
    std::vector<Drawn> drawn;

    // Links record `rec` into the list whose head is at `head`, at the end,
    // through the link field at `link`.
    void append(u32 head, u32 link, u32 rec);

private:
    std::thread vblank_clock_;
    std::atomic<bool> vblank_clock_on_{false};
};
