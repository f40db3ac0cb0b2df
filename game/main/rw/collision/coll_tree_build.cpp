// Building a collision tree from vertex and triangle arrays: a top-down
// axis-aligned split tree whose leaves name runs of triangles. Each level
// gathers the vertices of its run, searches the three axes for the split
// value of lowest estimated cost, partitions the run in place and recurses
// on a stack copy of its working record. The temporary node tree is then
// written out as one RpCollTree block (polygon map and pre-order splits).
#include "game/main/rw/collision/rpcollision.h"
#include "game/guest_memory.h"
#include "game/main/rw/core/rwcore.h"
#include "game/main/rw/engine/rwengine.h"
#include "game/own_addresses.h"

namespace {

using D = RpCollBuildData;
using BV = RpCollBuildVertex;
using BP = RpCollBuildPolygon;
using N = RpCollBuildNode;

// Both helpers read the engine's allocator pointers at the time of the call, so a block must be
// freed under the same allocator that supplied it.
u32 mem_alloc(EeCtx* c, u32 at, u32 size, u32 hint) { return call<u32>(c, at, rwAllocFn.get(c), size, hint); }
void mem_free(EeCtx* c, u32 at, u32 block) { call(c, at, rwFreeFn.get(c), block); }

// The axis is a byte offset, 0, 4 or 8, not an index. Nodes, splits and box faces use the same
// form.
float coord(EeCtx* c, u32 vertex, u32 axis) { return ld<float>(c, vertex + axis); }
// The vertex entry of corner k of the triangle at `tri`.
u32 corner_entry(EeCtx* c, u32 rec, u32 tri, u32 k) { return D::vertices.get(c, rec) + 12u * ld<u16>(c, tri + 2 * k); }

// The result of one trial plane: how many polygons go to each side, and how far each side reaches
// along the axis. Polygons that cross the plane can make the two ranges overlap, so leftMax may
// lie above rightMin.
struct Classified {
    u32 nL = 0, nR = 0;
    float leftMax = 0, rightMin = 0;
};

// Sorts the run's polygons to the sides of the plane at `s` on `axis`:
// writes the used vertices' side flags and the polygons' side words.
Classified classify(EeCtx* c, u32 rec, u32 axis, float s) {
    u32 used = D::used.get(c, rec), nu = D::numUsed.get(c, rec);
    for (u32 i = 0; i < nu; i++) {
        u32 e = ld<u32>(c, used + 4 * i);
        float d = fpu_sub(coord(c, BV::vertex.get(c, e), axis), s);
        // Bit 1 means at or below the plane and bit 2 at or above it, so a vertex exactly on the
        // plane gets 3 and suits either side.
        u32 f = d <= 0.0f ? 1u : 0u;
        if (d >= 0.0f) f |= 2u;
        BV::flags.set(c, e, f);
        preempt(c);
    }
    Classified r;
    float extL = 0.0f, extR = 0.0f;
    u32 polys = D::polygons.get(c, rec), first = D::firstPolygon.get(c, rec), n = D::numPolygons.get(c, rec);
    for (u32 i = first; i < first + n; i++) {
        u32 p = polys + 8 * i, tri = BP::triangle.get(c, p);
        float below = 0.0f, above = 0.0f;
        u32 flags = 3;
        for (u32 k = 0; k < 3; k++) {
            u32 e = corner_entry(c, rec, tri, k);
            float d = fpu_sub(coord(c, BV::vertex.get(c, e), axis), s);
            float nd = -d;
            if (nd > below) below = nd;
            if (d > above) above = d;
            // The AND keeps a bit only if the three corners share it: 1 is wholly left, 2 wholly
            // right, 3 flat on the plane (sent right), and 0 a polygon that crosses.
            flags &= BV::flags.get(c, e);
        }
        if (flags == 1) {
            BP::side.set(c, p, 1), r.nL++;
        } else if (flags == 0) {
            // A crossing polygon goes to the side it reaches further into, left on a tie. With the
            // plane at 5 and corners at 3, 4 and 6, it reaches 2 below and 1 above, so it goes
            // left and pushes leftMax to 6.
            if (above <= below) {
                BP::side.set(c, p, 1), r.nL++;
                if (above > extL) extL = above;
            } else {
                BP::side.set(c, p, 2), r.nR++;
                if (below > extR) extR = below;
            }
        } else {
            BP::side.set(c, p, 2), r.nR++;
        }
        preempt(c);
    }
    r.leftMax = fpu_add(s, extL);
    r.rightMin = fpu_sub(s, extR);
    return r;
}

float key_at(EeCtx* c, u32 list, u32 j) { return BV::key.get(c, ld<u32>(c, list + 4 * j)); }

// Sorts the list of entry addresses by the entries' current keys; the entries themselves do not
// move, so keys must be written first.
void sort_entries(EeCtx* c, u32 at, u32 list, u32 n) {
    call(c, at, addr_of::qsort, list, n, 4u, addr_of::_rpCollTreeBuildSortCompare);
}

// Polygon counts, positions and split numbers are 16-bit, and every
// triangle must name vertices of the array: anything else is refused
// before the build reads or allocates anything.
bool build_inputs_ok(EeCtx* c, u32 numVertices, u32 numTriangles, u32 triangles) {
    // A position in the run must fit the 16-bit map entries and leaf fields.
    if (numTriangles > 0xFFFF) return false;
    for (u32 t = 0; t < numTriangles; t++) {
        // Triangles are 8 bytes apart, with the three vertex indices in the first 6.
        for (u32 k = 0; k < 3; k++)
            if (ld<u16>(c, triangles + 8 * t + 2 * k) >= numVertices) return false;
        preempt(c);
    }
    return true;
}

}  // namespace

