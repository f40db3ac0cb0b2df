// Device start end to end over the kernel, the DMA controller (worker off),
// the GIF and the GS: GS memory wiped, the GS memory map of the buffers, the
// environments and the default drawing state.
#include <atomic>
#include <chrono>
#include <thread>

#include "support/game/main/rw/ps2/sky_fixture.h"
#include "runtime/ee/kernel.h"
#include "runtime/gs/gs.h"
#include "runtime/gs/gs_shown.h"

namespace {

using M = RwSkyVideoMode;
// Tests read register words straight from this context. Drawing environments have FRAME at +96,
// +224 and +464, with ZBUF 16 bytes after it, and the second display environment has DISPFB at
// +56.
constexpr u32 DC = skyDisplayContext;

// Starts the device on a software GS and reads back the memory map, the display and the drawing
// state. row() writes a video mode and makes it current, and start() then runs the real start code
// with the texture cache and the field copy builder faked. Throughout each test a host thread
// raises vertical blanks, standing in for the display hardware. A second start within one test
// needs the DMA closed and the started flag cleared first.
class SkyStartTest : public SkyFixture {
protected:
    // Shared with the vertical blank thread and cleared in TearDown() to end its loop, hence
    // atomic.
    std::atomic<bool> ticking{true};
    std::thread vblanks;
    int saved_gpu_on = 0;

