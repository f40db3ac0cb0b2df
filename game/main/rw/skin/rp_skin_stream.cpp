// The skin's stream forms: the generic form of a geometry's extension (a
// counted layout, written, and an older plain layout, read), the native
// form in a STRUCT chunk, and the atomic form that is only read. Every
// reader checks its counts against the data the extension holds and
// releases the skin it made when a step fails.
#include "game/main/rw/skin/rpskin.h"

using K = RpSkin;

namespace {

// One byte per count, lowest first: 30 bones, 20 used bones and 3 weights pack into 0x0003141E.
// Both geometry readers take the word apart in the same way.
u32 header_word(EeCtx* c, u32 skin) {
    return (K::numBones.get(c, skin) & 0xFF) | (K::numBoneIds.get(c, skin) & 0xFF) << 8 |
           (K::maxNumWeightsForVertex.get(c, skin) & 0xFF) << 16;
}

// A reader's view of the extension data: what is left of it.
struct Reader {
    EeCtx* c;
    u32 from, stream;
    // Bytes of the extension not yet read. Each read is charged before the stream is touched, and
    // one that asks for too much fails without changing the count.
    u64 left;
    bool take(u64 n) {
        if (n > left) return false;
        left -= n;
        return true;
    }
    bool int32(u32 dst, u32 n) {
        return take(n) && call<u32>(c, from, addr_of::RwStreamReadInt32, stream, dst, n) != 0;
    }
    bool real(u32 dst, u32 n) { return take(n) && call<u32>(c, from, addr_of::RwStreamReadReal, stream, dst, n) != 0; }
    // Success means that the stream returned the full byte count, so reading an empty used-bone
    // list also succeeds.
    bool raw(u32 dst, u32 n) { return take(n) && call<u32>(c, from, addr_of::RwStreamRead, stream, dst, n) == n; }
    bool skip(u32 n) { return take(n) && call<u32>(c, from, addr_of::RwStreamSkip, stream, n) != 0; }
};

// Every bone index that a non-zero weight uses, and every entry of the
// used-bone list, lies below the bone count. An index past it under a zero
// weight becomes 0: the skinning reads a matrix for every slot, weighted or
// not, and must not read one past the skin's.
bool indices_in_range(EeCtx* c, u32 skin, s32 n) {
    u32 b = (u32)K::numBones.get(c, skin);
    u32 w = K::vertexBoneWeights.get(c, skin), ix = K::vertexBoneIndices.get(c, skin);
    for (s32 v = 0; v < n; v++) {
        u32 word = ld<u32>(c, ix + 4 * (u32)v), kept = word;
        for (u32 j = 0; j < 4; j++) {
            if (((word >> (8 * j)) & 0xFF) < b) continue;
            // With 30 bones, the word 0x00FF0501 has 255 in slot 2. A non-zero weight there
            // rejects the skin; a zero weight turns the word into 0x00000501.
            if (ld<u32>(c, w + 16 * (u32)v + 4 * j) != 0) return false;
            kept &= ~(0xFFu << (8 * j));
        }
        if (kept != word) st<u32>(c, ix + 4 * (u32)v, kept);
    }
    u32 list = K::boneIndices.get(c, skin);
    // The list is checked apart from the vertices, so a call with n of 0 still tests it. The
    // native reader relies on that.
    for (s32 i = 0; i < K::numBoneIds.get(c, skin); i++)
        if ((u32)ld<u8>(c, list + (u32)i) >= b) return false;
    return true;
}

// The maximum weights and the used-bone list built straight into the
// skin's list, after a form that carries neither.
void work_out_counts(EeCtx* c, u32 skin, s32 n) {
    // Run indices_in_range first. It leaves used bones below numBones, so the distinct ones fit
    // the list, which the callers made numBones bytes long. The maximum has to come before the
    // list because the bone search reads it.
    u32 w = K::vertexBoneWeights.get(c, skin), ix = K::vertexBoneIndices.get(c, skin);
    rpskin_find_max_weights(c, skin, n, w);
    K::numBoneIds.set(c, skin, 0);
    s32 u = rpskin_find_used_bones(c, skin, n, w, ix, K::boneIndices.get(c, skin), (u32)K::numBones.get(c, skin));
    K::numBoneIds.set(c, skin, u);
}

// Hands back 0 so that a reader can release its skin and return failure in one statement.
u32 fail(EeCtx* c, u32 from, u32 skin) {
    if (skin) call(c, from, RpSkinDestroy, skin);
    return 0;
}

}  // namespace

