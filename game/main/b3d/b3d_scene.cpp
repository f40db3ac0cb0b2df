// Scene slots: worlds read from memory or made empty around a box, their
// deletion, and their materials re-textured by name or faded.
#include "game/main/b3d/b3d.h"
#include "game/main/rw/core/rwcore.h"

namespace {

u32 scene_cell(EeCtx* c, s32 n) { return B3D_ScenePool.get(c) + 4 * (u32)n; }
bool in_range(EeCtx* c, s32 n) { return n >= 0 && n < B3D_SceneCount.get(c); }

// The cell a creator fills, or -1.
s32 choose(EeCtx* c, s32 n) {
    s32 count = B3D_SceneCount.get(c);
    if (n >= count) return -1;
    if (n < 0) {
        for (n = 0; n < count && ld<u32>(c, scene_cell(c, n)); n++) {}
        if (n >= count) return -1;
    }
    return ld<u32>(c, scene_cell(c, n)) ? -1 : n;
}

// The world of a used scene slot, or 0.
u32 world_of(EeCtx* c, s32 n) { return in_range(c, n) ? ld<u32>(c, scene_cell(c, n)) : 0; }
}  // namespace

// (world data, dictionary slot or negative, scene slot) -> the slot, or -1.
void B3D_SetScene(EeCtx* c) {
    u32 data = arg(c, 0);
    s32 dict = arg<s32>(c, 1), n = choose(c, arg<s32>(c, 2));
    if (n < 0) return ret(c, -1);
    bool temporary = false;
    if (dict < 0) {
        u32 d = call<u32>(c, 0, addr_of::RwTexDictionaryCreate);
        temporary = d != 0;
        call(c, 0, addr_of::RwTexDictionarySetCurrent, d);
    } else if (dict < B3D_DictCount.get(c)) {
        u32 d = ld<u32>(c, B3D_DictPool.get(c) + 4 * (u32)dict);
        if (d) call(c, 0, addr_of::RwTexDictionarySetCurrent, d);
    }
    s32 result = -1;
    GuestFrame f(c, 16);
    if (u32 s = b3d_open_memory_stream(c, data, f.addr())) {
        u32 world = 0;
        if (call<u32>(c, 0, addr_of::RwStreamFindChunk, s, 0x0B, 0, 0))
            world = call<u32>(c, 0, addr_of::RpWorldStreamRead, s);
        call(c, 0, RwStreamClose, s, f.addr());
        if (world) {
            st<u32>(c, scene_cell(c, n), world);
            result = n;
        }
    }
    if (temporary) call(c, 0, addr_of::RwTexDictionaryDestroy, call<u32>(c, 0, addr_of::RwTexDictionaryGetCurrent));
    ret(c, result);
}

// (maximum corner, minimum corner, scene slot) -> the slot, or -1.
void B3D_MakeSceneSpace(EeCtx* c) {
    u32 sup = arg(c, 0), inf = arg(c, 1);
    s32 n = choose(c, arg<s32>(c, 2));
    if (n < 0) return ret(c, -1);
    GuestFrame f(c, 32);
    for (u32 i = 0; i < 12; i += 4) {
        st<u32>(c, f.addr(i), ld<u32>(c, sup + i));
        st<u32>(c, f.addr(12 + i), ld<u32>(c, inf + i));
    }
    u32 world = call<u32>(c, 0, addr_of::RpWorldCreate, f.addr());
    st<u32>(c, scene_cell(c, n), world);
    ret(c, world ? n : -1);
}

// (scene slot) -> 1, or -1.
void B3D_DelScene(EeCtx* c) {
    s32 n = arg<s32>(c, 0);
    u32 world = world_of(c, n);
    if (!world) return ret(c, -1);
    if (call<s32>(c, 0, addr_of::RpWorldDestroy, world) != 1) return ret(c, -1);
    st<u32>(c, scene_cell(c, n), 0);
    ret(c, 1);
}

// (scene slot) -> the cell, or 0 outside the pool.
void B3D_GetScene(EeCtx* c) {
    s32 n = arg<s32>(c, 0);
    ret(c, in_range(c, n) ? scene_cell(c, n) : 0u);
}

// (word, dictionary slot or negative, scene slot) -> 1, or -1: every
// textured material takes the texture of its name from the dictionary.
void B3D_SceneReplaceTexture(EeCtx* c) {
    u32 word = arg(c, 0);
    s32 dict = arg<s32>(c, 1);
    u32 world = world_of(c, arg<s32>(c, 2));
    if (!world || dict >= B3D_DictCount.get(c)) return ret(c, -1);
    call(c, 0, addr_of::RwTexDictionarySetCurrent, dict < 0 ? 0u : ld<u32>(c, B3D_DictPool.get(c) + 4 * (u32)dict));
    GuestFrame f(c, 16);
    st<u32>(c, f.addr(), word);
    call(c, 0, addr_of::RpWorldForAllMaterials, world, addr_of::B3D_MaterialReplaceTextureCB, f.addr());
    ret(c, 1);
}

// (alpha, scene slot, material id or -1) -> 1, or -1.
void B3D_SceneSetMaterialAlpha(EeCtx* c) {
    u32 alpha = arg(c, 0);
    u32 world = world_of(c, arg<s32>(c, 1));
    s32 id = arg<s32>(c, 2);
    if (!world) return ret(c, -1);
    GuestFrame f(c, 16);
    st<u32>(c, f.addr(0), alpha & 0xFF);
    st<s32>(c, f.addr(4), id);
    call(c, 0, addr_of::RpWorldForAllMaterials, world, addr_of::B3D_MaterialSetKeyAlphaCB, f.addr());
    ret(c, 1);
}
