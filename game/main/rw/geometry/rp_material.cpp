// Materials: a texture, a colour, a pipeline and three surface-property
// coefficients, shared by reference count and allocated from the material
// module's free list; the module's open and close and the registry wrappers
// through which the material plugins extend the record.
#include "game/guest_memory.h"
#include "game/main/rw/geometry/rpgeometry.h"

using M = RpMaterial;

void rp_raise(EeCtx* c, u32 from, u32 code, u32 a) { rw_raise_for(c, from, 2, code, a); }
// The three memory helpers load the guest's function pointer on each call, so they follow whatever
// allocator is installed at that moment. The material lists take and release their arrays through
// them.
u32 rp_alloc(EeCtx* c, u32 from, u32 size, u32 hint) { return call<u32>(c, from, rwAllocFn.get(c), size, hint); }
u32 rp_realloc(EeCtx* c, u32 from, u32 block, u32 size, u32 hint) {
    return call<u32>(c, from, rwReallocFn.get(c), block, size, hint);
}
void rp_free(EeCtx* c, u32 from, u32 block) { call(c, from, rwFreeFn.get(c), block); }

namespace {

// Twelve bytes are the three 4-byte coefficients. The same layout serves the material, the module
// defaults and the block passed in by the geometry reader.
void copy_surface_props(EeCtx* c, u32 dst, u32 src) {
    copy_words(c, dst, src, 12);
}

// A new material as RpMaterialCreate makes it, or 0.
u32 material_create(EeCtx* c, u32 from) {
    u32 m = call<u32>(c, from, rwFreeListAllocFn.get(c), rp_material_free_list(c), 0x30007u);
    if (m == 0) return 0;
    // The one reference belongs to whoever asked for the material. A material list adds its own,
    // so the creator still has to drop this one with RpMaterialDestroy.
    M::refCount.set(c, m, 1);
    for (u32 i = 0; i < 4; i++) M::color.set(c, m, i, 255);
    // This has to be cleared before set_texture can run on the material, because set_texture
    // destroys whatever nonzero texture it finds here.
    M::texture.set(c, m, 0);
    M::pipeline.set(c, m, 0);
    copy_surface_props(c, M::surfaceProps.at(m), rpMaterialDefaultSurfaceProps.addr);
    // The plugins' constructors run after the base fields are filled, so they see a complete
    // material.
    call(c, from, addr_of::_rwPluginRegistryInitObject, rpMaterialRegistry, m);
    return m;
}

// The new reference is taken before the old one is dropped. Setting the texture a material already
// has, with a count of 1, goes 1, 2, 1; the other order would destroy it in between. A tex of 0
// just releases the old one.
void set_texture(EeCtx* c, u32 from, u32 m, u32 tex) {
    if (tex) RwTexture::refCount.set(c, tex, RwTexture::refCount.get(c, tex) + 1);
    u32 old = M::texture.get(c, m);
    if (old) call(c, from, addr_of::RwTextureDestroy, old);
    M::texture.set(c, m, tex);
}

}  // namespace

GAME_FUNC(RpMaterialCreate, 0x192918, SIZE_UNKNOWN) {
    enter(c, 0x192918);
    ret(c, material_create(c, addr_of::RpMaterialCreate));
}

// The clone is a separate material with a count of 1, whatever the source's count is. The texture
// is shared and gains a reference; the colour, pipeline and coefficients are copied by value.
GAME_FUNC(RpMaterialClone, 0x191FA8, SIZE_UNKNOWN) {
    enter(c, 0x191FA8);
    u32 src = arg(c, 0);
    u32 m = material_create(c, addr_of::RpMaterialClone);
    if (m == 0) return ret(c, 0);
    if (u32 tex = M::texture.get(c, src)) set_texture(c, addr_of::RpMaterialClone, m, tex);
    // The four colour bytes are moved as one word.
    st<u32>(c, M::color.at(m), ld<u32>(c, M::color.at(src)));
    M::pipeline.set(c, m, M::pipeline.get(c, src));
    copy_surface_props(c, M::surfaceProps.at(m), M::surfaceProps.at(src));
    // The plugins copy last, over the state their constructors set in material_create. The
    // destination comes before the source.
    call(c, addr_of::RpMaterialClone, addr_of::_rwPluginRegistryCopyObject, rpMaterialRegistry, m, src);
    ret(c, m);
}

// Drops one reference: a count of 3 just becomes 2. At 1 the material is torn down, the plugins
// first while the texture is still attached, then the texture's reference, then the record goes
// back to the free list. Returns 1 either way.
GAME_FUNC(RpMaterialDestroy, 0x1929D0, SIZE_UNKNOWN) {
    enter(c, 0x1929D0);
    u32 m = arg(c, 0);
    s16 n = M::refCount.get(c, m);
    if (n == 1) {
        call(c, addr_of::RpMaterialDestroy, addr_of::_rwPluginRegistryDeInitObject, rpMaterialRegistry, m);
        set_texture(c, addr_of::RpMaterialDestroy, m, 0);
        call(c, addr_of::RpMaterialDestroy, rwFreeListFreeFn.get(c), rp_material_free_list(c), m);
    } else {
        M::refCount.set(c, m, (s16)(n - 1));
    }
    ret(c, 1);
}

