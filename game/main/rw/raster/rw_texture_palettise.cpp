// Giving a list of images one palette for a palettised raster (copied
// when they already share one, else quantised), and the default
// mipmap-generation callback that fills every level of a raster from one
// image, each level resampled from the one above it.
#include "game/main/rw/raster/rwraster.h"

namespace {

// Bounds the array of image addresses in the mipmap callback; its guest frame is sized from this
// and the level count is clamped to it.
constexpr u32 RW_MAX_LEVELS = 16;

// Returns an image with its pixels allocated, or 0 with nothing left behind.
u32 new_image(EeCtx* c, u32 from, s32 w, s32 h, s32 d) {
    u32 img = call<u32>(c, from, addr_of::RwImageCreate, w, h, d);
    if (img == 0) return 0;
    if (call<u32>(c, from, addr_of::RwImageAllocatePixels, img) == 0) {
        call(c, from, addr_of::RwImageDestroy, img);
        return 0;
    }
    return img;
}

// On success palette holds the colours for the whole list. When quantising, each list entry is
// replaced by a new image that points at palette, which must outlive it, and the old image is
// destroyed unless it is keep. After a failure halfway the list mixes new and old images, all
// still allocated, and the caller destroys them.
bool palettise(EeCtx* c, u32 from, u32 palette, u32 keep, u32 list, s32 count, s32 depth) {
    u32 first = ld<u32>(c, list);
    u32 fpal = RwImage::palette.get(c, first);
    // Images count as sharing when each has a palette and the first 2^depth entries equal those of
    // the first image. A single image with a palette qualifies at once.
    bool shared = fpal != 0;
    for (s32 i = 1; shared && i < count; i++) {
        u32 pal = RwImage::palette.get(c, ld<u32>(c, list + 4 * (u32)i));
        if (pal == 0) {
            shared = false;
            break;
        }
        for (u32 e = 0; e < (1u << depth); e++)
            if (ld<u32>(c, pal + 4 * e) != ld<u32>(c, fpal + 4 * e)) {
                shared = false;
                break;
            }
    }
    if (shared) {
        // Four bytes per entry: 64 bytes at depth 4, 1024 at depth 8.
        call(c, from, libc::memcpy, palette, fpal, 4u << RwImage::depth.get(c, first));
        return true;
    }
    GuestFrame f(c, RW_PALQUANT_SIZE);
    u32 pq = f.addr();
    if (call<u32>(c, from, addr_of::RwPalQuantInit, pq) == 0) return false;
    // Every image is added before the palette is resolved, so the one set of colours is chosen
    // from all of them together.
    for (s32 i = 0; i < count; i++) call(c, from, addr_of::RwPalQuantAddImage, pq, ld<u32>(c, list + 4 * (u32)i), 1.0f);
    call(c, from, addr_of::RwPalQuantResolvePalette, palette, 1 << depth, pq);
    for (s32 i = 0; i < count; i++) {
        u32 old = ld<u32>(c, list + 4 * (u32)i);
        u32 img = new_image(c, from, RwImage::width.get(c, old), RwImage::height.get(c, old), depth);
        if (img == 0) {
            call(c, from, RwPalQuantTerm, pq);
            return false;
        }
        call(c, from, RwPalQuantMatchImage, RwImage::cpPixels.get(c, img), RwImage::stride.get(c, img),
             RwImage::depth.get(c, img), 0, pq, old);
        st<u32>(c, list + 4 * (u32)i, img);
        RwImage::palette.set(c, img, palette);
        if (old != keep) call(c, from, addr_of::RwImageDestroy, old);
        preempt(c);
    }
    call(c, from, RwPalQuantTerm, pq);
    return true;
}

}  // namespace

GAME_FUNC(_rwTexturePalettiseImages, 0x1BF530, SIZE_UNKNOWN) {
    enter(c, 0x1BF530);
    u32 palette = arg(c, 0), keep = arg(c, 1), list = arg(c, 2);
    s32 count = arg<s32>(c, 3), depth = arg<s32>(c, 4);
    ret(c, palettise(c, addr_of::_rwTexturePalettiseImages, palette, keep, list, count, depth) ? 1 : 0);
}

