// The strip builder's shared machinery: working triangles and the edges
// they share, buckets by untaken-neighbour count, taking a triangle,
// walking a strip across shared edges, and joining a material's strips
// into one with repeated indices.
#include "game/main/rw/geometry/rpgeometry.h"

using ST = rpStripTriangle;
using SE = rpStripEdge;
using SR = rpStripRecord;

namespace {
constexpr u32 HINT = 0x30502;

u32 fl_alloc(EeCtx* c, u32 from, u32 list) { return call<u32>(c, from, rwFreeListAllocFn.get(c), list, HINT); }

// The bucket is found from t's current count, so t has to be unlinked before that count changes.
// The head of a bucket is the entry whose prev is 0. The links of t itself keep their old values
// until push overwrites them.
void unlink(EeCtx* c, u32 t, u32 buckets) {
    u32 head = buckets + 4 * ST::count.get(c, t);
    u32 next = ST::next.get(c, t), prev = ST::prev.get(c, t);
    if (ld<u32>(c, head) == t) {
        st<u32>(c, head, next);
        if (next) ST::prev.set(c, next, 0);
    } else {
        if (next) ST::prev.set(c, next, prev);
        if (prev) ST::next.set(c, prev, next);
    }
}
// The count must already hold its new value, since it picks the bucket. New entries go in at the
// head, so the triangle moved last is the first one found there.
void push(EeCtx* c, u32 t, u32 buckets) {
    u32 head = buckets + 4 * ST::count.get(c, t), old = ld<u32>(c, head);
    ST::next.set(c, t, old);
    if (old) ST::prev.set(c, old, t);
    ST::prev.set(c, t, 0);
    st<u32>(c, head, t);
}
// Modes below 4 are trials and read the trial flag; from 4 up the walk is real and reads taken.
// This lets one walk be rehearsed without changing what is left to cover.
bool marked(EeCtx* c, u32 t, s32 mode) { return (mode < 4 ? ST::trial.get(c, t) : ST::taken.get(c, t)) != 0; }
bool has_unmarked(EeCtx* c, u32 e, s32 mode) {
    u32 f = SE::first.get(c, e), s = SE::second.get(c, e);
    return (f && !marked(c, f, mode)) || (s && !marked(c, s, mode));
}
// The capacity is not checked here, so the buffer must be made large enough for everything a walk
// or a join can add.
void append(EeCtx* c, u32 strip, u16 v) {
    u32 n = SR::count.get(c, strip);
    st<u16>(c, SR::buffer.get(c, strip) + 2 * n, v);
    SR::count.set(c, strip, n + 1);
}
}  // namespace

// Looks up each side p to q as q to p, since neighbours of equal winding run along their common
// side in opposite directions. With triangles (0,1,2) and (2,1,3), the first stores side 1 to 2,
// the second's side 2 to 1 matches it, and both counts become 1. An edge that already has two
// triangles no longer matches, so a third one gets a record of its own. The answer is an array of
// n triangle addresses in input order.
GAME_FUNC(_rpTriStripAdjacencyCreate, 0x194BB0, SIZE_UNKNOWN) {
    enter(c, 0x194BB0);
    u32 n = arg(c, 0), slots = arg(c, 1), head = arg(c, 2), tris = arg(c, 3);
    u32 arr = rp_alloc(c, addr_of::_rpTriStripAdjacencyCreate, 4 * n, HINT);
    // Both list addresses are stored before they are tested, because the caller reads these slots
    // to clean up after a failure as well.
    st<u32>(c, slots, call<u32>(c, addr_of::_rpTriStripAdjacencyCreate, addr_of::RwFreeListCreate, 36u, n, 4u, HINT));
    st<u32>(c, slots + 4,
            call<u32>(c, addr_of::_rpTriStripAdjacencyCreate, addr_of::RwFreeListCreate, 16u, (n >> 1) + 1, 4u, HINT));
    // A failed allocation frees the pointer array and answers 0; the
    // caller destroys the two free lists with whatever they hold.
    auto fail = [&]() {
        if (arr) rp_free(c, addr_of::_rpTriStripAdjacencyCreate, arr);
        ret(c, 0);
    };
    if (arr == 0 || ld<u32>(c, slots) == 0 || ld<u32>(c, slots + 4) == 0) return fail();
    for (u32 i = 0; i < n; i++) {
        u32 t = fl_alloc(c, addr_of::_rpTriStripAdjacencyCreate, ld<u32>(c, slots));
        if (t == 0) return fail();
        st<u32>(c, arr + 4 * i, t);
        ST::count.set(c, t, 0);
        ST::prev.set(c, t, 0);
        ST::index.set(c, t, i);
        ST::next.set(c, t, 0);
        ST::taken.set(c, t, 0);
        u32 tri = tris + RP_BUILD_MESH_TRIANGLE_SIZE * i;
        u16 v[3] = {ld<u16>(c, tri), ld<u16>(c, tri + 2), ld<u16>(c, tri + 4)};
        for (u32 k = 0; k < 3; k++) {
            u16 p = v[k], q = v[(k + 1) % 3];
            u32 e = ld<u32>(c, head);
            while (e && !(SE::a.get(c, e) == q && SE::b.get(c, e) == p && SE::second.get(c, e) == 0)) e = SE::next.get(c, e);
            if (e) {
                SE::second.set(c, e, t);
                u32 f = SE::first.get(c, e);
                ST::count.set(c, f, (u8)(ST::count.get(c, f) + 1));
                ST::count.set(c, t, (u8)(ST::count.get(c, t) + 1));
            } else {
                e = fl_alloc(c, addr_of::_rpTriStripAdjacencyCreate, ld<u32>(c, slots + 4));
                if (e == 0) return fail();
                SE::a.set(c, e, p);
                SE::b.set(c, e, q);
                SE::first.set(c, e, t);
                SE::second.set(c, e, 0);
                SE::next.set(c, e, ld<u32>(c, head));
                st<u32>(c, head, e);
            }
            ST::edge.set(c, t, k, e);
        }
        preempt(c);
    }
    ret(c, arr);
}

