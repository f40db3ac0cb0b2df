// The native texture stream: a texture's header, names and raster as the
// driver keeps them (GS register images, then the pixel and palette bytes as
// they sit in main memory), so that loading one is a raster creation and two
// block reads. The reader bounds every record it fills and refuses payloads
// that do not fit the raster it created.
#include "game/main/lib/sce.h"
#include "game/main/rw/core/rwcore.h"
#include "game/main/rw/ps2/rwsky.h"

namespace {

using R = ::RwRaster;
using X = RwSkyRasterExt;
using H = RwSkyNativeRasterHeader;
// Word of a packed raster that points to its transfer block. There, word 0 is the number of
// 64-byte entries, word 1 the address of the texel data, and the entries start at byte 16.
constexpr Field<u32> rasBlock{36};
constexpr u32 STRUCT = 1;

// In these helpers `at` is the address of the guest function on whose behalf the call is made.
bool chunk_header(EeCtx* c, u32 at, u32 stream, u32 size) {
    return call<u32>(c, at, addr_of::_rwStreamWriteVersionedChunkHeader, stream, STRUCT, size, 0x36003u, 0xFFFFu) != 0;
}
bool write(EeCtx* c, u32 at, u32 stream, u32 from, u32 n) {
    return call<u32>(c, at, addr_of::RwStreamWrite, stream, from, n) != 0;
}
// A short read counts as failure, so the callers never go on with a partly filled buffer.
bool read(EeCtx* c, u32 at, u32 stream, u32 to, u32 n) {
    return call<u32>(c, at, addr_of::RwStreamRead, stream, to, n) == n;
}
// The next STRUCT chunk; its payload length through `len` when non-zero.
bool find_struct(EeCtx* c, u32 at, u32 stream, u32 len) {
    return call<u32>(c, at, addr_of::RwStreamFindChunk, stream, STRUCT, len, 0u) != 0;
}
// Skips what a fixed record could not hold of a payload.
bool skip_rest(EeCtx* c, u32 at, u32 stream, u32 length, u32 held) {
    // Leaves the stream at the end of the payload: a 72-byte record read into 64 bytes skips 8,
    // and a shorter record skips nothing.
    if (length <= held) return true;
    return call<u32>(c, at, addr_of::RwStreamSkip, stream, length - held) != 0;
}
// Moves n bytes in quadwords, whichever way the areas overlap.
void move_qw(EeCtx* c, u32 to, u32 from, u32 n) {
    // Rounds up to whole quadwords, so up to 15 bytes beyond n are moved as well: n = 20 moves 32
    // bytes.
    u32 q = (n + 15) / 16;
    if (to == from || q == 0) return;
    // Copying upward is right when the target lies lower; otherwise the copy runs from the end, so
    // that no quadword is overwritten before it has been read.
    if (to < from) {
        for (u32 i = 0; i < q; i++) st<u128>(c, to + 16 * i, ld<u128>(c, from + 16 * i));
    } else {
        for (u32 i = q; i-- > 0;) st<u128>(c, to + 16 * i, ld<u128>(c, from + 16 * i));
    }
}

}  // namespace

