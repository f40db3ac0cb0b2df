// Two image queries of the drivers: how an image uses alpha (opaque,
// cut-out or translucent) and the palette entry nearest to a colour.
#include "game/main/rw/raster/rwraster.h"

GAME_FUNC(_rwImageFindAlphaType, 0x1EBB08, SIZE_UNKNOWN) {
    enter(c, 0x1EBB08);
    u32 image = arg(c, 0);
    s32 w = RwImage::width.get(c, image), h = RwImage::height.get(c, image), d = RwImage::depth.get(c, image);
    s32 stride = RwImage::stride.get(c, image);
    u32 px = RwImage::cpPixels.get(c, image);
    bool cut = false;
    if (d == 4 || d == 8 || d == 32) {
        u32 pal = RwImage::palette.get(c, image);
        // Palettised images count 240 and above as opaque, 32-bit ones only 255.
        u32 opaque = d == 32 ? 255 : 240;
        for (s32 y = 0; y < h; y++) {
            u32 row = px + (u32)(y * stride);
            for (s32 x = 0; x < w; x++) {
                u32 a = d == 32 ? (u32)ld<u8>(c, row + 4 * (u32)x + 3) : (u32)ld<u8>(c, pal + 4 * ld<u8>(c, row + (u32)x) + 3);
                if (a < opaque) {
                    cut = true;
                    if (a >= 16) return ret(c, 3);
                }
            }
            preempt(c);
        }
    }
    ret(c, cut ? 2 : 1);
}

GAME_FUNC(_rwImageFindNearestPaletteColor, 0x1ED780, SIZE_UNKNOWN) {
    enter(c, 0x1ED780);
    u32 pal = arg(c, 0), colour = arg(c, 1);
    s32 n = arg<s32>(c, 2);
    static constexpr s32 weight[4] = {30, 59, 11, 50};
    s32 best = 0x7FFFFFFF, index = 0;
    for (s32 i = 0; i < n; i++) {
        s32 dist = 0;
        for (u32 k = 0; k < 4; k++) {
            s32 diff = (s32)ld<u8>(c, colour + k) - (s32)ld<u8>(c, pal + 4 * (u32)i + k);
            dist += weight[k] * diff * diff;
        }
        if (dist < best) best = dist, index = i;
        preempt(c);
    }
    ret(c, index);
}
