// Rasters: records from the raster free list, made and served by the
// device's standard functions; sub-rasters, locks, rendering, clearing,
// presenting, the stack of raster contexts, and rasters read from image
// files.
#include <algorithm>

#include "game/main/rw/raster/rwraster.h"

namespace {

using R = RwRaster;
using G = RwRasterGlobals;

u32 globals(EeCtx* c) { return rw_module_globals(c, rwRasterModule); }
u32 raster_free_list(EeCtx* c) { return G::freeList.get(c, globals(c)); }
// Calls the device function in the given slot. The callers take 0 as failure. What the three
// arguments mean depends on the slot; often they are a result or target, the raster, and a number.
u32 std_fn(EeCtx* c, u32 from, u32 slot, u32 a, u32 b, u32 n) {
    return call<u32>(c, from, rwStdFn.get(c, slot), a, b, n);
}

// Takes a record from the free list, sets its plain fields, lets the device set up the rest from
// the flags, and then starts the plugin data. Returns 0 if the record or the device fails.
u32 create(EeCtx* c, u32 from, s32 w, s32 h, s32 d, s32 flags) {
    u32 r = call<u32>(c, from, rwFreeListAllocFn.get(c), raster_free_list(c), RW_RASTER_HINT);
    if (r == 0) return 0;
    R::width.set(c, r, w);
    R::height.set(c, r, h);
    R::depth.set(c, r, d);
    R::privateFlags.set(c, r, 0);
    R::cFlags.set(c, r, 0);
    R::nOffsetX.set(c, r, 0);
    R::nOffsetY.set(c, r, 0);
    // A raster of its own is its own parent. RwRasterSubRaster copies this field, so sub-rasters
    // at any depth point to the top one.
    R::parent.set(c, r, r);
    R::cpPixels.set(c, r, 0);
    R::palette.set(c, r, 0);
    // The plugins have not been started yet, so on failure handing back the record is enough.
    if (std_fn(c, from, 4, 0, r, (u32)flags) == 0) {
        call(c, from, rwFreeListFreeFn.get(c), raster_free_list(c), r);
        return 0;
    }
    call(c, from, _rwPluginRegistryInitObject, rwRasterRegistry, r);
    return r;
}

// Steps 5 and 6 of the read: the pixels, the gamma flag, the image gone.
u32 fill_from_image(EeCtx* c, u32 from, u32 ras, u32 img) {
    if (std_fn(c, from, 7, ras, img, 0) && (RwImage::flags.get(c, img) & rwIMAGEGAMMACORRECTED))
        R::privateFlags.set(c, ras, R::privateFlags.get(c, ras) | 1);
    call(c, from, RwImageDestroy, img);
    return ras;
}

}  // namespace

GAME_FUNC(_rwRasterOpen, 0x1BDE50, SIZE_UNKNOWN) {
    enter(c, 0x1BDE50);
    u32 instance = arg(c, 0);
    s32 offset = arg<s32>(c, 1);
    // Stored before globals(c) is asked for, as that finds the globals through the same module
    // record.
    RwCoreModuleRec::globalsOffset.set(c, rwRasterModule, offset);
    u32 g = globals(c), base = g + G::baseRaster;
    call(c, addr_of::_rwRasterOpen, libc::memset, base, 0, RW_RASTER_BASE_SIZE);
    // The base raster is a zeroed record inside the globals, not one from the free list. It sits
    // at the bottom of the context stack, and depth 0 means that nothing is pushed on it.
    R::cFlags.set(c, base, rwRASTERDONTALLOCATE);
    G::contextStack.set(c, g, 0, base);
    G::depth.set(c, g, 0);
    // The record size is the registry's current size, so plugin data must be registered before
    // this runs.
    u32 list = call<u32>(c, addr_of::_rwRasterOpen, RwFreeListCreateAndPreallocateSpace,
                         RwPluginRegistry::currentSize.get(c, rwRasterRegistry), rwRasterFreeListParams.get(c, 0), 4,
                         rwRasterFreeListParams.get(c, 1), rwRasterFreeListStatic, 0x40407u);
    G::freeList.set(c, g, list);
    // The instance count goes up only once the free list exists.
    if (list == 0) return ret(c, 0u);
    RwCoreModuleRec::numInstances.set(c, rwRasterModule, add32(RwCoreModuleRec::numInstances.get(c, rwRasterModule), 1));
    ret(c, instance);
}

