// Split data of a skin: the bone limit, the bone remap table, the bone
// run counts per mesh and the runs, in one block, with their stream form.
#include "game/main/rw/skin/rpskin.h"

using K = RpSkin;

namespace {

// The block's words in the skin once it holds `block`.
void set_split(EeCtx* c, u32 skin, s32 limit, u32 r, s32 m, s32 e, u32 block) {
    K::boneLimit.set(c, skin, limit);
    K::numMeshes.set(c, skin, m);
    K::numRLE.set(c, skin, e);
    // The remap table, one byte per bone, opens the block; the two-byte counts per mesh and the
    // two-byte runs follow. With 30 bones, 4 meshes and 10 runs the counts start at byte 30, the
    // runs at 38, and the block ends at 58.
    K::meshBoneRemapIndices.set(c, skin, block);
    K::meshBoneRLECount.set(c, skin, block + r);
    K::meshBoneRLE.set(c, skin, block + r + 2 * (u32)m);
}

// The remap table is taken to be numBones bytes long. This matches the block when
// _rpSkinSplitDataCreate was given the bone count as r.
u32 split_bytes(EeCtx* c, u32 skin) {
    return (u32)K::numBones.get(c, skin) + 2 * (u32)K::numMeshes.get(c, skin) + 2 * (u32)K::numRLE.get(c, skin);
}

}  // namespace

// The old split data is released before the counts are looked at, so a failed call leaves the skin
// with none. Returns the skin, or 0 on failure.
GAME_FUNC(_rpSkinSplitDataCreate, 0x187C90, 220) {
    enter(c, 0x187C90);
    u32 skin = arg(c, 0);
    s32 limit = arg<s32>(c, 1);
    s32 r = arg<s32>(c, 2), m = arg<s32>(c, 3), e = arg<s32>(c, 4);
    call(c, addr_of::_rpSkinSplitDataCreate, _rpSkinSplitDataDestroy, skin);
    if (r < 0 || m < 0 || e < 0) return ret(c, 0);
    u64 size = (u64)r + 2ull * (u64)m + 2ull * (u64)e;
    u32 block = size <= 0x7FFFFFFF ? rtanim_alloc(c, addr_of::_rpSkinSplitDataCreate, (u32)size, RPSKIN_HINT) : 0;
    K::meshBoneRemapIndices.set(c, skin, block);
    if (!block) return ret(c, 0);
    call(c, addr_of::_rpSkinSplitDataCreate, addr_of::memset, block, 0u, (u32)size);
    set_split(c, skin, limit, (u32)r, m, e, block);
    ret(c, skin);
}

// The remap table is the start of the block, so its address is the one to free. Clearing all
// fields makes a second call do nothing, and a zero numMeshes tells the other code that the skin
// is not split.
GAME_FUNC(_rpSkinSplitDataDestroy, 0x187D70, 96) {
    enter(c, 0x187D70);
    u32 skin = arg(c, 0);
    if (u32 block = K::meshBoneRemapIndices.get(c, skin)) rtanim_free(c, addr_of::_rpSkinSplitDataDestroy, block);
    K::boneLimit.set(c, skin, 0);
    K::meshBoneRLE.set(c, skin, 0);
    K::numMeshes.set(c, skin, 0);
    K::numRLE.set(c, skin, 0);
    K::meshBoneRemapIndices.set(c, skin, 0);
    K::meshBoneRLECount.set(c, skin, 0);
    ret(c, 1);
}