// The third byte of the first word tells the two generic forms apart: 0 means the plain form, 1 to
// 4 the counted one, and more is refused. The skin is attached to the geometry at the very end, so
// a failed read leaves the geometry without it.
GAME_FUNC(_rpSkinGeometryStreamReadCB, 0x1863F8, 1136) {
    enter(c, 0x1863F8);
    u32 stream = arg(c, 0);
    s32 length = arg<s32>(c, 1);
    u32 g = arg(c, 2);
    if (RpGeometry::flags.get(c, g) & RPSKIN_GEOMETRY_NATIVE)
        return ret(
            c, call<u32>(c, addr_of::_rpSkinGeometryStreamReadCB, _rpSkinGeometryNativeRead, stream, g) ? stream : 0u);
    // A negative length counts as empty, so the first read fails and does not run on with a huge
    // limit.
    Reader r{c, addr_of::_rpSkinGeometryStreamReadCB, stream, length > 0 ? (u64)length : 0};
    GuestFrame f(c, 16);
    if (!r.int32(f.addr(), 4)) return ret(c, 0);
    u32 head = ld<u32>(c, f.addr());
    u32 b = head & 0xFF, u = (head >> 8) & 0xFF, m = (head >> 16) & 0xFF;
    s32 n = RpGeometry::numVertices.get(c, g);
    if (n < 0 || m > 4) return ret(c, 0);
    bool plain = m == 0;
    // The plain form has no list, so room for one entry per bone is reserved. The 4 keeps the
    // creation from looking for weights that are not read yet.
    u32 skin =
        plain ? call<u32>(c, addr_of::_rpSkinGeometryStreamReadCB, _rpSkinCreateWithCounts, n, b, b, 4u, 0u, 0u, 0u)
              : call<u32>(c, addr_of::_rpSkinGeometryStreamReadCB, _rpSkinCreateWithCounts, n, b, u, m, 0u, 0u, 0u);
    if (!skin) return ret(c, 0);
    if (!plain && !r.raw(K::boneIndices.get(c, skin), u))
        return ret(c, fail(c, addr_of::_rpSkinGeometryStreamReadCB, skin));
    // The creation refused sizes above 0x7FFFFFFF at 20 bytes per vertex, so these products cannot
    // wrap.
    if (!r.int32(K::vertexBoneIndices.get(c, skin), 4 * (u32)n) || !r.real(K::vertexBoneWeights.get(c, skin), 16 * (u32)n))
        return ret(c, fail(c, addr_of::_rpSkinGeometryStreamReadCB, skin));
    if (plain) {
        u32 mats = K::skinToBoneMatrices.get(c, skin);
        // In the plain form each matrix has a 4-byte word in front of it that is not kept, so the
        // matrices are read one at a time.
        for (u32 i = 0; i < b; i++)
            if (!r.skip(4) || !r.real(mats + 64 * i, 64))
                return ret(c, fail(c, addr_of::_rpSkinGeometryStreamReadCB, skin));
        K::numBoneIds.set(c, skin, 0);  // no list yet: the check below covers the weights
        if (!indices_in_range(c, skin, n)) return ret(c, fail(c, addr_of::_rpSkinGeometryStreamReadCB, skin));
        work_out_counts(c, skin, n);
    } else {
        // The creation does not store a maximum that is passed to it, so the value from the stream
        // is set here.
        K::maxNumWeightsForVertex.set(c, skin, (s32)m);
        if (!r.real(K::skinToBoneMatrices.get(c, skin), 64 * b))
            return ret(c, fail(c, addr_of::_rpSkinGeometryStreamReadCB, skin));
        // r.left is passed by reference, so the split data is held to what the earlier parts left
        // of the extension.
        if (!rpskin_split_read(c, addr_of::_rpSkinGeometryStreamReadCB, stream, skin, r.left))
            return ret(c, fail(c, addr_of::_rpSkinGeometryStreamReadCB, skin));
        if (!indices_in_range(c, skin, n)) return ret(c, fail(c, addr_of::_rpSkinGeometryStreamReadCB, skin));
    }
    call(c, addr_of::_rpSkinGeometryStreamReadCB, RpSkinGeometrySetSkin, g, skin);
    ret(c, stream);
}

