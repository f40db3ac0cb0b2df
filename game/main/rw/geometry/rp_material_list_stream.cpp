// The material-list chunk: one index per entry (-1 for the first
// occurrence of a material, else the nearest lower entry holding it), then
// the material chunks of the first occurrences.
#include "game/main/rw/geometry/rpgeometry.h"

using L = RpMaterialList;

namespace {

// The nearest lower position holding the material at position i, or -1.
s32 earlier(EeCtx* c, u32 array, s32 i) {
    // Scans downwards from i - 1, so the result is the closest match. For materials A, B, A, A the
    // results are -1, -1, 0 and 2: the last entry points at position 2, not at 0.
    u32 m = ld<u32>(c, array + 4 * (u32)i);
    for (s32 j = i - 1; j >= 0; j--)
        if (ld<u32>(c, array + 4 * (u32)j) == m) return j;
    return -1;
}

// Gives the payload size without the list chunk's own header. 16 is the 12-byte struct header plus
// the 4-byte count, then come 4 bytes per entry, and each first occurrence adds a 12-byte header
// and its material's size. A, B, A gives 28 + 12 + size(A) + 12 + size(B).
u32 list_size(EeCtx* c, u32 from, u32 l) {
    s32 n = L::numMaterials.get(c, l);
    u32 a = L::materials.get(c, l);
    u32 size = 16 + 4 * (u32)n;
    for (s32 i = 0; i < n; i++) {
        if (earlier(c, a, i) < 0)
            size += 12 + call<u32>(c, from, addr_of::RpMaterialStreamGetSize, ld<u32>(c, a + 4 * (u32)i));
        preempt(c);
    }
    return size;
}

}  // namespace

GAME_FUNC(_rpMaterialListStreamGetSize, 0x193BA8, SIZE_UNKNOWN) {
    enter(c, 0x193BA8);
    ret(c, list_size(c, addr_of::_rpMaterialListStreamGetSize, arg(c, 0)));
}

GAME_FUNC(_rpMaterialListStreamWrite, 0x193038, SIZE_UNKNOWN) {
    enter(c, 0x193038);
    u32 l = arg(c, 0), s = arg(c, 1);
    s32 n = L::numMaterials.get(c, l);
    u32 a = L::materials.get(c, l);
    // The header goes out before its content, so the size is worked out in advance. list_size has
    // to stay in step with what the loops below write.
    if (!rp_write_header(c, addr_of::_rpMaterialListStreamWrite, s, RP_CHUNK_MATLIST,
                         list_size(c, addr_of::_rpMaterialListStreamWrite, l)))
        return ret(c, 0);
    if (!rp_write_header(c, addr_of::_rpMaterialListStreamWrite, s, rwID_STRUCT, 4 + 4 * (u32)n)) return ret(c, 0);
    // The stream call takes a guest address, so each computed index passes through this one-word
    // slot.
    GuestFrame f(c, 4);
    if (call<u32>(c, addr_of::_rpMaterialListStreamWrite, addr_of::RwStreamWriteInt32, s, L::numMaterials.at(l), 4u) ==
        0)
        return ret(c, 0);
    for (s32 i = 0; i < n; i++) {
        // A -1 tells the reader that a material chunk follows for this entry; any other value
        // names the entry whose material it shares.
        st<s32>(c, f.addr(), earlier(c, a, i));
        if (call<u32>(c, addr_of::_rpMaterialListStreamWrite, addr_of::RwStreamWriteInt32, s, f.addr(), 4u) == 0)
            return ret(c, 0);
        preempt(c);
    }
    for (s32 i = 0; i < n; i++) {
        // Material chunks follow in the order of the -1 entries, because the reader takes the next
        // chunk whenever it meets one.
        if (earlier(c, a, i) < 0 && call<u32>(c, addr_of::_rpMaterialListStreamWrite, addr_of::RpMaterialStreamWrite,
                                              ld<u32>(c, a + 4 * (u32)i), s) == 0)
            return ret(c, 0);
        preempt(c);
    }
    ret(c, l);
}