GAME_FUNC(_rwRasterClose, 0x1BE600, SIZE_UNKNOWN) {
    enter(c, 0x1BE600);
    u32 instance = arg(c, 0);
    u32 g = globals(c);
    // The list is cleared after it is destroyed, so a second close does not destroy it again.
    if (u32 list = G::freeList.get(c, g)) {
        call(c, addr_of::_rwRasterClose, RwFreeListDestroy, list);
        G::freeList.set(c, g, 0);
    }
    RwCoreModuleRec::numInstances.set(c, rwRasterModule, sub32(RwCoreModuleRec::numInstances.get(c, rwRasterModule), 1));
    ret(c, instance);
}

GAME_FUNC(RwRasterCreate, 0x1BDF38, SIZE_UNKNOWN) {
    enter(c, 0x1BDF38);
    ret(c, create(c, addr_of::RwRasterCreate, arg<s32>(c, 0), arg<s32>(c, 1), arg<s32>(c, 2), arg<s32>(c, 3)));
}

GAME_FUNC(RwRasterDestroy, 0x1BE038, SIZE_UNKNOWN) {
    enter(c, 0x1BE038);
    u32 r = arg(c, 0);
    // Undoes create in reverse: the plugins while the raster is still whole, then the device's
    // part, then the record. The device's answer is not looked at.
    call(c, addr_of::RwRasterDestroy, _rwPluginRegistryDeInitObject, rwRasterRegistry, r);
    std_fn(c, addr_of::RwRasterDestroy, 5, 0, r, 0);
    call(c, addr_of::RwRasterDestroy, rwFreeListFreeFn.get(c), raster_free_list(c), r);
    ret(c, 1);
}

GAME_FUNC(RwRasterSubRaster, 0x1BE110, SIZE_UNKNOWN) {
    enter(c, 0x1BE110);
    u32 sub = arg(c, 0), r = arg(c, 1), rect = arg(c, 2);
    // Only a raster without pixels of its own may become a window on another one.
    if ((R::cFlags.get(c, sub) & rwRASTERDONTALLOCATE) == 0) return ret(c, 0u);
    R::width.set(c, sub, ld<s32>(c, rect + 8));
    R::height.set(c, sub, ld<s32>(c, rect + 12));
    // Offsets add up, so a window in a window is placed from the top raster: a rect x of 8 in a
    // raster at offset 16 gives 24. Only the low 16 bits of the rect's x and y are used.
    R::nOffsetX.set(c, sub, (s16)(ld<u16>(c, rect) + (u16)R::nOffsetX.get(c, r)));
    R::nOffsetY.set(c, sub, (s16)(ld<u16>(c, rect + 4) + (u16)R::nOffsetY.get(c, r)));
    // The size and offset are already set for the device to see, so a refusal leaves them changed;
    // only the parent is still the old one.
    if (std_fn(c, addr_of::RwRasterSubRaster, 12, sub, r, 0) == 0) return ret(c, 0u);
    R::parent.set(c, sub, R::parent.get(c, r));
    ret(c, sub);
}

GAME_FUNC(RwRasterGetOffset, 0x1BE0A8, SIZE_UNKNOWN) {
    enter(c, 0x1BE0A8);
    u32 r = arg(c, 0), px = arg(c, 1), py = arg(c, 2);
    // Writes 16 bits to each address, so the callers' variables must be halfwords.
    st<s16>(c, px, R::nOffsetX.get(c, r));
    st<s16>(c, py, R::nOffsetY.get(c, r));
    ret(c, r);
}

GAME_FUNC(RwRasterGetNumLevels, 0x1BE0C0, SIZE_UNKNOWN) {
    enter(c, 0x1BE0C0);
    u32 r = arg(c, 0);
    // Without mipmaps the answer is 1 and the device is not asked. With them, a device failure
    // gives -1.
    if ((R::cFormat.get(c, r) & rwRASTERFORMATMIPMAP) == 0) return ret(c, 1);
    GuestFrame f(c, 4);
    if (std_fn(c, addr_of::RwRasterGetNumLevels, 28, f.addr(), r, 0) == 0) return ret(c, -1);
    ret(c, ld<s32>(c, f.addr()));
}

