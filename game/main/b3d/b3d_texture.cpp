// Texture slots (image textures, render targets with their own Z raster,
// windows onto the display buffers, blank textures), their cache locks and
// deletion, textures handed to the materials that carry an id, and the
// texture dictionary slots.
#include "game/main/b3d/b3d.h"
#include "game/own_addresses.h"
#include "game/main/rw/core/rwcore.h"

namespace {
using T = B3DTexture;

// No range check is made here, so n must already be known to lie in the pool.
u32 record(EeCtx* c, s32 n) { return B3D_TexturePool.get(c) + B3D_TEXTURE_SIZE * (u32)n; }
bool in_range(EeCtx* c, s32 n) { return n >= 0 && n < B3D_TextureCount.get(c); }

// The slot a creator fills: the named one, or the first without a raster;
// -1 when there is none or it is in use.
s32 choose(EeCtx* c, s32 n) {
    // A negative n asks for a search, which ends at the first slot whose raster word is 0. A named
    // slot gets the same in-use test, so the caller has to delete it before filling it again.
    // Nothing is reserved: the slot counts as taken only once its raster or texture word is set.
    if (n >= B3D_TextureCount.get(c)) return -1;
    if (n < 0) {
        for (n = 0; n < B3D_TextureCount.get(c) && T::raster.get(c, record(c, n)); n++) {}
        if (n >= B3D_TextureCount.get(c)) return -1;
    }
    u32 t = record(c, n);
    return (T::raster.get(c, t) || T::texture.get(c, t)) ? -1 : n;
}

// The raster-create flags of a bit depth.
u32 depth_flags(s32 depth) {
    // The low byte is 4 in every case and only the bits above it follow the depth. A depth of 32,
    // like any other not listed, takes 0x0504.
    switch (depth) {
    case 4: return 0x4504;
    case 8: return 0x2504;
    case 16: return 0x0104;
    case 24: return 0x0604;
    default: return 0x0504;
    }
}

// The record keeps sizes in 16 bits: 640 gives 1024, 448 gives 512, and 32768 is the largest power
// of two that fits.
u16 pow2(EeCtx* c, u32 at, s32 v) { return (u16)call<u32>(c, at, addr_of::B3D_CalcPow2Size, v); }

// Addressing and filtering into the texture's filter word.
void sampling(EeCtx* c, u32 texture, s32 address, s32 filter) {
    // The low byte of this word holds the filter and the next byte the addressing; the upper half
    // is kept. An address mode other than 0 or 1 leaves the addressing alone. For example, 0x1102
    // with address 1 and filter 0 becomes 0x3301.
    u32 w = ld<u32>(c, texture + 80);
    if (address == 0) w = (w & ~0xFF00u) | 0x1100u;
    else if (address == 1) w = (w & ~0xFF00u) | 0x3300u;
    w = (w & ~0xFFu) | (filter == 0 ? 1u : 2u);
    st<u32>(c, texture + 80, w);
}

// Called last, once the slot's raster and texture exist. The kind decides what is allowed later:
// B3D_UnlockTexture accepts only 1 and 3, and material_texture refuses 2, which B3D_MakeSubRaster
// writes itself.
void finish(EeCtx* c, u32 t, u8 kind) {
    T::spare.set(c, t, 0);
    T::releaseLayer.set(c, t, -1);
    T::kind.set(c, t, kind);
    T::cacheLocked.set(c, t, 0);
}

// Only for a raster that no texture has taken. Once RwTextureCreate has succeeded,
// RwTextureDestroy gives up the raster as well, and destroying it here too would free it twice.
// Clearing the word lets choose offer the slot again.
void destroy_raster(EeCtx* c, u32 at, u32 t) {
    call(c, at, addr_of::RwRasterDestroy, T::raster.get(c, t));
    T::raster.set(c, t, 0);
}
}  // namespace

// The descriptor is an address and length pair. A RenderWare chunk header is 12 bytes and the size
// at its offset 4 leaves the header out, so a chunk size of 0x100 gives a length of 0x10C. The
// data must start with such a header, and the caller closes the stream with the same desc.
u32 b3d_open_memory_stream(EeCtx* c, u32 data, u32 desc) {
    st<u32>(c, desc, data);
    st<u32>(c, desc + 4, ld<u32>(c, data + 4) + 12);
    return call<u32>(c, 0, RwStreamOpen, 3, 1, desc);
}

