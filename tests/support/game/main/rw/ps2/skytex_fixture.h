// The test fixture of the driver's texture side: the graphics driver fixture
// with the texture cache's game data seeded (slot count, the MXL entry
// table, the palette rectangle tables, the blit case tables, the extension
// rebuild's format case table), rasters with extensions built by hand, a
// checker of the cache's ring invariants, and the frame's DMA run through
// the DMA controller, VIF1 and the GIF.
#pragma once
#include <string>
#include <vector>

#include "support/game/main/rw/ps2/sky_fixture.h"
// (after the fixture)
#include "game/main/rw/ps2/skytexcache.h"

class SkyTexFixture : public SkyFixture {
protected:
    static constexpr u32 EXT_OFF = 0x40;            // extension offset in a raster
    static constexpr u32 RASTERS = 0x00800000;      // raster records, 0x100 apart
    static constexpr u32 PIXELS = 0x00900000;       // pixel memory the tests hand out

    void SetUp() override;

    // A raster record at RASTERS + 0x100 * n: its own parent, type `type`,
    // width, height, depth, stride (width * depth / 8), the extension's GS
    // size in words, TEX0 with the PSM and TBW given.
    u32 raster(u32 n, s32 w, s32 h, s32 d, u32 gs_words, u8 type = 4, u32 psm = 0, u32 tbw = 1);
    u32 ext(u32 r) { return r + EXT_OFF; }
    u32 pixels_for(u32 bytes);  // 16-aligned block of zeroed memory
    u32 pixel_next = PIXELS;

    // The cache opened over [start, start + size) with `slots` slots.
    void open_cache(u32 start, u32 size, u32 slots = 16);
    // The uploads the cache queued, as {raster, word address, speculative},
    // when the upload is faked (fake_upload).
    struct Upload {
        u32 raster, address, speculative;
    };
    std::vector<Upload> uploads;
    void fake_upload();

    // The cache's ring invariants; an empty text when they hold.
    std::string check_ring();

    // The GS registers queued as A+D pairs since `from` in the staging
    // packets (tags dropped), and the staging start to pass as `from`.
    u32 mark();
    std::vector<std::pair<u64, u32>> staged_regs(u32 from);

    // The frame's chains run through the DMA controller, VIF1 and the GIF.
    void run_frame();
};
