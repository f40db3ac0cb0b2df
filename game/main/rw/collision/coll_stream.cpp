// The collision sub-chunk of world sectors and geometries: the current
// form (a version word and a collision-tree chunk), which is written and
// read, and the older form, which is converted into a tree on reading.
#include <vector>

#include "game/guest_memory.h"
#include "game/main/rw/collision/rpcollision.h"
#include "game/main/rw/core/rwcore.h"


namespace {
constexpr u32 CHUNK_COLLTREE = 0x2C, CHUNK_STRUCT = 0x01, STAMP_VERSION = 0x36003, STAMP_BUILD = 0xFFFF;
constexpr u32 OLD_FORM_LAST = 0x36000;
constexpr u32 OLD_PENDING = 35;  // pending right-hand references of the old form's leaf walk
constexpr u32 MAX_PATH_SPLITS = 32;  // what the line queries' tree stack can follow

u32 tree_stream_size(EeCtx* c, u32 tree) {
    u32 m = 48 + 16 * RpCollTree::numSplits.get(c, tree);
    if (RpCollTree::flags.get(c, tree) & rpCOLLTREE_MAP) m += 2 * RpCollTree::numPolygons.get(c, tree);
    return m;
}

// The number of triangles of the object a stream callback was given.
u32 object_triangles(EeCtx* c, u32 obj) {
    if (ld<u8>(c, obj) == rpGEOMETRY) {
        s32 n = RpGeometry::numTriangles.get(c, obj);
        return n < 0 ? 0 : (u32)n;
    }
    return RpWorldSector::numTriangles.get(c, obj);
}

// Whether a tree read in the current form can be walked and indexed: every
// split child names a split below numSplits, no split is reached twice, no
// path holds more than 32 splits, every leaf lies inside numPolygons, and
// every polygon it names (through the map, or the entry itself) is a
// triangle of the object.
bool tree_sound(EeCtx* c, u32 tree, u32 obj) {
    u32 np = RpCollTree::numPolygons.get(c, tree), ns = RpCollTree::numSplits.get(c, tree);
    u32 splits = RpCollTree::splits.get(c, tree), map = RpCollTree::map.get(c, tree);
    u32 ntri = object_triangles(c, obj);
    if (map) {
        for (u32 i = 0; i < np; i++)
            if (ld<u16>(c, map + 2 * i) >= ntri) return false;
    } else if (np > ntri) {
        return false;
    }
    if (ns == 0) return true;
    std::vector<bool> seen(ns, false);
    struct Pending { u32 split, depth; };
    std::vector<Pending> todo{{0, 1}};
    while (!todo.empty()) {
        Pending p = todo.back();
        todo.pop_back();
        if (p.split >= ns || seen[p.split] || p.depth > MAX_PATH_SPLITS) return false;
        seen[p.split] = true;
        u32 s = splits + RP_COLL_SPLIT_SIZE * p.split;
        for (u32 g : {s, s + 8}) {
            u8 count = ld<u8>(c, g + 1);
            u32 index = ld<u16>(c, g + 2);
            if (count == rpCOLLSPLIT_IS_SPLIT) todo.push_back({index, p.depth + 1});
            else if (index + count > np) return false;
        }
    }
    return true;
}
}  // namespace

GAME_FUNC(_rpCollTreeStreamGetSize, 0x13CF80, 44) {
    enter(c, 0x13CF80);
    ret(c, tree_stream_size(c, arg(c, 0)));
}

GAME_FUNC(_rpCollisionDataStreamGetSize, 0x13C2E8, 48) {
    enter(c, 0x13C2E8);
    u32 obj = arg(c, 0), off = arg(c, 1);
    u32 tree = ld<u32>(c, obj + off);
    ret(c, tree ? call<s32>(c, addr_of::_rpCollisionDataStreamGetSize, _rpCollTreeStreamGetSize, tree) + 16 : 0);
}

