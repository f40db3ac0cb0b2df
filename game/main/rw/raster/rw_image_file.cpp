// Image files, masks and gamma: formats registered by extension, the
// image path searched prefix by prefix, masks turned into alpha, the gamma
// tables, and single colours to and from device pixels.
#include <algorithm>

#include "game/main/rw/raster/rwraster.h"

namespace {

using I = RwImage;
using G = RwImageGlobals;
using E = RwImageFormatEntry;

// Calls the string routine held in `slot` of the string table. `from` is the guest function on
// whose behalf the call is made, and the helpers below pass it along unchanged.
u32 str(EeCtx* c, u32 from, u32 slot, u32 a, u32 b = 0, u32 n = 0) {
    return call<u32>(c, from, rwStringSlot.get(c, slot), a, b, n);
}
u32 strlen_(EeCtx* c, u32 from, u32 s) { return str(c, from, RW_STR_LEN, s); }
bool exists(EeCtx* c, u32 from, u32 name) { return call<u32>(c, from, rwFileSlot.get(c, RW_FILE_EXISTS), name) != 0; }

// The extension of a name being read: the last '.' after the last ':',
// '/' and '\', so a dot in a directory name never counts.
u32 read_extension(EeCtx* c, u32 from, u32 name) {
    // Each search starts at the separator found before it, so `p` only moves forward. In
    // "art.v2/logo" the dot search starts at "/logo" and gives 0, while "art.v2/logo.bmp" gives
    // ".bmp". The dot stays in the result because the format records store their extensions with
    // it.
    u32 p = name;
    for (u32 ch : {(u32)':', (u32)'/', (u32)'\\'})
        if (u32 q = str(c, from, RW_STR_RCHR, p, ch)) p = q;
    return str(c, from, RW_STR_RCHR, p, '.');
}

// A record holds two spellings, all lower case and all upper case. With a case-sensitive compare,
// a mixed one such as ".Bmp" fits neither.
bool matches(EeCtx* c, u32 from, u32 rec, u32 ext) {
    return str(c, from, RW_STR_CMP, rec + E::lowerExt, ext) == 0 || str(c, from, RW_STR_CMP, rec + E::upperExt, ext) == 0;
}

// New records go in at the head of the list, so the search runs from the latest registration to
// the earliest.
u32 find_format(EeCtx* c, u32 from, u32 ext) {
    for (u32 rec = G::formatList.get(c, rw_image_globals(c)); rec; rec = E::next.get(c, rec))
        if (matches(c, from, rec, ext)) return rec;
    return 0;
}

// Makes the shared scratch buffer hold at least `need` bytes. The buffer never shrinks and may
// move when it grows, so a caller must fetch scratchMem again after each call. On failure the old
// buffer and its size stay as they were.
bool grow_work(EeCtx* c, u32 from, u32 need) {
    u32 g = rw_image_globals(c);
    if (need > (u32)G::scratchMemSize.get(c, g)) {
        u32 mem = G::scratchMem.get(c, g);
        u32 grown = mem ? call<u32>(c, from, rwReallocFn.get(c), mem, need, 0x1040018u)
                        : call<u32>(c, from, rwAllocFn.get(c), need, 0x1040018u);
        if (grown == 0) {
            rw_raise(c, from, 0x80000013u, need);
            return false;
        }
        // Size and pointer change only once the allocation has succeeded, which keeps the two in
        // step.
        G::scratchMemSize.set(c, g, (s32)need);
        G::scratchMem.set(c, g, grown);
    }
    return G::scratchMem.get(c, g) != 0;
}

// Builds candidate names in the scratch buffer and hands each to `cb`, which returns 0 to stop the
// search and non-zero to go on. `extra` must cover the terminator and whatever the callback
// appends. The return value is 0 only when the buffer cannot grow. It does not tell whether a file
// was found, so callers read that from `data`.
u32 for_all_paths(EeCtx* c, u32 from, u32 name, u32 extra, u32 cb, u32 data) {
    u32 g = rw_image_globals(c);
    u32 path = G::path.get(c, g);
    u32 name_len = strlen_(c, from, name);
    // An absolute name, or an unset or empty path, gives one candidate: the name itself. The
    // callback's result does not matter here, as there is nothing further to try.
    if (call<u32>(c, from, addr_of::_rwpathisabsolute, name) || path == 0 || ld<u8>(c, path) == 0) {
        if (!grow_work(c, from, name_len + extra)) return 0;
        u32 work = G::scratchMem.get(c, g);
        // The callback gets a copy, not `name`, because it may write past the end of the string.
        str(c, from, RW_STR_CPY, work, name);
        call(c, from, cb, work, data);
        return name;
    }
    for (u32 p = path;;) {
        // Prefixes are separated by ';' and joined to the name as they stand, with no slash added.
        // Path "a/;b/" with name "x.bmp" gives "a/x.bmp", then "b/x.bmp".
        u32 semi = str(c, from, RW_STR_CHR, p, ';');
        u32 len = semi ? semi - p : strlen_(c, from, p);
        if (!grow_work(c, from, len + name_len + extra)) return 0;
        // Fetched anew for each prefix, since a longer one may have moved the buffer.
        u32 work = G::scratchMem.get(c, g);
        // Copies the prefix without a terminator; the name copied in behind it ends the string.
        rw_copy_bytes(c, work, p, len);
        str(c, from, RW_STR_CPY, work + len, name);
        if (call<u32>(c, from, cb, work, data) == 0) return name;
        // A ';' at the very end closes the search and does not count as an empty prefix. An empty
        // prefix in the middle, as in "a/;;b/", does count and tries the bare name.
        if (semi == 0 || ld<u8>(c, semi + 1) == 0) return name;
        p = semi + 1;
        preempt(c);
    }
}

void destroy_pixels_and_image(EeCtx* c, u32 from, u32 img) { call(c, from, RwImageDestroy, img); }

u8 max3(u8 a, u8 b, u8 d) { return std::max(a, std::max(b, d)); }

// Maps R, G and B through the table and copies alpha unchanged. Each byte is read before its own
// slot is written, so `dst` and `src` may be the same colour.
void through(EeCtx* c, u32 table, u32 dst, u32 src) {
    for (u32 ch = 0; ch < 3; ch++) st<u8>(c, dst + ch, ld<u8>(c, table + ld<u8>(c, src + ch)));
    st<u8>(c, dst + 3, ld<u8>(c, src + 3));
}

// Works on `n` packed four-byte colours, in place when `dst` equals `src`. A count of zero or less
// does nothing.
void gamma_array(EeCtx* c, u32 table, u32 dst, u32 src, s32 n) {
    for (s32 i = 0; i < n; i++) through(c, table, dst + 4 * (u32)i, src + 4 * (u32)i);
}

}  // namespace

