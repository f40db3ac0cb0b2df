// Pixel encodings of the driver's raster formats (GS alpha 0x80 is opaque)
// and the raster size and format proposed for an image.
#include "game/main/rw/ps2/rwsky.h"

using R = ::RwRaster;

// The input word has red in the low byte and alpha in the top byte. On an unknown code the
// function returns false and leaves `pixel` as it was.
bool sky_rgba_to_pixel(u32 code, u32 rgba, u32& pixel) {
    u32 r = rgba & 0xFF, g = (rgba >> 8) & 0xFF, b = (rgba >> 16) & 0xFF, a = rgba >> 24;
    switch (code) {
    case 0:
    // Five bits of each colour and one alpha bit, which is set from alpha 128 upwards. Red 0x40,
    // green 0x80, blue 0xFF and alpha 0x80 give 0xFE08.
    case 1: pixel = (r >> 3) | (g >> 3) << 5 | (b >> 3) << 10 | (a >> 7) << 15; return true;
    // The multiplication scales alpha from 0..255 to 0..128 without a division: 255 gives 128, 128
    // gives 64 and 1 gives 0.
    case 5: pixel = r | g << 8 | b << 16 | (u32)(((u64)a * 0x808081) >> 24) << 24; return true;
    case 6: pixel = r | g << 8 | b << 16 | 0x80000000u; return true;
    default: return false;
    }
}

bool sky_pixel_to_rgba(u32 code, u32 p, u32& rgba) {
    switch (code) {
    case 0:
    case 1: {
        // Each five-bit colour returns in the top bits of its byte with the low three left zero,
        // so a full 31 becomes 248, not 255.
        u32 r = (p << 3) & 0xF8, g = (p >> 2) & 0xF8, b = (p >> 7) & 0xF8, a = (p & 0x8000) ? 255 : 0;
        rgba = r | g << 8 | b << 16 | a << 24;
        return true;
    }
    // Dividing the top byte in place undoes the alpha scaling: 0x80 gives 255 and 0x40 gives 127.
    // Values between the ends can lose a little on a round trip, as 127 is encoded as 63 and comes
    // back as 125.
    case 5: {
        // GS alpha above 0x80 (written by the GS itself) saturates at opaque.
        u32 a = (p & 0xFF000000u) / 0x808080u;
        rgba = (p & 0xFFFFFF) | (a > 255 ? 255 : a) << 24;
        return true;
    }
    case 6: rgba = (p & 0xFFFFFF) | 0xFF000000u; return true;
    default: return false;
    }
}

GAME_FUNC(_rwSkyRGBToPixel, 0x1DB0B0, SIZE_UNKNOWN) {
    enter(c, 0x1DB0B0);
    u32 out = arg(c, 0), in = arg(c, 1), fmt = arg(c, 2), pixel = 0;
    // The pixel code sits in bits 8 to 11 of the format, so 0x500 selects code 5. On failure
    // nothing is written to the output.
    if (!sky_rgba_to_pixel((fmt & 0xF00) >> 8, ld<u32>(c, in), pixel)) return ret(c, 0u);
    st<u32>(c, out, pixel);
    ret(c, 1u);
}

GAME_FUNC(_rwSkyPixelToRGB, 0x1DB1A8, SIZE_UNKNOWN) {
    enter(c, 0x1DB1A8);
    u32 out = arg(c, 0), in = arg(c, 1), fmt = arg(c, 2), rgba = 0;
    // A full 32-bit word is read whatever the format, so `in` must be readable for four bytes even
    // when a 16-bit code uses only the low half.
    if (!sky_pixel_to_rgba((fmt & 0xF00) >> 8, ld<u32>(c, in), rgba)) return ret(c, 0u);
    st<u32>(c, out, rgba);
    ret(c, 1u);
}

static void find_format_body(EeCtx* c, u32 entry);