// The estimated depth of a balanced tree over m polygons: log2 m at the
// powers of two, linear between them.
float coll_build_log_cost(u32 m) {
    // m must not be 0, for which __builtin_clz is undefined. For m = 4 the result is 4 - 8/4 = 2,
    // and for m = 6 it is 4 - 8/6, about 2.67.
    u32 k = 31 - (u32)__builtin_clz(m);
    return fpu_sub(fpu_cvt_s((s32)(k + 2)), fpu_div(fpu_cvt_s((s32)(1u << (k + 1))), fpu_cvt_s((s32)m)));
}

// (record, axisOut, valueOut) -> 1 with the best split stored, or 0.
void _rpCollTreeBuildFindSplit(EeCtx* c) {
    u32 rec = arg(c, 0), axisOut = arg(c, 1), valueOut = arg(c, 2);
    // Starting from the ceiling means a split is accepted only if it costs less than that;
    // otherwise the caller gets 0 and the outputs stay unwritten.
    float best = rpCollBuildCostCeiling.get(c), bestValue = 0.0f;
    u32 bestAxis = 0;
    float sup[3], inf[3], ext[3];
    for (u32 a = 0; a < 3; a++) {
        sup[a] = D::bboxSup.get(c, rec, a), inf[a] = D::bboxInf.get(c, rec, a);
        ext[a] = fpu_sub(sup[a], inf[a]);
    }
    float maxExt = ext[0];
    if (ext[1] > maxExt) maxExt = ext[1];
    if (ext[2] > maxExt) maxExt = ext[2];
    float K = rpCollBuildSpreadFraction.get(c);
    u32 list = D::used.get(c, rec);
    for (u32 ai = 0; ai < 3; ai++) {
        u32 axis = 4 * ai;
        // Splitting a short axis costs more. An axis a quarter as long as the longest has weight
        // 0.75 and penalty 1.33; from half the length upward there is no penalty.
        float r = fpu_div(ext[ai], maxExt);
        float weight = r > 0.5f ? 1.0f : fpu_add(0.5f, r);
        float penalty = fpu_div(1.0f, weight);
        u32 n = D::numUsed.get(c, rec);
        if (n == 0) continue;
        for (u32 j = 0; j < n; j++) {
            u32 e = ld<u32>(c, list + 4 * j);
            BV::key.set(c, e, coord(c, BV::vertex.get(c, e), axis));
        }
        sort_entries(c, 0, list, n);
        // Positions of the quartiles and the median in the sorted list. For n = 10 they are 2, 5
        // and 7; q3 stays below n for each n from 1 up.
        u32 q1 = n >> 2, h = n >> 1, q3 = q1 + h;
        float iqr = fpu_sub(key_at(c, list, q3), key_at(c, list, q1));
        float med = key_at(c, list, h);
        // If the middle half of the vertices is bunched within a small part of the longest extent,
        // only the median is tried. The scale of 0 then gives q = 0, which differs from the
        // initial -1, so that one candidate is tested.
        u32 firstCand = h, lastCand = h;
        float scale = 0.0f;
        if (!(fpu_mul(maxExt, K) > iqr)) {
            // Divides the middle range into 50 steps, so that neighbours in one step are tried
            // once. With a range of 10 the scale is 5, and values in the same 0.2 share a step.
            scale = fpu_div(50.0f, iqr);
            for (u32 j = q1; j <= q3; j++) {
                u32 e = ld<u32>(c, list + 4 * j);
                float d = fpu_sub(med, BV::key.get(c, e));
                // The key becomes the distance from the median, so the second sort puts central
                // candidates first and the budget is spent on them. The coordinate is read from
                // the vertex again below because the key no longer holds it.
                BV::key.set(c, e, d < 0.0f ? -d : d);
            }
            sort_entries(c, 0, list + 4 * q1, q3 - q1 + 1);
            firstCand = q1, lastCand = q3;
        }
        s32 last = -1, budget = 50;
        for (u32 j = firstCand; j <= lastCand; j++) {
            u32 e = ld<u32>(c, list + 4 * j);
            float s = coord(c, BV::vertex.get(c, e), axis);
            s32 q = fpu_cvt_w(fpu_mul(s, scale));
            if (q != last) {
                budget--;
                last = q;
                // Each trial overwrites the vertex flags and the polygon sides, so what remains
                // after the search belongs to the last trial, not the best one.
                Classified k = classify(c, rec, axis, s);
                // A split with an empty side would not shrink the run, and the cost function
                // cannot take a count of 0.
                if (k.nL && k.nR) {
                    float extLbox = fpu_sub(k.leftMax, inf[ai]), extRbox = fpu_sub(sup[ai], k.rightMin);
                    float full = fpu_sub(sup[ai], inf[ai]);
                    // Each side's estimated depth is weighted by its share of the box's extent.
                    // Four polygons on each side of the middle of a 0 to 10 box, without overlap,
                    // cost (2 * 5 + 2 * 5) / 10 = 2 before the penalty.
                    float sum = fpu_add(fpu_mul(coll_build_log_cost(k.nR), extRbox), fpu_mul(extLbox, coll_build_log_cost(k.nL)));
                    float cost = fpu_mul(fpu_div(sum, full), penalty);
                    if (cost < best) best = cost, bestValue = s, bestAxis = axis;
                }
            }
            if (budget < 1) break;
            preempt(c);
        }
    }
    if (rpCollBuildCostCeiling.get(c) > best) {
        st<u32>(c, axisOut, bestAxis);
        st<float>(c, valueOut, bestValue);
        return ret(c, 1);
    }
    ret(c, 0);
}