// (image data, address mode, filter, depth or -1, slot) -> the slot, or -1.
GAME_FUNC(B3D_SetImageTexture, 0x1159F8, SIZE_UNKNOWN) {
    enter(c, 0x1159F8);
    u32 data = arg(c, 0);
    s32 address = arg<s32>(c, 1), filter = arg<s32>(c, 2), depth = arg<s32>(c, 3);
    // The slot is settled before anything is opened or created, so a refusal here has nothing to
    // undo and leaves the current dictionary as it was.
    s32 n = choose(c, arg<s32>(c, 4));
    if (n < 0) return ret(c, -1);
    u32 t = record(c, n);
    call(c, addr_of::B3D_SetImageTexture, addr_of::RwTexDictionarySetCurrent, 0);
    GuestFrame f(c, 16);
    u32 s = b3d_open_memory_stream(c, data, f.addr());
    if (!s) return ret(c, -1);
    if (!call<u32>(c, addr_of::B3D_SetImageTexture, addr_of::RwStreamFindChunk, s, 0x18, 0, 0)) {
        call(c, addr_of::B3D_SetImageTexture, RwStreamClose, s, f.addr());
        return ret(c, -1);
    }
    u32 image = call<u32>(c, addr_of::B3D_SetImageTexture, addr_of::RwImageStreamRead, s);
    call(c, addr_of::B3D_SetImageTexture, RwStreamClose, s, f.addr());
    if (!image) return ret(c, -1);
    s32 w = ld<s32>(c, image + 4), h = ld<s32>(c, image + 8);
    // With -1 the image's own depth is used, so an 8-bit image gets an 8-bit raster with flags
    // 0x2504.
    if (depth == -1) depth = ld<s32>(c, image + 12);
    T::raster.set(c, t,
                  call<u32>(c, addr_of::B3D_SetImageTexture, addr_of::RwRasterCreate, w, h, depth, depth_flags(depth)));
    if (!T::raster.get(c, t)) {
        call(c, addr_of::B3D_SetImageTexture, addr_of::RwImageDestroy, image);
        return ret(c, -1);
    }
    // The raster has the real size and the record the rounded-up one. A later failure leaves these
    // two set, but a slot counts as used by its raster and texture words alone.
    T::width.set(c, t, pow2(c, addr_of::B3D_SetImageTexture, w));
    T::height.set(c, t, pow2(c, addr_of::B3D_SetImageTexture, h));
    if (!call<u32>(c, addr_of::B3D_SetImageTexture, addr_of::RwRasterSetFromImage, T::raster.get(c, t), image)) {
        call(c, addr_of::B3D_SetImageTexture, addr_of::RwImageDestroy, image);
        destroy_raster(c, addr_of::B3D_SetImageTexture, t);
        return ret(c, -1);
    }
    call(c, addr_of::B3D_SetImageTexture, addr_of::RwImageDestroy, image);
    T::texture.set(c, t, call<u32>(c, addr_of::B3D_SetImageTexture, addr_of::RwTextureCreate, T::raster.get(c, t)));
    if (!T::texture.get(c, t)) {
        destroy_raster(c, addr_of::B3D_SetImageTexture, t);
        return ret(c, -1);
    }
    sampling(c, T::texture.get(c, t), address, filter);
    T::zRaster.set(c, t, 0);
    finish(c, t, 0);
    ret(c, n);
}

