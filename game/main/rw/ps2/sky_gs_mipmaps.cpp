// Mip levels of a camera texture drawn on the GS: each level is a half-size
// bilinear sprite of the level above it, sent as one GIF packet.
#include "game/main/rw/ps2/rwsky.h"

namespace {

// Builds the lower mip levels of a raster by having the GS draw each one from a larger level, with
// no texel passing through the CPU. The level count, base address and relative level addresses
// come from the raster extension, and the game's two tables choose the source and target of each
// step. The whole packet is reserved by an exact quadword count, written through a local pointer
// and committed at the end by storing dmaWritePtr.
constexpr u32 SRC_TABLE = 0x3BCBD0, DST_TABLE = 0x3BCBF0;
constexpr u32 SRC_ENTRIES[6] = {0x1D2088, 0x1D20A8, 0x1D20DC, 0x1D2114, 0x1D214C, 0x1D2190};
constexpr u32 DST_ENTRIES[6] = {0x1D21D8, 0x1D21E0, 0x1D2214, 0x1D221C, 0x1D2254, 0x1D2288};

// The level a handler entry of the game's table serves; -1 for any other word.
int level_of(u32 word, const u32 (&entries)[6]) {
    for (int i = 0; i < 6; i++)
        if (entries[i] == word) return i;
    return -1;
}

void ad(EeCtx* c, u32& at, u64 value, u32 reg) {
    st<u64>(c, at, value);
    st<u64>(c, at + 8, reg);
    at += 16;
}

void build(EeCtx* c);

}  // namespace

GAME_FUNC(_rwSkyRasterBuildMipmapsGS, 0x1D1EC0, SIZE_UNKNOWN) {
    enter(c, 0x1D1EC0);
    build(c);
}
// The per-level handlers are reached only through the function's own tables.
#define SKY_MIP_LABEL(name, addr)                                                       \
    GAME_LABEL(name, _rwSkyRasterBuildMipmapsGS, addr) {                                \
        rt_fatal(c, "_rwSkyRasterBuildMipmapsGS+0x%x entered outside its level tables", \
                 (unsigned)(addr - addr_of::_rwSkyRasterBuildMipmapsGS));               \
    }
SKY_MIP_LABEL(_rwSkyRasterBuildMipmapsGS_1c8, 0x1D2088)
SKY_MIP_LABEL(_rwSkyRasterBuildMipmapsGS_1e8, 0x1D20A8)
SKY_MIP_LABEL(_rwSkyRasterBuildMipmapsGS_21c, 0x1D20DC)
SKY_MIP_LABEL(_rwSkyRasterBuildMipmapsGS_254, 0x1D2114)
SKY_MIP_LABEL(_rwSkyRasterBuildMipmapsGS_28c, 0x1D214C)
SKY_MIP_LABEL(_rwSkyRasterBuildMipmapsGS_2d0, 0x1D2190)
SKY_MIP_LABEL(_rwSkyRasterBuildMipmapsGS_318, 0x1D21D8)
SKY_MIP_LABEL(_rwSkyRasterBuildMipmapsGS_320, 0x1D21E0)
SKY_MIP_LABEL(_rwSkyRasterBuildMipmapsGS_354, 0x1D2214)
SKY_MIP_LABEL(_rwSkyRasterBuildMipmapsGS_35c, 0x1D221C)
SKY_MIP_LABEL(_rwSkyRasterBuildMipmapsGS_394, 0x1D2254)
SKY_MIP_LABEL(_rwSkyRasterBuildMipmapsGS_3c8, 0x1D2288)
#undef SKY_MIP_LABEL