// Adds a format or updates the one already listed under the same extension. The extension comes
// without its dot and is lowered before the lookup, so "BMP" and "bmp" share a record.
GAME_FUNC(RwImageRegisterImageFormat, 0x1BC198, SIZE_UNKNOWN) {
    enter(c, 0x1BC198);
    u32 ext = arg(c, 0), rd = arg(c, 1), wrf = arg(c, 2);
    GuestFrame f(c, 20);
    u32 name = f.addr();
    st<u8>(c, name, '.');
    // The 20 bytes are the dot, up to 18 characters and a terminator. Byte 19 is set by hand
    // because a bounded copy need not terminate a long extension.
    str(c, addr_of::RwImageRegisterImageFormat, RW_STR_NCPY, name + 1, ext, 18);
    st<u8>(c, name + 19, 0);
    str(c, addr_of::RwImageRegisterImageFormat, RW_STR_LOWER, name);
    u32 g = rw_image_globals(c), rec = G::formatList.get(c, g);
    for (; rec; rec = E::next.get(c, rec))
        if (str(c, addr_of::RwImageRegisterImageFormat, RW_STR_CMP, rec + E::lowerExt, name) == 0) break;
    if (rec == 0) {
        rec = call<u32>(c, addr_of::RwImageRegisterImageFormat, rwFreeListAllocFn.get(c), G::formatFreeList.get(c, g),
                        0x30406u);
        if (rec == 0) return ret(c, 0);
        rw_copy_bytes(c, rec, name, 20);
        st<u8>(c, rec + E::upperExt, '.');
        str(c, addr_of::RwImageRegisterImageFormat, RW_STR_NCPY, rec + E::upperExt + 1, ext, 18);
        st<u8>(c, rec + 39, 0);
        str(c, addr_of::RwImageRegisterImageFormat, RW_STR_UPPER, rec + E::upperExt);
        // The handlers are cleared before linking, because reading and writing test them for 0 to
        // see whether the format supports the operation.
        E::readFn.set(c, rec, 0);
        E::writeFn.set(c, rec, 0);
        E::next.set(c, rec, G::formatList.get(c, g));
        G::formatList.set(c, g, rec);
    }
    // A zero argument keeps the handler already there, so reader and writer can be registered in
    // separate calls.
    if (rd) E::readFn.set(c, rec, rd);
    if (wrf) E::writeFn.set(c, rec, wrf);
    ret(c, 1);
}