GAME_FUNC(RwRasterLock, 0x1BE488, SIZE_UNKNOWN) {
    enter(c, 0x1BE488);
    u32 r = arg(c, 0);
    u8 level = arg<u8>(c, 1);
    s32 mode = arg<s32>(c, 2);
    GuestFrame f(c, 4);
    // The level travels in the bits above the mode: level 2 with mode 1 is passed as 513. The
    // device writes its result to the frame, and that is returned.
    if (std_fn(c, addr_of::RwRasterLock, 15, f.addr(), r, (u32)add32(mode, 256 * level)) == 0) return ret(c, 0u);
    ret(c, ld<u32>(c, f.addr()));
}

GAME_FUNC(RwRasterUnlock, 0x1BE4C8, SIZE_UNKNOWN) {
    enter(c, 0x1BE4C8);
    u32 r = arg(c, 0);
    std_fn(c, addr_of::RwRasterUnlock, 16, 0, r, 0);
    ret(c, r);
}

GAME_FUNC(RwRasterLockPalette, 0x1BE508, SIZE_UNKNOWN) {
    enter(c, 0x1BE508);
    u32 r = arg(c, 0), mode = arg(c, 1);
    GuestFrame f(c, 4);
    if (std_fn(c, addr_of::RwRasterLockPalette, 23, f.addr(), r, mode) == 0) return ret(c, 0u);
    ret(c, ld<u32>(c, f.addr()));
}

GAME_FUNC(RwRasterUnlockPalette, 0x1BE540, SIZE_UNKNOWN) {
    enter(c, 0x1BE540);
    u32 r = arg(c, 0);
    std_fn(c, addr_of::RwRasterUnlockPalette, 24, 0, r, 0);
    // Clears bits 3 and 4 and keeps the others, among them the gamma bit 0.
    R::privateFlags.set(c, r, R::privateFlags.get(c, r) & 0xE7);
    ret(c, r);
}

GAME_FUNC(RwRasterShowRaster, 0x1BE420, SIZE_UNKNOWN) {
    enter(c, 0x1BE420);
    u32 r = arg(c, 0), dev = arg(c, 1), flags = arg(c, 2);
    // Runs before the device shows the raster, and so also when the device then refuses.
    call(c, addr_of::RwRasterShowRaster, _rwResourcesPurge);
    if (std_fn(c, addr_of::RwRasterShowRaster, 20, r, dev, flags) == 0) return ret(c, 0u);
    ret(c, r);
}

// Reads the arguments of the game function that calls it, so it must be called straight from one
// taking raster, x and y. The position is put in the frame because the device wants it by address.
// The raster is returned whatever the device answers.
static void render_at(EeCtx* c, u32 from, u32 slot) {
    u32 r = arg(c, 0);
    s32 x = arg<s32>(c, 1), y = arg<s32>(c, 2);
    GuestFrame f(c, 8);
    st<s32>(c, f.addr(), x);
    st<s32>(c, f.addr(4), y);
    std_fn(c, from, slot, r, f.addr(), 0);
    ret(c, r);
}

GAME_FUNC(RwRasterRender, 0x1BE1F0, SIZE_UNKNOWN) {
    enter(c, 0x1BE1F0);
    render_at(c, addr_of::RwRasterRender, 17);
}

GAME_FUNC(RwRasterRenderFast, 0x1BE1B0, SIZE_UNKNOWN) {
    enter(c, 0x1BE1B0);
    render_at(c, addr_of::RwRasterRenderFast, 19);
}

GAME_FUNC(RwRasterRenderScaled, 0x1BE230, SIZE_UNKNOWN) {
    enter(c, 0x1BE230);
    u32 r = arg(c, 0), rect = arg(c, 1);
    std_fn(c, addr_of::RwRasterRenderScaled, 18, r, rect, 0);
    ret(c, r);
}