// A trial only sets a flag and leaves buckets and counts alone, so a caller can run trials while
// it iterates over a bucket. A real take also moves each untaken neighbour one bucket down.
GAME_FUNC(_rpTriStripTriangleTake, 0x194F48, SIZE_UNKNOWN) {
    enter(c, 0x194F48);
    u32 t = arg(c, 0), buckets = arg(c, 1);
    s32 mode = arg<s32>(c, 2);
    if (mode < 4) {
        ST::trial.set(c, t, 1);
        return;
    }
    // Set before the loop, so that t is not picked as its own neighbour when it is the second
    // triangle of an edge.
    ST::taken.set(c, t, 1);
    unlink(c, t, buckets);
    for (u32 k = 0; k < 3; k++) {
        u32 e = ST::edge.get(c, t, k);
        u32 f = SE::first.get(c, e), s = SE::second.get(c, e), nb = 0;
        if (f && f != t && !ST::taken.get(c, f)) nb = f;
        else if (s && !ST::taken.get(c, s)) nb = s;
        if (nb == 0) continue;
        // The order matters: unlink needs the old count and push the new one. A neighbour in
        // bucket 2 leaves it, drops to 1 and becomes the head of bucket 1. One that shares two
        // sides with t moves down twice.
        unlink(c, nb, buckets);
        ST::count.set(c, nb, (u8)(ST::count.get(c, nb) - 1));
        push(c, nb, buckets);
    }
}

// On entry and after every step, e is the edge between the last two indices of the strip. Each
// round takes the triangle across e and adds its third vertex, leaving by the edge that keeps the
// plain zigzag or, failing that, by the other one at the cost of one repeated index. Answers the
// number of triangles added, without the one the strip began with.
GAME_FUNC(_rpTriStripWalk, 0x1950E0, SIZE_UNKNOWN) {
    enter(c, 0x1950E0);
    u32 strip = arg(c, 0), e = arg(c, 1), buckets = arg(c, 2);
    s32 mode = arg<s32>(c, 4);
    u32 added = 0, other = 0;
    while (e) {
        u32 f = SE::first.get(c, e), s = SE::second.get(c, e), t;
        if (f && !marked(c, f, mode)) t = f;
        else if (s && !marked(c, s, mode)) t = s;
        else break;
        added++;
        // t is marked before the edges are tested, so has_unmarked can only be satisfied by a
        // triangle on the far side.
        call(c, addr_of::_rpTriStripWalk, addr_of::_rpTriStripTriangleTake, t, buckets, mode);
        s32 j = -1;
        for (s32 k = 0; k < 3; k++)
            if (ST::edge.get(c, t, (u32)k) == e) {
                j = k;
                break;
            }
        // The side after e ends in the vertex opposite e. An edge is stored in the direction of
        // its first triangle, so that vertex is b if t is the first and a if t is the second.
        u32 g = ST::edge.get(c, t, (u32)((j + 1 + 3) % 3));
        u16 v = SE::first.get(c, g) == t ? SE::b.get(c, g) : SE::a.get(c, g);
        u32 n = SR::count.get(c, strip);
        u16 last = ld<u16>(c, SR::buffer.get(c, strip) + 2 * (n - 1));
        u32 cont = 0;
        for (u32 k = 0; k < 3 && !cont; k++) {
            u32 x = ST::edge.get(c, t, k);
            u16 a = SE::a.get(c, x), b = SE::b.get(c, x);
            if ((a == last && b == v) || (a == v && b == last)) cont = x;
        }
        if (cont && has_unmarked(c, cont, mode)) {
            append(c, strip, v);
            e = cont;
            preempt(c);
            continue;
        }
        for (u32 k = 0; k < 3; k++) {
            u32 x = ST::edge.get(c, t, k);
            if (x != e && x != cont) {
                other = x;
                break;
            }
        }
        // Turns the strip by repeating the index before the last. With 0,1,2,3 and v = 4 it
        // becomes 0,1,2,3,2,4: (2,3,2) has no area, and (3,2,4) is the triangle, reversed but one
        // place later, so its winding holds. The next edge is then 2-4 instead of 3-4. This is
        // tried only at an even count.
        if (other && has_unmarked(c, other, mode) && (SR::count.get(c, strip) & 1) == 0) {
            append(c, strip, ld<u16>(c, SR::buffer.get(c, strip) + 2 * (SR::count.get(c, strip) - 2)));
            append(c, strip, v);
            e = other;
            preempt(c);
            continue;
        }
        append(c, strip, v);
        break;
    }
    ret(c, added);
}

