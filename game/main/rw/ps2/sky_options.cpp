// Driver options and queries: the mode state and frame-buffer rasters, the
// clipper choice, Z depth and visible width before start, suspension,
// per-raster twiddling flags and the mipmap K and L values.
#include "game/main/rw/ps2/rwsky.h"

namespace {

using R = ::RwRaster;

// K in sixteenths, clamped to the 12-bit signed field; the stored integer.
s32 k_field(float k) {
    // 1.5 becomes 24. 200.0 would be 3200 and is held at 2047, which reads back as 127.9375;
    // -200.0 is held at -2048, which is -128.0.
    s32 v = fpu_cvt_w(fpu_mul(k, 16.0f));
    return v < -2048 ? -2048 : v > 2047 ? 2047 : v;
}
float k_value(u32 word) {
    // The caller may pass the whole word, since the bits above K are masked off. Bit 11 is the
    // sign and is spread upwards: 0xFF0 becomes -16 and so returns -1.0.
    u32 k = word & 0xFFF;
    if (k & 0x800) k |= 0xFFFFF000u;
    return fpu_mul(fpu_cvt_s((s32)k), 0.0625f);
}
// L has two bits of room. The value is unsigned, so a negative argument also ends up as 3.
u32 l_field(u32 l) { return l > 3 ? 3 : l; }

// The K/L word of a texture's raster, 0 when there is none.
u32 texture_kl(EeCtx* c, u32 tex) {
    // The result is the guest address of the 16-bit word, not its contents, so a stored value of 0
    // is still told apart from a missing raster. The first word of a texture is its raster.
    if (tex == 0) return 0;
    u32 ras = ld<u32>(c, tex);
    if (ras == 0) return 0;
    return RwSkyRasterExt::mipmapKL.at(sky_raster_ext(c, ras));
}

}  // namespace

GAME_FUNC(RpSkyGetModeStructurePtr, 0x1D2638, SIZE_UNKNOWN) {
    enter(c, 0x1D2638);
    ret(c, skyVideoModeState);
}
GAME_FUNC(RpSkyGetDisplayBufferRaster, 0x1D2AB8, SIZE_UNKNOWN) {
    enter(c, 0x1D2AB8);
    ret(c, skyDisplayBufferRaster.get(c));
}
GAME_FUNC(RpSkyGetDrawBufferRaster, 0x1D2AC0, SIZE_UNKNOWN) {
    enter(c, 0x1D2AC0);
    ret(c, skyDrawBufferRaster.get(c));
}
GAME_FUNC(RpSkyGetTrueTSClipper, 0x1D29E8, SIZE_UNKNOWN) {
    enter(c, 0x1D29E8);
    ret(c, skyTrueTSClipper.get(c));
}
GAME_FUNC(RpSkyGetTrueTLClipper, 0x1D2A00, SIZE_UNKNOWN) {
    enter(c, 0x1D2A00);
    ret(c, skyTrueTLClipper.get(c));
}
GAME_FUNC(RpSkySelectTrueTSClipper, 0x1D29D8, SIZE_UNKNOWN) {
    enter(c, 0x1D29D8);
    // The value is stored as given, without a range check, and the matching getter returns it
    // unchanged.
    skyTrueTSClipper.set(c, arg<s32>(c, 0));
    ret(c, 1u);
}
GAME_FUNC(RpSkySelectTrueTLClipper, 0x1D29F0, SIZE_UNKNOWN) {
    enter(c, 0x1D29F0);
    skyTrueTLClipper.set(c, arg<s32>(c, 0));
    ret(c, 1u);
}

GAME_FUNC(_rwSkyFindMSB, 0x1D2648, SIZE_UNKNOWN) {
    enter(c, 0x1D2648);
    u32 v = arg(c, 0);
    s32 n = 0;
    // Counts the shifts needed to empty the value: 640 takes 10 and returns 9. Zero needs none and
    // returns -1, so a caller that shifts by the result must rule out zero first.
    while (v != 0) {
        v >>= 1;
        n++;
        preempt(c);
    }
    ret(c, n - 1);
}