// (depth, width, height, address mode, filter, slot) -> the slot, or -1.
void B3D_MakeCameraTexture(EeCtx* c) {
    constexpr u32 at = 0;
    s32 depth = arg<s32>(c, 0), w = arg<s32>(c, 1), h = arg<s32>(c, 2), address = arg<s32>(c, 3),
        filter = arg<s32>(c, 4);
    s32 n = choose(c, arg<s32>(c, 5));
    if (n < 0) return ret(c, -1);
    u32 t = record(c, n);
    call(c, at, addr_of::RwTexDictionarySetCurrent, 0);
    T::raster.set(c, t, call<u32>(c, at, addr_of::RwRasterCreate, w, h, depth, 5));
    if (!T::raster.get(c, t)) return ret(c, -1);
    T::width.set(c, t, pow2(c, at, w));
    T::height.set(c, t, pow2(c, at, h));
    T::texture.set(c, t, call<u32>(c, at, addr_of::RwTextureCreate, T::raster.get(c, t)));
    if (!T::texture.get(c, t)) {
        destroy_raster(c, at, t);
        return ret(c, -1);
    }
    sampling(c, T::texture.get(c, t), address, filter);
    // The Z raster takes the size and depth of the colour raster, because a camera drawing into
    // the texture uses the two together.
    T::zRaster.set(c, t, call<u32>(c, at, addr_of::RwRasterCreate, w, h, depth, 1));
    if (!T::zRaster.get(c, t)) {
        call(c, at, addr_of::RwTextureDestroy, T::texture.get(c, t));  // gives up the raster too
        // RwTextureDestroy knows nothing of the slot, so both words are cleared by hand. Left set,
        // they would keep the slot looking used and make B3D_DelTexture destroy a texture that is
        // gone.
        T::texture.set(c, t, 0);
        T::raster.set(c, t, 0);
        return ret(c, -1);
    }
    finish(c, t, 1);
    ret(c, n);
}

// (depth, width, height, address mode, filter, slot) -> the slot, or -1.
void B3D_MakeNullTexture(EeCtx* c) {
    constexpr u32 at = 0;
    s32 depth = arg<s32>(c, 0), w = arg<s16>(c, 1), h = arg<s16>(c, 2), address = arg<s32>(c, 3),
        filter = arg<s32>(c, 4);
    s32 n = choose(c, arg<s32>(c, 5));
    if (n < 0) return ret(c, -1);
    u32 t = record(c, n);
    call(c, at, addr_of::RwTexDictionarySetCurrent, 0);
    T::raster.set(c, t, call<u32>(c, at, addr_of::RwRasterCreate, w, h, depth, depth_flags(depth)));
    T::width.set(c, t, pow2(c, at, w));
    T::height.set(c, t, pow2(c, at, h));
    if (!T::raster.get(c, t)) return ret(c, -1);
    T::texture.set(c, t, call<u32>(c, at, addr_of::RwTextureCreate, T::raster.get(c, t)));
    if (!T::texture.get(c, t)) {
        destroy_raster(c, at, t);
        return ret(c, -1);
    }
    sampling(c, T::texture.get(c, t), address, filter);
    finish(c, t, 3);
    ret(c, n);
}

// (x, y, width, height, slot) -> the slot, or -1: a window onto the display
// and Z buffers. Overlays import it by name: it is registered at an address
// of the project's own, which their call words are bound to.
GAME_FUNC(B3D_MakeSubRaster, 0x011600, OWN_ADDR_SIZE) {
    enter(c, 0x011600);
    s32 x = arg<s32>(c, 0), y = arg<s32>(c, 1), w = arg<s32>(c, 2), h = arg<s32>(c, 3), n = arg<s32>(c, 4);
    if (n >= B3D_TextureCount.get(c)) return ret(c, -1);
    if (n < 0) {
        for (n = 0; n < B3D_TextureCount.get(c) && T::raster.get(c, record(c, n)); n++) {}
        if (n >= B3D_TextureCount.get(c)) return ret(c, -1);
    }
    call(c, addr_of::B3D_MakeSubRaster, addr_of::RwTexDictionarySetCurrent, 0);
    u32 t = record(c, n);
    if (T::raster.get(c, t) || T::texture.get(c, t)) return ret(c, -1);
    // Both rasters are created with size 0 because RwRasterSubRaster gives them their extent and
    // pixels from a parent. Types 2 and 1 match the parents, the display and Z rasters made by
    // B3D_StartEngine.
    T::raster.set(c, t, call<u32>(c, addr_of::B3D_MakeSubRaster, addr_of::RwRasterCreate, 0, 0, 0, 2));
    if (!T::raster.get(c, t)) return ret(c, -1);
    T::zRaster.set(c, t, call<u32>(c, addr_of::B3D_MakeSubRaster, addr_of::RwRasterCreate, 0, 0, 0, 1));
    if (!T::zRaster.get(c, t)) {
        destroy_raster(c, addr_of::B3D_MakeSubRaster, t);
        return ret(c, -1);
    }
    GuestFrame f(c, 16);
    st<s32>(c, f.addr(0), x);
    st<s32>(c, f.addr(4), y);
    st<s32>(c, f.addr(8), w);
    st<s32>(c, f.addr(12), h);
    // The rectangle is x, y, width and height within the parent. The windows share the parents'
    // memory, so drawing into the slot lands on the display itself, and both parents must exist by
    // now.
    call(c, addr_of::B3D_MakeSubRaster, addr_of::RwRasterSubRaster, T::raster.get(c, t), B3DDisplayRaster.get(c), f.addr());
    call(c, addr_of::B3D_MakeSubRaster, addr_of::RwRasterSubRaster, T::zRaster.get(c, t), B3DZRaster.get(c), f.addr());
    T::spare.set(c, t, 0);
    // No texture is created for a window. Kind 2 is what keeps material_texture from handing its
    // empty texture word to materials.
    T::kind.set(c, t, 2);
    ret(c, n);
}