// A geometry without a skin writes nothing and still reports success.
GAME_FUNC(_rpSkinGeometryStreamWriteCB, 0x1862C8, 304) {
    enter(c, 0x1862C8);
    u32 stream = arg(c, 0);
    u32 g = arg(c, 2);
    u32 skin = rpskin_geometry_skin(c, g);
    if (!skin) return ret(c, stream);
    if (RpGeometry::flags.get(c, g) & RPSKIN_GEOMETRY_NATIVE)
        return ret(c, call<u32>(c, addr_of::_rpSkinGeometryStreamWriteCB, _rpSkinGeometryNativeWrite, stream, g)
                          ? stream
                          : 0u);
    u32 n = (u32)RpGeometry::numVertices.get(c, g), b = (u32)K::numBones.get(c, skin);
    GuestFrame f(c, 16);
    st<u32>(c, f.addr(), header_word(c, skin));
    // The parts go out in the order in which the counted branch of the reader takes them, and the
    // first failure stops the rest.
    bool ok = call<u32>(c, addr_of::_rpSkinGeometryStreamWriteCB, addr_of::RwStreamWriteInt32, stream, f.addr(), 4u) &&
              call<u32>(c, addr_of::_rpSkinGeometryStreamWriteCB, addr_of::RwStreamWrite, stream,
                        K::boneIndices.get(c, skin), (u32)K::numBoneIds.get(c, skin)) &&
              call<u32>(c, addr_of::_rpSkinGeometryStreamWriteCB, addr_of::RwStreamWriteInt32, stream,
                        K::vertexBoneIndices.get(c, skin), 4 * n) &&
              call<u32>(c, addr_of::_rpSkinGeometryStreamWriteCB, addr_of::RwStreamWriteReal, stream,
                        K::vertexBoneWeights.get(c, skin), 16 * n) &&
              call<u32>(c, addr_of::_rpSkinGeometryStreamWriteCB, addr_of::RwStreamWriteReal, stream,
                        K::skinToBoneMatrices.get(c, skin), 64 * b) &&
              call<u32>(c, addr_of::_rpSkinGeometryStreamWriteCB, _rpSkinSplitDataStreamWrite, stream, skin);
    ret(c, ok ? stream : 0u);
}

GAME_FUNC(_rpSkinGeometryStreamSizeCB, 0x187358, 144) {
    enter(c, 0x187358);
    u32 g = arg(c, 0);
    u32 skin = rpskin_geometry_skin(c, g);
    if (!skin) return ret(c, 0);
    if (RpGeometry::flags.get(c, g) & RPSKIN_GEOMETRY_NATIVE)
        return ret(c, call<u32>(c, addr_of::_rpSkinGeometryStreamSizeCB, _rpSkinGeometryNativeSize, g));
    u32 n = (u32)RpGeometry::numVertices.get(c, g);
    // Must equal what the writer puts out. With 100 vertices, 30 bones, 20 used bones and no split
    // data it is 4 + 20 + 2000 + 1920 + 12 = 3956.
    ret(c, 4 + (u32)K::numBoneIds.get(c, skin) + 20 * n + 64 * (u32)K::numBones.get(c, skin) +
               call<u32>(c, addr_of::_rpSkinGeometryStreamSizeCB, _rpSkinSplitDataStreamGetSize, skin));
}