GAME_FUNC(_rwTextureMipmapGenerationCallBack, 0x1C0658, SIZE_UNKNOWN) {
    enter(c, 0x1C0658);
    u32 raster = arg(c, 0), given = arg(c, 1);
    // The frame holds 64 bytes of image addresses, then 1024 bytes for 256 palette entries. It
    // lasts until the function returns, by when the images pointing into it have been destroyed.
    GuestFrame f(c, 4 * RW_MAX_LEVELS + 1024);
    u32 levels = f.addr(), palette = f.addr(4 * RW_MAX_LEVELS);
    u32 top;
    // A 32-bit image is used directly as level 0. It still belongs to the caller, which is why
    // each cleanup below compares with given before destroying.
    if (given != 0 && RwImage::depth.get(c, given) == 32) {
        top = given;
    } else {
        top = new_image(c, addr_of::_rwTextureMipmapGenerationCallBack, RwRaster::width.get(c, raster),
                        RwRaster::height.get(c, raster), 32);
        if (top == 0) return ret(c, 0);
        if (given == 0)
            call(c, addr_of::_rwTextureMipmapGenerationCallBack, addr_of::RwImageSetFromRaster, top, raster);
        else call(c, addr_of::_rwTextureMipmapGenerationCallBack, addr_of::RwImageCopy, top, given);
    }
    st<u32>(c, levels, top);
    u8 format = RwRaster::cFormat.get(c, raster);
    u8 autobit = format & rwRASTERFORMATAUTOMIPMAP;
    RwRaster::cFormat.set(c, raster, format & ~rwRASTERFORMATAUTOMIPMAP);
    // Only the saved bit is put back, so a raster that came without it stays without. Every return
    // from here on must call this first.
    auto restore = [&] { RwRaster::cFormat.set(c, raster, RwRaster::cFormat.get(c, raster) | autobit); };
    auto level_at = [&](s32 i) { return ld<u32>(c, levels + 4 * (u32)i); };
    // The level array holds 16 images: a raster reporting more has 16
    // filled, and a count below 1 counts as 1.
    s32 n = call<s32>(c, addr_of::_rwTextureMipmapGenerationCallBack, addr_of::RwRasterGetNumLevels, raster);
    if (n > (s32)RW_MAX_LEVELS) n = RW_MAX_LEVELS;
    if (n < 1) n = 1;
    for (s32 i = 1; i < n; i++) {
        u32 img = 0;
        // The raster's width and height are read while level i is locked, as they then give that
        // level's size; the resample therefore sits between lock and unlock.
        if (call<u32>(c, addr_of::_rwTextureMipmapGenerationCallBack, addr_of::RwRasterLock, raster, (u32)i, 2) != 0) {
            img = call<u32>(c, addr_of::_rwTextureMipmapGenerationCallBack, addr_of::RwImageCreateResample,
                            level_at(i - 1), RwRaster::width.get(c, raster), RwRaster::height.get(c, raster));
            call(c, addr_of::_rwTextureMipmapGenerationCallBack, addr_of::RwRasterUnlock, raster);
        }
        st<u32>(c, levels + 4 * (u32)i, img);
        // Zero stands for a failed lock as well as a failed resample. The levels made so far are
        // destroyed from i - 1 down to 0.
        if (img == 0) {
            for (s32 j = i - 1; j >= 0; j--)
                if (level_at(j) != given)
                    call(c, addr_of::_rwTextureMipmapGenerationCallBack, addr_of::RwImageDestroy, level_at(j));
            restore();
            return ret(c, 0);
        }
        preempt(c);
    }
    u8 fmt = RwRaster::cFormat.get(c, raster);
    // Either bit selects a palettised raster: with 0x40 the images get depth 4 and 16 colours,
    // otherwise depth 8 and 256.
    if (fmt & 0x60) {
        if (!palettise(c, addr_of::_rwTextureMipmapGenerationCallBack, palette, given, levels, n, fmt & 0x40 ? 4 : 8)) {
            for (s32 j = 0; j < n; j++)
                if (level_at(j) != given)
                    call(c, addr_of::_rwTextureMipmapGenerationCallBack, addr_of::RwImageDestroy, level_at(j));
            restore();
            return ret(c, 0);
        }
        // The quantised images share one palette, so correcting the first corrects all; repeating
        // it for each level would apply gamma to the same colours again and again.
        call(c, addr_of::_rwTextureMipmapGenerationCallBack, addr_of::RwImageGammaCorrect, level_at(0));
    } else {
        for (s32 j = 0; j < n; j++)
            call(c, addr_of::_rwTextureMipmapGenerationCallBack, addr_of::RwImageGammaCorrect, level_at(j));
    }
    for (s32 i = 0; i < n; i++) {
        // A level that cannot be locked is left unfilled, but its image is still destroyed and the
        // call still returns the raster.
        if (call<u32>(c, addr_of::_rwTextureMipmapGenerationCallBack, addr_of::RwRasterLock, raster, (u32)i, 5) != 0) {
            call(c, addr_of::_rwTextureMipmapGenerationCallBack, addr_of::RwRasterSetFromImage, raster, level_at(i));
            call(c, addr_of::_rwTextureMipmapGenerationCallBack, addr_of::RwRasterUnlock, raster);
        }
        if (level_at(i) != given)
            call(c, addr_of::_rwTextureMipmapGenerationCallBack, addr_of::RwImageDestroy, level_at(i));
        preempt(c);
    }
    restore();
    ret(c, raster);
}
