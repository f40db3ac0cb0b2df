// Cameras and the frame: the begin-update packet and widened frustum, the
// clear's sprite columns, the end of update, the flip and the small
// standard functions; and a begin-update and clear drawn by the software
// rasteriser.
#include <algorithm>
#include <cmath>

#include "support/game/main/rw/ps2/sky_fixture.h"
#include "runtime/ee/cpu.h"
#include "runtime/gs/gs.h"

namespace {

using Regs = std::vector<std::pair<u64, u32>>;
using R = ::RwRaster;

// Runs the camera functions on a hand-laid camera and raster and compares the GIF packet, the
// driver's register images and the faked calls with worked values. SetUp() gives a 640 x 448 frame
// buffer that matches the video mode, and tests call raster() to change it. begin() and clear()
// are normally passed through run(), which checks their result and returns the register writes.
// The last test leaves the packets to the DMA path instead and reads the pixels back from GS
// memory.
class SkyCameraTest : public SkyFixture {
protected:
    static constexpr u32 CAM = 0x00700000, RAS = 0x00710000, MODE = 0x00720000, COLOUR = 0x00730000;
    // Extension data sits at these offsets from the raster and camera structures. SetUp() hands
    // the same values to the driver, so both sides must change together.
    static constexpr s32 EXT_OFF = 0x200, CAM_EXT_OFF = 0x400;
    u32 mark = 0;
    // Error codes in the order raised, each read from the second word of the structure passed to
    // RwErrorSet.
    std::vector<s32> errors;

