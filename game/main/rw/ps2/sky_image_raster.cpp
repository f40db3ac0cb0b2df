// An image written into a raster's pixel memory in the raster's own format:
// true-colour pixels by the driver's encodings, palette indices copied or
// packed two to a byte, or an image of more colours reduced with the
// engine's palette quantiser; palettes in index or GS CLUT order.
#include "game/main/lib/sce.h"
#include "game/main/rw/ps2/rwsky.h"

namespace {

using R = ::RwRaster;
// Byte offset 24 of the raster record holds the signed distance in bytes from one pixel row to the
// next.
constexpr Field<s32> rasStride{24};

// A copy of the image header taken once at entry. The last two members are guest addresses, so
// pixels and palette entries still have to be read through ld.
struct Image {
    s32 width, height, depth, stride;
    u32 pixels, palette;
};
Image image_of(EeCtx* c, u32 img) {
    return {ld<s32>(c, img + 4),  ld<s32>(c, img + 8),  ld<s32>(c, img + 12),
            ld<s32>(c, img + 16), ld<u32>(c, img + 20), ld<u32>(c, img + 24)};
}

// A code the encoder does not know leaves p at 0, because the failure result is dropped. The
// callers here pass only codes 1 and 5.
u32 pixel_of(u32 code, u32 rgba) {
    u32 p = 0;
    sky_rgba_to_pixel(code, rgba, p);
    return p;
}

// The position in this list carries meaning for palette_body: bit 0 selects 32-bit over 16-bit
// entries, positions 2 and 3 mean 256 entries in CLUT order, and position 4 writes nothing.
// Reordering it would change which palette gets written.
constexpr u32 WRITERS[5] = {0x1DA1E8, 0x1DA324, 0x1DA43C, 0x1DA530, 0x1DA610};

void palette_body(EeCtx* c, u32 ras, u32 src, u32 src_entries);

}  // namespace

GAME_FUNC(_rwSkyRasterSetPalette, 0x1DA1A8, SIZE_UNKNOWN) {
    enter(c, 0x1DA1A8);
    palette_body(c, arg(c, 0), arg(c, 1), 256);
}
// The five writers are reached only through the function's table.
#define SKY_PAL_LABEL(name, addr)                                            \
    GAME_LABEL(name, _rwSkyRasterSetPalette, addr) {                         \
        rt_fatal(c, "_rwSkyRasterSetPalette+0x%x entered outside its table", \
                 (unsigned)(addr - addr_of::_rwSkyRasterSetPalette));        \
    }
SKY_PAL_LABEL(_rwSkyRasterSetPalette_40, 0x1DA1E8)
SKY_PAL_LABEL(_rwSkyRasterSetPalette_17c, 0x1DA324)
SKY_PAL_LABEL(_rwSkyRasterSetPalette_294, 0x1DA43C)
SKY_PAL_LABEL(_rwSkyRasterSetPalette_388, 0x1DA530)
SKY_PAL_LABEL(_rwSkyRasterSetPalette_468, 0x1DA610)
#undef SKY_PAL_LABEL