GAME_FUNC(_rpCollTreeStreamWrite, 0x13C5B8, 412) {
    enter(c, 0x13C5B8);
    u32 tree = arg(c, 0), stream = arg(c, 1);
    u32 m = tree_stream_size(c, tree);
    if (!call<u32>(c, addr_of::_rpCollTreeStreamWrite, addr_of::_rwStreamWriteVersionedChunkHeader, stream,
                   CHUNK_COLLTREE, m, STAMP_VERSION, STAMP_BUILD) ||
        !call<u32>(c, addr_of::_rpCollTreeStreamWrite, addr_of::_rwStreamWriteVersionedChunkHeader, stream,
                   CHUNK_STRUCT, m - 12, STAMP_VERSION, STAMP_BUILD))
        return ret(c, 0);
    GuestFrame f(c, 36);
    u32 rec = f.addr(0);
    st<u32>(c, rec, RpCollTree::flags.get(c, tree));
    for (u32 i = 0; i < 12; i += 4) {
        st<u32>(c, rec + 4 + i, ld<u32>(c, tree + 16 + i));
        st<u32>(c, rec + 16 + i, ld<u32>(c, tree + 4 + i));
    }
    st<u32>(c, rec + 28, RpCollTree::numPolygons.get(c, tree));
    st<u32>(c, rec + 32, RpCollTree::numSplits.get(c, tree));
    if (!call<u32>(c, addr_of::_rpCollTreeStreamWrite, addr_of::RwStreamWrite, stream, rec, 36)) return ret(c, 0);
    u32 splits = RpCollTree::splits.get(c, tree);
    for (u32 i = 0; i < RpCollTree::numSplits.get(c, tree); i++) {
        if (!call<u32>(c, addr_of::_rpCollTreeStreamWrite, addr_of::RwStreamWrite, stream, splits + 16 * i, 16))
            return ret(c, 0);
        preempt(c);
    }
    if (RpCollTree::flags.get(c, tree) & rpCOLLTREE_MAP)
        if (!call<u32>(c, addr_of::_rpCollTreeStreamWrite, addr_of::RwStreamWriteInt16, stream,
                       RpCollTree::map.get(c, tree), 2u * RpCollTree::numPolygons.get(c, tree)))
            return ret(c, 0);
    ret(c, tree);
}

GAME_FUNC(_rpCollisionDataStreamWrite, 0x13C318, 120) {
    enter(c, 0x13C318);
    u32 stream = arg(c, 0), obj = arg(c, 2), off = arg(c, 3);
    u32 tree = ld<u32>(c, obj + off);
    if (!tree) return ret(c, stream);
    GuestFrame f(c, 4);
    st<u32>(c, f.addr(0), call<u32>(c, addr_of::_rpCollisionDataStreamWrite, addr_of::RwEngineGetVersion));
    if (!call<u32>(c, addr_of::_rpCollisionDataStreamWrite, addr_of::RwStreamWriteInt32, stream, f.addr(0), 4))
        return ret(c, 0);
    if (!call<u32>(c, addr_of::_rpCollisionDataStreamWrite, _rpCollTreeStreamWrite, tree, stream)) return ret(c, 0);
    ret(c, stream);
}

GAME_FUNC(_rpCollTreeStreamRead, 0x13C758, 684) {
    enter(c, 0x13C758);
    u32 stream = arg(c, 0);
    if (!call<u32>(c, addr_of::_rpCollTreeStreamRead, addr_of::RwStreamFindChunk, stream, CHUNK_STRUCT, 0u, 0u))
        return ret(c, 0);
    GuestFrame f(c, 36 + 24);
    u32 rec = f.addr(0), box = f.addr(36);
    if (call<u32>(c, addr_of::_rpCollTreeStreamRead, addr_of::RwStreamRead, stream, rec, 36) < 36) return ret(c, 0);
    for (u32 i = 0; i < 12; i += 4) {
        st<u32>(c, box + i, ld<u32>(c, rec + 16 + i));
        st<u32>(c, box + 12 + i, ld<u32>(c, rec + 4 + i));
    }
    u32 flags = ld<u32>(c, rec), np = ld<u32>(c, rec + 28) & 0xFFFF, ns = ld<u32>(c, rec + 32) & 0xFFFF;
    u32 tree = coll_tree_alloc(c, addr_of::_rpCollTreeStreamRead, np, ns, box, flags);
    if (!tree) return ret(c, 0);
    if (ns && call<u32>(c, addr_of::_rpCollTreeStreamRead, addr_of::RwStreamRead, stream,
                        RpCollTree::splits.get(c, tree), 16 * ns) < 16 * ns) {
        call(c, addr_of::_rpCollTreeStreamRead, _rpCollTreeDestroy, tree);
        return ret(c, 0);
    }
    if ((flags & rpCOLLTREE_MAP) && !call<u32>(c, addr_of::_rpCollTreeStreamRead, addr_of::RwStreamReadInt16, stream,
                                               RpCollTree::map.get(c, tree), 2 * np)) {
        call(c, addr_of::_rpCollTreeStreamRead, _rpCollTreeDestroy, tree);
        return ret(c, 0);
    }
    ret(c, tree);
}