GAME_FUNC(_rwImageForAllPaths, 0x1BBD68, SIZE_UNKNOWN) {
    enter(c, 0x1BBD68);
    ret(c, for_all_paths(c, addr_of::_rwImageForAllPaths, arg(c, 0), arg(c, 1), arg(c, 2), arg(c, 3)));
}

// A file that exists but fails to read lets the search go on.
GAME_FUNC(_rwImageReadPathCallBack, 0x1BD880, SIZE_UNKNOWN) {
    enter(c, 0x1BD880);
    // `data` points at two words set up by RwImageRead: the format's read function, then the slot
    // for the resulting image.
    u32 cand = arg(c, 0), data = arg(c, 1);
    if (!exists(c, addr_of::_rwImageReadPathCallBack, cand)) return ret(c, cand);
    u32 img = call<u32>(c, addr_of::_rwImageReadPathCallBack, ld<u32>(c, data), cand);
    st<u32>(c, data + 4, img);
    ret(c, img ? 0u : cand);
}

GAME_FUNC(_rwImageFindFileTypePathCallBack, 0x1BD8E0, SIZE_UNKNOWN) {
    enter(c, 0x1BD8E0);
    u32 cand = arg(c, 0), presult = arg(c, 1);
    // Marks where the name ends, so that each extension tried overwrites the one before it.
    u32 end = cand + strlen_(c, addr_of::_rwImageFindFileTypePathCallBack, cand);
    for (u32 rec = G::formatList.get(c, rw_image_globals(c)); rec; rec = E::next.get(c, rec)) {
        for (u32 off : {E::lowerExt, E::upperExt}) {
            str(c, addr_of::_rwImageFindFileTypePathCallBack, RW_STR_CPY, end, rec + off);
            if (exists(c, addr_of::_rwImageFindFileTypePathCallBack, cand)) {
                // The result points into the format record, not into the scratch buffer, so later
                // searches do not overwrite it.
                st<u32>(c, presult, rec + off);
                return ret(c, 0u);
            }
        }
    }
    ret(c, cand);
}

GAME_FUNC(RwImageFindFileType, 0x1BD618, SIZE_UNKNOWN) {
    enter(c, 0x1BD618);
    u32 name = arg(c, 0);
    GuestFrame f(c, 4);
    st<u32>(c, f.addr(), 0);
    // The name is given without an extension. The 20 extra bytes hold the longest stored one: dot,
    // 18 characters and terminator.
    for_all_paths(c, addr_of::RwImageFindFileType, name, 20, addr_of::_rwImageFindFileTypePathCallBack, f.addr());
    ret(c, ld<u32>(c, f.addr()));
}