GAME_FUNC(_rwSkyFSAAMode0SetVisibleWidth, 0x1D2678, SIZE_UNKNOWN) {
    enter(c, 0x1D2678);
    s32 w = arg<s32>(c, 0);
    // The width can be chosen only before the device starts; afterwards the call returns 0 and
    // changes nothing.
    if (skyDeviceStarted.get(c) != 0) return ret(c, 0u);
    // These five widths are accepted; a refused width leaves the previous override in place.
    if (w != 256 && w != 320 && w != 384 && w != 512 && w != 640) return ret(c, 0u);
    skyDisplayWidthOverride.set(c, w);
    ret(c, 1u);
}

GAME_FUNC(RpSkySelectDeepZBuffer, 0x1D2780, SIZE_UNKNOWN) {
    enter(c, 0x1D2780);
    s32 deep = arg<s32>(c, 0);
    if (skyDeviceStarted.get(c) != 0) return ret(c, 0u);
    // Depth and near Z value are set as a pair, because the near value belongs to the range of the
    // chosen depth. Changing one without the other would leave them inconsistent.
    skyZBufferDepth.set(c, deep ? 32 : 16);
    rwDeviceZNear.set(c, deep ? skyZRange32.get(c) : skyZRange16.get(c));
    ret(c, 1u);
}

GAME_FUNC(RpSkySuspend, 0x1D26C8, SIZE_UNKNOWN) {
    enter(c, 0x1D26C8);
    // A second call while suspended returns 0, so the DMA hook is removed only once per
    // suspension.
    if (skyDeviceSuspended.get(c) != 0) return ret(c, 0u);
    call(c, addr_of::RpSkySuspend, _rwDMAUnhook);
    skyDeviceSuspended.set(c, 1);
    ret(c, 1u);
}

GAME_FUNC(_rpSkyDestroyFrameBufferRasters, 0x1D25E0, SIZE_UNKNOWN) {
    enter(c, 0x1D25E0);
    // The state is read once and also serves as the result. Before the device has started, both
    // rasters are left alone and the call returns 0.
    u32 started = skyDeviceStarted.get(c);
    if (started) {
        if (u32 r = skyDrawBufferRaster.get(c)) {
            call(c, addr_of::_rpSkyDestroyFrameBufferRasters, addr_of::RwRasterDestroy, r);
            // Clearing the stored pointer after the destroy keeps a repeated call from destroying
            // the same raster twice.
            skyDrawBufferRaster.set(c, 0);
        }
        if (u32 r = skyDisplayBufferRaster.get(c)) {
            call(c, addr_of::_rpSkyDestroyFrameBufferRasters, addr_of::RwRasterDestroy, r);
            skyDisplayBufferRaster.set(c, 0);
        }
    }
    ret(c, started);
}

GAME_FUNC(_skyRasterGetTwiddling, 0x1D2700, SIZE_UNKNOWN) {
    enter(c, 0x1D2700);
    u32 ras = arg(c, 0);
    // The mask covers both flag bits that _skyRasterSetTwiddling can set, 2 for format bit 0x20
    // and 4 for 0x40.
    ret(c, (RwSkyRasterExt::uploadFlags.get(c, sky_raster_ext(c, ras)) & 6) ? 1u : 0u);
}

GAME_FUNC(_skyRasterSetTwiddling, 0x1D2718, SIZE_UNKNOWN) {
    enter(c, 0x1D2718);
    u32 ras = arg(c, 0);
    s32 on = arg<s32>(c, 1);
    u8 format = R::cFormat.get(c, ras);
    // The flag depends on the palette kind, and 0x20 is tested first. A raster without a palette
    // has no such flag and is refused with 0.
    u8 bit = (format & 0x20) ? 2 : (format & 0x40) ? 4 : 0;
    if (bit == 0) return ret(c, 0u);
    u32 ext = sky_raster_ext(c, ras);
    // The bit is set first and then removed again when switching off, so the other flags keep
    // their values: with format 0x40, flags 0x01 become 0x05 when on and 0x01 when off. The blits
    // in sky_raster_blit.cpp refuse a raster with either bit set.
    u8 f = RwSkyRasterExt::uploadFlags.get(c, ext) | bit;
    if (on == 0) f &= ~bit;
    RwSkyRasterExt::uploadFlags.set(c, ext, f);
    ret(c, ras);
}