// The older form. Besides the give-up flag, the word after it receives the
// number of bytes this reader took from the stream, so that a caller that
// gives up can skip to the end of the sub-chunk. A leaf of 240 or more
// polygons, more pending references than the walk has room for, a child
// index of S or more and a split met twice all give up the same way.
GAME_FUNC(_rpCollTreeStreamReadPre36001, 0x13CA08, 1012) {
    enter(c, 0x13CA08);
    u32 stream = arg(c, 0), P = arg<u16>(c, 1), S = arg<u16>(c, 2), box = arg(c, 3), flag = arg(c, 4);
    st<s32>(c, flag, 0);
    st<u32>(c, flag + 4, 0);
    u32 taken = 0;
    u32 tree = coll_tree_alloc(c, addr_of::_rpCollTreeStreamReadPre36001, P, S, box, rpCOLLTREE_MAP);
    if (!tree) return ret(c, 0);
    auto fail = [&]() {
        st<u32>(c, flag + 4, taken);
        call(c, addr_of::_rpCollTreeStreamReadPre36001, _rpCollTreeDestroy, tree);
        ret(c, 0);
    };
    GuestFrame f(c, 16 + 4 * OLD_PENDING + 4);
    u32 w = f.addr(0), root = f.addr(8), pending = f.addr(16);
    u32 splits = RpCollTree::splits.get(c, tree), map = RpCollTree::map.get(c, tree);
    if (S == 0) {
        if (!call<u32>(c, addr_of::_rpCollTreeStreamReadPre36001, addr_of::RwStreamSkip, stream, 4)) return fail();
        taken += 4;
    } else {
        for (u32 i = 0; i < S; i++) {
            u32 s = splits + 16 * i;
            if (!call<u32>(c, addr_of::_rpCollTreeStreamReadPre36001, addr_of::RwStreamReadInt32, stream, w, 8) ||
                !call<u32>(c, addr_of::_rpCollTreeStreamReadPre36001, addr_of::RwStreamReadReal, stream, s + 4, 4) ||
                !call<u32>(c, addr_of::_rpCollTreeStreamReadPre36001, addr_of::RwStreamReadReal, stream, s + 12, 4))
                return fail();
            taken += 16;
            u32 A = ld<u32>(c, w), B = ld<u32>(c, w + 4);
            RpCollSplit::rightType.set(c, s, (u8)(A >> 16));
            RpCollSplit::leftType.set(c, s, (u8)((A >> 16) | 1));
            RpCollSplit::rightIndex.set(c, s, (u16)B);
            RpCollSplit::leftIndex.set(c, s, (u16)(B >> 16));
            RpCollSplit::leftCount.set(c, s, ((A >> 8) & 0xFF) == 2 ? rpCOLLSPLIT_IS_SPLIT : 0);
            RpCollSplit::rightCount.set(c, s, (A & 0xFF) == 2 ? rpCOLLSPLIT_IS_SPLIT : 0);
            preempt(c);
        }
        // The leaves, depth-first from split 0, left before right.
        std::vector<bool> met(S, false);
        auto give_up = [&]() {
            st<s32>(c, flag, 1);
            st<u32>(c, flag + 4, taken);
            call(c, addr_of::_rpCollTreeStreamReadPre36001, _rpCollTreeDestroy, tree);
            coll_error(c, addr_of::_rpCollTreeStreamReadPre36001, 1);
            ret(c, 0);
        };
        st<u8>(c, root + 1, rpCOLLSPLIT_IS_SPLIT);
        st<u16>(c, root + 2, 0);
        u32 ref = root, npending = 0;
        for (;;) {
            if (ld<u8>(c, ref + 1) == rpCOLLSPLIT_IS_SPLIT) {
                u32 i = ld<u16>(c, ref + 2);
                if (i >= S || met[i] || npending >= OLD_PENDING) return give_up();
                met[i] = true;
                u32 s = splits + 16 * i;
                st<u32>(c, pending + 4 * npending++, s + 8);
                ref = s;
            } else {
                if (!call<u32>(c, addr_of::_rpCollTreeStreamReadPre36001, addr_of::RwStreamReadInt32, stream, w, 4))
                    return fail();
                taken += 4;
                u32 R = ld<u32>(c, w);
                if ((R >> 16) >= 240) return give_up();
                st<u8>(c, ref + 1, (u8)(R >> 16));
                st<u16>(c, ref + 2, (u16)R);
                if (npending == 0) break;
                ref = ld<u32>(c, pending + 4 * --npending);
            }
            preempt(c);
        }
    }
    for (u32 i = 0; i < P; i++) {
        if (!call<u32>(c, addr_of::_rpCollTreeStreamReadPre36001, addr_of::RwStreamReadInt32, stream, w, 4))
            return fail();
        taken += 4;
        st<u16>(c, map + 2 * i, (u16)ld<u32>(c, w));
        preempt(c);
    }
    st<u32>(c, flag + 4, taken);
    ret(c, tree);
}