GAME_FUNC(RwImageRead, 0x1BC070, SIZE_UNKNOWN) {
    enter(c, 0x1BC070);
    u32 name = arg(c, 0);
    u32 ext = read_extension(c, addr_of::RwImageRead, name);
    if (ext == 0) return ret(c, 0u);
    // The reader is picked once, from the name's extension, before any path is searched. An
    // unknown extension, or a format with no reader, gives 0 without touching a file.
    u32 rec = find_format(c, addr_of::RwImageRead, ext);
    if (rec == 0 || E::readFn.get(c, rec) == 0) return ret(c, 0u);
    GuestFrame f(c, 8);
    st<u32>(c, f.addr(), E::readFn.get(c, rec));
    // Stays 0 if no candidate can be read, and that becomes the result.
    st<u32>(c, f.addr(4), 0);
    for_all_paths(c, addr_of::RwImageRead, name, 5, addr_of::_rwImageReadPathCallBack, f.addr());
    ret(c, ld<u32>(c, f.addr(4)));
}

GAME_FUNC(RwImageReadMaskedImage, 0x1BC328, SIZE_UNKNOWN) {
    enter(c, 0x1BC328);
    u32 name = arg(c, 0), mask_name = arg(c, 1);
    u32 img = call<u32>(c, addr_of::RwImageReadMaskedImage, RwImageRead, name);
    if (img == 0) return ret(c, 0u);
    // Without a mask name the image is returned with the alpha it was read with.
    if (mask_name == 0 || ld<u8>(c, mask_name) == 0) return ret(c, img);
    u32 mask = call<u32>(c, addr_of::RwImageReadMaskedImage, RwImageRead, mask_name);
    if (mask == 0) {
        destroy_pixels_and_image(c, addr_of::RwImageReadMaskedImage, img);
        return ret(c, 0u);
    }
    // The order matters: RwImageMakeMask puts the mask's brightness into its alpha, and
    // RwImageApplyMask copies only that alpha. The mask is destroyed on every way out from here,
    // and the image too on failure, so the caller owns just the returned image.
    if (call<u32>(c, addr_of::RwImageReadMaskedImage, RwImageMakeMask, mask) == 0 ||
        call<u32>(c, addr_of::RwImageReadMaskedImage, RwImageApplyMask, img, mask) == 0) {
        destroy_pixels_and_image(c, addr_of::RwImageReadMaskedImage, img);
        destroy_pixels_and_image(c, addr_of::RwImageReadMaskedImage, mask);
        return ret(c, 0u);
    }
    destroy_pixels_and_image(c, addr_of::RwImageReadMaskedImage, mask);
    ret(c, img);
}

GAME_FUNC(RwImageWrite, 0x1BD0C8, SIZE_UNKNOWN) {
    enter(c, 0x1BD0C8);
    u32 img = arg(c, 0), name = arg(c, 1);
    u32 ext = str(c, addr_of::RwImageWrite, RW_STR_RCHR, name, '.');
    if (ext == 0) return ret(c, 0u);
    // Does not stop at the first matching extension: a record without a writer is passed over and
    // the search goes on.
    for (u32 rec = G::formatList.get(c, rw_image_globals(c)); rec; rec = E::next.get(c, rec))
        if (matches(c, addr_of::RwImageWrite, rec, ext) && E::writeFn.get(c, rec))
            return ret(c, call<u32>(c, addr_of::RwImageWrite, E::writeFn.get(c, rec), img, name));
    ret(c, 0u);
}

GAME_FUNC(RwImageGetPath, 0x1BD1A8, SIZE_UNKNOWN) {
    enter(c, 0x1BD1A8);
    ret(c, G::path.get(c, rw_image_globals(c)));
}