// (a, b): the difference of the two entries' sort keys, as its bit pattern.
GAME_FUNC(_rpCollTreeBuildSortCompare, 0x011400, OWN_ADDR_SIZE) {
    enter(c, 0x011400);
    u32 a = arg(c, 0), b = arg(c, 1);
    float d = fpu_sub(BV::key.get(c, ld<u32>(c, a)), BV::key.get(c, ld<u32>(c, b)));
    // The sort needs only the sign, which a float and an integer keep in the same top bit, and
    // equal keys give 0. A cast of the value would turn a difference of 0.25 into 0 and lose the
    // order.
    ret(c, (s32)float_bits(d));
}

// (record): the list of the vertex entries that the run's triangles use.
void _rpCollTreeBuildGatherVertices(EeCtx* c) {
    u32 rec = arg(c, 0);
    u32 nv = D::numVertices.get(c, rec), ve = D::vertices.get(c, rec);
    // Here the flags serve as use counts, reset for the whole array because earlier runs and trial
    // planes leave values in it. classify later overwrites them with side bits.
    for (u32 i = 0; i < nv; i++) BV::flags.set(c, ve + 12 * i, 0);
    u32 polys = D::polygons.get(c, rec), first = D::firstPolygon.get(c, rec), n = D::numPolygons.get(c, rec);
    for (u32 i = first; i < first + n; i++) {
        u32 tri = BP::triangle.get(c, polys + 8 * i);
        for (u32 k = 0; k < 3; k++) {
            u32 e = corner_entry(c, rec, tri, k);
            BV::flags.set(c, e, BV::flags.get(c, e) + 1);
        }
        preempt(c);
    }
    // This buffer is shared by the records of the whole recursion, so a child's gathering destroys
    // its parent's list. The parent has finished with it by then. It has room for each vertex
    // once.
    u32 used = D::used.get(c, rec), nu = 0;
    for (u32 i = 0; i < nv; i++)
        if (BV::flags.get(c, ve + 12 * i)) st<u32>(c, used + 4 * nu++, ve + 12 * i);
    D::numUsed.set(c, rec, nu);
    ret(c, rec);
}