GAME_FUNC(_rpCollisionDataStreamRead, 0x13C390, 392) {
    enter(c, 0x13C390);
    u32 stream = arg(c, 0), len = arg(c, 1), obj = arg(c, 2), off = arg(c, 3);
    GuestFrame f(c, 8 + 24 + 8);
    u32 w = f.addr(0), box = f.addr(8), flag = f.addr(32);
    if (!call<u32>(c, addr_of::_rpCollisionDataStreamRead, addr_of::RwStreamReadInt32, stream, w, 4)) return ret(c, 0);
    u32 V = ld<u32>(c, w);
    if (V > OLD_FORM_LAST) {
        if (!call<u32>(c, addr_of::_rpCollisionDataStreamRead, addr_of::RwStreamFindChunk, stream, CHUNK_COLLTREE, 0u,
                       0u))
            return ret(c, 0);
        u32 tree = call<u32>(c, addr_of::_rpCollisionDataStreamRead, _rpCollTreeStreamRead, stream);
        if (tree && !tree_sound(c, tree, obj)) {
            // A tree the queries could not walk safely: the object goes on
            // without collision data and the load goes on.
            call(c, addr_of::_rpCollisionDataStreamRead, _rpCollTreeDestroy, tree);
            st<u32>(c, obj + off, 0);
            return ret(c, stream);
        }
        st<u32>(c, obj + off, tree);
        return ret(c, tree ? stream : 0);
    }
    if (!call<u32>(c, addr_of::_rpCollisionDataStreamRead, addr_of::RwStreamReadInt32, stream, w + 4, 4))
        return ret(c, 0);
    s32 P = ld<s32>(c, w + 4);
    if (ld<u8>(c, obj) == rpGEOMETRY) {
        u32 mt = RpGeometry::morphTarget.get(c, obj);
        float r = RpMorphTarget::sphere.get(c, mt, 3);
        for (u32 i = 0; i < 3; i++) {
            float ctr = RpMorphTarget::sphere.get(c, mt, i);
            st<float>(c, box + 4 * i, fpu_add(ctr, r));
            st<float>(c, box + 12 + 4 * i, fpu_sub(ctr, r));
        }
    } else {
        copy_words(c, box, obj + 96, 24);
    }
    st<s32>(c, flag, 0);
    u32 tree = call<u32>(c, addr_of::_rpCollisionDataStreamRead, _rpCollTreeStreamReadPre36001, stream, (u32)P, V - 1,
                         box, flag);
    if (tree && !tree_sound(c, tree, obj)) {
        // The same checks as the current form: an unsound tree goes, the
        // object has no collision data, and the rest of the sub-chunk is
        // skipped so that the load goes on.
        call(c, addr_of::_rpCollisionDataStreamRead, _rpCollTreeDestroy, tree);
        st<u32>(c, obj + off, 0);
        u32 used = 8 + ld<u32>(c, flag + 4);
        if (len > used) call(c, addr_of::_rpCollisionDataStreamRead, addr_of::RwStreamSkip, stream, len - used);
        return ret(c, stream);
    }
    st<u32>(c, obj + off, tree);
    if (ld<s32>(c, flag)) {
        // Given up: the rest of the old data is skipped, so that the chunks
        // after it still read.
        u32 used = 8 + ld<u32>(c, flag + 4);
        if (len > used) call(c, addr_of::_rpCollisionDataStreamRead, addr_of::RwStreamSkip, stream, len - used);
        return ret(c, stream);
    }
    ret(c, tree ? stream : 0);
}
