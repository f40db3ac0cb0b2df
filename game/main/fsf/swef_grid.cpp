// The screen-switch effect's cut grid: the edges of a W x H grid over the
// screen, one closed circuit over every open edge (random or a preset), the
// two cutters that run along it one edge per frame, which cells the cuts
// have closed, and the segments the cut lines are drawn from.
#include "game/main/fsf/fsf.h"
#include "runtime/ee/cpu.h"

namespace {
using C = SWEFSwCutter;
// Besides these two results, an edge is -1 while open and 0 when closed from the start. On the
// circuit its low four bits hold the direction of travel and its high four the direction of the
// next edge: 0x21 is travelled in direction 1 and followed by 2. A passing cutter leaves 0x20.
constexpr s32 NO_EDGE = -2, BAD_DIR = -3;

s32 gw(EeCtx* c) { return SWEF_GridW.get(c); }
s32 gh(EeCtx* c) { return SWEF_GridH.get(c); }
// 1 pairs with 3 and 2 with 4: for 4, (5 % 4) + 1 = 2.
s32 opposite(s32 d) { return ((d + 1) % 4) + 1; }
u32 rnd(EeCtx* c, u32 at) { return call<u32>(c, at, addr_of::RND_Godo0); }
s32 rnd_dir(EeCtx* c, u32 at) { return (s32)((rnd(c, at) >> 30) & 3) + 1; }

// The guest address of the edge that leaves (x, y) in direction d, or 0.
u32 edge_at(s32 x, s32 y, s32 d) {
    // Directions 1 to 4 are x + 1, y + 1, x - 1 and y - 1. An edge is stored once, so both its
    // ends reach the same byte: (2, 1) in direction 1 and (3, 1) in direction 3 both give H + 11.
    // Rows are 9 apart because 8 columns have 9 vertices.
    switch (d) {
    case 1: return SWEF_EDGES_H + (u32)(9 * y + x);
    case 2: return SWEF_EDGES_V + (u32)(9 * y + x);
    case 3: return SWEF_EDGES_H + (u32)(9 * y + x - 1);
    case 4: return SWEF_EDGES_V + (u32)(9 * (y - 1) + x);
    default: return 0;
    }
}

s32 get_edge(EeCtx* c, s32 x, s32 y, s32 d) {
    switch (d) {
    case 1: if (x > gw(c) - 1) return NO_EDGE; break;
    case 2: if (y > gh(c) - 1) return NO_EDGE; break;
    case 3: if (x <= 0) return NO_EDGE; break;
    case 4: if (y <= 0) return NO_EDGE; break;
    default: return BAD_DIR;
    }
    // The signed read makes an open edge come back as -1 and not 255.
    return ld<s8>(c, edge_at(x, y, d));
}
void set_edge(EeCtx* c, s32 x, s32 y, s32 d, u8 v) {
    // Only a bad direction is caught; the caller must keep the point on the grid.
    if (u32 a = edge_at(x, y, d)) st<u8>(c, a, v);
}
void or_edge(EeCtx* c, s32 x, s32 y, s32 d, u8 v) {
    // This adds a link to an edge whose high bits are still 0, since it cannot clear old bits.
    if (u32 a = edge_at(x, y, d)) st<u8>(c, a, (u8)(ld<u8>(c, a) | v));
}
void move_point(EeCtx* c, u32 px, u32 py, s32 d) {
    switch (d) {
    case 1: st<s32>(c, px, ld<s32>(c, px) + 1); break;
    case 2: st<s32>(c, py, ld<s32>(c, py) + 1); break;
    case 3: st<s32>(c, px, ld<s32>(c, px) - 1); break;
    case 4: st<s32>(c, py, ld<s32>(c, py) - 1); break;
    default: break;
    }
}
bool has_free_edge(EeCtx* c, s32 x, s32 y) {
    s32 w = gw(c), h = gh(c);
    if (x <= w - 1 && ld<s8>(c, edge_at(x, y, 1)) == -1) return true;
    if (y <= h - 1 && ld<s8>(c, edge_at(x, y, 2)) == -1) return true;
    if (x > 0 && ld<s8>(c, edge_at(x, y, 3)) == -1) return true;
    if (y > 0 && ld<s8>(c, edge_at(x, y, 4)) == -1) return true;
    return false;
}

// A cutter passes the edge in its `dir`: the travel code is cleared, the
// link kept, and the link becomes the next direction.
u8 pass_edge(EeCtx* c, u32 cut) {
    s32 x = C::x.get(c, cut), y = C::y.get(c, cut), d = C::dir.get(c, cut);
    u8 v = (u8)get_edge(c, x, y, d);
    set_edge(c, x, y, d, (u8)(v & 0xF0));
    move_point(c, C::x.at(cut), C::y.at(cut), d);
    // This is the value from before the clearing; callers take the next `dir` from its high four
    // bits.
    return v;
}

void put_segment(EeCtx* c, s32 e, u32 cut) {
    s32 cw = SWEF_CellW.get(c), ch = SWEF_CellH.get(c);
    // A segment takes two floats in each table, its start and its end. Grid points are scaled by
    // the cell size: x 3 with cells 64 wide gives 192.
    u32 o = 8u * (u32)e;
    st<float>(c, SWEF_SEG_X + o, fpu_cvt_s(mul32(C::prevX.get(c, cut), cw)));
    st<float>(c, SWEF_SEG_X + o + 4, fpu_cvt_s(mul32(C::x.get(c, cut), cw)));
    st<float>(c, SWEF_SEG_Y + o, fpu_cvt_s(mul32(C::prevY.get(c, cut), ch)));
    st<float>(c, SWEF_SEG_Y + o + 4, fpu_cvt_s(mul32(C::y.get(c, cut), ch)));
    st<float>(c, SWEF_SEG_Z + o, 65535.0f);
    st<float>(c, SWEF_SEG_Z + o + 4, 65535.0f);
}

// The random circuit: every second border edge closed, then loops walked
// at random from the origin and from each splice point and spliced in.
void build_circuit(EeCtx* c, u32 at, s32 w, s32 h) {
    for (s32 y = 0; y <= h; y++)
        for (s32 x = 0; x <= w; x++) {
            st<s8>(c, SWEF_EDGES_H + (u32)(9 * y + x), -1);
            st<s8>(c, SWEF_EDGES_V + (u32)(9 * y + x), -1);
        }
    // The walk needs an even number of open edges at each vertex. Border vertices between the
    // corners have three, so the pattern takes one from each, and both or none from a corner: with
    // 8 x 6, (8, 0) and (0, 6) lose both.
    for (s32 x = 1; x <= w - 1; x += 2) {
        st<s8>(c, SWEF_EDGES_H + (u32)x, 0);
        st<s8>(c, SWEF_EDGES_H + (u32)(9 * h + ((h & 1) ? x : x - 1)), 0);
    }
    // In total w + h edges are now closed, which leaves 2 * w * h for the circuit, twice
    // SWEF_PieceCount.
    for (s32 y = 0; y <= h - 1; y++) st<s8>(c, SWEF_EDGES_V + (u32)(9 * y + ((y & 1) ? 0 : w)), 0);

    constexpr u32 k = SWEF_CUTTER0;
    C::x.set(c, k, 0);
    C::y.set(c, k, 0);
    // -1 marks that there is no previous edge to link yet.
    C::prevX.set(c, k, -1);
    C::prevY.set(c, k, -1);
    s32 first = -1;
    for (;;) {
        // With even counts the walk can get stuck only at the vertex it began from, so it ends as
        // a closed loop.
        while (has_free_edge(c, C::x.get(c, k), C::y.get(c, k))) {
            s32 x = C::x.get(c, k), y = C::y.get(c, k), d;
            do d = rnd_dir(c, at);
            while (get_edge(c, x, y, d) != -1);
            set_edge(c, x, y, d, (u8)d);
            C::dir.set(c, k, d);
            if (C::prevX.get(c, k) == -1) {
                if (first == -1) first = d;
            } else {
                or_edge(c, C::prevX.get(c, k), C::prevY.get(c, k), C::prevDir.get(c, k), (u8)(d << 4));
            }
            C::prevX.set(c, k, x);
            C::prevY.set(c, k, y);
            C::prevDir.set(c, k, d);
            move_point(c, C::x.at(k), C::y.at(k), d);
            preempt(c);
        }
        // The last edge is linked to the first direction or, after a splice, to the old way out of
        // the splice vertex.
        or_edge(c, C::prevX.get(c, k), C::prevY.get(c, k), C::prevDir.get(c, k), (u8)(first << 4));
        // A single row has no inner vertices, and its one loop is already the whole circuit.
        if (h < 2) return;

        s32 sx = -1, sy = -1;
        for (s32 y = 1; y <= h - 1 && sx < 0; y++)
            for (s32 x = 1; x <= w - 1; x++) {
                s32 free = 0, used = 0;
                for (s32 d = 1; d <= 4; d++) {
                    s32 v = get_edge(c, x, y, d);
                    free += v == -1;
                    used += v > 0;
                }
                // The circuit has passed this vertex once and left two edges open. Border vertices
                // need no search: they have at most two open edges, and one pass uses both.
                if (used == 2 && free == 2) {
                    sx = x, sy = y;
                    break;
                }
            }
        if (sx < 0) return;

        auto used = [&](s32 d) { return get_edge(c, sx, sy, d) > 0; };
        s32 d1, d2;
        if (used(1)) d1 = 1, d2 = used(2) ? 2 : used(3) ? 3 : 4;
        else if (used(2)) d1 = 2, d2 = used(3) ? 3 : 4;
        else d1 = 3, d2 = 4;
        // d1 must be the edge leading into the vertex. An edge on side 3 does so when travelled in
        // direction 1, the opposite of its side.
        if ((get_edge(c, sx, sy, d1) & 0xF) != opposite(d1)) std::swap(d1, d2);
        // The old link is cleared because or_edge can only add bits; the next walk's first step
        // writes the new one.
        set_edge(c, sx, sy, d1, (u8)(get_edge(c, sx, sy, d1) & 0x0F));
        first = d2;
        C::x.set(c, k, sx);
        C::y.set(c, k, sy);
        C::prevX.set(c, k, sx);
        C::prevY.set(c, k, sy);
        // The previous point becomes the far end of the incoming edge, so the walk links its first
        // direction to that edge as if it had just come along it.
        move_point(c, C::prevX.at(k), C::prevY.at(k), d1);
        C::prevDir.set(c, k, opposite(d1));
        C::dir.set(c, k, opposite(d1));
    }
}
}  // namespace