GAME_FUNC(RwImageSetPath, 0x1BD1C0, SIZE_UNKNOWN) {
    enter(c, 0x1BD1C0);
    u32 path = arg(c, 0);
    u32 g = rw_image_globals(c);
    // Counts the terminator, so the copy below brings it along. The buffer is replaced only when
    // too small, and if it cannot grow the old path stays in force.
    u32 n = strlen_(c, addr_of::RwImageSetPath, path) + 1;
    if ((u32)G::pathSize.get(c, g) < n) {
        u32 grown = call<u32>(c, addr_of::RwImageSetPath, rwReallocFn.get(c), G::path.get(c, g), n, 0x1040406u);
        if (grown == 0) {
            rw_raise(c, addr_of::RwImageSetPath, 0x80000013u, n);
            return ret(c, 0u);
        }
        G::path.set(c, g, grown);
        G::pathSize.set(c, g, (s32)n);
    }
    rw_copy_bytes(c, G::path.get(c, g), path, n);
    ret(c, path);
}

// Only reports the current path pointer and its buffer size through the two addresses; the globals
// are left as they are.
GAME_FUNC(_rwImageSwapPath, 0x1BD2A0, SIZE_UNKNOWN) {
    enter(c, 0x1BD2A0);
    u32 ps = arg(c, 0), pn = arg(c, 1);
    u32 g = rw_image_globals(c);
    st<u32>(c, ps, G::path.get(c, g));
    st<s32>(c, pn, G::pathSize.get(c, g));
}

GAME_FUNC(RwImageMakeMask, 0x1BB668, SIZE_UNKNOWN) {
    enter(c, 0x1BB668);
    u32 img = arg(c, 0);
    s32 depth = I::depth.get(c, img);
    // Alpha becomes the largest of R, G and B: a colour of 10, 200, 30 gets alpha 200.
    auto mask = [&](u32 p) { st<u8>(c, p + 3, max3(ld<u8>(c, p), ld<u8>(c, p + 1), ld<u8>(c, p + 2))); };
    if (depth == 32) {
        u32 row = I::cpPixels.get(c, img);
        for (s32 y = 0; y < I::height.get(c, img); y++, row += (u32)I::stride.get(c, img)) {
            for (s32 x = 0; x < I::width.get(c, img); x++) mask(row + 4 * (u32)x);
            preempt(c);
        }
    } else if (depth == 4 || depth == 8) {
        // For a palettised image only the 16 or 256 palette entries change; the pixel indices
        // stay. Any other depth returns the image untouched.
        for (u32 i = 0; i < (1u << depth); i++) mask(I::palette.get(c, img) + 4 * i);
    }
    ret(c, img);
}