// Native skins keep no indices or weights per vertex, so the record is taken straight from the
// free list and those pointers stay 0. From then on each failure goes through fail, which releases
// the record and what hangs on it.
GAME_FUNC(_rpSkinGeometryNativeRead, 0x1877E0, 472) {
    enter(c, 0x1877E0);
    u32 stream = arg(c, 0);
    u32 g = arg(c, 1);
    GuestFrame f(c, 16);
    u32 buf = f.addr();
    if (!call<u32>(c, addr_of::_rpSkinGeometryNativeRead, addr_of::RwStreamFindChunk, stream, 1u, buf, buf + 4))
        return ret(c, 0);
    // The limit is the length of the chunk just found, not that of the extension around it.
    Reader r{c, addr_of::_rpSkinGeometryNativeRead, stream, ld<u32>(c, buf)};
    if (!r.int32(buf + 8, 4) || ld<u32>(c, buf + 8) != RPSKIN_NATIVE_PLATFORM) return ret(c, 0);
    u32 skin =
        call<u32>(c, addr_of::_rpSkinGeometryNativeRead, rwFreeListAllocFn.get(c), SkinFreeList.get(c), RPSKIN_HINT);
    if (!skin) return ret(c, 0);
    call(c, addr_of::_rpSkinGeometryNativeRead, addr_of::memset, skin, 0u, RPSKIN_SIZE);
    if (!r.int32(buf + 12, 4)) return ret(c, fail(c, addr_of::_rpSkinGeometryNativeRead, skin));
    u32 head = ld<u32>(c, buf + 12);
    u32 b = head & 0xFF, u = (head >> 8) & 0xFF, m = (head >> 16) & 0xFF;
    if (m > 4) return ret(c, fail(c, addr_of::_rpSkinGeometryNativeRead, skin));
    K::numBones.set(c, skin, (s32)b);
    K::numBoneIds.set(c, skin, (s32)u);
    K::maxNumWeightsForVertex.set(c, skin, (s32)m);
    // The three counts are single bytes, so the largest size is 64 * 255 + 255 + 15 = 16590 and
    // needs no overflow test.
    u32 block = rtanim_alloc(c, addr_of::_rpSkinGeometryNativeRead, 64 * b + u + 15, RPSKIN_HINT);
    if (!block) return ret(c, fail(c, addr_of::_rpSkinGeometryNativeRead, skin));
    K::unaligned.set(c, skin, block);
    u32 mats = (block + 15) & ~15u;
    K::skinToBoneMatrices.set(c, skin, mats);
    // The list lies behind the matrices here, while _rpSkinCreateWithCounts puts it in front. Code
    // must go through the pointers and not assume an order.
    K::boneIndices.set(c, skin, mats + 64 * b);
    // The stream holds the list first, then the matrices as raw bytes, matching the writer, so the
    // reads run against the memory order.
    if (!r.raw(mats + 64 * b, u) || !r.raw(mats, 64 * b))
        return ret(c, fail(c, addr_of::_rpSkinGeometryNativeRead, skin));
    // These counters come from the stream because _rpSkinInitialize returns early for native
    // geometry and would not work them out.
    if (!r.int32(K::vertexMaps.at(skin), 16)) return ret(c, fail(c, addr_of::_rpSkinGeometryNativeRead, skin));
    if (!rpskin_split_read(c, addr_of::_rpSkinGeometryNativeRead, stream, skin, r.left))
        return ret(c, fail(c, addr_of::_rpSkinGeometryNativeRead, skin));
    // With no vertices to go through, this tests the used-bone list alone.
    if (!indices_in_range(c, skin, 0)) return ret(c, fail(c, addr_of::_rpSkinGeometryNativeRead, skin));
    call(c, addr_of::_rpSkinGeometryNativeRead, RpSkinGeometrySetSkin, g, skin);
    ret(c, stream);
}

GAME_FUNC(_rpSkinGeometryNativeWrite, 0x187688, 344) {
    enter(c, 0x187688);
    u32 stream = arg(c, 0);
    u32 g = arg(c, 1);
    u32 skin = rpskin_geometry_skin(c, g);
    u32 u = (u32)K::numBoneIds.get(c, skin), b = (u32)K::numBones.get(c, skin);
    // The chunk header carries the size, so it has to be known before anything is written. Besides
    // list, matrices and split data there are 24 bytes: the platform word, the counts and the four
    // counters. With 30 bones, 20 used and no split data it comes to 1976.
    u32 size =
        4 + u + 64 * b + 20 + call<u32>(c, addr_of::_rpSkinGeometryNativeWrite, _rpSkinSplitDataStreamGetSize, skin);
    if (!call<u32>(c, addr_of::_rpSkinGeometryNativeWrite, addr_of::_rwStreamWriteVersionedChunkHeader, stream, 1u,
                   size, 0x36003u, 0xFFFFu))
        return ret(c, 0);
    GuestFrame f(c, 16);
    st<u32>(c, f.addr(), RPSKIN_NATIVE_PLATFORM);
    st<u32>(c, f.addr(4), header_word(c, skin));
    bool ok = call<u32>(c, addr_of::_rpSkinGeometryNativeWrite, addr_of::RwStreamWriteInt32, stream, f.addr(), 4u) &&
              call<u32>(c, addr_of::_rpSkinGeometryNativeWrite, addr_of::RwStreamWriteInt32, stream, f.addr(4), 4u) &&
              call<u32>(c, addr_of::_rpSkinGeometryNativeWrite, addr_of::RwStreamWrite, stream,
                        K::boneIndices.get(c, skin), u) &&
              call<u32>(c, addr_of::_rpSkinGeometryNativeWrite, addr_of::RwStreamWrite, stream,
                        K::skinToBoneMatrices.get(c, skin), 64 * b) &&
              call<u32>(c, addr_of::_rpSkinGeometryNativeWrite, addr_of::RwStreamWriteInt32, stream,
                        K::vertexMaps.at(skin), 16u) &&
              call<u32>(c, addr_of::_rpSkinGeometryNativeWrite, _rpSkinSplitDataStreamWrite, stream, skin);
    ret(c, ok ? stream : 0u);
}