// Reads three words and, when the mesh count is not zero, the block behind them. What was read is
// taken off left, so the caller can go on with the remainder. The skin's numBones must already be
// set, as it gives the size of the remap table.
bool rpskin_split_read(EeCtx* c, u32 from, u32 stream, u32 skin, u64& left) {
    GuestFrame f(c, 16);
    u32 buf = f.addr();
    if (left < 12) return false;
    for (u32 k = 0; k < 12; k += 4)
        if (!call<u32>(c, from, addr_of::RwStreamReadInt32, stream, buf + k, 4u)) return false;
    left -= 12;
    s32 limit = ld<s32>(c, buf), m = ld<s32>(c, buf + 4), e = ld<s32>(c, buf + 8);
    // No meshes means no block follows in the stream. This counts as success, and the skin's split
    // fields stay as they were.
    if (m == 0) return true;
    s32 b = K::numBones.get(c, skin);
    // Counts that do not fit the data that is left fail the read before
    // anything is allocated for them.
    if (m < 0 || e < 0 || b < 0) return false;
    u64 size = (u64)b + 2ull * (u64)m + 2ull * (u64)e;
    if (size > left) return false;
    call(c, from, _rpSkinSplitDataDestroy, skin);
    u32 block = rtanim_alloc(c, from, (u32)size, RPSKIN_HINT);
    K::meshBoneRemapIndices.set(c, skin, block);
    if (!block) return false;
    call(c, from, addr_of::memset, block, 0u, (u32)size);
    set_split(c, skin, limit, (u32)b, m, e, block);
    if (call<u32>(c, from, addr_of::RwStreamRead, stream, block, (u32)size) == 0) {
        // The fields already point at the partly filled block, so it is released through the same
        // path that clears them.
        call(c, from, _rpSkinSplitDataDestroy, skin);
        return false;
    }
    left -= size;
    return true;
}

GAME_FUNC(_rpSkinSplitDataStreamRead, 0x187AF0, 388) {
    enter(c, 0x187AF0);
    u32 stream = arg(c, 0), skin = arg(c, 1);
    // No length is passed to this entry point, so the limit is set to the largest value. The
    // geometry readers call rpskin_split_read with the length they know.
    u64 left = ~0ull;
    ret(c, rpskin_split_read(c, addr_of::_rpSkinSplitDataStreamRead, stream, skin, left) ? stream : 0u);
}

GAME_FUNC(_rpSkinSplitDataStreamWrite, 0x187DD0, 184) {
    enter(c, 0x187DD0);
    u32 stream = arg(c, 0), skin = arg(c, 1);
    // The order has to match the one rpskin_split_read expects: bone limit, mesh count, run count.
    // All three are written even for a skin without split data.
    for (u32 off : {44u, 48u, 52u})
        if (!call<u32>(c, addr_of::_rpSkinSplitDataStreamWrite, addr_of::RwStreamWriteInt32, stream, skin + off, 4u))
            return ret(c, 0);
    if (K::numMeshes.get(c, skin) == 0) return ret(c, stream);
    u32 r = call<u32>(c, addr_of::_rpSkinSplitDataStreamWrite, addr_of::RwStreamWrite, stream,
                      K::meshBoneRemapIndices.get(c, skin), split_bytes(c, skin));
    ret(c, r ? stream : 0u);
}

GAME_FUNC(_rpSkinSplitDataStreamGetSize, 0x187E88, 52) {
    enter(c, 0x187E88);
    u32 skin = arg(c, 0);
    // Has to agree with the writer: 12 bytes for the three words, plus the block when there are
    // meshes.
    ret(c, K::numMeshes.get(c, skin) != 0 ? 12 + split_bytes(c, skin) : 12u);
}

GAME_FUNC(_rpSkinGetMeshBoneRemapIndices, 0x187C78, 8) {
    enter(c, 0x187C78);
    ret(c, K::meshBoneRemapIndices.get(c, arg(c, 0)));
}
GAME_FUNC(_rpSkinGetMeshBoneRLECount, 0x187C80, 8) {
    enter(c, 0x187C80);
    ret(c, K::meshBoneRLECount.get(c, arg(c, 0)));
}
GAME_FUNC(_rpSkinGetMeshBoneRLE, 0x187C88, 8) {
    enter(c, 0x187C88);
    ret(c, K::meshBoneRLE.get(c, arg(c, 0)));
}