// (vertexCount, vertices, triangleCount, triangles) -> working record or 0.
void _rpCollTreeBuildDataCreate(EeCtx* c) {
    u32 nv = arg(c, 0), verts = arg(c, 1), nt = arg(c, 2), tris = arg(c, 3);
    u32 rec = mem_alloc(c, 0, RP_COLL_BUILD_DATA_SIZE, 0);
    if (!rec) return ret(c, 0);
    u32 ve = mem_alloc(c, 0, nv * 12, 0);
    D::vertices.set(c, rec, ve);
    // Each block is requested only if the one before succeeded, so a zero `polys` stands for a
    // failure of one of the three, and the cleanup frees just those that exist.
    u32 used = ve ? mem_alloc(c, 0, nv * 4, 0) : 0;
    if (ve) D::used.set(c, rec, used);
    u32 polys = used ? mem_alloc(c, 0, nt * 8, 0) : 0;
    if (used) D::polygons.set(c, rec, polys);
    if (!polys) {
        if (ve) mem_free(c, 0, ve);
        if (used) mem_free(c, 0, used);
        mem_free(c, 0, rec);
        return ret(c, 0);
    }
    D::numPolygons.set(c, rec, nt);
    D::firstPolygon.set(c, rec, 0);
    D::numVertices.set(c, rec, nv);
    D::depth.set(c, rec, 0);
    D::triangles.set(c, rec, tris);
    // Without vertices there is no first point: the box stays at zero.
    if (nv == 0) {
        for (u32 a = 0; a < 3; a++) D::bboxSup.set(c, rec, a, 0.0f), D::bboxInf.set(c, rec, a, 0.0f);
    } else {
        // The box starts as the first vertex, so the origin is not drawn into it; adding that
        // vertex again in the loop changes nothing.
        call(c, 0, RwBBoxInitialize, rec + D::bboxSup.off, verts);
        for (u32 i = 0; i < nv; i++) {
            call(c, 0, RwBBoxAddPoint, rec + D::bboxSup.off, verts + 12 * i);
            preempt(c);
        }
    }
    for (u32 i = 0; i < nv; i++) BV::vertex.set(c, ve + 12 * i, verts + 12 * i);
    // The run is reordered through these addresses while the caller's triangles stay in place. The
    // address later gives back the original triangle number.
    for (u32 i = 0; i < nt; i++) BP::triangle.set(c, polys + 8 * i, tris + 8 * i);
    ret(c, rec);
}

