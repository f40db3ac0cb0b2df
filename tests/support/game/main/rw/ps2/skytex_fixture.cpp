// The test fixture of the driver's texture side.
#include "support/game/main/rw/ps2/skytex_fixture.h"

#include <set>
#include <sstream>

namespace {
using X = RwSkyRasterExt;
using R = ::RwRaster;
using TC = RwSkyTexCache;
using SE = RwSkyTexCacheEntry;
// Prepares the texture cache's data, builds raster records by hand and checks what the cache and
// the DMA staging area hold afterwards. A test usually makes rasters, opens the cache with
// open_cache, runs driver code and then calls check_ring, which reads the slots straight from
// guest memory. For register output, mark gives the position from which staged_regs later decodes
// packets, while run_frame sends the queued chains through the hardware model. This constant is
// the guest address of the one cache record that the accessors here work on.
constexpr u32 TCA = RwSkyTexCacheAddr;
}  // namespace

void SkyTexFixture::SetUp() {
    SkyFixture::SetUp();
    skyRasterExtOffset.set(c, (s32)EXT_OFF);
    // The cache is enabled but has no area yet: start, size and lowest start stay at -1 until
    // open_cache is called.
    TC::enabled.set(c, TCA, 1);
    TC::start.set(c, TCA, -1);
    TC::size.set(c, TCA, -1);
    TC::lowestStart.set(c, TCA, -1);
    // skyUpLoadRaster's MXL entries: level 0, MIPTBP1 for 1-3, MIPTBP2 for 4-6.
    for (u32 m = 0; m < 7; m++) st<u32>(c, skyUpLoadMxlTable + 4 * m, m == 0 ? 0x1DF55C : m <= 3 ? 0x1DF4D8 : 0x1DF454);
    // Palette rectangles: 4-bit 8 x 2, 8-bit 16 x 16.
    for (u32 d = 1; d <= 8; d++) {
        // The tables are indexed by depth minus 1. Depths 1 to 4 get 8 x 2, room for 16 entries,
        // and 5 to 8 get 16 x 16, room for 256.
        u32 w = d <= 4 ? 8 : 16, h = d <= 4 ? 2 : 16;
        for (u32 t : {skyPaletteWidthTable, skyPaletteWidthTable2}) st<u32>(c, t + 4 * (d - 1), w);
        for (u32 t : {skyPaletteHeightTable, skyPaletteHeightTable2}) st<u32>(c, t + 4 * (d - 1), h);
    }
    // The blit case tables: the six pairings, the rest refused.
    const u32 fns[3] = {addr_of::_rwSkyRasterRender, addr_of::_rwSkyRasterRenderScaled,
                        addr_of::_rwSkyRasterRenderFast};
    const u32 tables[3] = {skyBlitCaseRender, skyBlitCaseScaled, skyBlitCaseFast};
    const u32 offs[3][7] = {{0x1174, 0x1098, 0xedc, 0x5d8, 0x4e0, 0x350, 0xb4},
                            {0xf40, 0xe60, 0xc90, 0x618, 0x510, 0x374, 0xc4},
                            {0x1190, 0x34c, 0xeb0, 0x67c, 0x3f0, 0x34c, 0xb8}};
    // The case numbers that the first six columns of `offs` belong to; the seventh column is the
    // refusal label. Column 3 goes to case 20, which in the first table is offset 0x5d8.
    const u32 idx[6] = {0, 1, 3, 20, 21, 23};
    for (int f = 0; f < 3; f++) {
        // All 24 words take the refusal label first, so the six pairings have to be written
        // afterwards.
        for (u32 i = 0; i < 24; i++) st<u32>(c, tables[f] + 4 * i, fns[f] + offs[f][6]);
        for (int k = 0; k < 6; k++) st<u32>(c, tables[f] + 4 * idx[k], fns[f] + offs[f][k]);
    }
    // The format case table of the strips' extension rebuild, bound.
    seed_rebuild_cases();
}

// Clears the 0x100-byte record, extension included, before filling it, so using the same `n` again
// starts afresh with new pixel memory. Keep `n` below 0x1000, where the records would run into
// PIXELS.
u32 SkyTexFixture::raster(u32 n, s32 w, s32 h, s32 d, u32 gs_words, u8 type, u32 psm, u32 tbw) {
    u32 r = RASTERS + 0x100 * n;
    for (u32 i = 0; i < 0x100; i += 4) st<u32>(c, r + i, 0);
    st<u32>(c, r, r);
    R::width.set(c, r, w);
    R::height.set(c, r, h);
    R::depth.set(c, r, d);
    st<s32>(c, r + 24, w * d / 8);
    R::cType.set(c, r, type);
    R::cpPixels.set(c, r, pixels_for((u32)(w * h * d / 8) + 16));
    X::gsWords.set(c, ext(r), gs_words);
    // With PSM 0x13 and TBW 2 this stores 0x1308000.
    X::tex0Low.set(c, ext(r), psm << 20 | tbw << 14);
    return r;
}

u32 SkyTexFixture::pixels_for(u32 bytes) {
    u32 p = pixel_next;
    // Rounds the end up to 64 bytes and adds 64 more, leaving a gap after the block: 0x810 bytes
    // at 0x900000 move the next block to 0x900880. Nothing is cleared here; the memory is taken as
    // it stands.
    pixel_next = (pixel_next + bytes + 0x7F) & ~0x3Fu;
    return p;
}

