// A raster's pixels read into an image: RGBA for a 32-bit image, indices and
// an RGBA palette for a 4- or 8-bit one, undoing the driver's encodings.
#include "game/main/rw/ps2/rwsky.h"

namespace {

using R = ::RwRaster;

// Copies a raster's pixels, and its palette where there is one, into an image the caller has
// already allocated. get_body takes whatever read locks are not yet held, branches on the image
// depth, and leaves through finish, which drops only the locks taken here. Images of 4 and 8 bits
// keep their indices; a 32-bit image has each row expanded by the converter that the game's table
// names. The position in this array is the converter number that convert_row switches on, so the
// order of the two must agree.
constexpr u32 ROW_ENTRIES[8] = {0x1D9CC4, 0x1D9D70, 0x1D9E1C, 0x1D9EC8, 0x1D9F74, 0x1D9FF4, 0x1DA064, 0x1DA0E4};

void get_body(EeCtx* c);

u32 rgba_of(u32 code, u32 pixel) {
    u32 v = 0;
    sky_pixel_to_rgba(code, pixel, v);
    return v;
}
// Bits 3 and 4 of the index are replaced by a table word, which must already be in place because
// it is merged unshifted. Index 0x4D keeps 0x45 and takes table entry 1.
u32 clut_pos(EeCtx* c, u32 i) { return (i & 0xE7) | ld<u32>(c, skyPaletteSwizzle + 4 * ((i >> 3) & 3)); }

}  // namespace

GAME_FUNC(_rwSkyImageGetRaster, 0x1D9260, SIZE_UNKNOWN) {
    enter(c, 0x1D9260);
    get_body(c);
}
// The row converters are reached only through the function's table.
#define SKY_ROW_LABEL(name, addr)                                              \
    GAME_LABEL(name, _rwSkyImageGetRaster, addr) {                             \
        rt_fatal(c, "_rwSkyImageGetRaster+0x%x entered outside its row table", \
                 (unsigned)(addr - addr_of::_rwSkyImageGetRaster));            \
    }
SKY_ROW_LABEL(_rwSkyImageGetRaster_a64, 0x1D9CC4)
SKY_ROW_LABEL(_rwSkyImageGetRaster_b10, 0x1D9D70)
SKY_ROW_LABEL(_rwSkyImageGetRaster_bbc, 0x1D9E1C)
SKY_ROW_LABEL(_rwSkyImageGetRaster_c68, 0x1D9EC8)
SKY_ROW_LABEL(_rwSkyImageGetRaster_d14, 0x1D9F74)
SKY_ROW_LABEL(_rwSkyImageGetRaster_d94, 0x1D9FF4)
SKY_ROW_LABEL(_rwSkyImageGetRaster_e04, 0x1DA064)
SKY_ROW_LABEL(_rwSkyImageGetRaster_e84, 0x1DA0E4)
#undef SKY_ROW_LABEL