// (node): releases a node subtree.
void _rpCollTreeBuildNodeDestroy(EeCtx* c) {
    u32 node = arg(c, 0);
    if (!node) return;
    // A leaf has type -1 and is only 8 bytes long, so its child fields must not be read. The
    // children go before the node that holds their addresses.
    if (N::type.get(c, node) >= 0) {
        call(c, 0, _rpCollTreeBuildNodeDestroy, N::left.get(c, node));
        call(c, 0, _rpCollTreeBuildNodeDestroy, N::right.get(c, node));
    }
    mem_free(c, 0, node);
}

// (record) -> a node or leaf for the record's run, or 0.
void _rpCollTreeBuildNode(EeCtx* c) {
    // Turns the run first to first + n into a subtree. On failure it has already released what it
    // built, so a caller only sees 0.
    u32 rec = arg(c, 0);
    u32 n = D::numPolygons.get(c, rec), first = D::firstPolygon.get(c, rec);
    auto leaf = [&]() {
        u32 l = mem_alloc(c, 0, 8, 0);
        if (l) N::type.set(c, l, -1), N::leafCount.set(c, l, (u16)n), N::leafFirst.set(c, l, (u16)first);
        ret(c, l);
    };
    if (n < 4) return leaf();
    if (D::depth.get(c, rec) >= RP_COLL_MAX_DEPTH) {
        // A leaf's count ends up in one byte that also carries the split marker, so the limit must
        // keep leaf counts clear of that marker. A longer run at full depth fails the whole build.
        if (n < RP_COLL_LEAF_LIMIT) return leaf();
        coll_error(c, 0, 0);
        return ret(c, 0);
    }
    call(c, 0, _rpCollTreeBuildGatherVertices, rec);
    // The child's working record sits in guest memory because the recursive call receives its
    // address as an argument.
    GuestFrame f(c, 8 + RP_COLL_BUILD_DATA_SIZE);
    u32 axisOut = f.addr(0), valueOut = f.addr(4), child = f.addr(8);
    u32 axis;
    Classified k;
    if (!call<u32>(c, 0, _rpCollTreeBuildFindSplit, rec, axisOut, valueOut)) {
        if (n < RP_COLL_LEAF_LIMIT) return leaf();
        // No split helps: halve the run by count, both halves keeping the box.
        axis = 0;
        // 301 polygons become 150 and 151. The order stays as it is, and the recursion still makes
        // progress since each half is smaller.
        k.nL = n >> 1, k.nR = n - k.nL;
        k.leftMax = D::bboxSup.get(c, rec, 0), k.rightMin = D::bboxInf.get(c, rec, 0);
    } else {
        axis = ld<u32>(c, axisOut);
        // Run again for the chosen plane, because the search left the sides of its last trial
        // behind.
        k = classify(c, rec, axis, ld<float>(c, valueOut));
        u32 polys = D::polygons.get(c, rec), t = first;
        // Partition in place: entries from first up to t belong to the left. Triangles A, B, C
        // with sides 2, 1, 1 become B, C, A and t moves on by 2, which equals k.nL. Only the
        // triangle addresses are swapped; the side words stay, as the loop never returns to an
        // entry it has passed.
        for (u32 i = first; i < first + n; i++) {
            if (BP::side.get(c, polys + 8 * i) == 1) {
                if (t < i) {
                    u32 a = BP::triangle.get(c, polys + 8 * t);
                    BP::triangle.set(c, polys + 8 * t, BP::triangle.get(c, polys + 8 * i));
                    BP::triangle.set(c, polys + 8 * i, a);
                }
                t++;
            }
            preempt(c);
        }
    }
    // Raised before the record is copied, so that both children start one level deeper.
    D::depth.set(c, rec, D::depth.get(c, rec) + 1);
    u32 node = mem_alloc(c, 0, 20, 0);
    if (!node) return ret(c, 0);
    N::type.set(c, node, (s32)axis);
    N::leftValue.set(c, node, k.leftMax);
    N::rightValue.set(c, node, k.rightMin);
    auto copy_record = [&]() {
        copy_words(c, child, rec, RP_COLL_BUILD_DATA_SIZE);
    };
    // The child gets the parent's box and run, then only the count and one face of the box change;
    // its first polygon stays the same.
    copy_record();
    D::numPolygons.set(c, child, k.nL);
    st<float>(c, child + D::bboxSup.off + axis, k.leftMax);
    u32 left = call<u32>(c, 0, _rpCollTreeBuildNode, child);
    N::left.set(c, node, left);
    if (!left) {
        mem_free(c, 0, node);
        return ret(c, 0);
    }
    // Copied afresh because building the left subtree changed the child record, its depth for one.
    // The polygon array is shared, but the left build reorders only its own run, so the right run
    // is intact.
    copy_record();
    D::numPolygons.set(c, child, k.nR);
    st<float>(c, child + D::bboxInf.off + axis, k.rightMin);
    D::firstPolygon.set(c, child, first + k.nL);
    u32 right = call<u32>(c, 0, _rpCollTreeBuildNode, child);
    N::right.set(c, node, right);
    if (!right) {
        // The left subtree is complete but not yet owned by a finished node, so it must be
        // released here.
        call(c, 0, _rpCollTreeBuildNodeDestroy, left);
        mem_free(c, 0, node);
        return ret(c, 0);
    }
    ret(c, node);
}

