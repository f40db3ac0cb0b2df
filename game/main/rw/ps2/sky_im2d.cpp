// Immediate-mode 2-D primitives on VU1: the vertices are copied unchanged,
// four quadwords each, into VIF chunks of up to 16 primitives, in batches
// of at most the batch limit under one opener call (which makes the
// microprogram resident) and one trailer. Every primitive carries all its
// vertices, so strips, fans and polylines need no restart across chunks.
#include "game/main/rw/ps2/rwsky.h"

namespace {

using CS = RwSkyIm2DCodeSet;

// The vertex address of vertex j (0..v-1) of primitive k of a call.
using VertexOf = u32 (*)(EeCtx* c, u32 verts, u32 idx, u32 centre, u32 k, u32 j);

struct Kind {
    u32 vertices;   // per primitive: 2 lines, 3 triangles
    u32 per_prim;   // quadwords per primitive the opener reserves
    u32 gs_prim;    // LINE, TRIANGLE FAN
    bool lines;
};
constexpr Kind LINES{2, 8, 1, true}, TRIANGLES{3, 12, 5, false};

void put(EeCtx* c, u32 w0, u32 w1, u32 w2, u32 w3) {
    u32 wp = dmaWritePtr.get(c);
    put_qw(c, wp, w0, w1, w2, w3);
    dmaWritePtr.set(c, wp + 16);
}
void copy(EeCtx* c, u32 from) {
    u32 wp = dmaWritePtr.get(c);
    st<u128>(c, wp, ld<u128>(c, from & ~15u));
    dmaWritePtr.set(c, wp + 16);
}

u32 limit_of(EeCtx* c, const Kind& k) { return (u32)(k.lines ? skyIm2DLineBatchMax.get(c) : skyIm2DTriBatchMax.get(c)); }

u32 open_batch(EeCtx* c, u32 at, u32 cs, u32 pass, const Kind& kind, u32 n) {
    u32 code = kind.lines ? CS::lineCode.get(c, cs) : CS::triCode.get(c, cs);
    return call<u32>(c, at, CS::opener.get(c, cs), 3u, kind.per_prim, n, kind.gs_prim, code, pass);
}

// One chunk of `count` primitives from primitive `first`.
void chunk(EeCtx* c, const Kind& kind, VertexOf vx, u32 verts, u32 idx, u32 centre, u32 first, u32 count, bool first_chunk) {
    u32 q = 4 * kind.vertices * count;
    put(c, 0x10000000u + q + 2, 0, 0x04000000u + count, 0x01000404);
    put(c, 0x20000000, 0xC000C000u, 0, 0x7C000000u + 0x8000 + (q << 16));
    for (u32 k = first; k < first + count; k++) {
        for (u32 j = 0; j < kind.vertices; j++) {
            u32 v = vx(c, verts, idx, centre, k, j) & ~15u;
            for (u32 w = 0; w < 4; w++) copy(c, v + 16 * w);
        }
        preempt(c);
    }
    copy(c, first_chunk ? skyIm2DFirstChunkEnd : skyIm2DNextChunkEnd);
}

// The batches of a call of `total` primitives.
void batches(EeCtx* c, u32 at, const Kind& kind, VertexOf vx, u32 total, u32 centre = 0) {
    u32 cs = arg(c, 0), pass = arg(c, 1), verts = arg(c, 2), idx = arg(c, 3);
    u32 limit = limit_of(c, kind), done = 0;
    while (total != 0) {
        u32 n = limit < total ? limit : total;
        if (open_batch(c, at, cs, pass, kind, n) == 0 || n == 0) return;
        total -= n;
        for (u32 left = n, first = done; left != 0;) {
            u32 cc = left < 16 ? left : 16;
            chunk(c, kind, vx, verts, idx, centre, first, cc, first == done);
            first += cc;
            left -= cc;
        }
        done += n;
        call(c, at, closeIm2DPkt);
        preempt(c);
    }
}

u32 index_at(EeCtx* c, u32 idx, u32 i) { return ld<u16>(c, idx + 2 * i); }

u32 v_list2(EeCtx*, u32 v, u32, u32, u32 k, u32 j) { return v + 64 * (2 * k + j); }
u32 v_poly(EeCtx*, u32 v, u32, u32, u32 k, u32 j) { return v + 64 * (k + j); }
u32 v_list3(EeCtx*, u32 v, u32, u32, u32 k, u32 j) { return v + 64 * (3 * k + j); }
// Odd strip triangles swap their last two vertices.
u32 strip_pos(u32 k, u32 j) { return k + ((k & 1) && j ? 3 - j : j); }
u32 v_strip(EeCtx*, u32 v, u32, u32, u32 k, u32 j) { return v + 64 * strip_pos(k, j); }
u32 v_fan(EeCtx*, u32 v, u32, u32, u32 k, u32 j) { return v + 64 * (j == 0 ? 0 : k + j); }
u32 x_list2(EeCtx* c, u32 v, u32 x, u32, u32 k, u32 j) { return v + 64 * index_at(c, x, 2 * k + j); }
u32 x_poly(EeCtx* c, u32 v, u32 x, u32, u32 k, u32 j) { return v + 64 * index_at(c, x, k + j); }
u32 x_list3(EeCtx* c, u32 v, u32 x, u32, u32 k, u32 j) { return v + 64 * index_at(c, x, 3 * k + j); }
u32 x_strip(EeCtx* c, u32 v, u32 x, u32, u32 k, u32 j) { return v + 64 * index_at(c, x, strip_pos(k, j)); }
u32 x_fan(EeCtx* c, u32 v, u32 x, u32 centre, u32 k, u32 j) { return j == 0 ? centre : v + 64 * index_at(c, x, k + j); }
// The single primitives: their vertex arguments, taken before the opener runs.
u32 v_args(EeCtx*, u32 a, u32 b, u32 t, u32, u32 j) { return j == 0 ? a : j == 1 ? b : t; }

u32 strip_count(u32 n) { return n < 3 ? 0 : n - 2; }
// A polyline of fewer than two points has no segment.
u32 poly_count(u32 n) { return n < 2 ? 0 : n - 1; }

// A single line or triangle: one chunk of one primitive.
void single(EeCtx* c, u32 at, const Kind& kind) {
    u32 cs = arg(c, 0), pass = arg(c, 1), a = arg(c, 2), b = arg(c, 3), t = kind.lines ? 0 : arg(c, 4);
    u32 n = limit_of(c, kind) == 0 ? 0 : 1;
    if (open_batch(c, at, cs, pass, kind, n) == 0 || n == 0) return;
    chunk(c, kind, v_args, a, b, t, 0, 1, true);
    call(c, at, closeIm2DPkt);
}

}  // namespace

