// Material lists: the growable array of material references embedded in
// every geometry and world, whose positions are the triangles' material
// indices. Each entry holds one reference on its material.
#include "game/main/rw/geometry/rpgeometry.h"

using L = RpMaterialList;

namespace {
constexpr u32 HINT = 0x1030008;

// Pairs with the RpMaterialDestroy that _rpMaterialListDeinitialize calls for each entry.
void add_ref(EeCtx* c, u32 m) { RpMaterial::refCount.set(c, m, (s16)(RpMaterial::refCount.get(c, m) + 1)); }

// An entry array of n words: allocated when there is none, else the old
// one reallocated. The byte count is computed in 64 bits; one beyond 32
// bits fails as an allocation.
u32 grow(EeCtx* c, u32 from, u32 array, s64 n, u32& bytes) {
    u64 size = (u64)n * 4;
    // Set before the checks so that callers can report the size even when the request is refused.
    // 0x3FFFFFFF entries need 0xFFFFFFFC bytes and pass; 0x40000000 need 0x100000000 and fail.
    bytes = (u32)size;
    if (n < 0 || size > 0xFFFFFFFFu) return 0;
    return array ? rp_realloc(c, from, array, bytes, HINT) : rp_alloc(c, from, bytes, HINT);
}
}  // namespace

// Meant for raw memory: it overwrites the array pointer without freeing. A list in use goes
// through _rpMaterialListDeinitialize.
GAME_FUNC(_rpMaterialListInitialize, 0x193928, SIZE_UNKNOWN) {
    enter(c, 0x193928);
    u32 l = arg(c, 0);
    L::space.set(c, l, 0);
    L::materials.set(c, l, 0);
    L::numMaterials.set(c, l, 0);
    ret(c, l);
}

// Drops the list's reference on each material, then frees the array. The list is left empty and
// can be filled again, and a second call finds no array and does nothing more.
GAME_FUNC(_rpMaterialListDeinitialize, 0x193940, SIZE_UNKNOWN) {
    enter(c, 0x193940);
    u32 l = arg(c, 0);
    if (u32 a = L::materials.get(c, l)) {
        s32 n = L::numMaterials.get(c, l);
        for (s32 i = 0; i < n; i++) {
            call(c, addr_of::_rpMaterialListDeinitialize, addr_of::RpMaterialDestroy, ld<u32>(c, a + 4 * (u32)i));
            st<u32>(c, a + 4 * (u32)i, 0u);
            preempt(c);
        }
        rp_free(c, addr_of::_rpMaterialListDeinitialize, a);
        L::materials.set(c, l, 0);
    }
    L::numMaterials.set(c, l, 0);
    L::space.set(c, l, 0);
    ret(c, l);
}

GAME_FUNC(_rpMaterialListAlloc, 0x193A58, SIZE_UNKNOWN) {
    enter(c, 0x193A58);
    u32 n = arg(c, 0);
    ret(c, rp_alloc(c, addr_of::_rpMaterialListAlloc, n * 4, HINT));
}

GAME_FUNC(_rpMaterialListGetMaterial, 0x193A88, SIZE_UNKNOWN) {
    enter(c, 0x193A88);
    u32 l = arg(c, 0);
    s32 i = arg<s32>(c, 1);
    ret(c, ld<u32>(c, L::materials.get(c, l) + 4 * (u32)i));
}

// Sets the capacity, not the number of materials, and never shrinks: with space for 20, a request
// for 10 returns at once. New slots are not cleared.
GAME_FUNC(_rpMaterialListSetSize, 0x193AA0, SIZE_UNKNOWN) {
    enter(c, 0x193AA0);
    u32 l = arg(c, 0);
    s32 n = arg<s32>(c, 1);
    if (L::space.get(c, l) >= n) return ret(c, l);
    u32 bytes;
    u32 a = grow(c, addr_of::_rpMaterialListSetSize, L::materials.get(c, l), n, bytes);
    // The list is not touched before this test, so after a failure it still has its old array and
    // capacity.
    if (a == 0) {
        rp_raise(c, addr_of::_rpMaterialListSetSize, 0x80000013u, bytes);
        return ret(c, 0);
    }
    L::materials.set(c, l, a);
    L::space.set(c, l, n);
    ret(c, l);
}