GAME_FUNC(RpMaterialSetTexture, 0x192A50, SIZE_UNKNOWN) {
    enter(c, 0x192A50);
    u32 m = arg(c, 0), tex = arg(c, 1);
    set_texture(c, addr_of::RpMaterialSetTexture, m, tex);
    ret(c, m);
}

// Changes the coefficients that later calls of material_create copy; existing materials keep
// theirs. A block of 0 puts all three back to 1.0.
GAME_FUNC(_rpMaterialSetDefaultSurfaceProperties, 0x1928C0, SIZE_UNKNOWN) {
    enter(c, 0x1928C0);
    u32 block = arg(c, 0);
    if (block == 0)
        for (u32 i = 0; i < 3; i++) rpMaterialDefaultSurfaceProps.set(c, i, 1.0f);
    else
        copy_surface_props(c, rpMaterialDefaultSurfaceProps.addr, block);
}

// The two values are only stored here and take effect when _rpMaterialOpen creates the free list,
// so a call after that does not alter the existing list.
GAME_FUNC(RpMaterialSetFreeListCreateParams, 0x192908, SIZE_UNKNOWN) {
    enter(c, 0x192908);
    rpMaterialFreeListParams.set(c, 0, arg<s32>(c, 0));
    rpMaterialFreeListParams.set(c, 1, arg<s32>(c, 1));
}

GAME_FUNC(_rpMaterialOpen, 0x192740, SIZE_UNKNOWN) {
    enter(c, 0x192740);
    u32 inst = arg(c, 0), off = arg(c, 1);
    rpMaterialModuleOffset.set(c, off);
    // The entry size is the registry's first word, read once here. Plugins that enlarge the
    // material must therefore be registered before the module opens.
    u32 fl = call<u32>(c, addr_of::_rpMaterialOpen, addr_of::RwFreeListCreateAndPreallocateSpace,
                       ld<u32>(c, rpMaterialRegistry), (u32)rpMaterialFreeListParams.get(c, 0), 4u,
                       (u32)rpMaterialFreeListParams.get(c, 1), rpMaterialFreeListStatic, 0x40007u);
    st<u32>(c, inst + off, fl);
    // On failure the module slot holds 0 and the open count is not raised.
    if (fl == 0) return ret(c, 0);
    rpMaterialModuleCount.set(c, rpMaterialModuleCount.get(c) + 1);
    ret(c, inst);
}

GAME_FUNC(_rpMaterialClose, 0x1926D8, SIZE_UNKNOWN) {
    enter(c, 0x1926D8);
    u32 inst = arg(c, 0), off = arg(c, 1);
    // A slot of 0 means there is no list to destroy, and clearing it afterwards keeps a second
    // close from destroying the list twice.
    if (u32 fl = ld<u32>(c, inst + off)) {
        call(c, addr_of::_rpMaterialClose, addr_of::RwFreeListDestroy, fl);
        st<u32>(c, inst + off, 0u);
    }
    rpMaterialModuleCount.set(c, rpMaterialModuleCount.get(c) - 1);
    ret(c, inst);
}

// The registry wrappers: the material registry in front of the caller's
// arguments, the registry's result passed back.
GAME_FUNC(RpMaterialRegisterPlugin, 0x192AA8, SIZE_UNKNOWN) {
    enter(c, 0x192AA8);
    ret(c, call<s32>(c, addr_of::RpMaterialRegisterPlugin, addr_of::_rwPluginRegistryAddPlugin, rpMaterialRegistry,
                     arg(c, 0), arg(c, 1), arg(c, 2), arg(c, 3), arg(c, 4)));
}
GAME_FUNC(RpMaterialRegisterPluginStream, 0x192AF0, SIZE_UNKNOWN) {
    enter(c, 0x192AF0);
    ret(c, call<s32>(c, addr_of::RpMaterialRegisterPluginStream, addr_of::_rwPluginRegistryAddPluginStream,
                     rpMaterialRegistry, arg(c, 0), arg(c, 1), arg(c, 2), arg(c, 3)));
}
GAME_FUNC(RpMaterialSetStreamAlwaysCallBack, 0x192B28, SIZE_UNKNOWN) {
    enter(c, 0x192B28);
    ret(c, call<s32>(c, addr_of::RpMaterialSetStreamAlwaysCallBack, addr_of::_rwPluginRegistryAddPlgnStrmlwysCB,
                     rpMaterialRegistry, arg(c, 0), arg(c, 1)));
}
GAME_FUNC(RpMaterialSetStreamRightsCallBack, 0x192B50, SIZE_UNKNOWN) {
    enter(c, 0x192B50);
    ret(c, call<s32>(c, addr_of::RpMaterialSetStreamRightsCallBack, addr_of::_rwPluginRegistryAddPlgnStrmRightsCB,
                     rpMaterialRegistry, arg(c, 0), arg(c, 1)));
}
GAME_FUNC(RpMaterialGetPluginOffset, 0x192B78, SIZE_UNKNOWN) {
    enter(c, 0x192B78);
    ret(c, call<s32>(c, addr_of::RpMaterialGetPluginOffset, addr_of::_rwPluginRegistryGetPluginOffset,
                     rpMaterialRegistry, arg(c, 0)));
}
// Returns 1 without looking at its argument.
GAME_FUNC(RpMaterialValidatePlugins, 0x192BA0, SIZE_UNKNOWN) {
    enter(c, 0x192BA0);
    ret(c, 1);
}