GAME_FUNC(skyIm2DLine, 0x1DBFC8, SIZE_UNKNOWN) {
    enter(c, 0x1DBFC8);
    single(c, addr_of::skyIm2DLine, LINES);
}
GAME_FUNC(skyIm2DTriangle, 0x1DC130, SIZE_UNKNOWN) {
    enter(c, 0x1DC130);
    single(c, addr_of::skyIm2DTriangle, TRIANGLES);
}
GAME_FUNC(skyIm2DLineList, 0x1DC2E0, SIZE_UNKNOWN) {
    enter(c, 0x1DC2E0);
    batches(c, addr_of::skyIm2DLineList, LINES, v_list2, arg(c, 3) >> 1);
}
GAME_FUNC(skyIm2DPolyLine, 0x1DC670, SIZE_UNKNOWN) {
    enter(c, 0x1DC670);
    batches(c, addr_of::skyIm2DPolyLine, LINES, v_poly, poly_count(arg(c, 3)));
}
GAME_FUNC(skyIm2DTriList, 0x1DCA08, SIZE_UNKNOWN) {
    enter(c, 0x1DCA08);
    batches(c, addr_of::skyIm2DTriList, TRIANGLES, v_list3, arg(c, 3) / 3);
}
GAME_FUNC(skyIm2DTriStrip, 0x1DCC90, SIZE_UNKNOWN) {
    enter(c, 0x1DCC90);
    batches(c, addr_of::skyIm2DTriStrip, TRIANGLES, v_strip, strip_count(arg(c, 3)));
}
GAME_FUNC(skyIm2DTriFan, 0x1DCF40, SIZE_UNKNOWN) {
    enter(c, 0x1DCF40);
    batches(c, addr_of::skyIm2DTriFan, TRIANGLES, v_fan, strip_count(arg(c, 3)));
}
GAME_FUNC(skyIm2DIndexedLineList, 0x1DD1C8, SIZE_UNKNOWN) {
    enter(c, 0x1DD1C8);
    batches(c, addr_of::skyIm2DIndexedLineList, LINES, x_list2, arg(c, 4) >> 1);
}
GAME_FUNC(skyIm2DIndexedPolyLine, 0x1DD578, SIZE_UNKNOWN) {
    enter(c, 0x1DD578);
    batches(c, addr_of::skyIm2DIndexedPolyLine, LINES, x_poly, poly_count(arg(c, 4)));
}
GAME_FUNC(skyIm2DIndexedTriList, 0x1DD928, SIZE_UNKNOWN) {
    enter(c, 0x1DD928);
    batches(c, addr_of::skyIm2DIndexedTriList, TRIANGLES, x_list3, arg(c, 4) / 3);
}
GAME_FUNC(skyIm2DIndexedTriStrip, 0x1DDBE8, SIZE_UNKNOWN) {
    enter(c, 0x1DDBE8);
    batches(c, addr_of::skyIm2DIndexedTriStrip, TRIANGLES, x_strip, strip_count(arg(c, 4)));
}
GAME_FUNC(skyIm2DIndexedTriFan, 0x1DDEB8, SIZE_UNKNOWN) {
    enter(c, 0x1DDEB8);
    u32 total = strip_count(arg(c, 4));
    // The centre's address, once, before the first batch (none without a triangle).
    u32 centre = total ? arg(c, 2) + 64 * index_at(c, arg(c, 3), 0) : 0;
    batches(c, addr_of::skyIm2DIndexedTriFan, TRIANGLES, x_fan, total, centre);
}
