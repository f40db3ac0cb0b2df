// Reading textures from image files: the texture module's default read
// callback, the plain and the mipmapped read, and the read of one image
// fitted to the raster format the device chooses (resampled, and
// re-palettised when it was palettised).
#include "game/main/rw/raster/rwraster.h"

namespace {

// A name buffer: 256 characters kept, with room behind them for the
// file-type suffix (up to 19 characters) or the mipmap suffix (2) that
// the read appends.
constexpr u32 NAME_BUFFER = 256 + 32;
constexpr u32 MAX_LEVELS = 16;

void rx_error_code(EeCtx* c, u32 from, u32 code) { rw_raise(c, from, code); }
// 0x8000001E with (text, 256, 255, the character at index 255).
void rx_error_text(EeCtx* c, u32 from, u32 text) {
    // The record is two words, plugin id and code, built in a guest frame because RwErrorSet takes
    // its guest address.
    GuestFrame f(c, 8);
    u32 rec = f.addr();
    RwErrorRec::pluginId.set(c, rec, 1);
    RwErrorRec::code.set(
        c, rec, call<s32>(c, from, addr_of::_rwerror, 0x8000001Eu, text, 256, 255, (u32)ld<u8>(c, text + 255)));
    call(c, from, addr_of::RwErrorSet, rec);
}

void destroy_image(EeCtx* c, u32 from, u32 img) { call(c, from, addr_of::RwImageDestroy, img); }

// Bounded copy of a name; a text of 256 or more characters is cut to 255
// after the error.
void name_copy(EeCtx* c, u32 from, u32 buf, u32 text) {
    // The copy stops at 256 bytes and adds no terminator when the text fills them, so the length
    // test below decides whether one must be written. A text of 255 characters still fits with its
    // terminator; one of 256 raises the error and loses its last character.
    call(c, from, rwStringSlot.get(c, RW_STR_NCPY), buf, text, 256);
    s32 len = call<s32>(c, from, rwStringSlot.get(c, RW_STR_LEN), text);
    if (len >= 256) {
        rx_error_text(c, from, text);
        st<u8>(c, buf + 255, 0);
    }
}

// A null or empty mask becomes an empty string, so later code can test the first byte of the
// buffer instead of the caller's address.
void mask_copy(EeCtx* c, u32 from, u32 buf, u32 text) {
    st<u8>(c, buf, 0);
    if (text != 0 && ld<u8>(c, text) != 0) name_copy(c, from, buf, text);
}

// Creates the image header and its pixels as one step. On 0 nothing is left allocated, so callers
// have only their own images to release.
u32 new_image(EeCtx* c, u32 from, s32 w, s32 h, s32 d) {
    u32 img = call<u32>(c, from, addr_of::RwImageCreate, w, h, d);
    if (img == 0) return 0;
    if (call<u32>(c, from, addr_of::RwImageAllocatePixels, img) == 0) {
        destroy_image(c, from, img);
        return 0;
    }
    return img;
}

// The four addresses pw, ph, pd and pf are both input and output. A zero width or height asks
// RwImageFindRasterFormat to fill them in; otherwise the image is fitted to the size already
// there. The caller owns the returned image, and 0 means that nothing is left to free.
u32 read_image_for_raster(EeCtx* c, u32 from, u32 name, u32 mask, s32 type, u32 pw, u32 ph, u32 pd, u32 pf) {
    GuestFrame f(c, 2 * NAME_BUFFER);
    u32 nbuf = f.addr(), mbuf = f.addr(NAME_BUFFER);
    name_copy(c, from, nbuf, name);
    if (u32 ext = call<u32>(c, from, addr_of::RwImageFindFileType, nbuf))
        call(c, from, rwStringSlot.get(c, RW_STR_CAT), nbuf, ext);
    mask_copy(c, from, mbuf, mask);
    // An empty mask gets no suffix search and reaches the masked read as an empty string.
    if (ld<u8>(c, mbuf) != 0)
        if (u32 ext = call<u32>(c, from, addr_of::RwImageFindFileType, mbuf))
            call(c, from, rwStringSlot.get(c, RW_STR_CAT), mbuf, ext);
    u32 img = call<u32>(c, from, addr_of::RwImageReadMaskedImage, nbuf, mbuf);
    if (img == 0) return 0;
    if (ld<s32>(c, pw) == 0 || ld<s32>(c, ph) == 0) {
        if (call<u32>(c, from, addr_of::RwImageFindRasterFormat, img, type, pw, ph, pd, pf) == 0) {
            destroy_image(c, from, img);
            rx_error_code(c, from, 0x80000009u);
            return 0;
        }
    }
    // These are read after the format search because that call may just have written them.
    s32 w = ld<s32>(c, pw), h = ld<s32>(c, ph);
    // An exact fit keeps the image as it was read, with its own depth and palette.
    if (w == RwImage::width.get(c, img) && h == RwImage::height.get(c, img)) return img;
    // The source depth is kept here because img may be replaced by a 32-bit copy, and the depth
    // later decides whether the result is palettised again.
    s32 d = RwImage::depth.get(c, img);
    if (d != 32) {
        u32 full = new_image(c, from, RwImage::width.get(c, img), RwImage::height.get(c, img), 32);
        if (full == 0) {
            destroy_image(c, from, img);
            return 0;
        }
        call(c, from, addr_of::RwImageCopy, full, img);
        destroy_image(c, from, img);
        img = full;
    }
    // Both images given to the resampler are 32 bits deep, so it blends colours and not palette
    // indices.
    u32 sized = new_image(c, from, w, h, 32);
    if (sized == 0) {
        destroy_image(c, from, img);
        return 0;
    }
    call(c, from, addr_of::RwImageResample, sized, img);
    destroy_image(c, from, img);
    // Only 4-bit and 8-bit sources go back to a palette; a source of another depth stays at 32
    // bits once resized.
    if (d != 4 && d != 8) return sized;
    u32 colours = d == 4 ? 16 : 256;
    // The frame holds the palette first, at most 256 entries of 4 bytes = 1024, and then the
    // quantiser's working state.
    GuestFrame q(c, 1024 + RW_PALQUANT_SIZE);
    u32 palette = q.addr(), pq = q.addr(1024);
    // From here on a failure is not fatal: the resized 32-bit image is still a usable result and
    // is returned in place of the palettised one.
    if (call<u32>(c, from, addr_of::RwPalQuantInit, pq) == 0) return sized;
    call(c, from, addr_of::RwPalQuantAddImage, pq, sized, 1.0f);
    call(c, from, addr_of::RwPalQuantResolvePalette, palette, colours, pq);
    u32 out = new_image(c, from, w, h, d);
    if (out == 0) {
        call(c, from, RwPalQuantTerm, pq);
        return sized;
    }
    // Writes an index for each pixel of sized into out, so both the quantiser state and sized must
    // still exist here. They are released only after this.
    call(c, from, RwPalQuantMatchImage, RwImage::cpPixels.get(c, out), RwImage::stride.get(c, out), d, 0, pq, sized);
    // Copies 64 bytes for a 4-bit image and 1024 for an 8-bit one.
    call(c, from, libc::memcpy, RwImage::palette.get(c, out), palette, 4 * colours);
    destroy_image(c, from, sized);
    call(c, from, RwPalQuantTerm, pq);
    return out;
}

// The texture of a finished raster, with the caller's names.
u32 make_texture(EeCtx* c, u32 from, u32 raster, u32 name, u32 mask) {
    u32 tex = call<u32>(c, from, addr_of::RwTextureCreate, raster);
    if (tex == 0) {
        call(c, from, addr_of::RwRasterDestroy, raster);
        return 0;
    }
    call(c, from, addr_of::RwTextureSetName, tex, name);
    call(c, from, addr_of::RwTextureSetMaskName, tex, mask ? mask : rwTextureDefaultMaskName);
    return tex;
}

u32 read_plain(EeCtx* c, u32 from, u32 name, u32 mask) {
    // Two name buffers take 576 bytes, the palette 1024, the one-entry image list 4 and the four
    // size words 16. The list therefore starts at 1600 and the sizes at 1604.
    GuestFrame f(c, 2 * NAME_BUFFER + 1024 + 4 + 16);
    u32 nbuf = f.addr(), mbuf = f.addr(NAME_BUFFER), palette = f.addr(2 * NAME_BUFFER);
    u32 list = f.addr(2 * NAME_BUFFER + 1024), sizes = list + 4;
    name_copy(c, from, nbuf, name);
    mask_copy(c, from, mbuf, mask);
    call(c, from, addr_of::RwTextureGenerateMipmapName, nbuf, mbuf, 0, 4);
    // Zero sizes make read_image_for_raster ask for a raster format that suits the image.
    for (u32 i = 0; i < 4; i++) st<u32>(c, sizes + 4 * i, 0);
    u32 img = read_image_for_raster(c, from, nbuf, mbuf, 4, sizes, sizes + 4, sizes + 8, sizes + 12);
    if (img == 0) return 0;
    u32 raster = call<u32>(c, from, addr_of::RwRasterCreate, ld<u32>(c, sizes), ld<u32>(c, sizes + 4),
                           ld<u32>(c, sizes + 8), ld<u32>(c, sizes + 12));
    if (raster == 0) {
        destroy_image(c, from, img);
        return 0;
    }
    u8 fmt = RwRaster::cFormat.get(c, raster);
    // cFormat is the high byte of the format word. Either bit of 0x60 means a palettised raster:
    // 0x40 asks for 4-bit pixels, 0x20 alone for 8-bit ones.
    if (fmt & 0x60) {
        st<u32>(c, list, img);
        call(c, from, _rwTexturePalettiseImages, palette, 0, list, 1, fmt & 0x40 ? 4 : 8);
        // A quantised image took the place of the old one in the list.
        img = ld<u32>(c, list);
        // This palette lives in the function's own frame, so the image must not outlive the call;
        // both paths below destroy it before returning.
        RwImage::palette.set(c, img, palette);
    }
    call(c, from, addr_of::RwImageGammaCorrect, img);
    if (call<u32>(c, from, addr_of::RwRasterSetFromImage, raster, img) == 0) {
        call(c, from, addr_of::RwRasterDestroy, raster);
        destroy_image(c, from, img);
        return 0;
    }
    destroy_image(c, from, img);
    return make_texture(c, from, raster, name, mask);
}

// Level 0 settles the format and the raster is created from it. The other levels are then read at
// the sizes the raster reports, all are palettised or gamma-corrected together, and each is
// uploaded and freed in turn.
u32 read_mipmapped(EeCtx* c, u32 from, u32 name, u32 mask) {
    GuestFrame f(c, 4 * MAX_LEVELS + 1024 + 2 * NAME_BUFFER + 16);
    u32 levels = f.addr(), palette = f.addr(4 * MAX_LEVELS), nbuf = f.addr(4 * MAX_LEVELS + 1024);
    u32 mbuf = nbuf + NAME_BUFFER, sizes = mbuf + NAME_BUFFER;
    // Reads the entry afresh at each use, because palettising can replace the images in the array.
    auto level_at = [&](s32 i) { return ld<u32>(c, levels + 4 * (u32)i); };
    name_copy(c, from, nbuf, name);
    mask_copy(c, from, mbuf, mask);
    u32 g = rw_texture_globals(c);
    s32 type = 4;
    // 0x8000 asks for mipmaps and 0x1000 for automatic ones, both added to raster type 4.
    if (RwTextureGlobals::mipmapping.get(c, g)) type = RwTextureGlobals::autoMipmapping.get(c, g) ? 0x9004 : 0x8004;
    call(c, from, addr_of::RwTextureGenerateMipmapName, nbuf, mbuf, 0, type);
    for (u32 i = 0; i < 4; i++) st<u32>(c, sizes + 4 * i, 0);
    u32 top = read_image_for_raster(c, from, nbuf, mbuf, type, sizes, sizes + 4, sizes + 8, sizes + 12);
    if (top == 0) return 0;
    st<u32>(c, levels, top);
    u32 raster = call<u32>(c, from, addr_of::RwRasterCreate, ld<u32>(c, sizes), ld<u32>(c, sizes + 4),
                           ld<u32>(c, sizes + 8), ld<u32>(c, sizes + 12));
    if (raster == 0) {
        destroy_image(c, from, top);
        return 0;
    }
    u32 format = ld<u32>(c, sizes + 12);
    // The test uses the format that was chosen, not the one requested. Without mipmaps, or with
    // automatic ones, a single image is enough and no further level files are read.
    if (!(format & 0x8000) || (format & 0x1000)) {
        if (!(format & 0x8000)) call(c, from, addr_of::RwImageGammaCorrect, top);
        if (call<u32>(c, from, addr_of::RwRasterSetFromImage, raster, top) == 0) {
            call(c, from, addr_of::RwRasterDestroy, raster);
            destroy_image(c, from, top);
            return 0;
        }
        destroy_image(c, from, top);
        return make_texture(c, from, raster, name, mask);
    }
    // The level array holds 16 images: a raster reporting more has 16
    // filled, and a count below 1 counts as 1.
    s32 n = call<s32>(c, from, addr_of::RwRasterGetNumLevels, raster);
    if (n > (s32)MAX_LEVELS) n = MAX_LEVELS;
    if (n < 1) n = 1;
    for (s32 i = 1; i < n; i++) {
        // The names are rebuilt for each level because RwTextureGenerateMipmapName changes the
        // buffers in place; otherwise the suffixes would pile up.
        name_copy(c, from, nbuf, name);
        mask_copy(c, from, mbuf, mask);
        call(c, from, addr_of::RwTextureGenerateMipmapName, nbuf, mbuf, (u32)i, type);
        // While a level is locked the raster's size fields describe that level, so they are copied
        // out before the unlock.
        call(c, from, addr_of::RwRasterLock, raster, (u32)i, 5);
        st<u32>(c, sizes, (u32)RwRaster::width.get(c, raster));
        st<u32>(c, sizes + 4, (u32)RwRaster::height.get(c, raster));
        st<u32>(c, sizes + 8, (u32)RwRaster::depth.get(c, raster));
        // Joins the two bytes into one format word again: cFormat 0x82 with cType 4 gives 0x8204.
        st<u32>(c, sizes + 12, (u32)RwRaster::cFormat.get(c, raster) << 8 | RwRaster::cType.get(c, raster));
        call(c, from, addr_of::RwRasterUnlock, raster);
        u32 img = read_image_for_raster(c, from, nbuf, mbuf, type, sizes, sizes + 4, sizes + 8, sizes + 12);
        st<u32>(c, levels + 4 * (u32)i, img);
        // Level i has no image, so the cleanup starts at i - 1 and runs down to level 0.
        if (img == 0) {
            for (s32 j = i - 1; j >= 0; j--) destroy_image(c, from, level_at(j));
            call(c, from, addr_of::RwRasterDestroy, raster);
            return 0;
        }
        preempt(c);
    }
    u8 fmt = RwRaster::cFormat.get(c, raster);
    if (fmt & 0x60) {
        // All levels go through one call with one palette buffer, so they share the same set of
        // colours.
        call(c, from, _rwTexturePalettiseImages, palette, 0, levels, n, fmt & 0x40 ? 4 : 8);
        call(c, from, addr_of::RwImageGammaCorrect, level_at(0));
    } else {
        for (s32 j = 0; j < n; j++) call(c, from, addr_of::RwImageGammaCorrect, level_at(j));
    }
    for (s32 i = 0; i < n; i++) {
        if (call<u32>(c, from, addr_of::RwRasterLock, raster, (u32)i, 5) != 0) {
            if (call<u32>(c, from, addr_of::RwRasterSetFromImage, raster, level_at(i)) == 0) {
                // Images below i were freed by earlier passes, so only those from i upwards
                // remain.
                for (s32 j = i; j < n; j++) destroy_image(c, from, level_at(j));
                call(c, from, addr_of::RwRasterDestroy, raster);
                return 0;
            }
            call(c, from, addr_of::RwRasterUnlock, raster);
        }
        // Runs even when the lock failed: that level is not uploaded, but its image is still
        // freed.
        destroy_image(c, from, level_at(i));
        preempt(c);
    }
    return make_texture(c, from, raster, name, mask);
}

}  // namespace