GAME_FUNC(RwRasterClear, 0x1BE378, SIZE_UNKNOWN) {
    enter(c, 0x1BE378);
    u32 value = arg(c, 0);
    // Clearing needs a pushed context; the base raster alone does not count as a target, and an
    // error is raised.
    if (G::depth.get(c, globals(c)) <= 0) {
        rw_raise(c, addr_of::RwRasterClear, 0x15);
        return ret(c, 0);
    }
    std_fn(c, addr_of::RwRasterClear, 14, 0, 0, value);
    ret(c, 1);
}

// Unlike RwRasterClear it does not check that a context is pushed, and it returns 1 in every case.
GAME_FUNC(RwRasterClearRect, 0x1BE3F0, SIZE_UNKNOWN) {
    enter(c, 0x1BE3F0);
    u32 rect = arg(c, 0), value = arg(c, 1);
    std_fn(c, addr_of::RwRasterClearRect, 13, 0, rect, value);
    ret(c, 1);
}

// The stack holds the base raster and nine pushed ones: a push beyond
// them, or a pop with nothing pushed, is refused with nothing changed.
GAME_FUNC(RwRasterPushContext, 0x1BE268, SIZE_UNKNOWN) {
    enter(c, 0x1BE268);
    u32 r = arg(c, 0);
    u32 g = globals(c);
    s32 depth = G::depth.get(c, g);
    if (depth < 0 || depth >= (s32)RW_RASTER_CONTEXTS - 1) return ret(c, 0u);
    // The device is asked before the stack changes, so a refusal leaves the old context current.
    if (std_fn(c, addr_of::RwRasterPushContext, 11, 0, r, 0) == 0) return ret(c, 0u);
    G::depth.set(c, g, depth + 1);
    G::contextStack.set(c, g, (u32)depth + 1, r);
    ret(c, r);
}

GAME_FUNC(RwRasterPopContext, 0x1BE2E0, SIZE_UNKNOWN) {
    enter(c, 0x1BE2E0);
    u32 g = globals(c);
    s32 depth = G::depth.get(c, g);
    if (depth <= 0 || depth >= (s32)RW_RASTER_CONTEXTS) return ret(c, 0u);
    u32 top = G::contextStack.get(c, g, (u32)depth);
    // The depth goes down before the device is told, so the context is popped even when the call
    // below fails and 0 is returned.
    G::depth.set(c, g, depth - 1);
    // The raster underneath is made current through the same slot that a push uses.
    if (std_fn(c, addr_of::RwRasterPopContext, 11, 0, G::contextStack.get(c, g, (u32)depth - 1), 0) == 0)
        return ret(c, 0u);
    ret(c, top);
}

GAME_FUNC(RwRasterGetCurrentContext, 0x1BE350, SIZE_UNKNOWN) {
    enter(c, 0x1BE350);
    u32 g = globals(c);
    // Gives the base raster when nothing is pushed. The unsigned minimum keeps the read inside the
    // stack: a negative depth turns into a huge number and is held at the last place.
    ret(c, G::contextStack.get(c, g, std::min<u32>((u32)G::depth.get(c, g), RW_RASTER_CONTEXTS - 1)));
}

// Returns 0, the image destroyed, when slot 9 finds no format or the
// resample gives no image.
GAME_FUNC(RwRasterRead, 0x1BD9C8, SIZE_UNKNOWN) {
    enter(c, 0x1BD9C8);
    u32 name = arg(c, 0);
    u32 img = call<u32>(c, addr_of::RwRasterRead, addr_of::RwImageRead, name);
    if (img == 0) return ret(c, 0u);
    GuestFrame f(c, 64);
    // A temporary raster record on the frame; slot 9 fills in the size, depth, format and type
    // that suit the image.
    u32 rec = f.addr();
    if (std_fn(c, addr_of::RwRasterRead, 9, rec, img, 0) == 0) {
        call(c, addr_of::RwRasterRead, RwImageDestroy, img);
        return ret(c, 0u);
    }
    s32 w = R::width.get(c, rec), h = R::height.get(c, rec), d = R::depth.get(c, rec);
    // Packs the format above the type byte, the form that create passes to the device: format 5
    // and type 4 make 1284.
    s32 flags = (s32)((u32)R::cFormat.get(c, rec) * 256 + R::cType.get(c, rec));
    if (RwImage::width.get(c, img) != w || RwImage::height.get(c, img) != h) {
        u32 re = call<u32>(c, addr_of::RwRasterRead, RwImageCreateResample, img, w, h);
        // The first image is done with whether or not the resample worked; from here on img is the
        // new one.
        call(c, addr_of::RwRasterRead, RwImageDestroy, img);
        if (re == 0) return ret(c, 0u);
        img = re;
    }
    u32 ras = create(c, addr_of::RwRasterRead, w, h, d, flags);
    if (ras == 0) {
        call(c, addr_of::RwRasterRead, RwImageDestroy, img);
        return ret(c, 0u);
    }
    ret(c, fill_from_image(c, addr_of::RwRasterRead, ras, img));
}