GAME_FUNC(_rpMaterialListFindMaterialIndex, 0x193B68, SIZE_UNKNOWN) {
    enter(c, 0x193B68);
    u32 l = arg(c, 0), m = arg(c, 1);
    u32 a = L::materials.get(c, l);
    // Searching from the end returns the highest index when a material is listed twice: in A, B,
    // A, looking for A gives 2. An empty list starts at -1 and falls through to the -1 result.
    for (s32 i = L::numMaterials.get(c, l) - 1; i >= 0; i--) {
        if (ld<u32>(c, a + 4 * (u32)i) == m) return ret(c, i);
        preempt(c);
    }
    ret(c, -1);
}

// Returns the new entry's index, the number a triangle stores as its material index, or -1. It
// does not look for an existing entry, so callers wanting no duplicates search first.
GAME_FUNC(_rpMaterialListAppendMaterial, 0x192F10, SIZE_UNKNOWN) {
    enter(c, 0x192F10);
    u32 l = arg(c, 0), m = arg(c, 1);
    s32 n = L::numMaterials.get(c, l), space = L::space.get(c, l);
    if (n < space) {
        st<u32>(c, L::materials.get(c, l) + 4 * (u32)n, m);
        add_ref(c, m);
        L::numMaterials.set(c, l, n + 1);
        return ret(c, n);
    }
    u32 bytes;
    // The sum is made in 64 bits so that a capacity near the 32-bit limit cannot wrap negative
    // before grow checks it.
    u32 a = grow(c, addr_of::_rpMaterialListAppendMaterial, L::materials.get(c, l), (s64)space + RP_MATERIAL_LIST_GROW,
                 bytes);
    if (a == 0) {
        rp_raise(c, addr_of::_rpMaterialListAppendMaterial, 0x80000013u, bytes);
        return ret(c, -1);
    }
    // References and counts change only after the array has grown, so a failed append leaves the
    // list and the material as they were.
    add_ref(c, m);
    L::numMaterials.set(c, l, n + 1);
    L::space.set(c, l, space + (s32)RP_MATERIAL_LIST_GROW);
    // Stored through the new address, since reallocation may have moved the array.
    st<u32>(c, a + 4 * (u32)n, m);
    L::materials.set(c, l, a);
    ret(c, n);
}

// The destination is treated as raw memory and its old array is not released. The copy has the
// source's capacity and shares its materials, with one more reference on each.
GAME_FUNC(_rpMaterialListCopy, 0x192CD0, SIZE_UNKNOWN) {
    enter(c, 0x192CD0);
    u32 d = arg(c, 0), s = arg(c, 1);
    L::materials.set(c, d, 0);
    s32 n = L::numMaterials.get(c, s), space = L::space.get(c, s);
    L::numMaterials.set(c, d, n);
    L::space.set(c, d, space);
    u32 src = L::materials.get(c, s);
    if (src == 0) return ret(c, d);
    u32 bytes;
    u32 a = grow(c, addr_of::_rpMaterialListCopy, 0, space, bytes);
    L::materials.set(c, d, a);
    if (a == 0) {
        rp_raise(c, addr_of::_rpMaterialListCopy, 0x80000013u, bytes);
        return ret(c, 0);
    }
    for (s32 i = 0; i < n; i++) {
        u32 m = ld<u32>(c, src + 4 * (u32)i);
        st<u32>(c, a + 4 * (u32)i, m);
        add_ref(c, m);
        preempt(c);
    }
    // Clears the spare slots: with 3 materials and space for 20, slots 3 to 19. A negative count
    // starts the clearing at 0.
    for (s32 i = n < 0 ? 0 : n; i < space; i++) st<u32>(c, a + 4 * (u32)i, 0u);
    ret(c, d);
}