// (record, root, mapBuffer) -> the tree block, or 0.
void _rpCollTreeCreateFromNodes(EeCtx* c) {
    u32 rec = arg(c, 0), root = arg(c, 1), mapBuffer = arg(c, 2);
    // The depth limit bounds both walks' stacks at 33 entries.
    constexpr u32 STACK = RP_COLL_MAX_DEPTH + 2;
    u32 stack[STACK], top = 0, leaves = 0;
    // The 0 at the bottom is popped after the last leaf and ends the walk.
    stack[top++] = 0;
    for (u32 node = root; node;) {
        if (N::type.get(c, node) >= 0) {
            if (top < STACK) stack[top++] = N::right.get(c, node);
            node = N::left.get(c, node);
        } else {
            leaves++;
            node = stack[--top];
        }
    }
    u32 np = D::numPolygons.get(c, rec);
    // A binary tree has one split fewer than leaves, so a lone leaf gives a tree without splits.
    // If the caller supplies a map buffer, the block has no map of its own and its map field is 0.
    u32 tree = call<u32>(c, 0, addr_of::_rpCollTreeCreate, np & 0xFFFF, (leaves - 1) & 0xFFFF, rec + D::bboxSup.off,
                         mapBuffer ? 0u : rpCOLLTREE_MAP);
    if (!tree) return ret(c, 0);
    u32 map = mapBuffer ? mapBuffer : RpCollTree::map.get(c, tree);
    u32 polys = D::polygons.get(c, rec), base = D::triangles.get(c, rec);
    // Translates a position in the reordered run to the original triangle number: an address 24
    // bytes past the base is triangle 3.
    for (u32 i = 0; i < np; i++) st<u16>(c, map + 2 * i, (u16)((BP::triangle.get(c, polys + 8 * i) - base) >> 3));
    if (N::type.get(c, root) >= 0) {
        GuestFrame f(c, 4);
        u32 slots[STACK], nodes[STACK], sp = 0, r = 0;
        u32 splits = RpCollTree::splits.get(c, tree);
        // Each pending node carries the address of the parent field that must receive its split
        // number. The root has no parent, so its number goes to a spare frame word.
        slots[sp] = f.addr(0), nodes[sp++] = root;
        while (sp) {
            sp--;
            u32 node = nodes[sp];
            // A split gets its number only when popped, so the parent's index is filled in here,
            // after the parent itself was written.
            st<u16>(c, slots[sp], (u16)r);
            u32 s = splits + RP_COLL_SPLIT_SIZE * r++;
            u32 axis = (u32)N::type.get(c, node);
            // The low bit tells the left half from the right: axis 4 gives types 5 and 4.
            RpCollSplit::leftType.set(c, s, (u8)(axis | 1));
            RpCollSplit::rightType.set(c, s, (u8)axis);
            RpCollSplit::leftValue.set(c, s, N::leftValue.get(c, node));
            RpCollSplit::rightValue.set(c, s, N::rightValue.get(c, node));
            auto child = [&](u32 ch, u32 kindAt, u32 indexAt) {
                if (N::type.get(c, ch) < 0) {
                    // For a leaf the two fields hold the polygon count and the first position in
                    // the map; for a split they hold the marker and, later, the split number.
                    st<u8>(c, kindAt, (u8)N::leafCount.get(c, ch));
                    st<u16>(c, indexAt, N::leafFirst.get(c, ch));
                } else {
                    st<u8>(c, kindAt, rpCOLLSPLIT_IS_SPLIT);
                    if (sp < STACK) slots[sp] = indexAt, nodes[sp++] = ch;
                }
            };
            // Right is pushed first so that left is popped next. A left child that is a split
            // therefore gets the number just after its parent, and the right child follows the
            // whole left subtree.
            child(N::right.get(c, node), s + RpCollSplit::rightCount.off, s + RpCollSplit::rightIndex.off);
            child(N::left.get(c, node), s + RpCollSplit::leftCount.off, s + RpCollSplit::leftIndex.off);
            preempt(c);
        }
    }
    ret(c, tree);
}