    void SetUp() override {
        SkyFixture::SetUp();
        saved_gpu_on = gpu_on;
        gpu_on = 0;  // primitives go to the software rasteriser
        gs_reset();
        seed_state_tables();
        for (u32 a :
             {addr_of::skyTexCacheOpenCache, addr_of::skyTexCacheCloseCache, addr_of::_rwSkyBuildFieldCopyPackets})
            fake(a);
        // An END tag with no data, so a transfer from this chain finishes at once.
        put_qw(c, skyStartChain, 0x70000000, 0, 0, 0);  // END
        skyDefaultAlpha.set(c, ALPHA_SRCALPHA_INVSRC);
        skyZBufferDepth.set(c, 32);
        vblanks = std::thread([this] {
            while (ticking.load()) {
                kernel_raise_vblank();
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        });
    }
    void TearDown() override {
        ticking.store(false);
        // Joined before the base class tears down, since the thread calls into the kernel until it
        // ends. Destroying a thread that is still joinable would also end the whole program.
        vblanks.join();
        gpu_on = saved_gpu_on;
        SkyFixture::TearDown();
    }
    void row(u32 n, s32 w, s32 h, s32 d, u32 flags) {
        u32 r = skyVideoModeTable + 24 * n;
        M::width.set(c, r, w);
        M::height.set(c, r, h);
        M::depth.set(c, r, d);
        M::flags.set(c, r, flags);
        M::format.set(c, r, 0);
        skyCurrentVideoMode.set(c, (s32)n);
    }
    u32 start() { return call<u32>(c, 0, _rwSkyDeviceStart); }
    // FBP is the low nine bits of FRAME, DISPFB and ZBUF, counted in pages of 2048 words.
    u32 fbp(u32 a) { return (u32)(ld<u64>(c, a) & 0x1FF); }
};

TEST_F(SkyStartTest, StartWipesGsMemoryAndMapsTheBuffers) {
    std::fill(gs_vram, gs_vram + GS_VRAM_WORDS, 0xAAAAAAAAu);
    row(89, 640, 448, 32, 0);
    ASSERT_EQ(start(), 1u);
    for (u32 w : {0u, 1000u, 0x7FFFFu, 0xD2000u, 0xFFFFFu}) EXPECT_EQ(gs_vram[w], 0u) << std::hex << w;
    EXPECT_EQ(skyDeviceStarted.get(c), 1);
    // A 32-bit page is 64 x 32 pixels, so 640 x 448 takes 10 * 14 = 140 pages. The buffers sit at
    // 0 and 140 and Z at 280.
    EXPECT_EQ((ld<u64>(c, DC + 56)) & 0x1FF, 140u);  // display buffer 1
    EXPECT_EQ(fbp(DC + 96), 140u);
    EXPECT_EQ(fbp(DC + 224), 140u);
    EXPECT_EQ(fbp(DC + 464), 0u);
    for (u32 zb : {DC + 112, DC + 240, DC + 480, DC + 608}) EXPECT_EQ(fbp(zb), 280u);
    // Textures begin after the third area: 420 pages * 2048 words = 0xD2000. What remains of the
    // 0x100000 words, 0x2E000, goes to the cache.
    EXPECT_EQ(skyTextureAreaStart.get(c), 0xD2000);
    ASSERT_EQ(calls_to(addr_of::skyTexCacheOpenCache).size(), 1u);
    EXPECT_EQ(calls_to(addr_of::skyTexCacheOpenCache)[0].a[0], 0xD2000u);
    EXPECT_EQ(calls_to(addr_of::skyTexCacheOpenCache)[0].a[1], 0x2E000u);
    EXPECT_TRUE(calls_to(addr_of::_rwSkyBuildFieldCopyPackets).empty());
    // Images of drawing environment 1 of buffer 0, and the state read back.
    EXPECT_EQ(skyFrame1Image.get(c), ld<u64>(c, DC + 96));
    EXPECT_EQ(skyScreenOffsetX.get(c), 2048u - 320u);
    EXPECT_EQ(skyScreenOffsetY.get(c), 2048u - 224u);
    EXPECT_EQ(ld<u64>(c, DC + 208) & 0x140B, 0x140Bu);
    EXPECT_EQ(skyFlipState.get(c), 1);
    EXPECT_NE(dmaBlockBase.get(c), 0u);
    EXPECT_EQ(skyFogEndFromCamera.get(c), 1);
    for (auto [state, want] : {std::pair{6u, 1u}, {8u, 1u}, {9u, 2u}, {7u, 2u}, {10u, 5u}, {20u, 2u}}) {
        // A value no state is expected to have, so a call that returns 1 without storing anything
        // is caught.
        st<u32>(c, 0x00700000, 0xDEAD);
        EXPECT_EQ(call<u32>(c, 0, _rwSkyGetRenderState, state, 0x00700000), 1u) << state;
        EXPECT_EQ(ld<u32>(c, 0x00700000), want) << state;
    }
}

// The display the start sets up is shown: read circuit 2 carries display
// buffer 0 at the mode's size, and the driver's flip moves it to buffer 1
// (its circuit-1 writes, zero without line blending, show nothing).
TEST_F(SkyStartTest, TheStartedDisplayShowsTheFlippedBuffer) {
    row(76, 512, 448, 32, 0x4);
    ASSERT_EQ(start(), 1u);
    GsShown s = gs_shown_now(1);
    EXPECT_EQ(s.circuit, 2);
    EXPECT_EQ(s.width, 512);
    EXPECT_EQ(s.height, 448);
    EXPECT_EQ(s.fbp, 0u);
    // DISPFB's width is in units of 64 pixels: 512 / 64 = 8.
    EXPECT_EQ(s.fbw, 8u);
    fake(addr_of::_rwDMAKickQueue);
    // Lines up a flip by hand: enough vertical syncs have passed, buffer 1 is the target and the
    // queue is paused for it. Calling the handler then performs the flip, with the queue kick
    // faked so that no packets follow.
    dmaVSyncCount.set(c, dmaMinVSyncCount.get(c));
    dmaFlipContext.set(c, DC);
    dmaFlipBuffer.set(c, 1);
    dmaQueuePaused.set(c, 1);
    call(c, 0, _rwDMAVSyncHandler, 2);
    s = gs_shown_now(1);
    EXPECT_EQ(s.circuit, 2);
    EXPECT_EQ(s.fbp, fbp(DC + 56));
    EXPECT_NE(s.fbp, 0u);
    EXPECT_EQ(s.width, 512);
}

TEST_F(SkyStartTest, FsaaAndSixteenBitMaps) {
    row(3, 640, 448, 32, 0x100);
    ASSERT_EQ(start(), 1u);
    // The display buffer has half the lines, so it takes 10 * 7 = 70 pages. Both drawing
    // environments share one full-height buffer behind it at page 70, and Z follows at 70 + 140 =
    // 210.
    EXPECT_EQ(M::height.get(c, skyVideoModeState + 24), 224);
    EXPECT_EQ(fbp(DC + 464), 70u);
    EXPECT_EQ(fbp(DC + 96), 70u);
    EXPECT_EQ(fbp(DC + 112), 210u);
    EXPECT_EQ(calls_to(addr_of::_rwSkyBuildFieldCopyPackets).size(), 1u);
    call(c, 0, _rwDMADmaClose);
    skyDeviceStarted.set(c, 0);
    skyDisplayWidthOverride.set(c, 0);
    row(4, 512, 448, 16, 0);
    skyZBufferDepth.set(c, 16);
    ASSERT_EQ(start(), 1u);
    // A 16-bit page is 64 x 64 pixels, so 512 x 448 takes 8 * 7 = 56 pages, and Z comes after two
    // buffers at 112.
    EXPECT_EQ(fbp(DC + 96), 56u);
    EXPECT_EQ((ld<u64>(c, DC + 96) >> 24) & 0x3F, 0xAu);   // PSMCT16S
    EXPECT_EQ((ld<u64>(c, DC + 112) >> 24) & 0xF, 0xAu);   // PSMZ16S
    EXPECT_EQ(fbp(DC + 112), 112u);
}

TEST_F(SkyStartTest, FieldModeLineBlendingAndRefusedModes) {
    row(5, 640, 448, 32, 0x202);
    ASSERT_EQ(start(), 1u);
    u64 saved = ld<u64>(c, DC + 816);
    EXPECT_EQ((saved >> 43) & 0x7FF, 0u);
    // Circuit 1 reads one line lower than the saved setting, and the next check has it show one
    // line less, so it doesn't read past the buffer's end.
    EXPECT_EQ((ld<u64>(c, DC + 16) >> 43) & 0x7FF, 1u);  // DBY = 1
    EXPECT_EQ(((ld<u64>(c, DC + 24) >> 44) & 0x7FF), ((ld<u64>(c, DC + 824) >> 44) & 0x7FF) - 1);
    // Both read circuits are on, and the ALP byte of 0x80 below mixes them about half and half,
    // which blends neighbouring lines.
    EXPECT_EQ(ld<u64>(c, DC) & 3, 3u);
    EXPECT_EQ(ld<u8>(c, DC + 1), 0x80u);
    call(c, 0, _rwDMADmaClose);
    skyDeviceStarted.set(c, 0);
    row(6, 640, 400, 32, 0);  // no output mode for 400 lines
    EXPECT_EQ(start(), 0u);
    EXPECT_EQ(skyDeviceStarted.get(c), 0);
}

TEST_F(SkyStartTest, FinaliseStartMakesTheFrameBufferRasters) {
    const u32 RASTERS = 0x00780000, EXT_OFF = 0x80;
    skyRasterExtOffset.set(c, EXT_OFF);
    u32 made = 0;
    // Stores width, height and depth as passed and hands out rasters 0x100 apart. The gap leaves
    // room for the extension at +0x80.
    fake(addr_of::RwRasterCreate, [&](EeCtx* c) {
        u32 r = RASTERS + 0x100 * made++;
        st<s32>(c, r + 12, arg<s32>(c, 0));
        st<s32>(c, r + 16, arg<s32>(c, 1));
        st<s32>(c, r + 20, arg<s32>(c, 2));
        ret(c, r);
    });
    // Captured by reference, so changing it later makes the same fake report failure.
    u32 finalise_result = 1;
    fake(addr_of::_rwSkyRasterFinaliseStart, [&](EeCtx* c) { ret(c, finalise_result); });
    for (u32 a : {addr_of::_rwSkyOverloadPipelines, addr_of::_rwSkyUnOverloadPipelines, addr_of::_rwMatrixSetMultFn,
                  addr_of::_rwVectorSetMultFn})
        fake(a);
    row(3, 640, 448, 32, 0x100);  // FSAA mode 0
    ASSERT_EQ(start(), 1u);
    ASSERT_EQ(call<u32>(c, 0, _rwSkyDeviceFinaliseStart), 1u);
    ASSERT_EQ(calls_to(addr_of::_rwMatrixSetMultFn).size(), 1u);
    EXPECT_EQ(calls_to(addr_of::_rwMatrixSetMultFn)[0].a[0], addr_of::matrixASMMult);
    ASSERT_EQ(calls_to(addr_of::_rwVectorSetMultFn).size(), 1u);
    EXPECT_EQ(calls_to(addr_of::_rwVectorSetMultFn)[0].a[3], addr_of::vectorASMMultVectors);
    EXPECT_EQ(ld<float>(c, skyViewMatrix + 20), 1.0f);
    EXPECT_EQ(ld<u32>(c, skyViewMatrix + 12) & 0x20003, 0x20003u);
    EXPECT_EQ((u32)skyCameraUpdateCount.get(c), 0xDEADDEADu);
    u32 draw = skyDrawBufferRaster.get(c), disp = skyDisplayBufferRaster.get(c);
    ASSERT_NE(draw, 0u);
    ASSERT_NE(disp, 0u);
    // Texture sizes are powers of two, so 640 x 448 is rounded up to 1024 x 512, and the 224-line
    // display buffer to 256 lines.
    EXPECT_EQ(ld<s32>(c, draw + 12), 1024);
    EXPECT_EQ(ld<s32>(c, draw + 16), 512);
    EXPECT_EQ(ld<s32>(c, disp + 16), 256);
    EXPECT_EQ(ld<u8>(c, draw + 32), 0x85u);
    u32 dtex = ld<u32>(c, draw + EXT_OFF + 8);
    EXPECT_EQ((dtex >> 14) & 0x3F, 10u);  // TBW
    EXPECT_EQ((dtex >> 26) & 0xF, 10u);   // TW
    // TH straddles two words: its low two bits end the first and its high two start the second.
    // Here they give 9, for 512 lines.
    EXPECT_EQ((dtex >> 30) | (ld<u32>(c, draw + EXT_OFF + 12) & 3) << 2, 9u);  // TH
    // Flip state 1: drawing environment +96 and display environment 0.
    EXPECT_EQ(ld<u32>(c, draw + EXT_OFF + 88), skyFrameBufferSlots);
    EXPECT_EQ(ld<u32>(c, disp + EXT_OFF + 88), skyFrameBufferSlots + 32);
    // TBP counts blocks of 64 words: page 70 is 70 * 2048 / 64 = 2240.
    EXPECT_EQ(dtex & 0x3FFF, 70u * 2048 / 64);
    // After a flip: +464 and display environment 1; the old entries let go.
    skyFlipState.set(c, 2);
    call(c, 0, _rpSkyFrameBufferRastersUpdate);
    EXPECT_EQ(ld<u32>(c, draw + EXT_OFF + 88), skyFrameBufferSlots + 16);
    EXPECT_EQ(ld<u32>(c, disp + EXT_OFF + 88), skyFrameBufferSlots + 48);
    EXPECT_EQ(ld<u32>(c, skyFrameBufferSlots), 0u);
    EXPECT_EQ(ld<u32>(c, skyFrameBufferSlots + 16), draw);
    // A failing raster finalisation undoes the overloading.
    finalise_result = 0;
    EXPECT_EQ(call<u32>(c, 0, _rwSkyDeviceFinaliseStart), 0u);
    EXPECT_EQ(calls_to(addr_of::_rwSkyUnOverloadPipelines).size(), 1u);
    // Still the one call from the first run, so the failure is handled before the matrix functions
    // are installed again.
    EXPECT_EQ(calls_to(addr_of::_rwMatrixSetMultFn).size(), 1u);
}

TEST_F(SkyStartTest, ResumeAfterSuspend) {
    fake(addr_of::RpSkyTexCacheFlush);
    row(89, 640, 448, 32, 0);
    ASSERT_EQ(start(), 1u);
    EXPECT_EQ(call<u32>(c, 0, RpSkyResume), 0u);  // not suspended: nothing
    EXPECT_EQ(skyFlipState.get(c), 1);
    ASSERT_EQ(call<u32>(c, 0, RpSkySuspend), 1u);
    EXPECT_EQ(dmaVSyncHandlerId.get(c), -1);
    // Overwrites GS memory while suspended, so the final check shows that resume wipes it again.
    std::fill(gs_vram, gs_vram + GS_VRAM_WORDS, 0x5555u);
    // Resume returns 0 here too, as it did when there was nothing to resume, so only the state
    // checked below shows that it ran.
    EXPECT_EQ(call<u32>(c, 0, RpSkyResume), 0u);
    EXPECT_EQ(skyDeviceSuspended.get(c), 0);
    EXPECT_EQ(skyFlipState.get(c), 2);
    EXPECT_NE(dmaVSyncHandlerId.get(c), -1);
    // Resume wipes GS memory, so textures the cache still counted as resident would be gone
    // without this flush.
    EXPECT_EQ(calls_to(addr_of::RpSkyTexCacheFlush).size(), 1u);
    EXPECT_EQ(gs_vram[0x1234], 0u);
}

}  // namespace