// Writes two STRUCT chunks, a 64-byte header and then the texel and palette bytes, and returns the
// raster, or 0 on failure. What was already written to the stream is not taken back.
GAME_FUNC(_rwSkyNativeRasterWrite, 0x1CED18, SIZE_UNKNOWN) {
    enter(c, 0x1CED18);
    u32 stream = arg(c, 0), ras = arg(c, 1);
    if (R::privateFlags.get(c, ras) & 0x1E) return ret(c, 0u);  // locked
    u32 ext = sky_raster_ext(c, ras);
    u8 flags = X::uploadFlags.get(c, ext);
    // Tells the reader how the bytes are laid out: 2 for prebuilt transfers, 1 for an 8-bit raster
    // whose only upload flag is 2, and 0 for the rest.
    u16 version = (flags & 1) ? 2 : (flags == 2 && R::depth.get(c, ras) == 8) ? 1 : 0;
    u32 p = X::texelBytes.get(c, ext), q = X::paletteBytes.get(c, ext);
    GuestFrame f(c, 64);
    u32 h = f.addr();
    H::width.set(c, h, R::width.get(c, ras));
    H::height.set(c, h, R::height.get(c, ras));
    H::depth.set(c, h, R::depth.get(c, ras));
    // Type goes in the low byte and format in the high byte, so type 4 with format 0x25 gives
    // 0x2504. The reader hands this value whole to RwRasterCreate.
    H::flags.set(c, h, (u16)(R::cType.get(c, ras) | R::cFormat.get(c, ras) << 8));
    H::version.set(c, h, version);
    H::tex0Low.set(c, h, X::tex0Low.get(c, ext));
    H::tex0High.set(c, h, X::tex0High.get(c, ext));
    H::paletteOffset.set(c, h, X::paletteOffset.get(c, ext));
    H::tex1Low.set(c, h, X::tex1Low.get(c, ext));
    H::miptbp1Low.set(c, h, X::miptbp1Low.get(c, ext));
    H::miptbp1High.set(c, h, X::miptbp1High.get(c, ext));
    H::miptbp2Low.set(c, h, X::miptbp2Low.get(c, ext));
    H::miptbp2High.set(c, h, X::miptbp2High.get(c, ext));
    H::texelBytes.set(c, h, p);
    H::paletteBytes.set(c, h, q);
    H::gsWords.set(c, h, X::gsWords.get(c, ext));
    H::mipmapKL.set(c, h, X::mipmapKL.get(c, ext));
    if (!chunk_header(c, addr_of::_rwSkyNativeRasterWrite, stream, 64)) return ret(c, 0u);
    call(c, addr_of::_rwSkyNativeRasterWrite, addr_of::RwStreamWriteInt32, stream, h, 64u);
    if (!chunk_header(c, addr_of::_rwSkyNativeRasterWrite, stream, p + q)) return ret(c, 0u);
    if (version != 2) {
        // In versions 0 and 1 the palette directly follows the texels, so one write covers both.
        // The reader relies on this when it sets the palette pointer to pixels + p.
        if (!write(c, addr_of::_rwSkyNativeRasterWrite, stream, R::cpPixels.get(c, ras), p + q)) return ret(c, 0u);
        return ret(c, ras);
    }
    u32 block = rasBlock.get(c, ras);
    if (!write(c, addr_of::_rwSkyNativeRasterWrite, stream, ld<u32>(c, block + 4), p)) return ret(c, 0u);
    if (q != 0) {
        // q counts an 80-byte transfer header plus the entries, and the header normally lies
        // directly before the palette.
        u32 pal = R::palette.get(c, ras), header = pal - 80;
        if (R::cFlags.get(c, ras) & 0x40) {
            // The palette's own transfer names its header; the entries are
            // moved behind that header when they sit elsewhere.
            u32 active = ld<u32>(c, block);
            if (active != 0) header = ld<u32>(c, block + 16 + 64 * (active - 1) + 52);
            // Brings the entries right behind the header so that the single write of q bytes below
            // covers both. This changes the raster's own memory, not a copy.
            if (header + 80 != pal) move_qw(c, header + 80, pal, q - 80);
        }
        if (!write(c, addr_of::_rwSkyNativeRasterWrite, stream, header, q)) return ret(c, 0u);
    }
    ret(c, ras);
}