GAME_FUNC(RpSkyTextureSetDefaultMipmapK, 0x1D27C0, SIZE_UNKNOWN) {
    enter(c, 0x1D27C0);
    s32 k = k_field(farg(c, 0));
    // Only the low 12 bits are replaced, which keeps L and everything above it.
    skyDefaultMipmapKL.set(c, (skyDefaultMipmapKL.get(c) & ~0xFFFu) | ((u32)k & 0xFFF));
    // Returns the K that was really stored, after conversion and clamping, which may differ from
    // the argument.
    ret(c, fpu_mul(fpu_cvt_s(k), 0.0625f));
}
GAME_FUNC(RpSkyTextureGetDefaultMipmapK, 0x1D2858, SIZE_UNKNOWN) {
    enter(c, 0x1D2858);
    ret(c, k_value(skyDefaultMipmapKL.get(c)));
}
GAME_FUNC(RpSkyTextureSetDefaultMipmapL, 0x1D2828, SIZE_UNKNOWN) {
    enter(c, 0x1D2828);
    u32 l = l_field(arg(c, 0));
    // L occupies bits 12 and 13, directly above K.
    skyDefaultMipmapKL.set(c, (skyDefaultMipmapKL.get(c) & ~0x3000u) | (l << 12));
    ret(c, l);
}
GAME_FUNC(RpSkyTextureGetDefaultMipmapL, 0x1D2888, SIZE_UNKNOWN) {
    enter(c, 0x1D2888);
    ret(c, (skyDefaultMipmapKL.get(c) >> 12) & 3);
}

GAME_FUNC(RpSkyTextureSetMipmapK, 0x1D2898, SIZE_UNKNOWN) {
    enter(c, 0x1D2898);
    u32 tex = arg(c, 0);
    u32 kl = texture_kl(c, tex);
    if (kl == 0) return ret(c, 0u);
    // Float arguments are numbered apart from integer ones, so K is float argument 0 although the
    // texture is argument 0 as well.
    s32 k = k_field(farg(c, 0));
    // With K = -1.0 the field is 0xFF0, so a word of 0x2123 becomes 0x2FF0. The cast and mask cut
    // the sign extension off before it can reach L.
    st<u16>(c, kl, (u16)((ld<u16>(c, kl) & 0xF000) | ((u32)k & 0xFFF)));
    ret(c, tex);
}
GAME_FUNC(RpSkyTextureGetMipmapK, 0x1D2950, SIZE_UNKNOWN) {
    enter(c, 0x1D2950);
    u32 kl = texture_kl(c, arg(c, 0));
    // A texture without a raster reads as 0.0, which a caller cannot tell from a stored K of zero.
    ret(c, kl ? k_value(ld<u16>(c, kl)) : 0.0f);
}
GAME_FUNC(RpSkyTextureSetMipmapL, 0x1D2908, SIZE_UNKNOWN) {
    enter(c, 0x1D2908);
    u32 tex = arg(c, 0);
    u32 kl = texture_kl(c, tex);
    if (kl == 0) return ret(c, 0u);
    u32 l = l_field(arg(c, 1));
    // Storing L = 1 into 0x2123 gives 0x1123: K and the top two bits are kept.
    st<u16>(c, kl, (u16)((ld<u16>(c, kl) & ~0x3000u) | (l << 12)));
    ret(c, tex);
}
GAME_FUNC(RpSkyTextureGetMipmapL, 0x1D29A8, SIZE_UNKNOWN) {
    enter(c, 0x1D29A8);
    u32 kl = texture_kl(c, arg(c, 0));
    ret(c, kl ? (u32)(ld<u16>(c, kl) >> 12) & 3 : 0u);
}