// The layouts keep to 1 to 8 columns (an even number, so that every vertex
// has an even number of open edges) and 1 to 6 rows; anything else is
// brought inside those limits.
SwefLayout swef_clamp_layout(s32 w, s32 h) {
    SwefLayout l{w, h, false};
    if (l.w < 2) l.w = 2;
    if (l.w > (s32)SWEF_MAX_W) l.w = SWEF_MAX_W;
    // The upper limit is even, so rounding up after it cannot exceed it: 7 becomes 8.
    if (l.w & 1) l.w++;
    if (l.h < 1) l.h = 1;
    if (l.h > (s32)SWEF_MAX_H) l.h = SWEF_MAX_H;
    l.clamped = l.w != w || l.h != h;
    return l;
}

// (x, y) -> 1 when an edge of the vertex is still open.
GAME_FUNC(SWEF_SwHasFreeEdge, 0x1022D0, SIZE_UNKNOWN) {
    enter(c, 0x1022D0);
    ret(c, has_free_edge(c, arg<s32>(c, 0), arg<s32>(c, 1)) ? 1 : 0);
}

GAME_FUNC(SWEF_SwOrEdge, 0x1023C8, SIZE_UNKNOWN) {
    enter(c, 0x1023C8);
    or_edge(c, arg<s32>(c, 0), arg<s32>(c, 1), arg<s32>(c, 2), arg<u8>(c, 3));
}