namespace {

// One row of a 32-bit image by the converter `which` (0-7 as in ROW_ENTRIES).
bool convert_row(EeCtx* c, int which, u32 ras, u32 src, u32 dst, s32 w) {
    u32 pal = R::palette.get(c, ras);
    s32 xoff = R::nOffsetX.get(c, ras);
    u32 p = src;
    for (s32 x = 0; x < w; x++) {
        u32 v;
        switch (which) {
        case 0:
        case 1: {
            u8 b = ld<u8>(c, p);
            // Two pixels share a byte, the low nibble first. The raster's x offset counts towards
            // the parity: with offset 1 the first pixel is the high nibble, and p moves on
            // straight after it.
            u32 idx = ((xoff + x) & 1) ? b >> 4 : b & 0xF;
            if ((xoff + x) & 1) p++;
            v = which == 0 ? rgba_of(1, ld<u16>(c, pal + 2 * idx)) : rgba_of(5, ld<u32>(c, pal + 4 * idx));
            break;
        }
        case 2:
        case 3: {
            // The 8-bit palette is stored in the GS's shuffled order, so the index is translated
            // before the lookup; 16-colour palettes are indexed directly.
            u32 pos = clut_pos(c, ld<u8>(c, src + (u32)x));
            v = which == 2 ? rgba_of(1, ld<u16>(c, pal + 2 * pos)) : rgba_of(5, ld<u32>(c, pal + 4 * pos));
            break;
        }
        case 4: v = rgba_of(1, ld<u16>(c, src + 2 * (u32)x)); break;
        // The three bytes are joined with the lowest address in the low bits: 0x11, 0x22, 0x33
        // make 0x332211. Reading bytes also avoids unaligned word loads.
        case 5: v = rgba_of(6, ld<u8>(c, src + 3 * (u32)x) | ld<u8>(c, src + 3 * (u32)x + 1) << 8 |
                                   (u32)ld<u8>(c, src + 3 * (u32)x + 2) << 16);
            break;
        case 6: v = rgba_of(5, ld<u32>(c, src + 4 * (u32)x)); break;
        // Converter 7 ends here: it has no conversion, and the false result makes the whole call
        // return 0.
        default: return false;
        }
        st<u32>(c, dst + 4 * (u32)x, v);
    }
    return true;
}

// The 4-bit indices of a row, one byte each in the image.
void unpack4(EeCtx* c, u32 ras, u32 src, u32 dst, s32 w) {
    s32 xoff = R::nOffsetX.get(c, ras);
    u32 p = src;
    for (s32 x = 0; x < w; x++) {
        u8 b = ld<u8>(c, p);
        // The same nibble walk as in convert_row, but the index itself is stored and no palette is
        // consulted.
        bool odd = ((xoff + x) & 1) != 0;
        st<u8>(c, dst + (u32)x, odd ? b >> 4 : b & 0xF);
        if (odd) p++;
    }
}

void get_body(EeCtx* c) {
    u32 img = arg(c, 0), ras = arg(c, 1);
    bool locked = false, pal_locked = false;
    // Locks are released in the reverse of the order they were taken. A lock the caller already
    // held leaves its flag false and so survives this call.
    auto finish = [&](bool ok) {
        if (pal_locked) call(c, addr_of::_rwSkyImageGetRaster, addr_of::RwRasterUnlockPalette, ras);
        if (locked) call(c, addr_of::_rwSkyImageGetRaster, addr_of::RwRasterUnlock, ras);
        ret(c, ok ? 1u : 0u);
    };
    // Private flag 2 means the pixels are already locked for reading, so that lock is reused. If a
    // new one fails nothing is held yet, and a plain return is enough.
    if (!(R::privateFlags.get(c, ras) & 2)) {
        if (call<u32>(c, addr_of::_rwSkyImageGetRaster, addr_of::RwRasterLock, ras, 0, 2) == 0) return ret(c, 0u);
        locked = true;
    }
    u8 fmt = R::cFormat.get(c, ras);
    if ((fmt & 0x60) && !(R::privateFlags.get(c, ras) & 8)) {
        // A palette that cannot be locked: the pixel lock taken here goes again.
        if (call<u32>(c, addr_of::_rwSkyImageGetRaster, addr_of::RwRasterLockPalette, ras, 2) == 0)
            return finish(false);
        pal_locked = true;
    }
    s32 idepth = ld<s32>(c, img + 12), istride = ld<s32>(c, img + 16);
    u32 ipix = ld<u32>(c, img + 20), ipal = ld<u32>(c, img + 24);
    // The stride and addresses are read only after both locks, since locking may change where the
    // pixels can be reached.
    s32 w = R::width.get(c, ras), h = R::height.get(c, ras), rstride = ld<s32>(c, ras + 24);
    u32 rpix = R::cpPixels.get(c, ras), rpal = R::palette.get(c, ras);
    u32 code = fmt & 0xF;
    auto palette16 = [&]() {
        for (u32 i = 0; i < 16; i++) {
            if (code == 1) st<u32>(c, ipal + 4 * i, rgba_of(1, ld<u16>(c, rpal + 2 * i)));
            else if (code == 5) st<u32>(c, ipal + 4 * i, rgba_of(5, ld<u32>(c, rpal + 4 * i)));
        }
    };
    auto rows4 = [&]() {
        for (s32 y = 0; y < h; y++) unpack4(c, ras, rpix + (u32)(y * rstride), ipix + (u32)(y * istride), w);
    };
    if (idepth == 4) {
        // Only a 4-bit raster will do here, as 8-bit indices would not fit a 16-colour image.
        if (!(fmt & 0x40)) return finish(false);
        palette16();
        rows4();
        return finish(true);
    }
    if (idepth == 8) {
        if (fmt & 0x20) {
            for (u32 i = 0; i < 256; i++) {
                // Putting the palette in plain order here lets the index rows be copied byte for
                // byte below.
                u32 pos = clut_pos(c, i);
                if (code == 1) st<u32>(c, ipal + 4 * i, rgba_of(1, ld<u16>(c, rpal + 2 * pos)));
                else if (code == 5) st<u32>(c, ipal + 4 * i, rgba_of(5, ld<u32>(c, rpal + 4 * pos)));
            }
            for (s32 y = 0; y < h; y++)
                call(c, addr_of::_rwSkyImageGetRaster, libc::memcpy, ipix + (u32)(y * istride),
                     rpix + (u32)(y * rstride), (u32)w);
            return finish(true);
        }
        // A 4-bit raster fits an 8-bit image too; only the first 16 palette entries are written,
        // and the indices never go beyond them.
        if (fmt & 0x40) {
            palette16();
            rows4();
            return finish(true);
        }
        return finish(false);
    }
    if (idepth == 32) {
        for (s32 y = 0; y < h; y++) {
            // The mask drops the mipmap bits and keeps the palette bits and pixel code: 0xA5
            // becomes 0x25, entry 37. The table ends at 69, so larger values are refused before it
            // is read.
            u32 index = R::cFormat.get(c, ras) & 0x6F;
            if (index >= 70) return finish(false);
            u32 to = jump_word(c, skyImageRowTable, index);
            int which = -1;
            for (int i = 0; i < 8; i++)
                if (ROW_ENTRIES[i] == to) which = i;
            if (which < 0) return jump(c, to);
            if (!convert_row(c, which, ras, rpix + (u32)(y * rstride), ipix + (u32)(y * istride), w))
                return finish(false);
            preempt(c);
        }
        return finish(true);
    }
    // Other image depths fail, but still pass through finish so the locks taken above are
    // released.
    finish(false);
}

}  // namespace