namespace {

// Writes the raster's palette from `src`, of which only the first
// `src_entries` are read (a 4-bit image's palette into a 256-entry one).
void palette_body(EeCtx* c, u32 ras, u32 src, u32 src_entries) {
    // The mask keeps the pixel code in the low four bits and the palette kind in 0x20 and 0x40,
    // and drops the 0x10 and 0x80 bits. A format of 0xA5 becomes 0x25 and so reads table slot 5.
    // Formats outside 0x20 to 0x45 leave the palette untouched.
    u32 b = R::cFormat.get(c, ras) & 0x6F;
    if (b < 0x20 || b > 0x45) return;
    u32 to = jump_word(c, skyPaletteWriterTable, b - 0x20);
    int which = -1;
    for (int i = 0; i < 5; i++)
        if (WRITERS[i] == to) which = i;
    // A table word that matches none of the five known writers is jumped to, and the rest of this
    // body is skipped.
    if (which < 0) return jump(c, to);
    if (which == 4) return;
    // For example, position 1 gives 16 entries of 4 bytes with code 5, and position 2 gives 256
    // entries of 2 bytes with code 1.
    u32 n = which < 2 ? 16 : 256, code = (which & 1) ? 5 : 1, bytes = code == 5 ? 4 : 2;
    bool clut = which >= 2;
    u32 pal = R::palette.get(c, ras);
    for (u32 i = 0; i < n; i++) {
        // The loop runs over destination slots and looks up which source entry belongs in each.
        // Bits 3 and 4 of the slot choose one of four table words, which is then merged with the
        // remaining bits: slot 0x48 takes word 1 and combines it with 0x40.
        u32 s = clut ? (i & 0xE7) | ld<u32>(c, skyPaletteSwizzle + 4 * ((i >> 3) & 3)) : i;
        // Slots whose source entry lies past the end of a short palette keep their old contents,
        // and nothing is read beyond that palette.
        if (s >= src_entries) continue;
        u32 v = pixel_of(code, ld<u32>(c, src + 4 * s));
        if (bytes == 4) st<u32>(c, pal + 4 * i, v);
        else st<u16>(c, pal + 2 * i, (u16)v);
    }
    // The entries were written through the data cache, so they are written back to memory for
    // readers that bypass it. The range is extended by 127 bytes past the last entry.
    call(c, addr_of::_rwSkyRasterSetPalette, SyncDCache, pal, pal + n * bytes + 127);
}

// Reduces the image to `colours` entries with the palette quantiser.
u32 quantise(EeCtx* c, u32 at, u32 ras, u32 img, u32 colours) {
    // One guest frame holds the quantiser record and, after it, a palette of 256 four-byte
    // entries. The `at` argument is the address of the function on whose behalf the guest calls
    // are made.
    GuestFrame f(c, RW_PALQUANT_SIZE + 1024);
    u32 rec = f.addr(0), pal = f.addr(RW_PALQUANT_SIZE);
    // A failed start returns 0 before any pixel or palette entry of the raster has changed.
    if (call<u32>(c, at, addr_of::RwPalQuantInit, rec) == 0) return 0;
    call(c, at, addr_of::RwPalQuantAddImage, rec, img, 1.0f);
    // The same record passes through every step: the image has to be added before the palette is
    // resolved, and the palette resolved before pixels are matched to it. The record is released
    // last.
    call(c, at, addr_of::RwPalQuantResolvePalette, pal, colours, rec);
    u32 pix = R::cpPixels.get(c, ras);
    s32 stride = rasStride.get(c, ras);
    // The matched indices go straight into the raster's pixels, using the raster's own stride and
    // depth.
    call(c, at, addr_of::RwPalQuantMatchImage, pix, (u32)stride, (u32)R::depth.get(c, ras), 1u, rec, img);
    call(c, at, SyncDCache, pix, pix + (u32)(R::height.get(c, ras) * stride) + 127);
    // The buffer has room for all 256 entries, so no slot is skipped. The raster's format decides
    // whether 16 or 256 are written.
    palette_body(c, ras, pal, 256);
    call(c, at, addr_of::RwPalQuantTerm, rec);
    return 1;
}

}  // namespace

GAME_FUNC(_rwSkyRasterSetImagePalettised, 0x1DA620, SIZE_UNKNOWN) {
    enter(c, 0x1DA620);
    u32 ras = arg(c, 0), img = arg(c, 1);
    Image im = image_of(c, img);
    u8 kind = R::cFormat.get(c, ras) & 0x60;
    u32 rpix = R::cpPixels.get(c, ras);
    s32 rstride = rasStride.get(c, ras);
    if (kind == 0x20) {
        // Both depths store one index per byte in the image, so a 4-bit image can be copied by
        // whole rows as well. Only the palette length differs.
        if (im.depth == 8 || im.depth == 4) {
            palette_body(c, ras, im.palette, im.depth == 4 ? 16 : 256);
            for (s32 y = 0; y < im.height; y++) {
                // Rows are copied one at a time because the two strides may differ. Height and
                // width come from the image, so the raster must be at least that large.
                call(c, addr_of::_rwSkyRasterSetImagePalettised, libc::memcpy, rpix + (u32)(y * rstride),
                     im.pixels + (u32)(y * im.stride), (u32)im.width);
                preempt(c);
            }
            return ret(c, 1u);
        }
        // The colour count follows from the raster's depth: depth 8 gives 1 << 8, or 256 colours.
        if (im.depth == 32)
            return ret(
                c, quantise(c, addr_of::_rwSkyRasterSetImagePalettised, ras, img, 1u << (R::depth.get(c, ras) & 31)));
        return ret(c, 0u);
    }
    if (kind == 0x40) {
        if (im.depth == 4) {
            palette_body(c, ras, im.palette, 16);
            // The raster's horizontal offset decides which half of the byte the first pixel uses.
            // With offset 0 pixel 0 goes into the low nibble; with offset 1 it goes into the high
            // nibble and p moves on at once.
            s32 xoff = R::nOffsetX.get(c, ras);
            for (s32 y = 0; y < im.height; y++) {
                u32 p = rpix + (u32)(y * rstride), src = im.pixels + (u32)(y * im.stride);
                for (s32 x = 0; x < im.width; x++) {
                    // The old byte is read for each pixel so that the neighbouring nibble
                    // survives, including one outside the written span.
                    u8 idx = ld<u8>(c, src + (u32)x) & 0xF, old = ld<u8>(c, p);
                    if ((xoff + x) & 1) {
                        st<u8>(c, p, (u8)((old & 0x0F) | idx << 4));
                        p++;
                    } else {
                        st<u8>(c, p, (u8)((old & 0xF0) | idx));
                    }
                }
                preempt(c);
            }
            return ret(c, 1u);
        }
        // An 8-bit image may use more than 16 colours, so it goes through the quantiser like a
        // 32-bit one.
        if (im.depth == 8 || im.depth == 32)
            return ret(
                c, quantise(c, addr_of::_rwSkyRasterSetImagePalettised, ras, img, 1u << (R::depth.get(c, ras) & 31)));
        return ret(c, 0u);
    }
    ret(c, 0u);
}