// (slot) -> 1, or -1: the cache lock of a locked camera or blank texture released.
void B3D_UnlockTexture(EeCtx* c) {
    s32 n = arg<s32>(c, 0);
    if (!in_range(c, n)) return ret(c, -1);
    u32 t = record(c, n);
    u8 kind = T::kind.get(c, t);
    if ((kind != 1 && kind != 3) || !T::raster.get(c, t) || !T::cacheLocked.get(c, t)) return ret(c, -1);
    call(c, 0, addr_of::RpSkyTexCacheRasterLock, T::raster.get(c, t), 0);
    T::cacheLocked.set(c, t, 0);
    ret(c, 1);
}

// (slot) -> 1, or -1.
GAME_FUNC(B3D_DelTexture, 0x1165C8, SIZE_UNKNOWN) {
    enter(c, 0x1165C8);
    s32 n = arg<s32>(c, 0);
    if (!in_range(c, n) || !T::raster.get(c, record(c, n))) return ret(c, -1);
    u32 t = record(c, n);
    // The Z raster belongs to no texture, so it is destroyed on its own. If that fails, its word
    // is kept and the deletion goes on.
    if (u32 z = T::zRaster.get(c, t))
        if (call<s32>(c, addr_of::B3D_DelTexture, addr_of::RwRasterDestroy, z) == 1) T::zRaster.set(c, t, 0);
    // The lock has to go while the raster still exists, because the call takes the raster.
    if (T::cacheLocked.get(c, t)) {
        call(c, addr_of::B3D_DelTexture, addr_of::RpSkyTexCacheRasterLock, T::raster.get(c, t), 0);
        T::cacheLocked.set(c, t, 0);
    }
    // Destroying the texture gives up its raster too, so both words are cleared. The raster word
    // is read afresh below, so it is not destroyed a second time; that last step serves windows,
    // which have a raster and no texture.
    if (u32 tex = T::texture.get(c, t)) {
        if (call<s32>(c, addr_of::B3D_DelTexture, addr_of::RwTextureDestroy, tex) != 1) return ret(c, -1);
        T::raster.set(c, t, 0);
        T::texture.set(c, t, 0);
    }
    if (u32 r = T::raster.get(c, t)) {
        if (call<s32>(c, addr_of::B3D_DelTexture, addr_of::RwRasterDestroy, r) != 1) return ret(c, -1);
        T::raster.set(c, t, 0);
    }
    T::releaseLayer.set(c, t, -1);
    ret(c, 1);
}

// (slot) -> the record, or 0 outside the pool.
GAME_FUNC(B3D_GetTexture, 0x116700, SIZE_UNKNOWN) {
    enter(c, 0x116700);
    s32 n = arg<s32>(c, 0);
    // An empty slot still gives its record's address, so a caller has to check the raster word
    // itself, as B3D_TermSystem does.
    ret(c, in_range(c, n) ? record(c, n) : 0u);
}

namespace {
// The texture of a slot that can go onto materials (in range, made, not a
// window onto the display), or 0.
u32 material_texture(EeCtx* c, s32 n) {
    if (!in_range(c, n)) return 0;
    u32 t = record(c, n);
    // The creators of kinds 0, 1 and 3 leave a raster only together with a texture, so the callers
    // use the texture word without testing it.
    if (!T::raster.get(c, t) || T::kind.get(c, t) == 2) return 0;
    return t;
}
}  // namespace

