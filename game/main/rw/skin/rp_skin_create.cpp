// Skin creation (the record, its counts worked out from the weights, the
// one data block of used bones, matrices, indices and weights) and the
// preparation of the weights for the PS2 skin pipe, whose low bits carry
// the place of the weight's bone matrix.
#include <array>

#include "game/guest_memory.h"
#include "game/main/rw/skin/rpskin.h"

using K = RpSkin;

// Works upward from 1: each vertex is tested from the current maximum on, so slots already counted
// are not read again. With a maximum of 2 and a vertex with three non-zero weights, slot 2 raises
// it to 3 and the zero in slot 3 stops the scan. Slots must be filled from the front, since the
// scan ends at the first zero.
void rpskin_find_max_weights(EeCtx* c, u32 skin, s32 n, u32 weights) {
    K::maxNumWeightsForVertex.set(c, skin, 1);
    for (s32 v = 0; v < n; v++) {
        s32 k = K::maxNumWeightsForVertex.get(c, skin);
        while (k < 4 && ld<u32>(c, weights + 16 * (u32)v + 4 * (u32)k) != 0) {
            k++;
            K::maxNumWeightsForVertex.set(c, skin, k);
        }
        // A vertex has four slots, so no later vertex can raise the maximum further.
        if (K::maxNumWeightsForVertex.get(c, skin) >= 4) return;
        preempt(c);
    }
}

// Gathers the distinct bones in order of first use and returns how many it stored, at most room.
// It looks at just the first maxNumWeightsForVertex slots, so that field must be set beforehand;
// at 0 the result is 0.
s32 rpskin_find_used_bones(EeCtx* c, u32 skin, s32 n, u32 weights, u32 indices, u32 list, u32 room) {
    s32 u = 0;
    s32 max = K::maxNumWeightsForVertex.get(c, skin);
    for (s32 v = 0; v < n; v++) {
        u32 word = ld<u32>(c, indices + 4 * (u32)v);
        for (s32 j = 0; j < max && j < 4; j++) {
            if (ld<u32>(c, weights + 16 * (u32)v + 4 * (u32)j) == 0) continue;
            // Byte j of the index word belongs to weight j: 0x00000705 gives bone 5 for slot 0 and
            // bone 7 for slot 1.
            u8 bone = (u8)(word >> (8 * j));
            bool seen = false;
            for (s32 i = 0; i < u && !seen; i++) seen = ld<u8>(c, list + (u32)i) == bone;
            if (seen) continue;
            if ((u32)u >= room) return u;  // no room for more: the list is full
            st<u8>(c, list + (u32)u, bone);
            u++;
        }
        preempt(c);
    }
    return u;
}