GAME_FUNC(_rwTextureReadImageForRaster, 0x1BF8C0, SIZE_UNKNOWN) {
    enter(c, 0x1BF8C0);
    u32 name = arg(c, 0), mask = arg(c, 1);
    s32 type = arg<s32>(c, 2);
    u32 pw = arg(c, 3), ph = arg(c, 4), pd = arg(c, 5), pf = arg(c, 6);
    ret(c, read_image_for_raster(c, addr_of::_rwTextureReadImageForRaster, name, mask, type, pw, ph, pd, pf));
}

GAME_FUNC(_rwTextureReadPlain, 0x1BFD00, SIZE_UNKNOWN) {
    enter(c, 0x1BFD00);
    ret(c, read_plain(c, addr_of::_rwTextureReadPlain, arg(c, 0), arg(c, 1)));
}

GAME_FUNC(_rwTextureReadMipmapped, 0x1BFF78, SIZE_UNKNOWN) {
    enter(c, 0x1BFF78);
    ret(c, read_mipmapped(c, addr_of::_rwTextureReadMipmapped, arg(c, 0), arg(c, 1)));
}

// The mipmapping setting alone picks the path; autoMipmapping has no effect here while mipmapping
// is 0. Both reads return a texture, or 0 on failure.
GAME_FUNC(_rwTextureImageReadCallBack, 0x1C1B60, SIZE_UNKNOWN) {
    enter(c, 0x1C1B60);
    u32 name = arg(c, 0), mask = arg(c, 1);
    if (RwTextureGlobals::mipmapping.get(c, rw_texture_globals(c)) == 0)
        return ret(c, call<u32>(c, addr_of::_rwTextureImageReadCallBack, _rwTextureReadPlain, name, mask));
    ret(c, call<u32>(c, addr_of::_rwTextureImageReadCallBack, _rwTextureReadMipmapped, name, mask));
}
