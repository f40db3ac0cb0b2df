// The raster extension of a blit source rebuilt for its new size and
// format: a single-level texture whose old upload packets are freed.
#include "game/main/rw/ps2/rwsky.h"

namespace {

using R = rw_ps2_ext::RwRaster;

// The TEX0 bits of a format byte (palette bits and format code).
void format_bits(u32 fmt, u32& low, u32& high) {
    switch (fmt & 0x6F) {
    case 0x01: low = 0xA00000, high = 0x2C; break;
    case 0x21: low = 0x1300000, high = 0x2050002C; break;
    case 0x25: low = 0x1300000, high = 0x2000002C; break;
    case 0x41: low = 0x1400000, high = 0x2050002C; break;
    case 0x45: low = 0x1400000, high = 0x2000002C; break;
    case 0x06: low = 0x100000, high = 0; break;
    case 0x05: low = 0, high = 0x2C; break;
    default: low = 0, high = 0; break;
    }
}

}  // namespace

GAME_FUNC(_rwSkyRasterExtRebuild, 0x1D3F30, SIZE_UNKNOWN) {
    enter(c, 0x1D3F30);
    const u32 at = 0x1D3F30;
    u32 ras = arg(c, 0), ext = sky_raster_ext(c, ras);
    s32 width = R::width.get(c, ras), height = R::height.get(c, ras), depth = R::depth.get(c, ras);
    u32 lw = (u32)(call<s32>(c, at, _rwSkyFindMSB, (u32)(width - 1)) + 1) & 31;
    u32 lh = (u32)(call<s32>(c, at, _rwSkyFindMSB, (u32)(height - 1)) + 1) & 31;
    u32 w = 1u << lw, h = 1u << lh;
    u32 bpp = ((u32)depth + 7) >> 3;
    u32 free_fn = ld<u32>(c, 0x4F1188);
    for (u32 off = 56; off <= 84; off += 4) {
        if (u32 p = ld<u32>(c, ext + off)) {
            call(c, at, free_fn, p);
            st<u32>(c, ext + off, 0);
        }
    }
    u32 tbw = w < 64 ? 1 : w / 64;
    u32 low = (lh & 3) << 30 | tbw << 14 | (lw & 0xF) << 26, high = (lh & 0xF) >> 2;
    RwSkyRasterExt::mipmapKL.set(c, ext, 0);
    u32 flow = 0, fhigh = 0;
    format_bits(R::cFormat.get(c, ras), flow, fhigh);
    RwSkyRasterExt::tex0Low.set(c, ext, low | flow);
    RwSkyRasterExt::tex0High.set(c, ext, high | fhigh);
    u32 uw = (u32)width, uh = (u32)height, pages;
    if (depth > 16) pages = ((uw + 63) / 64) * ((uh + 31) / 32);
    else if (depth == 16) pages = ((uw + 63) / 64) * ((uh + 63) / 64);
    else if (depth == 8) pages = ((uw + 127) / 128) * ((uh + 63) / 64);
    else pages = ((uw + 127) / 128) * ((uh + 127) / 128);
    bool palette = depth < 16;
    RwSkyRasterExt::texelBytes.set(c, ext, w * h * bpp);
    RwSkyRasterExt::paletteBytes.set(c, ext, palette ? 1 : 0);
    RwSkyRasterExt::gsWords.set(c, ext, pages * 2048 + (palette ? 4096 : 0));
    if (palette) RwSkyRasterExt::paletteOffset.set(c, ext, (pages * 2048 + 2048) >> 6);
    RwSkyRasterExt::miptbp1Low.set(c, ext, 0x4000);
    RwSkyRasterExt::miptbp2Low.set(c, ext, 0x4000);
    RwSkyRasterExt::miptbp1High.set(c, ext, 0x400004);
    RwSkyRasterExt::miptbp2High.set(c, ext, 0x400004);
    RwSkyRasterExt::tex1Low.set(c, ext, 0);
}