GAME_FUNC(SWEF_SwMovePoint, 0x102488, SIZE_UNKNOWN) {
    enter(c, 0x102488);
    // The first two arguments are guest addresses of x and y, which are changed in place.
    move_point(c, arg(c, 0), arg(c, 1), arg<s32>(c, 2));
}

GAME_FUNC(SWEF_SwSetEdge, 0x102500, SIZE_UNKNOWN) {
    enter(c, 0x102500);
    set_edge(c, arg<s32>(c, 0), arg<s32>(c, 1), arg<s32>(c, 2), arg<u8>(c, 3));
}

// (x, y, d) -> the edge's value, -2 off the grid, -3 for a bad direction.
GAME_FUNC(SWEF_SwGetEdge, 0x1025A0, SIZE_UNKNOWN) {
    enter(c, 0x1025A0);
    ret(c, get_edge(c, arg<s32>(c, 0), arg<s32>(c, 1), arg<s32>(c, 2)));
}

// (param): the grid's sizes and its circuit.
GAME_FUNC(SWEF_SwMakeGrid, 0x102688, SIZE_UNKNOWN) {
    enter(c, 0x102688);
    u32 param = arg(c, 0);
    s32 w0 = SWEFSwParam::columns.get(c, param), h0 = SWEFSwParam::rows.get(c, param);
    SwefLayout l = swef_clamp_layout(w0, h0);
    if (l.clamped) rt_log("swef", "switch layout %d x %d is outside the grid's limits; using %d x %d", w0, h0, l.w, l.h);
    SWEF_GridW.set(c, (s8)l.w);
    SWEF_GridH.set(c, (s8)l.h);
    SWEF_CellW.set(c, (s8)((l.w + 511) / l.w));
    // Rounding up keeps the screen covered when the rows do not divide it: 6 rows give 453 / 6 =
    // 75, and 6 * 75 = 450 reaches past 448.
    SWEF_CellH.set(c, (s8)((l.h + 447) / l.h));
    SWEF_PieceCount.set(c, (s8)(l.w * l.h));
    if (u8 n = SWEFSwParam::preset.get(c, param)) {
        // Presets count from 1, and 0 asks for a random circuit. A 12-byte entry points to the
        // horizontal edges, the vertical edges and the cutters' start data. The sizes still come
        // from the param, so they must match the preset.
        u32 e = SWEF_GRID_PRESETS + 12u * (n - 1u);
        call(c, addr_of::SWEF_SwMakeGrid, addr_of::memcpy, SWEF_EDGES_H, ld<u32>(c, e), SWEF_EDGE_BYTES);
        call(c, addr_of::SWEF_SwMakeGrid, addr_of::memcpy, SWEF_EDGES_V, ld<u32>(c, e + 4), SWEF_EDGE_BYTES);
        return;
    }
    build_circuit(c, addr_of::SWEF_SwMakeGrid, l.w, l.h);
}