    void SetUp() override {
        SkyFixture::SetUp();
        open_dma();
        skyRasterExtOffset.set(c, EXT_OFF);
        skyCameraExtOffset.set(c, CAM_EXT_OFF);
        skyVideoModeStatePtr.set(c, MODE);
        st<s32>(c, MODE, 640);
        st<s32>(c, MODE + 4, 448);
        st<u32>(c, CAM + 96, RAS);
        raster(640, 448, 32, 2);
        skyFrustumWidening.set(c, 2048.0f);
        // Scales the clear colour's alpha: 255 * 0.5 = 127.5, which reaches the GS as 127.
        skyClearAlphaScale.set(c, 0.5f);
        st<u64>(c, skyDrawFrameEven, 0xE0E0);
        st<u64>(c, skyDrawFrameOdd, 0x0D0D);
        fake(addr_of::_rwSkyPipeSetupForCamera);
        fake(addr_of::RpSkyTexCacheRestore);
        fake(addr_of::RwErrorSet, [this](EeCtx* c) { errors.push_back(ld<s32>(c, arg(c, 0) + 4)); });
        // Reads all three components before writing, so input and output may be the same vector.
        // It returns the length, as the real function's callers may use it.
        fake(addr_of::_rwV3dNormalize, [](EeCtx* c) {
            u32 out = arg(c, 0), in = arg(c, 1);
            double x = ld<float>(c, in), y = ld<float>(c, in + 4), z = ld<float>(c, in + 8);
            double len = std::sqrt(x * x + y * y + z * z);
            st<float>(c, out, (float)(x / len));
            st<float>(c, out + 4, (float)(y / len));
            st<float>(c, out + 8, (float)(z / len));
            ret(c, (float)len);
        });
    }
    void raster(s32 w, s32 h, s32 depth, u8 type, s16 x = 0, s16 y = 0) {
        R::width.set(c, RAS, w);
        R::height.set(c, RAS, h);
        R::depth.set(c, RAS, depth);
        R::cType.set(c, RAS, type);
        R::nOffsetX.set(c, RAS, x);
        R::nOffsetY.set(c, RAS, y);
    }
    // The A+D pairs of the one GIF packet a call built, after its tag.
    Regs run(u32 fn_result_want, std::function<u32()> fn, u64* tag = nullptr) {
        // Starts the measured call on a fresh packet, so that mark is the address of its tag.
        call(c, 0, _rwDMAClosePkt);
        mark = dmaSprBase.get(c);
        EXPECT_EQ(fn(), fn_result_want);
        Regs out;
        u32 wp = dmaWritePtr.get(c);
        // A write pointer of 0 means that no packet is open, which is how a call that sends
        // nothing shows up as an empty list.
        if (wp == 0) return out;
        if (tag) *tag = ld<u64>(c, mark);
        // Only the first quadword is skipped as a tag. A call that built a second tag would have
        // it reported here as a register pair.
        for (u32 a = mark + 16; a < wp; a += 16) out.push_back({ld<u64>(c, a), ld<u32>(c, a + 8)});
        return out;
    }
    u32 begin() { return call<u32>(c, 0, _rwSkyCameraBeginUpdate, 0, CAM, 0); }
    u32 clear(u32 flags, u32 colour = COLOUR) { return call<u32>(c, 0, _rwSkyCameraClear, CAM, colour, flags); }
};

TEST_F(SkyCameraTest, CameraTextureGetsItsOwnFrameOffsetAndScissor) {
    raster(256, 256, 16, 5);
    u32 ext = RAS + EXT_OFF;
    RwSkyRasterExt::cacheLock.set(c, ext, 1);
    // TBP 0x1400 blocks, TBW 4, PSM 2: FBP 0x1400 / 32, FBW 4, PSM 2.
    RwSkyRasterExt::tex0Low.set(c, ext, 0x1400 | 4 << 14 | 2 << 20);
    skyTest1Image.set(c, 0x5000D);
    u64 tag = 0;
    Regs regs = run(1, [&] { return begin(); }, &tag);
    // NLOOP 9 with EOP (0x8000) and one register descriptor per loop, which is the A+D form.
    EXPECT_EQ(tag, 0x1000000000008009ull);
    // The raster is centred on 2048: 2048 - 256 / 2 = 1920, in 12.4 fixed point. The scissor is
    // inclusive, hence 255.
    u64 xy = (1920ull << 36) | (1920ull << 4), sc = 255ull << 16 | 255ull << 48, fr = 0xA0 | 4 << 16 | 2 << 24;
    // Offset, scissor, test and frame are each written for both GS contexts, so drawing with
    // either one hits the camera texture.
    EXPECT_EQ(regs, (Regs{{xy, 0x18}, {xy, 0x19}, {sc, 0x40}, {sc, 0x41}, {0x5000D, 0x47}, {0x5000D, 0x48},
                          {1, 0x45}, {fr, 0x4C}, {fr, 0x4D}}));
    EXPECT_EQ(skyFrame1Image.get(c), fr);
    EXPECT_EQ(skyXyoffset1Image.get(c), xy);
    EXPECT_EQ(calls_to(addr_of::_rwSkyPipeSetupForCamera).size(), 1u);
    EXPECT_EQ(skyFrameBegun.get(c), 1);
    // Not locked in the texture cache: nothing sent.
    RwSkyRasterExt::cacheLock.set(c, ext, 0);
    // Reset by hand so that the check below shows the failing call setting it again: the flag is
    // raised even when begin-update returns 0.
    skyFrameBegun.set(c, 0);
    EXPECT_TRUE(run(0, [&] { return begin(); }).empty());
    EXPECT_EQ(skyFrameBegun.get(c), 1);
}

TEST_F(SkyCameraTest, FrameBufferPicksTheDrawBufferAndTheFieldOffset) {
    raster(640, 448, 32, 2, 8, 4);
    skyScreenOffsetX.set(c, 1728);
    skyScreenOffsetY.set(c, 1824);
    skyTexCacheRestorePending.set(c, 1);
    Regs regs = run(1, [&] { return begin(); });
    ASSERT_EQ(regs.size(), 9u);
    EXPECT_EQ(regs[0].first, (1824ull << 36) | (1728ull << 4));
    // The raster's offset moves only the scissor, to 8..647 by 4..451. The XY offset above stays
    // at the screen offset.
    EXPECT_EQ(regs[2].first, 8ull | 4ull << 32 | 647ull << 16 | 451ull << 48);
    EXPECT_EQ(regs[6].first, 0u);  // depth 32: no dithering
    EXPECT_EQ(regs[7].first, 0xE0E0u);
    EXPECT_EQ(calls_to(addr_of::RpSkyTexCacheRestore).size(), 1u);
    EXPECT_EQ(skyTexCacheRestorePending.get(c), 0);
    // An odd flip state selects the other draw buffer, so FRAME is 0x0D0D in each case below.
    skyFlipState.set(c, 1);
    skyInterlaceFrame.set(c, 1);
    struct {
        u8 pending, field, paused;
        u64 bit;
    } cases[] = {{0, 0, 0, 0}, {1, 0, 0, 1}, {1, 1, 0, 0}, {1, 1, 1, 1}, {2, 0, 1, 1}};
    for (auto k : cases) {
        dmaFlipsPending.set(c, k.pending);
        dmaFlipField.set(c, k.field);
        dmaQueuePaused.set(c, k.paused);
        regs = run(1, [&] { return begin(); });
        // OFY starts at bit 32 with four fraction bits, so bit 35 is half a line.
        EXPECT_EQ((regs[0].first >> 35) & 1, k.bit) << (int)k.pending << (int)k.field << (int)k.paused;
        EXPECT_EQ(regs[7].first, 0x0D0Du);
    }
    dmaQueuePaused.set(c, 0);
}

TEST_F(SkyCameraTest, FrameBufferLargerThanTheModeFails) {
    skyFrame1Image.set(c, 0x1234);
    // One pixel wider than the mode is enough. The refusal has to come before any state changes,
    // so the frame image and the update count keep their values.
    raster(641, 448, 32, 2);
    EXPECT_TRUE(run(0, [&] { return begin(); }).empty());
    EXPECT_EQ(errors, std::vector<s32>{(s32)0x80000010u});
    EXPECT_EQ(skyFrame1Image.get(c), 0x1234u);
    EXPECT_EQ(skyCameraUpdateCount.get(c), 0);
}

TEST_F(SkyCameraTest, WidenedFrustumMatchesADoubleModel) {
    raster(512, 448, 32, 2);
    // Four corners at depth 1, then four around depth 8. The 8.5 and -8.25 break the symmetry, so
    // corners mixed up in the far set would give different results.
    const double corner[8][3] = {{-1, 1, 1}, {1, 1, 1},  {1, -1, 1},  {-1, -1, 1},
                                 {-8, 8, 8}, {8, 8, 8.5}, {8, -8, 8}, {-8, -8.25, 8}};
    for (u32 i = 0; i < 8; i++)
        for (u32 j = 0; j < 3; j++) st<float>(c, CAM + 292 + 12 * i + 4 * j, (float)corner[i][j]);
    // Forty bytes, two 20-byte planes, that must arrive unchanged at the start of the extension's
    // plane list.
    for (u32 i = 0; i < 40; i++) st<u8>(c, CAM + 148 + i, (u8)(i * 7));
    for (u32 i = 0; i < 16; i++) st<float>(c, CAM + 32 + 4 * i, (float)i);
    ASSERT_EQ(begin(), 1u);
    // The second call shows that widening starts from the camera's own corners each time. If it
    // built on the previous result, the corners would no longer match the single widening modelled
    // below.
    ASSERT_EQ(begin(), 1u);
    EXPECT_EQ(skyCameraUpdateCount.get(c), 2);
    EXPECT_EQ(ld<float>(c, skyViewMatrix + 60), 15.0f);

    // The model: widen each set of corners, then the four side planes.
    double k = 2048, fx = ((k - 256) / 256 - 1) * 0.5, fy = ((k - 224) / 224 - 1) * 0.5;
    double w[8][3];
    for (int s = 0; s < 8; s += 4) {
        const double* c0 = corner[s];
        const double *c1 = corner[s + 1], *c2 = corner[s + 2], *c3 = corner[s + 3];
        for (int j = 0; j < 3; j++) {
            // p moves corners 0 and 2 in opposite directions along one diagonal, and q does the
            // same for 1 and 3.
            double v = fy * (c1[j] - c2[j]), h = fx * (c3[j] - c2[j]), p = h + v, q = v - h;
            w[s][j] = c0[j] + p;
            w[s + 1][j] = c1[j] + q;
            w[s + 2][j] = c2[j] - p;
            w[s + 3][j] = c3[j] - q;
        }
    }
    u32 ext = CAM + CAM_EXT_OFF;
    for (u32 i = 0; i < 8; i++)
        for (u32 j = 0; j < 3; j++)
            EXPECT_NEAR(ld<float>(c, ext + 12 * i + 4 * j), w[i][j], 1e-4 * (1 + std::fabs(w[i][j]))) << i << j;
    for (u32 i = 0; i < 40; i++) EXPECT_EQ(ld<u8>(c, ext + 96 + i), (u8)(i * 7));
    // a and b are the corners whose edges from o span the plane, and p is the corner used for its
    // distance. The order of a and b sets the direction of the normal.
    struct {
        int a, b, o, p;
    } planes[] = {{1, 6, 5, 1}, {4, 1, 5, 1}, {3, 4, 7, 3}, {6, 3, 7, 3}};
    for (u32 n = 0; n < 4; n++) {
        auto [a, b, o, p] = planes[n];
        double u[3], v[3], cr[3];
        for (int j = 0; j < 3; j++) u[j] = w[a][j] - w[o][j], v[j] = w[b][j] - w[o][j];
        cr[0] = u[1] * v[2] - u[2] * v[1];
        cr[1] = u[2] * v[0] - u[0] * v[2];
        cr[2] = u[0] * v[1] - u[1] * v[0];
        double len = std::sqrt(cr[0] * cr[0] + cr[1] * cr[1] + cr[2] * cr[2]);
        // Side planes follow the 96 bytes of corners and the 40 copied bytes, at 20 bytes each:
        // the normal, the distance at +12 and three sign bytes at +16.
        u32 pl = ext + 136 + 20 * n;
        double d = 0;
        for (int j = 0; j < 3; j++) {
            double nj = cr[j] / len;
            d += nj * w[p][j];
            EXPECT_NEAR(ld<float>(c, pl + 4 * j), nj, 1e-4) << "plane " << n;
            // Each byte records whether that component of the normal is non-negative, with zero
            // counting as 1.
            EXPECT_EQ(ld<u8>(c, pl + 16 + j), nj >= 0 ? 1u : 0u) << "plane " << n;
        }
        EXPECT_NEAR(ld<float>(c, pl + 12), d, 1e-3 * (1 + std::fabs(d))) << "plane " << n;
    }
}

TEST_F(SkyCameraTest, ClearOfAFullFrameBuffer) {
    skyZbuf1Image.set(c, 0x100000000ull | 0x20);
    skyTest1Image.set(c, 0x5400F);
    // Bit 35 is the half-line field offset, set here so that its removal shows in the restored
    // value.
    skyXyoffset1Image.set(c, (1ull << 35) | 0x123);
    put(COLOUR, {0x10, 0x20, 0x30, 0xFF});
    u64 tag = 0;
    Regs regs = run(1, [&] { return clear(3); }, &tag);
    EXPECT_EQ(tag, 0x1000000000008000ull | 71);
    // Seven writes lead in, 640 / 32 = 20 strips take three each, and four restore the state: 7 +
    // 60 + 4.
    ASSERT_EQ(regs.size(), 71u);
    EXPECT_EQ(regs[0], std::make_pair(u64{0xE0E0}, 0x4Cu));      // FBMSK 0
    EXPECT_EQ(regs[1], std::make_pair(u64{0x20}, 0x4Eu));        // Z written
    EXPECT_EQ(regs[3], std::make_pair(u64{0x3000E}, 0x47u));     // tests off, ZTST ALWAYS
    EXPECT_EQ(regs[6], std::make_pair(u64{6}, 0x00u));
    EXPECT_EQ(regs[8], std::make_pair(u64{0x10 | 0x20 << 8 | 0x30 << 16 | 127u << 24}, 0x01u));
    EXPECT_EQ(regs[7].first, 0u);
    EXPECT_EQ(regs[9].first, (32ull << 4) | (448ull << 20));
    // The last strip, number 19, starts at x = 19 * 32 = 608.
    EXPECT_EQ(regs[7 + 3 * 19].first, (608ull << 4));
    EXPECT_EQ(regs[67], std::make_pair(u64{0xE0E0}, 0x4Cu));
    EXPECT_EQ(regs[68], std::make_pair(u64{0x100000020}, 0x4Eu));
    EXPECT_EQ(regs[69], std::make_pair(u64{0x123}, 0x18u));  // the half-line bit cleared
    EXPECT_EQ(regs[70], std::make_pair(u64{0x123}, 0x19u));
}

TEST_F(SkyCameraTest, ClearStripsOfAnUnalignedRasterAndZOnly) {
    raster(32, 20, 16, 2, 16, 8);
    skyZbuf1Image.set(c, 0x100000000ull | 0x20);
    Regs regs = run(1, [&] { return clear(2, 0); });  // no colour: its address is never read
    // Two strips between the same seven leading and four restoring writes.
    ASSERT_EQ(regs.size(), 3u * 2 + 11);
    EXPECT_EQ(regs[0].first, 0xFFFFFFFF0000E0E0ull);  // colour masked
    EXPECT_EQ(regs[1].first, 0x20u);
    EXPECT_EQ(regs[2].first, 1u);                     // depth 16: dithering
    std::vector<u64> strips;
    for (u32 i = 7; i < 13; i++) strips.push_back(regs[i].first);
    // The raster covers x 16..48 and y 8..28. The first strip starts at the raster's edge and the
    // second at the next multiple of 32, and both end at 48. The zero between the corners is the
    // colour, as none was given.
    EXPECT_EQ(strips, (std::vector<u64>{16 << 4 | 8ull << 20, 0, 48 << 4 | 28ull << 20, 32 << 4 | 8ull << 20, 0,
                                        48 << 4 | 28ull << 20}));
}

TEST_F(SkyCameraTest, EndOfUpdate) {
    skyFrameBegun.set(c, 1);
    // Ending an update on a frame buffer sends nothing. On a camera texture it sends TEXFLUSH
    // (0x3F), so later drawing doesn't sample stale texels.
    EXPECT_TRUE(run(1, [&] { return call<u32>(c, 0, _rwSkyCameraEndUpdate, 0, CAM, 0); }).empty());
    EXPECT_EQ(skyFrameBegun.get(c), 0);
    fake(addr_of::_rwSkyRasterBuildMipmapsGS);
    raster(64, 64, 32, 5);
    R::cFormat.set(c, RAS, 0x85);  // mipmapped, no automatic levels
    EXPECT_EQ(run(1, [&] { return call<u32>(c, 0, _rwSkyCameraEndUpdate, 0, CAM, 0); }),
              (Regs{{0, 0x3F}}));
    EXPECT_TRUE(calls_to(addr_of::_rwSkyRasterBuildMipmapsGS).empty());
    // Adds 0x10 to the format, and the levels are now built from the raster just drawn.
    R::cFormat.set(c, RAS, 0x95);
    run(1, [&] { return call<u32>(c, 0, _rwSkyCameraEndUpdate, 0, CAM, 0); });
    ASSERT_EQ(calls_to(addr_of::_rwSkyRasterBuildMipmapsGS).size(), 1u);
    EXPECT_EQ(calls_to(addr_of::_rwSkyRasterBuildMipmapsGS)[0].a[0], RAS);
}

TEST_F(SkyCameraTest, FlipAdvancesTheCounterAndAsksForARestore) {
    fake(addr_of::skyTexCacheEndFrame);
    fake(addr_of::_rpSkyFrameBufferRastersUpdate);
    skyFlipState.set(c, 5);
    EXPECT_EQ(call<u32>(c, 0, _rwSkyShowFrame, 0, 0, 0), 1u);
    EXPECT_EQ(skyFlipState.get(c), 6);
    EXPECT_EQ(calls_to(addr_of::_rpSkyFrameBufferRastersUpdate).size(), 1u);
    EXPECT_EQ(dmaFlipQueued.get(c), 1u);
    // The restore is asked for only once the word at +968 of the display context is non-zero, as
    // set for the second flip.
    EXPECT_EQ(skyTexCacheRestorePending.get(c), 0);
    st<u32>(c, skyDisplayContext + 968, 0x1000);
    EXPECT_EQ(call<u32>(c, 0, _rwSkyShowFrame, 0, 0, 0), 1u);
    EXPECT_EQ(skyTexCacheRestorePending.get(c), 1);
}

TEST_F(SkyCameraTest, PaletteLocksCountsAndSizes) {
    const u32 OUT = 0x00740000, TEX = 0x00750000, PAL = 0x00760000;
    fake(addr_of::RpSkyTexCacheReleaseRaster);
    fake(addr_of::skyTexCacheUploadPalette);
    R::cFormat.set(c, RAS, 0x05);  // not palettised
    EXPECT_EQ(call<u32>(c, 0, _rwSkyRasterPaletteLock, OUT, RAS, 1), 0u);
    R::cFormat.set(c, RAS, 0x25);
    R::palette.set(c, RAS, PAL);
    EXPECT_EQ(call<u32>(c, 0, _rwSkyRasterPaletteLock, OUT, RAS, 3), 1u);
    EXPECT_EQ(ld<u32>(c, OUT), PAL);
    // Lock mode 3 is kept in the private flags as 3 << 3 = 0x18.
    EXPECT_EQ(R::privateFlags.get(c, RAS), 0x18u);
    EXPECT_EQ(calls_to(addr_of::RpSkyTexCacheReleaseRaster).size(), 1u);  // the resident copy goes stale
    EXPECT_EQ(call<u32>(c, 0, _rwSkyRasterPaletteUnlock, 0, RAS, 0), 1u);
    EXPECT_EQ(R::privateFlags.get(c, RAS), 0u);
    R::cFormat.set(c, RAS, 0x26);  // 24-bit palette entries: refused
    R::privateFlags.set(c, RAS, 0x10);
    EXPECT_EQ(call<u32>(c, 0, _rwSkyRasterPaletteUnlock, 0, RAS, 0), 0u);
    EXPECT_EQ(errors, std::vector<s32>{(s32)0x8000000Du});
    // A refused unlock leaves the lock flag set, so the raster still counts as locked afterwards.
    EXPECT_EQ(R::privateFlags.get(c, RAS), 0x10u);
    R::palette.set(c, RAS, 0);  // no palette: TRUE, flags kept
    EXPECT_EQ(call<u32>(c, 0, _rwSkyRasterPaletteUnlock, 0, RAS, 0), 1u);
    EXPECT_EQ(R::privateFlags.get(c, RAS), 0x10u);
    // A palette uploaded on its own goes to the resident copy.
    R::cFormat.set(c, RAS, 0x45);
    R::cFlags.set(c, RAS, 0x40);
    R::palette.set(c, RAS, PAL);
    R::privateFlags.set(c, RAS, 0x11);
    RwSkyRasterExt::cacheEntry.set(c, RAS + EXT_OFF, 0x9000);
    EXPECT_EQ(call<u32>(c, 0, _rwSkyRasterPaletteUnlock, 0, RAS, 0), 1u);
    EXPECT_EQ(calls_to(addr_of::skyTexCacheUploadPalette).size(), 1u);
    // Only the palette lock bit goes. Bit 0x01 survives, so 0x11 becomes 0x01.
    EXPECT_EQ(R::privateFlags.get(c, RAS), 0x01u);

    EXPECT_EQ(call<u32>(c, 0, _rwSkyRasterCountMipLevels, OUT, RAS, 0), 0u);  // no pixels
    R::cpPixels.set(c, RAS, 0x1000);
    R::cFormat.set(c, RAS, 0x85);
    // MXL is the field at bits 2 to 4 of TEX1: 0x0C >> 2 = 3 is the highest level, which makes 4
    // levels with the base.
    RwSkyRasterExt::tex1Low.set(c, RAS + EXT_OFF, 0x0C);
    EXPECT_EQ(call<u32>(c, 0, _rwSkyRasterCountMipLevels, OUT, RAS, 0), 1u);
    EXPECT_EQ(ld<s32>(c, OUT), 4);

    // Length plus terminator, rounded up to four: "abc" and the empty string both take 4 bytes.
    fake(addr_of::_rwStringStreamGetSize, [this](EeCtx* c) { ret(c, (u32)((text(arg(c, 0)).size() + 4) & ~3u)); });
    st<u32>(c, TEX, RAS);
    put_text(TEX + 16, "abc");
    put_text(TEX + 48, "");
    RwSkyRasterExt::texelBytes.set(c, RAS + EXT_OFF, 1000);
    RwSkyRasterExt::paletteBytes.set(c, RAS + EXT_OFF, 80);
    EXPECT_EQ(call<u32>(c, 0, _rwSkyNativeTextureSize, OUT, TEX, 0), 1u);
    // Each string adds a 12-byte chunk header to its 4 bytes. The total is 20 + 16 + 16 + 1000 +
    // 80 + 100 = 1232.
    EXPECT_EQ(ld<s32>(c, OUT), 20 + (4 + 12) + (4 + 12) + 1000 + 80 + 100);
    EXPECT_EQ(call<u32>(c, 0, _rwSkyTextureAttachRaster, TEX + 0x100, RAS, 0), 1u);
    EXPECT_EQ(ld<u32>(c, TEX + 0x100), RAS);
    EXPECT_EQ(call<u32>(c, 0, _rwSkyStandardNop, 0, 0, 0), 1u);
    EXPECT_EQ(call<u32>(c, 0, _rwSkyStandardNotSupported, 0, 0, 0), 0u);
}

// ---- Through the DMA controller, VIF1, the GIF and the software rasteriser ----------

TEST_F(SkyCameraTest, BeginUpdateAndClearFillTheDrawBuffer) {
    // Restores gpu_on from its destructor, so a failed ASSERT, which returns from the test at
    // once, can't leave the setting changed for later tests.
    struct SoftwareGs {
        int saved = gpu_on;
        SoftwareGs() { gpu_on = 0; }
        ~SoftwareGs() { gpu_on = saved; }
    } sw;
    gs_reset();
    // A pattern that differs from both the clear colour and Z 0, so an untouched pixel is seen as
    // one.
    std::fill(gs_vram, gs_vram + GS_VRAM_WORDS, 0xAAAAAAAAu);
    // Buffer 0 draws at page 0, 640 wide, PSMCT32; Z at page 280, PSMZ32,
    // masked outside clears. Alpha test on and Z test GEQUAL, as a game
    // leaves them: the clear must not be held back by either.
    st<u64>(c, skyDrawFrameEven, 10ull << 16);
    skyZbuf1Image.set(c, 280 | 1ull << 32);
    skyTest1Image.set(c, 0x5000D);
    skyScreenOffsetX.set(c, 2048 - 320);
    skyScreenOffsetY.set(c, 2048 - 224);
    put(COLOUR, {0x10, 0x20, 0x30, 0xFF});
    ASSERT_EQ(begin(), 1u);
    ASSERT_EQ(clear(3), 1u);
    // begin() and clear() only build packets. This hands them to the DMA queue, and the loop below
    // lets it run.
    call(c, 0, _rwDMAForceBufferSwap);
    // Bounded, so a queue that never drains fails the assertion below and doesn't hang the test.
    for (int i = 0; i < 8 && dmaInFlight.get(c) != 0; i++) preempt(c);
    ASSERT_EQ(dmaInFlight.get(c), 0u);

    const u32 colour = 0x10 | 0x20 << 8 | 0x30 << 16 | 127u << 24;  // alpha 255 scaled by 0.5
    const GsFmt ct32{GK_32, 0}, z32{GK_32, 1};
    // Mismatches are counted, so a broken clear reports one number and not up to 286,720 failures.
    u32 bad_colour = 0, bad_z = 0;
    for (u32 y = 0; y < 448; y++)
        for (u32 x = 0; x < 640; x++) {
            bad_colour += gs_pixel_read(ct32, 0, 10, x, y) != colour;
            // The reader takes its base in blocks, and a page has 32 of them, hence 280 * 32.
            bad_z += gs_pixel_read(z32, 280 * 32, 10, x, y) != 0;
        }
    EXPECT_EQ(bad_colour, 0u);
    EXPECT_EQ(bad_z, 0u);
    for (u32 x : {0u, 320u, 639u}) {  // the row below the buffer is left alone
        EXPECT_EQ(gs_pixel_read(ct32, 0, 10, x, 448), 0xAAAAAAAAu) << x;
        EXPECT_EQ(gs_pixel_read(z32, 280 * 32, 10, x, 448), 0xAAAAAAAAu) << x;
    }
    // The camera's Z mask and offset are back for what is drawn next.
    EXPECT_EQ(gs_regs.zbuf[0], 280 | 1ull << 32);
    EXPECT_EQ(gs_regs.xyoffset[0], (u64)(2048 - 224) << 36 | (u64)(2048 - 320) << 4);
}

}  // namespace