// (model slot, id, texture slot) -> 1, or -1.
void B3D_TextureSetModelMaterial(EeCtx* c) {
    s32 m = arg<s32>(c, 0), id = arg<s32>(c, 1);
    u32 t = material_texture(c, arg<s32>(c, 2));
    if (!t || m < 0 || m >= B3D_ModelCount.get(c)) return ret(c, -1);
    u32 clump = B3DModel::clump.get(c, B3D_ModelPool.get(c) + B3D_MODEL_SIZE * (u32)m);
    if (!clump) return ret(c, -1);
    GuestFrame f(c, 16);
    // The texture and id pair lies in this stack frame, which is enough because
    // RpClumpForAllAtomics runs the callback before it returns. The answer is 1 even when no
    // material carries the id.
    st<u32>(c, f.addr(0), T::texture.get(c, t));
    st<s32>(c, f.addr(4), id);
    call(c, 0, addr_of::RpClumpForAllAtomics, clump, addr_of::B3D_AtomicSetKeyMaterialTextureCB, f.addr());
    ret(c, 1);
}

// (scene slot, id, texture slot) -> 1, or -1.
void B3D_TextureSetSceneMaterial(EeCtx* c) {
    s32 s = arg<s32>(c, 0), id = arg<s32>(c, 1);
    u32 t = material_texture(c, arg<s32>(c, 2));
    if (!t || s < 0 || s >= B3D_SceneCount.get(c)) return ret(c, -1);
    u32 world = ld<u32>(c, B3D_ScenePool.get(c) + 4 * (u32)s);
    if (!world) return ret(c, -1);
    GuestFrame f(c, 16);
    st<u32>(c, f.addr(0), T::texture.get(c, t));
    st<s32>(c, f.addr(4), id);
    call(c, 0, addr_of::RpWorldForAllMaterials, world, addr_of::B3D_MaterialSetKeyTextureCB, f.addr());
    ret(c, 1);
}

// (dictionary data, slot) -> the slot, or -1.
void B3D_SetTextureDictionary(EeCtx* c) {
    u32 data = arg(c, 0);
    s32 n = arg<s32>(c, 1), count = B3D_DictCount.get(c);
    u32 pool = B3D_DictPool.get(c);
    if (n >= count) return ret(c, -1);
    if (n < 0) {
        for (n = 0; n < count && ld<u32>(c, pool + 4 * (u32)n); n++) {}
        if (n >= count) return ret(c, -1);
    }
    u32 cellp = pool + 4 * (u32)n;
    if (ld<u32>(c, cellp)) return ret(c, -1);
    GuestFrame f(c, 16);
    u32 s = b3d_open_memory_stream(c, data, f.addr());
    if (!s) return ret(c, -1);
    if (!call<u32>(c, 0, addr_of::RwStreamFindChunk, s, 0x16, 0, 0)) {
        call(c, 0, RwStreamClose, s, f.addr());
        return ret(c, -1);
    }
    u32 dict = call<u32>(c, 0, addr_of::RwTexDictionaryStreamRead, s);
    call(c, 0, RwStreamClose, s, f.addr());
    if (!dict) return ret(c, -1);
    // The cell is written only after the read succeeded, so a failure above leaves the slot empty.
    st<u32>(c, cellp, dict);
    ret(c, n);
}

// (slot) -> the cell, or 0 outside the pool.
void B3D_GetTextureDictionary(EeCtx* c) {
    s32 n = arg<s32>(c, 0);
    ret(c, (n >= 0 && n < B3D_DictCount.get(c)) ? B3D_DictPool.get(c) + 4 * (u32)n : 0u);
}

// (slot) -> 1 (deleted or empty), 0 (the destroy failed), -1 outside the pool.
void B3D_DelTextureDictionary(EeCtx* c) {
    s32 n = arg<s32>(c, 0);
    if (n < 0 || n >= B3D_DictCount.get(c)) return ret(c, -1);
    // The dictionary about to be destroyed may be the current one, and RenderWare must not keep
    // pointing at it. An empty slot clears the current one too.
    call(c, 0, addr_of::RwTexDictionarySetCurrent, 0);
    u32 cellp = B3D_DictPool.get(c) + 4 * (u32)n;
    u32 dict = ld<u32>(c, cellp);
    if (!dict) return ret(c, 1);
    if (call<s32>(c, 0, addr_of::RwTexDictionaryDestroy, dict) != 1) return ret(c, 0);
    st<u32>(c, cellp, 0);
    ret(c, 1);
}