GAME_FUNC(_rwSkyImageFindRasterFormat, 0x1D90D8, SIZE_UNKNOWN) {
    enter(c, 0x1D90D8);
    find_format_body(c, addr_of::_rwSkyImageFindRasterFormat);
}
// Each label passes its own address as the entry, so a handler entered directly runs the same case
// as one reached through the dispatch.
GAME_LABEL(_rwSkyImageFindRasterFormat_70, _rwSkyImageFindRasterFormat, 0x1D9148) { find_format_body(c, 0x1D9148); }
GAME_LABEL(_rwSkyImageFindRasterFormat_120, _rwSkyImageFindRasterFormat, 0x1D91F8) { find_format_body(c, 0x1D91F8); }
GAME_LABEL(_rwSkyImageFindRasterFormat_13c, _rwSkyImageFindRasterFormat, 0x1D9214) { find_format_body(c, 0x1D9214); }
GAME_LABEL(_rwSkyImageFindRasterFormat_160, _rwSkyImageFindRasterFormat, 0x1D9238) { find_format_body(c, 0x1D9238); }
GAME_LABEL(_rwSkyImageFindRasterFormat_168, _rwSkyImageFindRasterFormat, 0x1D9240) { find_format_body(c, 0x1D9240); }

// The handlers find the record, the image and the request where the
// dispatch left them, in a0..a2.
static void find_format_body(EeCtx* c, u32 entry) {
    u32 ras = arg(c, 0), img = arg(c, 1), n = arg(c, 2);
    switch (entry) {
    case addr_of::_rwSkyImageFindRasterFormat: {
        R::width.set(c, ras, ld<s32>(c, img + 4));
        R::height.set(c, ras, ld<s32>(c, img + 8));
        // The request packs the raster type into its low three bits and the flags into the five
        // above them.
        R::cType.set(c, ras, (u8)(n & 7));
        R::cFlags.set(c, ras, (u8)(n & 0xF8));
        R::depth.set(c, ras, 0);
        u32 type = n & 7;
        // Types 6 and 7 are turned away before the table is read. The size, type, flags and depth
        // written above stay in the record.
        if (type == 6 || type == 7) return ret(c, 0u);
        return find_format_body(c, jump_word(c, skyRasterFormatTable, type));
    }
    case 0x1D9148: {  // from the image
        s32 iw = ld<s32>(c, img + 4), ih = ld<s32>(c, img + 8), idepth = ld<s32>(c, img + 12);
        // An empty image has no power of two to round down to.
        if (iw <= 0 || ih <= 0) return ret(c, 0u);
        u32 alpha = call<u32>(c, 0x1D9148, addr_of::_rwImageFindAlphaType, img);
        GuestFrame f(c, 24);
        s32 mode = call<s32>(c, 0x1D9148, addr_of::RwEngineGetCurrentVideoMode);
        call(c, 0x1D9148, addr_of::RwEngineGetVideoModeInfo, f.addr(), mode);
        s32 mdepth = ld<s32>(c, f.addr() + 8);
        u32 fmt = 0x500;
        // The 32-bit code is the default. The 16-bit code, with its single alpha bit, is used only
        // in a 16-bit video mode and when the image's alpha type is not 3.
        if (mdepth == 16 && alpha != 3) fmt = 0x100;
        if (idepth == 4) fmt |= 0x4000;
        else if (idepth == 8) fmt |= 0x2000;
        // Only the high byte of the format is stored. An 8-bit image in a 32-bit mode gives 0x25,
        // and a request with 0x8000 set makes that 0xA5.
        R::cFormat.set(c, ras, (u8)((fmt >> 8) | ((n & 0x9000) >> 8)));
        // Sizes are rounded down to a power of two and then capped: 640 gives 512, while 3000
        // gives 2048 and is stored as 1024.
        s32 w = (s32)(1u << call<s32>(c, 0x1D9148, _rwSkyFindMSB, (u32)iw));
        s32 h = (s32)(1u << call<s32>(c, 0x1D9148, _rwSkyFindMSB, (u32)ih));
        R::width.set(c, ras, w > 1024 ? 1024 : w);
        R::height.set(c, ras, h > 1024 ? 1024 : h);
        return ret(c, 1u);
    }
    case 0x1D91F8: {
        // The pixel code is taken from the request itself, and a request that names none gets the
        // 16-bit code 1.
        u32 code = (n & 0xF00) >> 8;
        R::cFormat.set(c, ras, (u8)(code ? code : 1));
        return ret(c, 1u);
    }
    case 0x1D9214:
        // Offset 8 of the mode record is its depth; any depth other than 32 selects the 16-bit
        // code.
        R::cFormat.set(c, ras, ld<s32>(c, skyVideoModeStatePtr.get(c) + 8) == 32 ? 5 : 1);
        return ret(c, 1u);
    case 0x1D9238:
        R::cFormat.set(c, ras, 0);
        return ret(c, 1u);
    case 0x1D9240: return ret(c, 0u);
    default: return jump(c, entry);
    }
}