void SkyTexFixture::open_cache(u32 start, u32 size, u32 slots) {
    // The slot count is an input of the opening, so it is set before the call.
    skyTexCacheSlotsAtOpen.set(c, slots);
    ASSERT_EQ(call<u32>(c, 0, skyTexCacheOpenCache, start, size), 1u);
}

void SkyTexFixture::fake_upload() {
    fake(addr_of::skyUpLoadRaster, [this](EeCtx* c) { uploads.push_back({arg(c, 0), arg(c, 1), arg(c, 2)}); });
}

// Faults are collected in one text instead of stopping at the first, so a single call can report
// several broken rules.
std::string SkyTexFixture::check_ring() {
    std::ostringstream err;
    s32 head = TC::head.get(c, TCA), tail = TC::tail.get(c, TCA);
    u32 ring = TC::ringSlots.get(c, TCA), count = TC::slotCount.get(c, TCA);
    u32 slots = TC::slots.get(c, TCA);
    u32 start = (u32)TC::start.get(c, TCA), end = start + (u32)TC::size.get(c, TCA);
    auto slot = [&](u32 i) { return slots + 12 * i; };
    if ((head == -1) != (tail == -1)) err << "head " << head << " tail " << tail << "; ";
    // The signed comparison lets -1, the empty ring, pass.
    if (head >= (s32)ring || tail >= (s32)ring) err << "head/tail beyond the ring; ";
    std::set<u32> walked;
    u32 wraps = 0, prev = 0;
    bool first = true;
    if (head != -1) {
        // Walks from tail to head, going from the last ring slot back to 0. The step limit ends a
        // walk whose head cannot be reached. Free slots are accepted between the ends but not at
        // the tail or head.
        for (u32 i = (u32)tail, steps = 0;; i = i + 1 == ring ? 0 : i + 1, steps++) {
            if (steps > ring) {
                err << "walk does not reach head; ";
                break;
            }
            walked.insert(i);
            u32 r = SE::raster.get(c, slot(i));
            if (r) {
                u32 a = SE::address.get(c, slot(i));
                // Addresses may fall once along the walk, where allocation returned to the start
                // of the area: 100, 200, 0, 50 counts one wrap, and a second fall is an error.
                if (!first && a < prev) wraps++;
                prev = a;
                first = false;
                if (X::cacheEntry.get(c, ext(r)) != slot(i)) err << "slot " << i << " not pointed back; ";
                if (a < start || a >= end) err << "slot " << i << " outside the area; ";
            } else if (i == (u32)tail || i == (u32)head) {
                err << "free slot at " << (i == (u32)tail ? "tail" : "head") << "; ";
            }
            if (i == (u32)head) break;
        }
    }
    if (wraps > 1) err << wraps << " wraps; ";
    for (u32 i = 0; i < ring; i++)
        if (!walked.count(i) && SE::raster.get(c, slot(i))) err << "occupied slot " << i << " off the walk; ";
    // Locked slots packed down from the top of the area.
    u32 top = end;
    // Visits slots count - 1 down to ring. With the end at 0x1000 and sizes 0x200 then 0x100, the
    // addresses must be 0xE00 and 0xD00.
    for (u32 i = count; i-- > ring;) {
        u32 a = SE::address.get(c, slot(i)), s = SE::size.get(c, slot(i));
        if (a + s != top) err << "locked slot " << i << " not packed; ";
        top = a;
    }
    // No two resident rasters share GS memory.
    std::vector<std::pair<u32, u32>> spans;
    for (u32 i = 0; i < count; i++) {
        u32 r = SE::raster.get(c, slot(i));
        if (!r) continue;
        // The GS size comes from the parent's extension, reached through the raster's first word,
        // so a sub-raster counts with its parent's full size.
        u32 pe = ext(ld<u32>(c, r));
        spans.push_back({SE::address.get(c, slot(i)), SE::address.get(c, slot(i)) + X::gsWords.get(c, pe)});
    }
    for (size_t i = 0; i < spans.size(); i++)
        for (size_t j = i + 1; j < spans.size(); j++)
            if (spans[i].first < spans[j].second && spans[j].first < spans[i].second) err << "rasters overlap; ";
    return err.str();
}

// Closing the open packet first keeps earlier registers out of what a test stages next.
u32 SkyTexFixture::mark() {
    call(c, 0, _rwDMAClosePkt);
    return dmaSprBase.get(c);
}

// `a` must point at a packet's tag. Its low 15 bits give n, the number of 16-byte pairs that
// follow, with data in the low 8 bytes and the register number after it. For n = 3 the next tag is
// 64 bytes on.
std::vector<std::pair<u64, u32>> SkyTexFixture::staged_regs(u32 a) {
    std::vector<std::pair<u64, u32>> out;
    for (u32 wp = dmaWritePtr.get(c); a < wp;) {
        u32 n = ld<u32>(c, a) & 0x7FFF;
        for (u32 i = 1; i <= n; i++) out.push_back({ld<u64>(c, a + 16 * i), ld<u32>(c, a + 16 * i + 8)});
        a += 16 * (n + 1);
    }
    return out;
}

void SkyTexFixture::run_frame() {
    call(c, 0, _rwDMAClosePkt);
    call(c, 0, _rwDMAForceBufferSwap);
    // The bounded loop makes a frame that does not finish fail the assertion below instead of
    // hanging the test.
    for (int i = 0; i < 1000 && dmaInFlight.get(c) != 0; i++) preempt(c);
    ASSERT_EQ(dmaInFlight.get(c), 0u);
}