// (param): the two cutters placed on the circuit, their first segments stored.
GAME_FUNC(SWEF_SwStartCutters, 0x102D78, SIZE_UNKNOWN) {
    enter(c, 0x102D78);
    u32 param = arg(c, 0);
    s32 w = gw(c), h = gh(c), n = SWEF_PieceCount.get(c);
    constexpr u32 k0 = SWEF_CUTTER0, k1 = SWEF_CUTTER1;
    for (s32 y = 0; y < h; y++)
        for (s32 x = 0; x < w; x++) st<u8>(c, SWEF_CELL_MARKS + (u32)(8 * y + x), 0);
    if (u8 p = SWEFSwParam::preset.get(c, param)) {
        u32 start = ld<u32>(c, SWEF_GRID_PRESETS + 12u * (p - 1u) + 8);
        for (u32 i = 0; i < 2; i++) {
            // The start data is four signed bytes per cutter: x, y, the previous direction and the
            // direction of the first edge. That edge is passed at once, and its link replaces the
            // direction.
            u32 k = i ? k1 : k0, s = start + 4 * i;
            s32 x = ld<s8>(c, s), y = ld<s8>(c, s + 1);
            C::x.set(c, k, x);
            C::y.set(c, k, y);
            C::prevX.set(c, k, x);
            C::prevY.set(c, k, y);
            C::prevDir.set(c, k, ld<s8>(c, s + 2));
            C::dir.set(c, k, ld<s8>(c, s + 3));
            C::dir.set(c, k, (pass_edge(c, k) & 0xF0) >> 4);
        }
    } else {
        s32 x, y;
        // One random bit chooses between the sides and the top or bottom. Scaling a 16-bit value
        // bounds y: with h 6, 5 * 65535 >> 16 is 4, so y is at most 5.
        if (!(rnd(c, addr_of::SWEF_SwStartCutters) >> 31)) {
            x = (rnd(c, addr_of::SWEF_SwStartCutters) >> 31) ? w : 0;
            y = 1 + (s32)(((u32)(h - 1) * (rnd(c, addr_of::SWEF_SwStartCutters) >> 16)) >> 16);
        } else {
            x = (s32)(((u32)(w + 1) * (rnd(c, addr_of::SWEF_SwStartCutters) >> 16)) >> 16);
            y = (rnd(c, addr_of::SWEF_SwStartCutters) >> 31) ? h : 0;
        }
        // build_circuit leaves two corners without edges: (w, 0) and (w, h) for an odd h, (w, 0)
        // and (0, h) for an even one. The search below would not end there, so x is drawn again
        // from the rest of the row.
        bool odd_h = h & 1;
        if (odd_h && x == w && (y == 0 || y == h))
            x = (s32)(((u32)w * (rnd(c, addr_of::SWEF_SwStartCutters) >> 16)) >> 16);
        else if (!odd_h && x == 0 && y == h)
            x = 1 + (s32)(((u32)w * (rnd(c, addr_of::SWEF_SwStartCutters) >> 16)) >> 16);
        else if (!odd_h && x == w && y == 0) x = (s32)(((u32)w * (rnd(c, addr_of::SWEF_SwStartCutters) >> 16)) >> 16);
        C::x.set(c, k0, x);
        C::y.set(c, k0, y);
        C::prevX.set(c, k0, x);
        C::prevY.set(c, k0, y);
        s32 d;
        u8 v;
        // The edge must lead away from the point in its own direction of travel. A closed edge
        // gives 0 and one off the grid 0xFE, whose low bits match no direction.
        do {
            d = rnd_dir(c, addr_of::SWEF_SwStartCutters);
            v = (u8)get_edge(c, x, y, d);
        } while ((v & 0xF) != d);
        set_edge(c, x, y, d, (u8)(v & 0xF0));
        move_point(c, C::x.at(k0), C::y.at(k0), d);
        C::x.set(c, k1, C::x.get(c, k0));
        C::y.set(c, k1, C::y.get(c, k0));
        C::prevDir.set(c, k0, d);
        C::dir.set(c, k0, (v & 0xF0) >> 4);
        C::dir.set(c, k1, (v & 0xF0) >> 4);

        // Cutter 1 is to start N edges ahead, half of the random circuit. Walking it there wipes
        // travel codes, so the tables are saved and put back. The save comes after cutter 0's
        // first edge, which therefore stays cut.
        call(c, addr_of::SWEF_SwStartCutters, addr_of::memcpy, SWEF_EDGES_H_COPY, SWEF_EDGES_H, SWEF_EDGE_BYTES);
        call(c, addr_of::SWEF_SwStartCutters, addr_of::memcpy, SWEF_EDGES_V_COPY, SWEF_EDGES_V, SWEF_EDGE_BYTES);
        for (s32 i = 0; i < n; i++) {
            C::prevX.set(c, k1, C::x.get(c, k1));
            C::prevY.set(c, k1, C::y.get(c, k1));
            C::prevDir.set(c, k1, C::dir.get(c, k1));
            C::dir.set(c, k1, (pass_edge(c, k1) & 0xF0) >> 4);
        }
        call(c, addr_of::SWEF_SwStartCutters, addr_of::memcpy, SWEF_EDGES_H, SWEF_EDGES_H_COPY, SWEF_EDGE_BYTES);
        call(c, addr_of::SWEF_SwStartCutters, addr_of::memcpy, SWEF_EDGES_V, SWEF_EDGES_V_COPY, SWEF_EDGE_BYTES);
    }
    put_segment(c, 0, k0);
    put_segment(c, 1, k1);
    SWEF_SegCount.set(c, 2);
}