GAME_FUNC(_rwSkyRasterSetImageTrueColour, 0x1DA9B8, SIZE_UNKNOWN) {
    enter(c, 0x1DA9B8);
    u32 ras = arg(c, 0), img = arg(c, 1);
    Image im = image_of(c, img);
    if (im.depth != 32 && im.depth != 8 && im.depth != 4) return ret(c, 0u);
    bool indexed = im.depth != 32;
    // Here the loops cover the raster's size, not the image's, so the image must supply at least
    // that many rows and columns.
    s32 w = R::width.get(c, ras), h = R::height.get(c, ras), rstride = rasStride.get(c, ras);
    u32 rpix = R::cpPixels.get(c, ras);
    for (s32 y = 0; y < h; y++) {
        u32 code = R::cFormat.get(c, ras) & 0x6F;
        if (code != 0 && code != 1 && code != 5 && code != 6) return ret(c, 0u);
        u32 src = im.pixels + (u32)(y * im.stride), dst = rpix + (u32)(y * rstride);
        for (s32 x = 0; x < w; x++) {
            // Indexed images hold one index per byte at depth 4 too, and their palette entries are
            // 32-bit words with red in the low byte, the same layout as a 32-bit pixel.
            u32 rgba = indexed ? ld<u32>(c, im.palette + 4 * ld<u8>(c, src + (u32)x)) : ld<u32>(c, src + 4 * (u32)x);
            switch (code) {
            case 5: st<u32>(c, dst + 4 * (u32)x, pixel_of(5, rgba)); break;
            // 24-bit pixels are stored byte by byte since they start at multiples of three, such
            // as byte 3 for x = 1. Alpha is dropped.
            case 6:
                st<u8>(c, dst + 3 * (u32)x, (u8)rgba);
                st<u8>(c, dst + 3 * (u32)x + 1, (u8)(rgba >> 8));
                st<u8>(c, dst + 3 * (u32)x + 2, (u8)(rgba >> 16));
                break;
            default: st<u16>(c, dst + 2 * (u32)x, (u16)pixel_of(1, rgba)); break;
            }
        }
        if (indexed) call(c, addr_of::_rwSkyRasterSetImageTrueColour, SyncDCache, dst, dst + (u32)rstride + 127);
        preempt(c);
    }
    ret(c, 1u);
}

GAME_FUNC(_rwSkyRasterSetImage, 0x1DB290, SIZE_UNKNOWN) {
    enter(c, 0x1DB290);
    u32 ras = arg(c, 0), img = arg(c, 1);
    bool locked = false, pal_locked = false;
    // Private flag 4 marks pixels that are already locked and 0x10 does the same for the palette.
    // Only locks taken here are released here, so a caller's own lock outlives the call.
    if (!(R::privateFlags.get(c, ras) & 4)) {
        if (call<u32>(c, addr_of::_rwSkyRasterSetImage, addr_of::RwRasterLock, ras, 0u, 1u) == 0) return ret(c, 0u);
        locked = true;
    }
    u8 kind = R::cFormat.get(c, ras) & 0x60;
    if (kind && !(R::privateFlags.get(c, ras) & 0x10)) {
        if (call<u32>(c, addr_of::_rwSkyRasterSetImage, addr_of::RwRasterLockPalette, ras, 1u) == 0) {
            // The pixel lock taken here is given back with the refusal.
            if (locked) call(c, addr_of::_rwSkyRasterSetImage, addr_of::RwRasterUnlock, ras);
            return ret(c, 0u);
        }
        pal_locked = true;
    }
    // A format with both palette bits set takes the true-colour path, where the check made for
    // each row refuses it.
    u32 ok = (kind == 0x20 || kind == 0x40)
                 ? call<u32>(c, addr_of::_rwSkyRasterSetImage, _rwSkyRasterSetImagePalettised, ras, img)
                 : call<u32>(c, addr_of::_rwSkyRasterSetImage, _rwSkyRasterSetImageTrueColour, ras, img);
    // The locks are released in the reverse order of taking them, whether or not the write
    // succeeded.
    if (pal_locked) call(c, addr_of::_rwSkyRasterSetImage, addr_of::RwRasterUnlockPalette, ras);
    if (locked) call(c, addr_of::_rwSkyRasterSetImage, addr_of::RwRasterUnlock, ras);
    ret(c, ok);
}