// A negative count, an index that names no entry read so far, or a failed
// temporary allocation fail the read like a missing chunk: every reference
// taken is dropped and the list is left empty.
GAME_FUNC(_rpMaterialListStreamRead, 0x193280, SIZE_UNKNOWN) {
    enter(c, 0x193280);
    u32 s = arg(c, 0), l = arg(c, 1);
    if (!rp_find_chunk(c, addr_of::_rpMaterialListStreamRead, s, rwID_STRUCT)) return ret(c, 0);
    GuestFrame f(c, 4);
    if (call<u32>(c, addr_of::_rpMaterialListStreamRead, addr_of::RwStreamReadInt32, s, f.addr(), 4u) == 0)
        return ret(c, 0);
    s32 n = ld<s32>(c, f.addr());
    // The list is untouched until the count has been read, so a failure above leaves it as it was.
    // It is initialised before the zero test so that an empty list is still set up.
    call(c, addr_of::_rpMaterialListStreamRead, addr_of::_rpMaterialListInitialize, l);
    if (n == 0) return ret(c, l);
    // The upper limit keeps 4 * n within 32 bits: 4 * 0x3FFFFFFF is 0xFFFFFFFC.
    if (n < 0 || n > 0x3FFFFFFF) return ret(c, 0);
    u32 bytes = 4 * (u32)n;
    u32 a = rp_alloc(c, addr_of::_rpMaterialListStreamRead, bytes, 0x1030008u);
    if (a == 0) {
        rp_raise(c, addr_of::_rpMaterialListStreamRead, 0x80000013u, bytes);
        return ret(c, 0);
    }
    L::materials.set(c, l, a);
    L::space.set(c, l, n);
    // From here failures set ok to false instead of returning, because the index table and the
    // references already taken have to be released below.
    u32 idx = rp_alloc(c, addr_of::_rpMaterialListStreamRead, bytes, 0x10501u);
    bool ok = idx != 0;
    if (!ok) rp_raise(c, addr_of::_rpMaterialListStreamRead, 0x80000013u, bytes);
    if (ok && call<u32>(c, addr_of::_rpMaterialListStreamRead, addr_of::RwStreamReadInt32, s, idx, bytes) == 0)
        ok = false;
    for (s32 i = 0; ok && i < n; i++) {
        s32 k = ld<s32>(c, idx + 4 * (u32)i);
        u32 m;
        // Not just -1 but any negative index means that a new material chunk is next in the
        // stream.
        if (k < 0) {
            if (!rp_find_chunk(c, addr_of::_rpMaterialListStreamRead, s, RP_CHUNK_MATERIAL) ||
                (m = call<u32>(c, addr_of::_rpMaterialListStreamRead, addr_of::RpMaterialStreamRead, s)) == 0) {
                ok = false;
                break;
            }
        } else {
            // The bound is the number of entries appended so far, not n, so an entry can refer
            // neither to itself nor to a later one. At i = 2, k = 1 passes and k = 2 fails.
            if (k >= L::numMaterials.get(c, l)) {
                ok = false;
                break;
            }
            m = ld<u32>(c, L::materials.get(c, l) + 4 * (u32)k);
            // A shared material needs a reference of its own here, since the destroy call below
            // gives one up on both branches.
            RpMaterial::refCount.set(c, m, (s16)(RpMaterial::refCount.get(c, m) + 1));
        }
        call(c, addr_of::_rpMaterialListStreamRead, addr_of::_rpMaterialListAppendMaterial, l, m);
        // Drops the reference this loop holds, from the read or from the increment above, once the
        // list has taken the material.
        call(c, addr_of::_rpMaterialListStreamRead, addr_of::RpMaterialDestroy, m);
        preempt(c);
    }
    if (idx) rp_free(c, addr_of::_rpMaterialListStreamRead, idx);
    if (ok) return ret(c, l);
    // Releases one reference per appended entry, so a material held by three entries is released
    // three times, and then frees the array.
    if (u32 arr = L::materials.get(c, l)) {
        for (s32 i = 0, cnt = L::numMaterials.get(c, l); i < cnt; i++)
            call(c, addr_of::_rpMaterialListStreamRead, addr_of::RpMaterialDestroy, ld<u32>(c, arr + 4 * (u32)i));
        rp_free(c, addr_of::_rpMaterialListStreamRead, arr);
    }
    // The array is gone, so pointer, count and capacity are cleared together; otherwise later use
    // of the list would reach freed memory.
    L::materials.set(c, l, 0);
    L::numMaterials.set(c, l, 0);
    L::space.set(c, l, 0);
    ret(c, 0);
}