GAME_FUNC(RwRasterReadMaskedRaster, 0x1BDCF8, SIZE_UNKNOWN) {
    enter(c, 0x1BDCF8);
    u32 name = arg(c, 0), mask = arg(c, 1);
    u32 img = call<u32>(c, addr_of::RwRasterReadMaskedRaster, addr_of::RwImageReadMaskedImage, name, mask);
    if (img == 0) return ret(c, 0u);
    // Depth and flags of 0 leave the choice of format to the device. The image keeps its size, as
    // there is no resample on this path.
    u32 ras =
        create(c, addr_of::RwRasterReadMaskedRaster, RwImage::width.get(c, img), RwImage::height.get(c, img), 0, 0);
    if (ras == 0) {
        call(c, addr_of::RwRasterReadMaskedRaster, RwImageDestroy, img);
        return ret(c, 0u);
    }
    ret(c, fill_from_image(c, addr_of::RwRasterReadMaskedRaster, ras, img));
}

GAME_FUNC(RwRGBAGetRasterPixel, 0x1BDBE8, SIZE_UNKNOWN) {
    enter(c, 0x1BDBE8);
    u32 out = arg(c, 0), r = arg(c, 1);
    s32 x = arg<s32>(c, 2), y = arg<s32>(c, 3);
    // An empty raster to be turned into a one-pixel window on r. create sets cFlags to 0, so the
    // flag that RwRasterSubRaster asks for has to come from the device.
    u32 sub = create(c, addr_of::RwRGBAGetRasterPixel, 0, 0, 0, 0);
    if (sub == 0) return ret(c, 0u);
    GuestFrame f(c, 16);
    u32 rect = f.addr();
    st<s32>(c, rect, x);
    st<s32>(c, rect + 4, y);
    st<s32>(c, rect + 8, 1);
    st<s32>(c, rect + 12, 1);
    u32 img = 0;
    if (call<u32>(c, addr_of::RwRGBAGetRasterPixel, RwRasterSubRaster, sub, r, rect))
        img = call<u32>(c, addr_of::RwRGBAGetRasterPixel, RwImageCreate, 1, 1, 32);
    // One test for both failures: img is still 0 if the window could not be made, and the window
    // is destroyed either way.
    if (img == 0) {
        call(c, addr_of::RwRGBAGetRasterPixel, RwRasterDestroy, sub);
        return ret(c, 0u);
    }
    // The image's pixels are the caller's buffer, so the device writes the colour straight into
    // it; one 32-bit pixel needs four bytes there.
    RwImage::cpPixels.set(c, img, out);
    // The other way round from fill_from_image: the raster's gamma bit becomes the image's flag.
    // The result of the copy does not change what is returned.
    if (std_fn(c, addr_of::RwRGBAGetRasterPixel, 6, img, sub, 0) && (R::privateFlags.get(c, sub) & 1))
        RwImage::flags.set(c, img, RwImage::flags.get(c, img) | rwIMAGEGAMMACORRECTED);
    call(c, addr_of::RwRGBAGetRasterPixel, RwImageDestroy, img);
    call(c, addr_of::RwRGBAGetRasterPixel, RwRasterDestroy, sub);
    ret(c, out);
}