namespace {

void build(EeCtx* c) {
    using R = ::RwRaster;
    u32 ras = arg(c, 0), ext = sky_raster_ext(c, ras);
    u32 levels = (RwSkyRasterExt::tex1Low.get(c, ext) >> 2) & 0x3F;
    if (levels > 6) levels = 6;  // the GS has six levels below the first
    if (levels == 0) return;
    s32 w0 = R::width.get(c, ras), h0 = R::height.get(c, ras);
    u32 extra = 0;
    for (u32 s = 0, w = (u32)w0; s < levels; s++, w >>= 1)
        if (w > 64) extra += 4 * (w / 64 - 1);
    // Nine fixed quadwords (the tag, 5 settings, 3 restores) and nine per level, four of them for
    // one strip. Width 256 with 2 levels needs 12 + 4 more for extra strips, so 9 + 18 + 16 = 43.
    // The count must match the writes below exactly.
    u32 count = 9 + 9 * levels + extra;
    call(c, addr_of::_rwSkyRasterBuildMipmapsGS, _rwDMAOpenVIFPkt, 0x80000000u, count);
    u32 wp = dmaWritePtr.get(c);
    // The tag also sets PRIM to a textured sprite with UV coordinates; its loop count leaves out
    // the tag itself.
    ad(c, wp, 0x108B400000000000ull | 0x8000 | (count - 1), 0xE);
    ad(c, wp, 0x60, 0x14);
    ad(c, wp, 0x30000, 0x47);
    ad(c, wp, skyZbuf1Image.get(c) | 0x100000000ull, 0x4E);
    ad(c, wp, 5, 0x08);
    ad(c, wp, 0, 0x18);

    u64 tex0 = RwSkyRasterExt::tex0Low.get(c, ext) | (u64)RwSkyRasterExt::tex0High.get(c, ext) << 32;
    // Level addresses are stored relative to the base, so one addition relocates all three 20-bit
    // fields. Each sum must stay within 14 bits or it would carry into the width above it.
    u64 tbp0 = tex0 & 0x3FFF, add = tbp0 | tbp0 << 20 | tbp0 << 40;
    u64 mip1 = (RwSkyRasterExt::miptbp1Low.get(c, ext) | (u64)RwSkyRasterExt::miptbp1High.get(c, ext) << 32) + add;
    u64 mip2 = (RwSkyRasterExt::miptbp2Low.get(c, ext) | (u64)RwSkyRasterExt::miptbp2High.get(c, ext) << 32) + add;
    auto field = [&](u32 n) -> u64 {  // level n's absolute TBP | TBW << 14
        if (n == 0) return tex0 & 0xFFFFF;
        // Three levels share a register: level 5 is in mip2 at bit 20.
        return ((n <= 3 ? mip1 : mip2) >> (20 * ((n - 1) % 3))) & 0xFFFFF;
    };
    u32 psm = (u32)(tex0 >> 20) & 0x3F;
    u32 w = (u32)w0, h = (u32)h0;
    for (u32 s = 0; s < levels; s++, w >>= 1, h >>= 1) {
        // The step number only indexes the tables; the handler address found there names the
        // level. A word not in the list gives -1 and control jumps to it.
        int src = level_of(jump_word(c, SRC_TABLE, s), SRC_ENTRIES);
        int dst = level_of(jump_word(c, DST_TABLE, s), DST_ENTRIES);
        if (src < 0) return jump(c, jump_word(c, SRC_TABLE, s));
        if (dst < 0) return jump(c, jump_word(c, DST_TABLE, s));
        u64 t = (tex0 & ~(3ull << 35)) | (1ull << 35);
        if (src > 0) {
            // TW and TH are logarithms, so each level down takes 1 off: a 256-wide base (8) read
            // at level 2 has TW 6.
            u64 tw = ((t >> 26) & 0xF) - (u64)src, th = ((t >> 30) & 0xF) - (u64)src;
            t = (t & ~0xFFFFFull & ~(0xFull << 26) & ~(0xFull << 30)) | field((u32)src) | (tw & 0xF) << 26 |
                (th & 0xF) << 30;
        }
        ad(c, wp, t, 0x06);
        u64 d = field((u32)dst + 1);
        u32 dtbp = (u32)d & 0x3FFF, dtbw = (u32)(d >> 14) & 0x3F;
        ad(c, wp, (u64)psm << 24 | (u64)dtbw << 16 | (dtbp >> 5), 0x4C);
        u32 b = dtbp & 0x1F, bx = 0, by = 0;
        // FRAME can only address whole pages of 32 blocks, so the block left over becomes a pixel
        // offset by undoing the format's block order. Block 6 is at (16, 8) in the 32-bit layout
        // and at (16, 32) in format 0xA.
        if (psm == 0 || psm == 1) {
            bx = ((b & 1) | (b & 4) >> 1 | (b & 0x10) >> 2) * 8;
            by = ((b & 2) >> 1 | (b & 8) >> 2) * 8;
        } else if (psm == 0xA) {
            bx = ((b & 2) >> 1 | (b & 0x10) >> 3) * 16;
            by = ((b & 1) | (b & 8) >> 2 | (b & 4)) * 8;
        }
        // The scissor bounds are inclusive and hold drawing to this level's rectangle, as other
        // data may share the page.
        ad(c, wp, (u64)bx | (u64)(bx + w / 2 - 1) << 16 | (u64)by << 32 | (u64)(by + h / 2 - 1) << 48, 0x40);
        for (u32 x = 0; x < w; x += 64) {
            // Starting one texel in puts target pixel p at u = 2p + 1, midway between texels 2p
            // and 2p + 1, so bilinear filtering averages them equally. Each strip turns 64 source
            // texels into 32 pixels.
            ad(c, wp, (u64)((x + 1) << 4) | (u64)(1 << 4) << 16, 0x03);
            ad(c, wp, (u64)((bx + x / 2) << 4) | (u64)(by << 4) << 16, 0x05);
            u32 span = w < 64 ? w : 64;
            ad(c, wp, (u64)((x + span + 1) << 4) | (u64)((h + 1) << 4) << 16, 0x03);
            u32 x2 = w / 2 >= 64 ? bx + x / 2 + 32 : bx + x / 2 + w / 2;
            ad(c, wp, (u64)(x2 << 4) | (u64)((by + h / 2) << 4) << 16, 0x05);
            preempt(c);
        }
        // The next level may read what was just drawn, so stale texels must leave the GS texture
        // cache first.
        ad(c, wp, 0, 0x3F);
        ad(c, wp, 0x10000, 0x4C);
    }
    ad(c, wp, skyTest1Image.get(c), 0x47);
    ad(c, wp, skyZbuf1Image.get(c), 0x4E);
    ad(c, wp, skyClamp1Image.get(c), 0x08);
    dmaWritePtr.set(c, wp);
    // TEX0 and FRAME were changed as well and are not put back by the packet, so a restore is
    // marked as due.
    skyTexCacheRestorePending.set(c, 1);
}

}  // namespace