// Reads the header, creates a raster from it, copies the register images over and then reads the
// pixel data straight into the raster's memory. Returns the raster, or 0; once the raster exists,
// a failure destroys it first.
GAME_FUNC(_rwSkyNativeRasterRead, 0x1CF000, SIZE_UNKNOWN) {
    enter(c, 0x1CF000);
    u32 stream = arg(c, 0);
    GuestFrame f(c, 64 + 8);
    u32 h = f.addr(), len = f.addr(64);
    if (!find_struct(c, addr_of::_rwSkyNativeRasterRead, stream, len)) return ret(c, 0u);
    u32 length = ld<u32>(c, len);
    // The record may be shorter than 64 bytes, and the fields it lacks must then read as zero.
    call(c, addr_of::_rwSkyNativeRasterRead, libc::memset, h, 0, 64);
    u32 held = length < 64 ? length : 64;
    if (call<u32>(c, addr_of::_rwSkyNativeRasterRead, addr_of::RwStreamReadInt32, stream, h, held) == 0)
        return ret(c, 0u);
    if (!skip_rest(c, addr_of::_rwSkyNativeRasterRead, stream, length, 64)) return ret(c, 0u);
    u16 version = H::version.get(c, h);
    // This switch and the mip limit below are globals that matter only while the raster is
    // created. Both are put back before the null test, so a failed creation does not affect the
    // next raster.
    if (version <= 1) skyRasterPlainUpload.set(c, 1);
    s32 kept = skyMaxMipLevels.get(c);
    // The bits from 2 up hold the highest mip level, so 0x0C gives 3 + 1 = 4 levels. Seven is the
    // most a raster has.
    u32 levels = (H::tex1Low.get(c, h) >> 2) + 1;
    skyMaxMipLevels.set(c, (s32)(levels > 7 ? 7 : levels));
    u32 ras = call<u32>(c, addr_of::_rwSkyNativeRasterRead, addr_of::RwRasterCreate, H::width.get(c, h),
                        H::height.get(c, h), H::depth.get(c, h), (u32)H::flags.get(c, h));
    skyMaxMipLevels.set(c, kept);
    skyRasterPlainUpload.set(c, 0);
    if (ras == 0) return ret(c, 0u);
    // Later failures go through here so that a half-filled raster is neither leaked nor returned.
    auto refuse = [&]() {
        call(c, addr_of::_rwSkyNativeRasterRead, addr_of::RwRasterDestroy, ras);
        ret(c, 0u);
    };
    u32 ext = sky_raster_ext(c, ras);
    // What the created raster can hold.
    u32 room_p = X::texelBytes.get(c, ext), room_q = X::paletteBytes.get(c, ext);
    // A raster without pixel memory has no room, so a header or payload with any bytes in it is
    // refused.
    if (R::cpPixels.get(c, ras) == 0) room_p = room_q = 0;
    X::tex0Low.set(c, ext, H::tex0Low.get(c, h));
    X::tex0High.set(c, ext, H::tex0High.get(c, h));
    X::paletteOffset.set(c, ext, H::paletteOffset.get(c, h));
    X::tex1Low.set(c, ext, (u8)H::tex1Low.get(c, h));
    X::miptbp1Low.set(c, ext, H::miptbp1Low.get(c, h));
    X::miptbp1High.set(c, ext, H::miptbp1High.get(c, h));
    X::miptbp2Low.set(c, ext, H::miptbp2Low.get(c, h));
    X::miptbp2High.set(c, ext, H::miptbp2High.get(c, h));
    X::texelBytes.set(c, ext, H::texelBytes.get(c, h));
    X::paletteBytes.set(c, ext, H::paletteBytes.get(c, h));
    X::gsWords.set(c, ext, H::gsWords.get(c, h));
    X::mipmapKL.set(c, ext, (u16)H::mipmapKL.get(c, h));
    u32 p = H::texelBytes.get(c, h), q = H::paletteBytes.get(c, h);
    u8 up = X::uploadFlags.get(c, ext);
    // The sum is formed in 64 bits: p = 0xFFFFFFF0 with q = 0x20 would wrap to 0x10 in 32 bits and
    // seem to fit.
    if (version <= 1) {
        // The header's counts are kept as the raster's own: they must fit it.
        if ((u64)p + q > (u64)room_p + room_q) return refuse();
        R::palette.set(c, ras, R::cpPixels.get(c, ras) + p);
        // Upload flag 2 makes the uploader treat 8-bit texels as twiddled, so it must agree with
        // the version that was read.
        X::uploadFlags.set(c, ext, version == 1 ? (up | 2) : (up & ~2));
        // Plain data cannot go into a raster that was created packed, because its memory holds
        // transfer structures.
        if (up & 1) return refuse();
    }
    if (!find_struct(c, addr_of::_rwSkyNativeRasterRead, stream, len)) return refuse();
    length = ld<u32>(c, len);
    if (version <= 1) {
        u32 pix = R::cpPixels.get(c, ras);
        // The chunk's length is independent of the header's counts and needs its own check, as it
        // decides how many bytes are read.
        if ((u64)length > (u64)room_p + room_q) return refuse();
        if (!read(c, addr_of::_rwSkyNativeRasterRead, stream, pix, length)) return refuse();
        // Writes the data cache back so that DMA sees the new bytes. The extra 127 bytes carry the
        // range past the last cache line touched.
        call(c, addr_of::_rwSkyNativeRasterRead, SyncDCache, pix, pix + length + 127);
        return ret(c, ras);
    }
    if (version == 2) {
        // Packed data goes only into a packed raster of at least that size.
        u32 block = rasBlock.get(c, ras);
        // Texels and palette are read into separate places here, so each count must fit its own
        // room; comparing the sum is not enough.
        if (!(up & 1) || block == 0 || p > room_p || q > room_q) return refuse();
        u32 data = ld<u32>(c, block + 4), pal = R::palette.get(c, ras);
        if (!read(c, addr_of::_rwSkyNativeRasterRead, stream, data, p)) return refuse();
        // The read starts at the 80-byte header before the palette, and a palette address below 80
        // would wrap around.
        if (q != 0 && (pal < 80 || !read(c, addr_of::_rwSkyNativeRasterRead, stream, pal - 80, q))) return refuse();
        // The q bytes begin at pal - 80, so their end plus 127 is pal + q + 47.
        call(c, addr_of::_rwSkyNativeRasterRead, SyncDCache, data, q != 0 ? pal + q + 47 : data + p + 127);
        return ret(c, ras);
    }
    // Versions above 2 are not understood.
    refuse();
}