// A palettised image whose 32-bit buffer cannot be had is not expanded:
// the temporary goes and the result is 0.
GAME_FUNC(RwImageApplyMask, 0x1BB890, SIZE_UNKNOWN) {
    enter(c, 0x1BB890);
    u32 img = arg(c, 0), mask = arg(c, 1);
    if (I::width.get(c, img) != I::width.get(c, mask) || I::height.get(c, img) != I::height.get(c, mask)) {
        rw_raise(c, addr_of::RwImageApplyMask, 0x8000000Au);
        return ret(c, 0u);
    }
    s32 depth = I::depth.get(c, img);
    if (depth != 4 && depth != 8 && depth != 32) {
        rw_raise(c, addr_of::RwImageApplyMask, 0x80000009u);
        return ret(c, 0u);
    }
    // A palette entry is shared by many pixels and cannot hold an alpha for each, so the image is
    // first turned into 32-bit. The pixels are parked in `tmp` at the old depth, the image gets a
    // new buffer, and the second copy expands them into it.
    if (depth != 32) {
        u32 tmp =
            call<u32>(c, addr_of::RwImageApplyMask, RwImageCreate, I::width.get(c, img), I::height.get(c, img), depth);
        if (tmp == 0) return ret(c, 0u);
        if (call<u32>(c, addr_of::RwImageApplyMask, RwImageAllocatePixels, tmp) == 0) {
            call(c, addr_of::RwImageApplyMask, RwImageDestroy, tmp);
            return ret(c, 0u);
        }
        call(c, addr_of::RwImageApplyMask, RwImageCopy, tmp, img);
        // Only a buffer the image itself allocated is freed. The palette pointer is cleared with
        // it, without a free of its own.
        if (I::flags.get(c, img) & rwIMAGEALLOCATED) {
            call(c, addr_of::RwImageApplyMask, rwFreeFn.get(c), I::cpPixels.get(c, img));
            I::cpPixels.set(c, img, 0);
            I::palette.set(c, img, 0);
            I::flags.set(c, img, I::flags.get(c, img) & ~rwIMAGEALLOCATED);
        }
        // Must come before the allocation, which receives nothing but the image and so takes its
        // depth from there.
        I::depth.set(c, img, 32);
        if (call<u32>(c, addr_of::RwImageApplyMask, RwImageAllocatePixels, img) == 0) {
            call(c, addr_of::RwImageApplyMask, RwImageDestroy, tmp);
            return ret(c, 0u);
        }
        call(c, addr_of::RwImageApplyMask, RwImageCopy, img, tmp);
        call(c, addr_of::RwImageApplyMask, RwImageDestroy, tmp);
    }
    s32 mdepth = I::depth.get(c, mask);
    // Read only now, because the expansion above may have replaced the image's pixel buffer.
    u32 row = I::cpPixels.get(c, img), mrow = I::cpPixels.get(c, mask), mpal = I::palette.get(c, mask);
    for (s32 y = 0; y < I::height.get(c, img); y++) {
        for (s32 x = 0; x < I::width.get(c, img); x++) {
            u32 at = row + 4 * (u32)x + 3;
            // A palettised mask has one index byte per pixel, even at depth 4, and its alpha is
            // looked up in the palette. The +3 on each side addresses the alpha byte, so the
            // image's colours are kept.
            if (mdepth == 4 || mdepth == 8) st<u8>(c, at, ld<u8>(c, mpal + 4 * ld<u8>(c, mrow + (u32)x) + 3));
            else if (mdepth == 32) st<u8>(c, at, ld<u8>(c, mrow + 4 * (u32)x + 3));
        }
        // The two strides are applied separately, since equal width and depth do not guarantee
        // equal row padding.
        row += (u32)I::stride.get(c, img);
        mrow += (u32)I::stride.get(c, mask);
        preempt(c);
    }
    ret(c, img);
}

GAME_FUNC(RwImageSetGamma, 0x1BD340, SIZE_UNKNOWN) {
    enter(c, 0x1BD340);
    float g = farg(c, 0);
    u32 glob = rw_image_globals(c);
    // The correcting table uses the power 1/g and the inverse table the power g. With g = 2, one
    // takes the square root of the scaled value and the other its square.
    float inv = fpu_div(1.0f, g);
    G::gammaTable.set(c, glob, 0, 0);
    G::invGammaTable.set(c, glob, 0, 0);
    G::gammaVal.set(c, glob, g);
    float k = rwImageGammaStep.get(c);
    // Entry 0 is already set to 0 above, so the loop starts at 1.
    for (s32 i = 1; i < 256; i++) {
        float x = fpu_mul(fpu_cvt_s(i), k);
        float a = call<float>(c, addr_of::RwImageSetGamma, addr_of::powf, x, inv),
              b = call<float>(c, addr_of::RwImageSetGamma, addr_of::powf, x, g);
        // Adding 0.5 before the truncating conversion rounds to nearest: 127.6 becomes 128.1 and
        // is stored as 128.
        G::gammaTable.set(c, glob, (u32)i, (u8)fpu_cvt_w(fpu_add(fpu_mul(a, 255.0f), 0.5f)));
        G::invGammaTable.set(c, glob, (u32)i, (u8)fpu_cvt_w(fpu_add(fpu_mul(b, 255.0f), 0.5f)));
    }
    ret(c, 1);
}

GAME_FUNC(RwImageGetGamma, 0x1BD530, SIZE_UNKNOWN) {
    enter(c, 0x1BD530);
    ret(c, G::gammaVal.get(c, rw_image_globals(c)));
}