// (vertexCount, vertices, triangleCount, triangles, mapBuffer) -> tree or 0.
void _rpCollTreeBuild(EeCtx* c) {
    u32 nv = arg(c, 0), verts = arg(c, 1), nt = arg(c, 2), tris = arg(c, 3), mapBuffer = arg(c, 4);
    if (!build_inputs_ok(c, nv, nt, tris)) return ret(c, 0);
    u32 rec = call<u32>(c, 0, _rpCollTreeBuildDataCreate, nv, verts, nt, tris);
    if (!rec) return ret(c, 0);
    u32 tree = 0;
    u32 root = call<u32>(c, 0, _rpCollTreeBuildNode, rec);
    // Without a root the result stays 0, but the working arrays are still freed below. The nodes
    // are temporary and go even when the tree block could not be allocated.
    if (root) {
        tree = call<u32>(c, 0, _rpCollTreeCreateFromNodes, rec, root, mapBuffer);
        if (N::type.get(c, root) >= 0) {
            call(c, 0, _rpCollTreeBuildNodeDestroy, N::left.get(c, root));
            call(c, 0, _rpCollTreeBuildNodeDestroy, N::right.get(c, root));
        }
        mem_free(c, 0, root);
    }
    // Only the build's own arrays are released; the vertices, triangles and map buffer remain the
    // caller's.
    for (u32 a : {D::vertices.get(c, rec), D::polygons.get(c, rec), D::used.get(c, rec)})
        if (a) mem_free(c, 0, a);
    mem_free(c, 0, rec);
    ret(c, tree);
}

// Gives code outside this file the same check that _rpCollTreeBuild applies, so both refuse the
// same input.
bool coll_build_inputs_ok(EeCtx* c, u32 numVertices, u32 numTriangles, u32 triangles) {
    return build_inputs_ok(c, numVertices, numTriangles, triangles);
}