// Writes the platform word with the filter and addressing bits, then the name, the mask name, and
// the raster inside an enclosing STRUCT chunk. _rwSkyNativeTextureRead expects this same order.
GAME_FUNC(_rwSkyNativeTextureWrite, 0x1CF348, SIZE_UNKNOWN) {
    enter(c, 0x1CF348);
    u32 stream = arg(c, 0), tex = arg(c, 1);
    u32 ras = ld<u32>(c, tex), ext = sky_raster_ext(c, ras);
    GuestFrame f(c, 8);
    u32 h = f.addr();
    st<u32>(c, h, skyNativePlatformId.get(c));
    st<u32>(c, h + 4, ld<u16>(c, tex + 80));
    if (!chunk_header(c, addr_of::_rwSkyNativeTextureWrite, stream, 8) ||
        !write(c, addr_of::_rwSkyNativeTextureWrite, stream, h, 8))
        return ret(c, 0u);
    if (call<u32>(c, addr_of::_rwSkyNativeTextureWrite, addr_of::_rwStringStreamWrite, tex + 16, stream) == 0)
        return ret(c, 0u);
    if (call<u32>(c, addr_of::_rwSkyNativeTextureWrite, addr_of::_rwStringStreamWrite, tex + 48, stream) == 0)
        return ret(c, 0u);
    // The 88 bytes are the 64-byte raster header plus two 12-byte chunk headers, those that
    // _rwSkyNativeRasterWrite puts before its header and its data.
    u32 size = 88 + X::texelBytes.get(c, ext) + X::paletteBytes.get(c, ext);
    if (!chunk_header(c, addr_of::_rwSkyNativeTextureWrite, stream, size)) return ret(c, 0u);
    ret(c, call<u32>(c, addr_of::_rwSkyNativeTextureWrite, _rwSkyNativeRasterWrite, stream, ras, size) != 0 ? 1u : 0u);
}

// Returns 1 with the texture stored through the second argument, or 0 on failure.
GAME_FUNC(_rwSkyNativeTextureRead, 0x1CF438, SIZE_UNKNOWN) {
    enter(c, 0x1CF438);
    u32 stream = arg(c, 0), out = arg(c, 1);
    // Cleared first, so a caller finds 0 there after any failure.
    st<u32>(c, out, 0);
    // Frame layout: chunk length at 0, the platform and filter record at 8, the name at 16 and the
    // mask name at 144.
    GuestFrame f(c, 8 + 8 + 128 + 128);
    u32 len = f.addr(), h = f.addr(8), name = f.addr(16), mask = f.addr(144);
    if (!find_struct(c, addr_of::_rwSkyNativeTextureRead, stream, len)) return ret(c, 0u);
    u32 length = ld<u32>(c, len), held = length < 8 ? length : 8;
    // A record shorter than 8 bytes leaves the missing part zero.
    st<u64>(c, h, 0);
    if (!read(c, addr_of::_rwSkyNativeTextureRead, stream, h, held) ||
        !skip_rest(c, addr_of::_rwSkyNativeTextureRead, stream, length, 8))
        return ret(c, 0u);
    // Data for another platform is turned away before a raster or texture is created.
    if (ld<u32>(c, h) != SKY_PLATFORM_PS2) return ret(c, 0u);
    if (rw_string_stream_find_and_read(c, addr_of::_rwSkyNativeTextureRead, name, stream, RW_TEXTURE_NAME_CAPACITY) ==
        0)
        return ret(c, 0u);
    if (rw_string_stream_find_and_read(c, addr_of::_rwSkyNativeTextureRead, mask, stream, RW_TEXTURE_NAME_CAPACITY) ==
        0)
        return ret(c, 0u);
    // Enters the chunk that encloses the raster; its length is not needed, as the raster reader
    // finds its own chunks.
    if (!find_struct(c, addr_of::_rwSkyNativeTextureRead, stream, 0)) return ret(c, 0u);
    u32 ras = call<u32>(c, addr_of::_rwSkyNativeTextureRead, _rwSkyNativeRasterRead, stream, 0u);
    if (ras == 0) return ret(c, 0u);
    u32 tex = call<u32>(c, addr_of::_rwSkyNativeTextureRead, addr_of::RwTextureCreate, ras);
    st<u32>(c, out, tex);
    if (tex == 0) {
        // No texture took over the raster, so it has to be destroyed here.
        call(c, addr_of::_rwSkyNativeTextureRead, addr_of::RwRasterDestroy, ras);
        return ret(c, 0u);
    }
    call(c, addr_of::_rwSkyNativeTextureRead, addr_of::RwTextureSetName, tex, name);
    call(c, addr_of::_rwSkyNativeTextureRead, addr_of::RwTextureSetMaskName, tex, mask);
    u32 fa = ld<u32>(c, h + 4), u = (fa >> 8) & 0xF, v = (fa >> 12) & 0xF;
    // A missing V addressing mode takes the U mode: 0x0106 is stored as 0x1106. The upper half of
    // the texture's word is kept.
    if (v == 0) v = u;
    st<u32>(c, tex + 80, (ld<u32>(c, tex + 80) & 0xFFFF0000u) | (fa & 0xFF) | u << 8 | v << 12);
    ret(c, 1u);
}