// Consumes the strips and leaves one record at the head. With winding set, every strip must begin
// at an even position, as it did on its own, so an extra index is added where needed. An empty
// list or a failed allocation answers 0 and leaves the list untouched for the caller to release.
GAME_FUNC(_rpTriStripListJoin, 0x196FC8, SIZE_UNKNOWN) {
    enter(c, 0x196FC8);
    u32 head = arg(c, 0), winding = arg(c, 1);
    u32 first = ld<u32>(c, head);
    if (first == 0) return ret(c, 0);
    u32 fl = rpMeshGlobals::triStripListEntryFreeList.get(c, rp_mesh_globals(c));
    u32 cap = 0;
    // A join adds at most three indices, so six spare per strip is enough.
    for (u32 s = first; s; s = SR::next.get(c, s)) cap += SR::count.get(c, s) + 6;
    u32 j = fl_alloc(c, addr_of::_rpTriStripListJoin, fl);
    if (j == 0) return ret(c, 0);
    SR::count.set(c, j, 0);
    SR::capacity.set(c, j, cap);
    u32 buf = rp_alloc(c, addr_of::_rpTriStripListJoin, 4 * cap, HINT);
    SR::buffer.set(c, j, buf);
    if (buf == 0) {
        call(c, addr_of::_rpTriStripListJoin, rwFreeListFreeFn.get(c), fl, j);
        return ret(c, 0);
    }
    auto take_all = [&](u32 r) {
        for (u32 i = 0, n = SR::count.get(c, r); i < n; i++) append(c, j, ld<u16>(c, SR::buffer.get(c, r) + 2 * i));
        rp_free(c, addr_of::_rpTriStripListJoin, SR::buffer.get(c, r));
        SR::buffer.set(c, r, 0);
    };
    u32 rest = SR::next.get(c, first);
    take_all(first);
    call(c, addr_of::_rpTriStripListJoin, rwFreeListFreeFn.get(c), fl, first);
    while (rest) {
        u32 cnt = SR::count.get(c, j), jb = SR::buffer.get(c, j);
        u16 L = ld<u16>(c, jb + 2 * (cnt - 1)), P = ld<u16>(c, jb + 2 * (cnt - 2));
        auto first_index = [&](u32 r) { return ld<u16>(c, SR::buffer.get(c, r)); };
        u32 r = 0, prev = 0;
        for (u32 s = rest, p = 0; s; p = s, s = SR::next.get(c, s))
            if (first_index(s) == L) {
                r = s, prev = p;
                break;
            }
        // A strip starting with L needs no bridge, as the doubled L already gives triangles
        // without area. It would begin at position cnt, hence one more L if cnt is odd.
        if (r) {
            if ((cnt & 1) && winding) append(c, j, L);
        } else {
            for (u32 s = rest, p = 0; s; p = s, s = SR::next.get(c, s))
                if (first_index(s) == P) {
                    r = s, prev = p;
                    break;
                }
            // Here P is appended first, so the strip begins at cnt + 1 and the parity test is the
            // other way round.
            if (r) {
                append(c, j, P);
                if (!(cnt & 1) && winding) append(c, j, P);
            } else {
                // With no common vertex, L and the new first index are both repeated. For cnt = 5
                // the strip would begin at 7, so one more index moves it to 8.
                r = rest, prev = 0;
                append(c, j, L);
                append(c, j, first_index(r));
                if ((cnt & 1) && winding) append(c, j, first_index(r));
            }
        }
        u32 after = SR::next.get(c, r);
        take_all(r);
        if (prev) SR::next.set(c, prev, after);
        else rest = after;
        call(c, addr_of::_rpTriStripListJoin, rwFreeListFreeFn.get(c), fl, r);
        preempt(c);
    }
    st<u32>(c, head, j);
    SR::next.set(c, j, 0);
    ret(c, 1);
}
