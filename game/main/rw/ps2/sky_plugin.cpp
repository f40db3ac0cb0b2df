// The driver's plugins: the raster and camera extensions and the texture
// extension whose stream carries a texture's mipmap K/L word.
#include "game/main/rw/ps2/rwsky.h"

namespace {

// The K/L word of a texture's raster extension, 0 when there is no raster.
u32 kl_of(EeCtx* c, u32 tex) {
    if (tex == 0) return 0;
    u32 ras = ld<u32>(c, tex);
    return ras ? RwSkyRasterExt::mipmapKL.at(sky_raster_ext(c, ras)) : 0;
}

}  // namespace

GAME_FUNC(_rwDeviceRegisterPlugin, 0x1D2AC8, SIZE_UNKNOWN) {
    enter(c, 0x1D2AC8);
    // Each registration returns an offset that is kept for later use, with a negative value
    // meaning failure. The steps stop at the first failure, and the plugins registered before it
    // stay registered.
    skyRasterExtOffset.set(
        c, call<s32>(c, addr_of::_rwDeviceRegisterPlugin, addr_of::RwRasterRegisterPlugin, 92, 0x40C, 0, 0, 0));
    if (skyRasterExtOffset.get(c) < 0) return ret(c, 0u);
    skyCameraExtOffset.set(
        c, call<s32>(c, addr_of::_rwDeviceRegisterPlugin, addr_of::RwCameraRegisterPlugin, 216, 0x40C, 0, 0, 0));
    if (skyCameraExtOffset.get(c) < 0) return ret(c, 0u);
    // The texture plugin asks for zero bytes because the K/L word lives in the raster's extension.
    // It exists to give the stream callbacks an id, so it must be registered before they are
    // attached to that id below.
    skyTextureExtOffset.set(
        c, call<s32>(c, addr_of::_rwDeviceRegisterPlugin, addr_of::RwTextureRegisterPlugin, 0, 0x110, 0, 0, 0));
    if (skyTextureExtOffset.get(c) < 0) return ret(c, 0u);
    skyTextureExtOffset.set(c, call<s32>(c, addr_of::_rwDeviceRegisterPlugin, addr_of::RwTextureRegisterPluginStream,
                                         0x110, addr_of::_rwSkyTexMipmapStreamRead, addr_of::_rwSkyTexMipmapStreamWrite,
                                         addr_of::_rwSkyTexMipmapStreamGetSize));
    ret(c, skyTextureExtOffset.get(c) < 0 ? 0u : 1u);
}

GAME_FUNC(_rwSkyTexMipmapStreamRead, 0x1D2B80, SIZE_UNKNOWN) {
    enter(c, 0x1D2B80);
    u32 stream = arg(c, 0), len = arg(c, 1), tex = arg(c, 2);
    // The chunk must be exactly the four bytes that the writer produces. This check and the raster
    // check both come before the read, so a refusal consumes nothing from the stream.
    if (len != 4) return ret(c, 0u);
    u32 kl = kl_of(c, tex);
    if (kl == 0) return ret(c, 0u);
    GuestFrame f(c, 4);
    if (call<u32>(c, addr_of::_rwSkyTexMipmapStreamRead, addr_of::RwStreamReadInt32, stream, f.addr(), 4) == 0)
        return ret(c, 0u);
    // The stream holds 32 bits, of which the low 16 are kept.
    st<u16>(c, kl, (u16)ld<u32>(c, f.addr()));
    ret(c, stream);
}

GAME_FUNC(_rwSkyTexMipmapStreamWrite, 0x1D2BF8, SIZE_UNKNOWN) {
    enter(c, 0x1D2BF8);
    // The texture is the third argument; the length in the second is not needed, since the size is
    // fixed.
    u32 stream = arg(c, 0), tex = arg(c, 2);
    u32 kl = kl_of(c, tex);
    if (kl == 0) return ret(c, 0u);
    GuestFrame f(c, 4);
    // The 16-bit word is widened to 32 bits with a zero upper half.
    st<u32>(c, f.addr(), ld<u16>(c, kl));
    if (call<u32>(c, addr_of::_rwSkyTexMipmapStreamWrite, addr_of::RwStreamWriteInt32, stream, f.addr(), 4) == 0)
        return ret(c, 0u);
    ret(c, stream);
}

GAME_FUNC(_rwSkyTexMipmapStreamGetSize, 0x1D2C50, SIZE_UNKNOWN) {
    enter(c, 0x1D2C50);
    // The texture is the first argument here, unlike in the read and write callbacks. The size has
    // to agree with what the writer emits and the reader demands.
    ret(c, kl_of(c, arg(c, 0)) ? 4 : 0);
}