GAME_FUNC(_rpSkinCreateWithCounts, 0x185CD0, 1528) {
    enter(c, 0x185CD0);
    s32 n = arg<s32>(c, 0);
    s32 b = arg<s32>(c, 1);
    s32 u = arg<s32>(c, 2);
    s32 m = arg<s32>(c, 3);
    u32 W = arg(c, 4), I = arg(c, 5), M = arg(c, 6);
    if (n < 0 || b < 0 || u < 0) return ret(c, 0);
    u32 skin =
        call<u32>(c, addr_of::_rpSkinCreateWithCounts, rwFreeListAllocFn.get(c), SkinFreeList.get(c), RPSKIN_HINT);
    if (!skin) return ret(c, 0);
    call(c, addr_of::_rpSkinCreateWithCounts, addr_of::memset, skin, 0u, RPSKIN_SIZE);
    if (m == 0) rpskin_find_max_weights(c, skin, n, W);
    // The used bones are gathered on the stack because the block's size depends on their number. A
    // bone index is one byte, so 256 entries hold all distinct values.
    GuestFrame f(c, 256);
    u32 scratch = f.addr();
    bool listed = false;
    if (u == 0) {
        u = rpskin_find_used_bones(c, skin, n, W, I, scratch, 256);
        listed = true;
    }
    // Each vertex takes 4 index bytes and 16 weight bytes. With 100 vertices, 30 bones and 20 used
    // bones the size is 20 + 2000 + 1920 + 15 = 3955. The sum is 64-bit so that large counts are
    // refused and not wrapped.
    u64 size = (u64)(u32)u + 20ull * (u32)n + 64ull * (u32)b + 15;
    u32 block = size <= 0x7FFFFFFF ? rtanim_alloc(c, addr_of::_rpSkinCreateWithCounts, (u32)size, RPSKIN_HINT) : 0;
    K::unaligned.set(c, skin, block);
    if (!block) {
        call(c, addr_of::_rpSkinCreateWithCounts, rwFreeListFreeFn.get(c), SkinFreeList.get(c), skin);
        return ret(c, 0);
    }
    call(c, addr_of::_rpSkinCreateWithCounts, addr_of::memset, block, 0u, (u32)size);
    // The list comes first and the matrices start at the next multiple of 16: a block at 0x1000
    // with 20 list bytes puts them at 0x1020. The 15 spare bytes in the size pay for this
    // rounding.
    u32 matrices = (block + (u32)u + 15) & ~15u;
    K::numBones.set(c, skin, b);
    K::numBoneIds.set(c, skin, u);
    K::boneIndices.set(c, skin, block);
    K::skinToBoneMatrices.set(c, skin, matrices);
    K::vertexBoneIndices.set(c, skin, matrices + 64 * (u32)b);
    K::vertexBoneWeights.set(c, skin, matrices + 64 * (u32)b + 4 * (u32)n);
    if (listed && u != 0) call(c, addr_of::_rpSkinCreateWithCounts, addr_of::memcpy, block, scratch, (u32)u);
    if (M && b) {
        for (u32 k = 0; k < 64 * (u32)b; k += 16) copy_qw(c, matrices + k, (M & ~15u) + k);
    }
    if (I) call(c, addr_of::_rpSkinCreateWithCounts, addr_of::memcpy, K::vertexBoneIndices.get(c, skin), I, 4 * (u32)n);
    if (W)
        call(c, addr_of::_rpSkinCreateWithCounts, addr_of::memcpy, K::vertexBoneWeights.get(c, skin), W, 16 * (u32)n);
    ret(c, skin);
}

GAME_FUNC(RpSkinCreate, 0x186E20, 44) {
    enter(c, 0x186E20);
    ret(c, call<u32>(c, addr_of::RpSkinCreate, _rpSkinCreateWithCounts, arg(c, 0), arg(c, 1), 0u, 0u, arg(c, 2),
                     arg(c, 3), arg(c, 4)));
}

GAME_FUNC(_rpSkinInitialize, 0x1873F8, 656) {
    enter(c, 0x1873F8);
    u32 g = arg(c, 0);
    if (RpGeometry::flags.get(c, g) & RPSKIN_GEOMETRY_NATIVE) return ret(c, g);
    u32 skin = rpskin_geometry_skin(c, g);
    s32 n = RpGeometry::numVertices.get(c, g);
    // The counters start again from zero, so a second run on the same skin does not add to the
    // first run's totals.
    for (u32 k = 0; k < 4; k++) K::vertexMaps.set(c, skin, k, 0);
    bool split = K::numMeshes.get(c, skin) != 0;
    u32 remap = K::meshBoneRemapIndices.get(c, skin);
    u32 weights = K::vertexBoneWeights.get(c, skin), indices = K::vertexBoneIndices.get(c, skin);
    for (s32 v = 0; v < n; v++) {
        u32 w = weights + 16 * (u32)v;
        u32 idx = ld<u32>(c, indices + 4 * (u32)v);
        auto slot = [&](u32 j) -> u32 {
            u32 bone = (idx >> (8 * j)) & 0xFF;
            return split ? (u32)ld<u8>(c, remap + bone) : bone;
        };
        // The low ten bits of the weight give way to the bone's place, counted from 1 and times 4:
        // place 5 is stored as 24. Slot 0 gets its place even when its weight is zero, while the
        // other slots are stored as plain 0 then.
        st<u32>(c, w, (ld<u32>(c, w) & 0xFFFFFC00u) | ((slot(0) + 1) * 4));
        u32 used = 0;
        for (u32 j = 1; j < 4; j++) {
            u32 word = ld<u32>(c, w + 4 * j);
            if (bits_float(word) == 0.0f) {
                st<u32>(c, w + 4 * j, 0);
            } else {
                st<u32>(c, w + 4 * j, (word & 0xFFFFFC00u) | ((slot(j) + 1) * 4));
                used++;
            }
        }
        // Vertices are counted by how many of slots 1 to 3 they use, so one with two weights adds
        // to vertexMaps[1]. The four counters add up to the number of vertices.
        K::vertexMaps.set(c, skin, used, K::vertexMaps.get(c, skin, used) + 1);
        preempt(c);
    }
    ret(c, g);
}
