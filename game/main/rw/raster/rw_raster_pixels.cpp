// The generic pixel conversions between images and locked raster levels in
// the five true-colour formats 8888, 888, 4444, 1555 and 565: plain
// packers, mipmapped packers over 2^level boxes with their two averaging
// routines, and the unpackers back into 32-bit images.
#include "game/main/rw/raster/rwraster.h"

namespace {

// The value picks the bit layout in pack and unpacker and, through pixel_bytes, the size of a
// pixel: a 32-bit word for the first two, a 16-bit halfword for the other three.
enum Format { F8888, F888, F4444, F1555, F565 };

// Channels must be 0 to 255, or they spill into the neighbouring field. Narrow fields keep the
// high bits and drop the rest without rounding: r 255, g 128, b 64 in 565 gives 31, 32 and 8,
// packed as 0xFC08.
u32 pack(Format f, u32 r, u32 g, u32 b, u32 a) {
    switch (f) {
    case F8888: return a << 24 | r << 16 | g << 8 | b;
    case F888: return 0xFF000000u | r << 16 | g << 8 | b;
    case F4444: return (a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | b >> 4;
    // Alpha shrinks to one bit with its threshold in the middle: 127 gives 0, 128 gives 1.
    case F1555: return (a >> 7) << 15 | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
    case F565: return (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
    }
    return 0;
}

// The width written has to agree with pixel_bytes, as a full word stored for a 16-bit pixel would
// overwrite the pixel to its right.
void store(EeCtx* c, Format f, u32 at, u32 v) {
    if (f == F8888 || f == F888) st<u32>(c, at, v);
    else st<u16>(c, at, (u16)v);
}
u32 pixel_bytes(Format f) { return f == F8888 || f == F888 ? 4 : 2; }

void plain_packer(EeCtx* c, Format f) {
    u32 dst = arg(c, 0);
    s32 dstride = arg<s32>(c, 1);
    u32 image = arg(c, 2);
    s32 w = RwImage::width.get(c, image), h = RwImage::height.get(c, image), d = RwImage::depth.get(c, image);
    s32 stride = RwImage::stride.get(c, image);
    u32 px = RwImage::cpPixels.get(c, image);
    // An unsupported depth is refused before the first write, so a result of 0 means the
    // destination is untouched.
    if (d != 4 && d != 8 && d != 32) return ret(c, 0);
    u32 pal = RwImage::palette.get(c, image);
    for (s32 y = 0; y < h; y++) {
        // Both strides are in bytes and independent of the width, so padding at the end of a row
        // is skipped on either side.
        u32 row = px + (u32)(y * stride), out = dst + (u32)(y * dstride);
        for (s32 x = 0; x < w; x++) {
            // Depths 4 and 8 share a path because both keep one index per byte. Index 5 reads the
            // four bytes at pal + 20, in the order r, g, b, a.
            u32 src = d == 32 ? row + 4 * (u32)x : pal + 4 * ld<u8>(c, row + (u32)x);
            store(c, f, out + pixel_bytes(f) * (u32)x,
                  pack(f, ld<u8>(c, src), ld<u8>(c, src + 1), ld<u8>(c, src + 2), ld<u8>(c, src + 3)));
        }
        preempt(c);
    }
    ret(c, 1);
}

void mipmap_packer(EeCtx* c, u32 from, Format f) {
    u32 dst = arg(c, 0);
    s32 dstride = arg<s32>(c, 1);
    u32 image = arg(c, 2);
    s32 level = arg<s32>(c, 3);
    // The shift drops any remainder: an image 5 wide yields 2 pixels at level 1 and its last
    // column is not sampled. A side shorter than 2^level yields 0, so nothing is written although
    // the result is still 1.
    s32 w = RwImage::width.get(c, image) >> level, h = RwImage::height.get(c, image) >> level;
    s32 d = RwImage::depth.get(c, image), stride = RwImage::stride.get(c, image);
    u32 px = RwImage::cpPixels.get(c, image);
    // The averaging routine is chosen by depth, with depth 1 at entry 0, so depth 8 uses entry 7.
    // The image's depth must have a routine in this table.
    u32 avg = ld<u32>(c, rwRGBAFromImageTable + 4 * (u32)(d - 1));
    // Bytes from one box to the next: at level 2 a 32-bit image advances 4 << 2 = 16 bytes, a
    // palettised one 4.
    u32 step = (d == 32 ? 4u : 1u) << level;
    // The averaging routine returns its colour through a guest address, so four bytes of guest
    // frame hold it and are reused for each pixel.
    GuestFrame fr(c, 4);
    u32 rgba = fr.addr();
    for (s32 y = 0; y < h; y++) {
        u32 row = px + (u32)(stride * (y << level)), out = dst + (u32)(y * dstride);
        for (s32 x = 0; x < w; x++) {
            call(c, from, avg, rgba, row + step * (u32)x, image, level);
            store(c, f, out + pixel_bytes(f) * (u32)x,
                  pack(f, ld<u8>(c, rgba), ld<u8>(c, rgba + 1), ld<u8>(c, rgba + 2), ld<u8>(c, rgba + 3)));
        }
        preempt(c);
    }
    ret(c, 1);
}

// Averages the square of 2^level by 2^level pixels whose top left corner is src, and leaves r, g,
// b, a at out. The square must lie wholly inside the image, which mipmap_packer ensures by
// shifting the sizes down.
void box_average(EeCtx* c, bool palettised) {
    u32 out = arg(c, 0), src = arg(c, 1), image = arg(c, 2);
    s32 level = arg<s32>(c, 3);
    u32 n = 1u << level, stride = (u32)RwImage::stride.get(c, image), pal = RwImage::palette.get(c, image);
    u32 sum[4] = {};
    for (u32 y = 0; y < n; y++) {
        for (u32 x = 0; x < n; x++) {
            // Indices are turned into colours before summing, since the mean of two palette
            // indices says nothing about the mean of their colours.
            u32 p = palettised ? pal + 4 * (u32)ld<u8>(c, src + y * stride + x) : src + y * stride + 4 * x;
            for (u32 k = 0; k < 4; k++) sum[k] += ld<u8>(c, p + k);
        }
        preempt(c);
    }
    // The box has 2^(2 * level) pixels, so the shift divides by their number, rounding down: at
    // level 1 a sum of 101 gives 25. The 32-bit sums hold up to level 12.
    for (u32 k = 0; k < 4; k++) st<u8>(c, out + k, (u8)(sum[k] >> (2 * level)));
}

// The image must already have pixels of four bytes each; its depth is not consulted. Width and
// height come from the image, so the raster level must be at least that large.
void unpacker(EeCtx* c, Format f) {
    u32 image = arg(c, 0), src = arg(c, 1);
    s32 sstride = arg<s32>(c, 2);
    s32 h = RwImage::height.get(c, image), w = RwImage::width.get(c, image), stride = RwImage::stride.get(c, image);
    u32 px = RwImage::cpPixels.get(c, image);
    for (s32 y = 0; y < h; y++) {
        u32 row = src + (u32)(y * sstride), out = px + (u32)(y * stride);
        for (s32 x = 0; x < w; x++) {
            u32 r, g, b, a;
            if (f == F8888 || f == F888) {
                u32 v = ld<u32>(c, row + 4 * (u32)x);
                r = v >> 16 & 0xFF, g = v >> 8 & 0xFF, b = v & 0xFF, a = f == F8888 ? v >> 24 : 255;
            } else {
                u32 p = ld<u16>(c, row + 2 * (u32)x);
                // Short fields move to the top of the byte with zeros below, so a full 4-bit
                // channel comes back as 240, not 255. Packing again into the same format restores
                // the same bits.
                if (f == F4444) r = p >> 4 & 0xF0, g = p & 0xF0, b = p << 4 & 0xF0, a = p >> 8 & 0xF0;
                else if (f == F1555) r = p >> 7 & 0xF8, g = p >> 2 & 0xF8, b = p << 3 & 0xF8, a = p & 0x8000 ? 255 : 0;
                else r = p >> 8 & 0xF8, g = p >> 3 & 0xFC, b = p << 3 & 0xF8, a = 255;
            }
            u32 o = out + 4 * (u32)x;
            st<u8>(c, o, (u8)r), st<u8>(c, o + 1, (u8)g), st<u8>(c, o + 2, (u8)b), st<u8>(c, o + 3, (u8)a);
        }
        preempt(c);
    }
    ret(c, image);
}

}  // namespace

GAME_FUNC(_rwRasterSetFromImage8888, 0x1EBE28, SIZE_UNKNOWN) { enter(c, 0x1EBE28); plain_packer(c, F8888); }
GAME_FUNC(_rwRasterSetFromImage888, 0x1EC2B0, SIZE_UNKNOWN) { enter(c, 0x1EC2B0); plain_packer(c, F888); }
GAME_FUNC(_rwRasterSetFromImage4444, 0x1EC6D0, SIZE_UNKNOWN) { enter(c, 0x1EC6D0); plain_packer(c, F4444); }
GAME_FUNC(_rwRasterSetFromImage1555, 0x1ECAC0, SIZE_UNKNOWN) { enter(c, 0x1ECAC0); plain_packer(c, F1555); }
GAME_FUNC(_rwRasterSetFromImage565, 0x1ECEE0, SIZE_UNKNOWN) { enter(c, 0x1ECEE0); plain_packer(c, F565); }

GAME_FUNC(_rwMipmapRasterSetFromImage8888, 0x1EE3D8, SIZE_UNKNOWN) {
    enter(c, 0x1EE3D8);
    mipmap_packer(c, addr_of::_rwMipmapRasterSetFromImage8888, F8888);
}
GAME_FUNC(_rwMipmapRasterSetFromImage888, 0x1EE710, SIZE_UNKNOWN) {
    enter(c, 0x1EE710);
    mipmap_packer(c, addr_of::_rwMipmapRasterSetFromImage888, F888);
}
GAME_FUNC(_rwMipmapRasterSetFromImage4444, 0x1EEA28, SIZE_UNKNOWN) {
    enter(c, 0x1EEA28);
    mipmap_packer(c, addr_of::_rwMipmapRasterSetFromImage4444, F4444);
}
GAME_FUNC(_rwMipmapRasterSetFromImage1555, 0x1EEC48, SIZE_UNKNOWN) {
    enter(c, 0x1EEC48);
    mipmap_packer(c, addr_of::_rwMipmapRasterSetFromImage1555, F1555);
}
GAME_FUNC(_rwMipmapRasterSetFromImage565, 0x1EEE78, SIZE_UNKNOWN) {
    enter(c, 0x1EEE78);
    mipmap_packer(c, addr_of::_rwMipmapRasterSetFromImage565, F565);
}

GAME_FUNC(_rwRGBAFromImage8, 0x1ED358, SIZE_UNKNOWN) { enter(c, 0x1ED358); box_average(c, true); }
GAME_FUNC(_rwRGBAFromImage32, 0x1ED590, SIZE_UNKNOWN) { enter(c, 0x1ED590); box_average(c, false); }

GAME_FUNC(_rwImageSetFromRaster8888, 0x1EDA18, SIZE_UNKNOWN) { enter(c, 0x1EDA18); unpacker(c, F8888); }
GAME_FUNC(_rwImageSetFromRaster888, 0x1EDBC8, SIZE_UNKNOWN) { enter(c, 0x1EDBC8); unpacker(c, F888); }
GAME_FUNC(_rwImageSetFromRaster4444, 0x1EDD68, SIZE_UNKNOWN) { enter(c, 0x1EDD68); unpacker(c, F4444); }
GAME_FUNC(_rwImageSetFromRaster1555, 0x1EDF00, SIZE_UNKNOWN) { enter(c, 0x1EDF00); unpacker(c, F1555); }
GAME_FUNC(_rwImageSetFromRaster565, 0x1EE1A0, SIZE_UNKNOWN) { enter(c, 0x1EE1A0); unpacker(c, F565); }