// (work, unused): both cutters one edge on, newly closed cells listed in
// row order, and two segments appended until 2N are stored.
GAME_FUNC(SWEF_SwStepCutters, 0x1035E8, SIZE_UNKNOWN) {
    enter(c, 0x1035E8);
    constexpr u32 k0 = SWEF_CUTTER0, k1 = SWEF_CUTTER1;
    for (u32 k : {k0, k1}) {
        // The previous points are taken before the moves, as the new segments run from them.
        C::prevDir.set(c, k, C::dir.get(c, k));
        C::prevX.set(c, k, C::x.get(c, k));
        C::prevY.set(c, k, C::y.get(c, k));
    }
    u8 c0 = pass_edge(c, k0);
    u8 c1 = pass_edge(c, k1);
    C::dir.set(c, k0, (c0 & 0xF0) >> 4);
    C::dir.set(c, k1, (c1 & 0xF0) >> 4);

    s32 w = gw(c), h = gh(c), n = SWEF_PieceCount.get(c);
    // An edge counts as cut without a travel code, whether a cutter passed it or it was closed
    // from the start.
    auto cut = [&](u32 a) { return (ld<u8>(c, a) & 0xF) == 0; };
    for (s32 y = 0; y < h; y++) {
        u32 count = SWEF_EnclosedCount.get(c);
        for (s32 x = 0; x < w; x++) {
            u32 mark = SWEF_CELL_MARKS + (u32)(8 * y + x);
            if (ld<u8>(c, mark) != 0) continue;
            if (!cut(SWEF_EDGES_H + (u32)(9 * y + x)) || !cut(SWEF_EDGES_H + (u32)(9 * (y + 1) + x)) ||
                !cut(SWEF_EDGES_V + (u32)(9 * y + x)) || !cut(SWEF_EDGES_V + (u32)(9 * y + x + 1)))
                continue;
            // The list holds cell numbers by row: x 3, y 2 with w 8 is 19. Once it is full, cells
            // are still marked and counted but not stored.
            if (count < SWEF_SW_PIECES) st<u8>(c, SWEF_ENCLOSE_LIST + count, (u8)(y * w + x));
            st<u8>(c, mark, 1);
            count++;
        }
        SWEF_EnclosedCount.set(c, (u8)count);
    }
    s32 p = SWEF_SegCount.get(c);
    // Starting from 2, the 2N places are full after N - 1 calls; later calls still move the
    // cutters.
    if (p < 2 * n) {
        put_segment(c, p, k0);
        put_segment(c, p + 1, k1);
        SWEF_SegCount.set(c, p + 2);
    }
}