GAME_FUNC(_rpSkinGeometryNativeSize, 0x1879C0, 80) {
    enter(c, 0x1879C0);
    u32 skin = rpskin_geometry_skin(c, arg(c, 0));
    // Counts the same 24 fixed bytes plus 12 for the chunk header, so the example of 1976 becomes
    // 1988.
    ret(c, 36 + (u32)K::numBoneIds.get(c, skin) + 64 * (u32)K::numBones.get(c, skin) +
               call<u32>(c, addr_of::_rpSkinGeometryNativeSize, _rpSkinSplitDataStreamGetSize, skin));
}

// The skin read here goes to the atomic's geometry, not to the atomic. If the geometry already has
// one, the data is passed over and the existing skin stays.
GAME_FUNC(_rpSkinAtomicStreamReadCB, 0x186868, 988) {
    enter(c, 0x186868);
    u32 stream = arg(c, 0);
    s32 length = arg<s32>(c, 1);
    u32 atomic = arg(c, 2);
    u32 g = RpAtomic::geometry.get(c, atomic);
    Reader r{c, addr_of::_rpSkinAtomicStreamReadCB, stream, length > 0 ? (u64)length : 0};
    if (rpskin_geometry_skin(c, g)) {
        // The whole extension is skipped, so that the next one is read
        // from its own header.
        if (length <= 0) return ret(c, stream);
        return ret(c, r.skip((u32)length) ? stream : 0u);
    }
    GuestFrame f(c, 16);
    if (!r.int32(f.addr(), 4)) return ret(c, 0);
    s32 b = ld<s32>(c, f.addr());
    s32 n = RpGeometry::numVertices.get(c, g);
    // Checked before anything is allocated: a 4-byte word, 20 bytes per vertex and 76 per bone, of
    // which 12 are skipped and 64 are the matrix. 100 vertices and 30 bones need 4284 more bytes.
    // The sum is 64-bit so that large counts cannot wrap.
    if (b < 0 || n < 0 || 4 + 20ull * (u32)n + 76ull * (u32)b > r.left) return ret(c, 0);
    u32 skin = call<u32>(c, addr_of::_rpSkinAtomicStreamReadCB, _rpSkinCreateWithCounts, n, b, b, 4u, 0u, 0u, 0u);
    if (!skin) return ret(c, 0);
    if (!r.skip(4) || !r.int32(K::vertexBoneIndices.get(c, skin), 4 * (u32)n) ||
        !r.real(K::vertexBoneWeights.get(c, skin), 16 * (u32)n))
        return ret(c, fail(c, addr_of::_rpSkinAtomicStreamReadCB, skin));
    u32 mats = K::skinToBoneMatrices.get(c, skin);
    for (s32 i = 0; i < b; i++)
        if (!r.skip(12) || !r.real(mats + 64 * (u32)i, 64))
            return ret(c, fail(c, addr_of::_rpSkinAtomicStreamReadCB, skin));
    // The list is still empty, so the count is set to 0 and the range check covers just the
    // vertices. work_out_counts then builds the real list.
    K::numBoneIds.set(c, skin, 0);
    if (!indices_in_range(c, skin, n)) return ret(c, fail(c, addr_of::_rpSkinAtomicStreamReadCB, skin));
    work_out_counts(c, skin, n);
    call(c, addr_of::_rpSkinAtomicStreamReadCB, RpSkinGeometrySetSkin, g, skin);
    ret(c, stream);
}
