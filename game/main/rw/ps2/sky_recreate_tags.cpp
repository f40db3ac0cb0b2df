// The upload registers and tags of a palettised texture in the packed form
// brought in line with its twiddle flags (texel bytes are not moved).
#include "game/main/lib/sce.h"
#include "game/main/rw/ps2/rwsky.h"

namespace {

using R = ::RwRaster;

void recreate(EeCtx* c);

}  // namespace

GAME_FUNC(_skyRasterRecreateDMATags, 0x1CCAD0, SIZE_UNKNOWN) {
    enter(c, 0x1CCAD0);
    recreate(c);
}
// The minimum-width entries are not used: the walk steps by each header's own
// IMAGE count; they are reached only through the function's table.
#define SKY_TAGS_LABEL(name, addr)                                                    \
    GAME_LABEL(name, _skyRasterRecreateDMATags, addr) {                               \
        rt_fatal(c, "_skyRasterRecreateDMATags+0x%x entered outside its width table", \
                 (unsigned)(addr - addr_of::_skyRasterRecreateDMATags));              \
    }
SKY_TAGS_LABEL(_skyRasterRecreateDMATags_f8, 0x1CCBC8)
SKY_TAGS_LABEL(_skyRasterRecreateDMATags_100, 0x1CCBD0)
SKY_TAGS_LABEL(_skyRasterRecreateDMATags_108, 0x1CCBD8)
SKY_TAGS_LABEL(_skyRasterRecreateDMATags_10c, 0x1CCBDC)
#undef SKY_TAGS_LABEL

namespace {

// Switches the headers and tags between two ways of uploading the same bytes: as PSMT8 or PSMT4,
// or, when twiddled, as PSMCT32 or PSMCT16 with half the width and height. A texel then has four
// times the bits, so the data length does not change.
void recreate(EeCtx* c) {
    u32 ras = arg(c, 0), ext = sky_raster_ext(c, ras);
    u8 flags = RwSkyRasterExt::uploadFlags.get(c, ext);
    u32 psm = (RwSkyRasterExt::tex0Low.get(c, ext) >> 20) & 0x3F;
    if (!(flags & 1) || (psm != 0x13 && psm != 0x14)) return;
    u32 block = ld<u32>(c, ras + 36);
    u32 g = (u32)(ld<u64>(c, block + 48) >> 24) & 0x3F;
    bool t8 = (flags & 2) != 0, t4 = (flags & 4) != 0;
    // The format in the first transfer register tells which way the tags stand now. Returning on a
    // match matters, since the shifts below would otherwise be applied twice.
    if ((g == 0 && t8) || (g == 2 && t4) || (g == psm && !t8 && !t4)) return;
    // The tags are edited in place, so pending DMA references are flushed out first.
    if ((s32)RwSkyRasterExt::dmaRefPending.get(c, ext) > 0) {
        call(c, addr_of::_skyRasterRecreateDMATags, _rwDMAForceBufferSwap);
        call(c, addr_of::_skyRasterRecreateDMATags, _rwDMAForceBufferSwap);
    }
    bool plain = !t8 && !t4;
    // Level headers: each one's IMAGE tag gives the length of its data.
    u32 levels = ((RwSkyRasterExt::tex1Low.get(c, ext) >> 2) & 0x3F) + 1;
    u32 hdr = ld<u32>(c, block + 4);
    for (u32 n = 0; n < levels; n++) {
        for (u32 off : {16u, 32u}) {
            u64 v = ld<u64>(c, hdr + off);
            // One shift changes both packed fields: 0x4000000100 holds 64 and 256, and becomes
            // 0x2000000080, which is 32 and 128.
            st<u64>(c, hdr + off, plain ? v << 1 : v >> 1);
        }
        u32 nloop = (u32)ld<u64>(c, hdr + 64) & 0x7FFF;
        // A 64 by 64 8-bit level has 4096 bytes, a count of 256, so the next header is 4176 bytes
        // on.
        hdr += 80 + 16 * nloop;
    }
    u32 built = ld<u32>(c, block + 8);
    // The last built entry is left out; it is the one dropped from the count when the palette is
    // merged below.
    for (u32 i = 0; i + 1 < built; i++) {
        u32 a = block + 48 + 64 * i;
        u64 b = ld<u64>(c, a);
        // The destination block stays as it is; both buffer widths are halved or doubled and both
        // formats replaced. Format 0, PSMCT32, needs no bits set.
        u64 keep = b & 0x3FFF00000000ull;
        if (t8 && psm == 0x13) b = keep | (b & 0x3F0000) >> 1 | (b & 0x3F000000000000ull) >> 1;
        else if (t4 && psm == 0x14)
            b = keep | 0x2000000 | (b & 0x3F0000) >> 1 | (b & 0x3F000000000000ull) >> 1 | 0x200000000000000ull;
        else b = keep | (b & 0x3F0000) << 1 | (b & 0x3F000000000000ull) << 1 | (u64)psm << 24 | (u64)psm << 56;
        st<u64>(c, a, b);
    }
    u32 pal = R::palette.get(c, ras);
    if (pal != 0 && built >= 2 && ld<u64>(c, pal - 64) != 0) {
        u32 cpsm = (RwSkyRasterExt::tex0High.get(c, ext) >> 19) & 0xF;
        u32 entries = R::depth.get(c, ras) == 8 ? 256 : 16;
        // Palette size in quadwords: 256 entries of 4 bytes make 64, and 16 entries of 2 bytes
        // make 2. The 5 added below are the 80 bytes of its header.
        u32 pq = entries * (cpsm == 0 ? 4 : 2) / 16;
        u32 tag = block + 64 * (built - 1);  // the last level entry's REF quadword
        u32 qwc = ld<u32>(c, tag) & 0xFFFF, direct = ld<u32>(c, tag + 12) & 0xFFFF;
        if (plain) {
            st<u32>(c, block, built);
            st<u32>(c, tag, ((qwc - (pq + 5)) & 0xFFFF) | 0x30000000);
            st<u32>(c, tag + 12, ((direct - (pq + 5)) & 0xFFFF) | 0x50000000);
        } else if ((t8 && cpsm == 0) || (t4 && cpsm == 2)) {
            st<u32>(c, block, built - 1);
            st<u32>(c, tag, ((qwc + pq + 5) & 0xFFFF) | 0x30000000);
            st<u32>(c, tag + 12, ((direct + pq + 5) & 0xFFFF) | 0x50000000);
        }
    }
    // DMA reads main memory, so the edited tags have to leave the cache.
    call(c, addr_of::_skyRasterRecreateDMATags, SyncDCache, block, pal + RwSkyRasterExt::paletteBytes.get(c, ext) + 47);
}

}  // namespace