// Corrects the palette of a 4- or 8-bit image, or every pixel of a 32-bit one, in place. The flag
// is set at the end but not tested first, so a second call applies the table again.
GAME_FUNC(RwImageGammaCorrect, 0x1BCB10, SIZE_UNKNOWN) {
    enter(c, 0x1BCB10);
    u32 img = arg(c, 0);
    u32 table = G::gammaTable.at(rw_image_globals(c));
    s32 depth = I::depth.get(c, img);
    if (depth == 4 || depth == 8) {
        u32 pal = I::palette.get(c, img);
        if (pal == 0) {
            rw_raise(c, addr_of::RwImageGammaCorrect, 0x80000016u);
            return ret(c, 0u);
        }
        gamma_array(c, table, pal, pal, 1 << depth);
    } else if (depth == 32) {
        u32 row = I::cpPixels.get(c, img);
        if (row == 0) {
            rw_raise(c, addr_of::RwImageGammaCorrect, 0x80000016u);
            return ret(c, 0u);
        }
        for (s32 y = 0; y < I::height.get(c, img); y++, row += (u32)I::stride.get(c, img)) {
            gamma_array(c, table, row, row, I::width.get(c, img));
            preempt(c);
        }
    } else {
        // An unsupported depth leaves before the flag is set, so the image is not marked as
        // corrected.
        rw_raise(c, addr_of::RwImageGammaCorrect, 0x80000008u);
        return ret(c, 0u);
    }
    I::flags.set(c, img, I::flags.get(c, img) | rwIMAGEGAMMACORRECTED);
    ret(c, img);
}

GAME_FUNC(RwRGBAGammaCorrect, 0x1BD548, SIZE_UNKNOWN) {
    enter(c, 0x1BD548);
    u32 col = arg(c, 0);
    through(c, G::gammaTable.at(rw_image_globals(c)), col, col);
    ret(c, col);
}

GAME_FUNC(_rwImageGammaCorrectArrayOfRGBA, 0x1BD780, SIZE_UNKNOWN) {
    enter(c, 0x1BD780);
    // The arguments are destination, source and count, in that order.
    gamma_array(c, G::gammaTable.at(rw_image_globals(c)), arg(c, 0), arg(c, 1), arg<s32>(c, 2));
}

// Uses the table of the opposite power. Both tables are rounded to bytes, so correcting and then
// uncorrecting need not give back the exact value.
GAME_FUNC(_rwImageGammaUnCorrectArrayOfRGBA, 0x1BD800, SIZE_UNKNOWN) {
    enter(c, 0x1BD800);
    gamma_array(c, G::invGammaTable.at(rw_image_globals(c)), arg(c, 0), arg(c, 1), arg<s32>(c, 2));
}

// The local word starts at 0, so a format the device refuses gives 0.
GAME_FUNC(RwRGBAToPixel, 0x1BD2D8, SIZE_UNKNOWN) {
    enter(c, 0x1BD2D8);
    u32 col = arg(c, 0), format = arg(c, 1);
    GuestFrame f(c, 4);
    st<u32>(c, f.addr(), 0);
    // The device routine writes the pixel through the address of the local word, which is then
    // returned by value.
    call(c, addr_of::RwRGBAToPixel, rwStdFn.get(c, 2), f.addr(), col, format);
    ret(c, ld<u32>(c, f.addr()));
}

GAME_FUNC(RwRGBASetFromPixel, 0x1BD308, SIZE_UNKNOWN) {
    enter(c, 0x1BD308);
    u32 col = arg(c, 0), px = arg(c, 1), format = arg(c, 2);
    GuestFrame f(c, 4);
    // The device routine takes the pixel by address, so the value is first placed in guest memory.
    st<u32>(c, f.addr(), px);
    call(c, addr_of::RwRGBASetFromPixel, rwStdFn.get(c, 3), col, f.addr(), format);
    ret(c, col);
}
