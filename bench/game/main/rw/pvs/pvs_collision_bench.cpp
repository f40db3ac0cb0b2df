// The collision line query and the closest-point routine of the visibility
// sets against plain host code in the same run: 1,000 segments through
// _rpCollisionWorldForAllLineIntersections on a world of 16 sectors and
// 4,096 triangles with collision trees, against a host loop testing every
// triangle; and _rpPVSTriangleClosestPoint against a plain closest point
// on host floats.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "game/main/rw/collision/rpcollision.h"
#include "game/main/rw/core/rwcore.h"
#include "game/main/rw/pvs/rppvs.h"

#include "bench/common/coll_world_fixture.h"

namespace {

// Front-face Moller-Trumbore on host floats.
bool host_hit(const V& s, const V& d, const std::array<V, 3>& t) {
    // Nothing is divided: u, v and tt all stay scaled by det, so they are compared with 0 and det
    // rather than with 0 and 1.
    V e1, e2, pv, tv, qv;
    for (int i = 0; i < 3; i++) e1[i] = t[1][i] - t[0][i], e2[i] = t[2][i] - t[0][i], tv[i] = s[i] - t[0][i];
    pv = {d[1] * e2[2] - d[2] * e2[1], d[2] * e2[0] - d[0] * e2[2], d[0] * e2[1] - d[1] * e2[0]};
    float det = e1[0] * pv[0] + e1[1] * pv[1] + e1[2] * pv[2];
    // Drops back faces, and segments parallel to the triangle, where det is 0. The tests below
    // rely on det being positive.
    if (det <= 0) return false;
    float u = tv[0] * pv[0] + tv[1] * pv[1] + tv[2] * pv[2];
    if (u < 0 || u > det) return false;
    qv = {tv[1] * e1[2] - tv[2] * e1[1], tv[2] * e1[0] - tv[0] * e1[2], tv[0] * e1[1] - tv[1] * e1[0]};
    float v = d[0] * qv[0] + d[1] * qv[1] + d[2] * qv[2];
    if (v < 0 || u + v > det) return false;
    float tt = e2[0] * qv[0] + e2[1] * qv[1] + e2[2] * qv[2];
    // d is the whole segment, end minus start, so tt between 0 and det means the crossing lies
    // between its two ends.
    return tt >= 0 && tt <= det;
}

void BM_WorldLines_Translated(benchmark::State& state) {
    World& w = world();
    for (auto _ : state) {
        // Cleared on each pass, so the counter reports the hits of one pass however many
        // iterations run.
        hits_seen = 0;
        for (int i = 0; i < SEGMENTS; i++)
            call(w.c, 0, _rpCollisionWorldForAllLineIntersections, WORLD, SEGS + 32u * (u32)i, CB, 0u);
        benchmark::DoNotOptimize(hits_seen);
    }
    state.counters["hits"] = hits_seen;
}
BENCHMARK(BM_WorldLines_Translated)->Unit(benchmark::kMillisecond);

void BM_WorldLines_HostBruteForce(benchmark::State& state) {
    World& w = world();
    u32 hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (auto& sg : w.segs) {
            V d{sg[1][0] - sg[0][0], sg[1][1] - sg[0][1], sg[1][2] - sg[0][2]};
            // Every triangle is tested with no early exit, since all the hits of a segment are
            // counted.
            for (auto& t : w.tris) hits += host_hit(sg[0], d, t);
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
}
// goal: BM_WorldLines_Translated within 0.5x of BM_WorldLines_HostBruteForce
BENCHMARK(BM_WorldLines_HostBruteForce)->Unit(benchmark::kMillisecond);

// Guest scratch memory: 36 bytes of vertices, then 12 each of vertex pointers, normal and point,
// spaced so that none overlaps the next.
constexpr u32 CP_VERTS = 0x00B80000, CP_PTRS = 0x00B80040, CP_NORMAL = 0x00B80050, CP_POINT = 0x00B80060;

void BM_ClosestPoint_Translated(benchmark::State& state) {
    World& w = world();
    EeCtx* c = w.c;
    w.put(CP_VERTS, {0, 0, 0}), w.put(CP_VERTS + 12, {1, 0, 0}), w.put(CP_VERTS + 24, {0, 1, 0});
    for (u32 i = 0; i < 3; i++) st<u32>(c, CP_PTRS + 4 * i, CP_VERTS + 12 * i);
    w.put(CP_NORMAL, {0, 0, 1});
    float sum = 0;
    int k = 0;
    for (auto _ : state) {
        // x runs from -0.5 to 1.3 and y from -0.4 to 0.8. As 7 and 5 share no factor, the points
        // repeat only after 35 steps, and they fall both inside and outside the triangle.
        w.put(CP_POINT, {(float)(k % 7) * 0.3f - 0.5f, (float)(k % 5) * 0.3f - 0.4f, 0.5f});
        k++;
        sum += call<float>(c, 0, _rpPVSTriangleClosestPoint, CP_PTRS, CP_NORMAL, CP_POINT);
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_ClosestPoint_Translated);

// The plain closest point: project, then the nearest edge point.
float host_closest(V p, const std::array<V, 3>& t) {
    auto sub = [](V a, V b) { return V{a[0] - b[0], a[1] - b[1], a[2] - b[2]}; };
    auto dot = [](V a, V b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
    V ab = sub(t[1], t[0]), ac = sub(t[2], t[0]), ap = sub(p, t[0]);
    float d1 = dot(ab, ap), d2 = dot(ac, ap);
    // Nearest to corner t[0]. Like every return here, this is the squared distance, not the point.
    if (d1 <= 0 && d2 <= 0) return dot(ap, ap);
    V bp = sub(p, t[1]);
    float d3 = dot(ab, bp), d4 = dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return dot(bp, bp);
    float vc = d1 * d4 - d3 * d2;
    // Beside edge ab, with the foot of the perpendicular between its ends. For p = (0.4, -0.4,
    // 0.5), d1 = 0.4, d3 = -0.6 and vc = -0.4, so v = 0.4 and the result is 0.16 + 0.25 = 0.41.
    if (vc <= 0 && d1 >= 0 && d3 <= 0) {
        float v = d1 / (d1 - d3);
        V q = sub(ap, V{ab[0] * v, ab[1] * v, ab[2] * v});
        return dot(q, q);
    }
    V cp = sub(p, t[2]);
    float d5 = dot(ab, cp), d6 = dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return dot(cp, cp);
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) {
        float ww = d2 / (d2 - d6);
        V q = sub(ap, V{ac[0] * ww, ac[1] * ww, ac[2] * ww});
        return dot(q, q);
    }
    float va = d3 * d6 - d5 * d4;
    // d4 - d3 and d5 - d6 are the projections on edge bc measured from either end, so both being
    // non-negative puts the foot on the edge.
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
        float ww = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        V bc = sub(t[2], t[1]);
        V q = sub(bp, V{bc[0] * ww, bc[1] * ww, bc[2] * ww});
        return dot(q, q);
    }
    // Only points over the interior get here. For p = (0.1, 0.2, 0.5) va, vb and vc are 0.7, 0.1
    // and 0.2, so q is (0, 0, 0.5) and the result 0.25.
    float den = 1 / (va + vb + vc), v = vb * den, ww = vc * den;
    V q = sub(ap, V{ab[0] * v + ac[0] * ww, ab[1] * v + ac[1] * ww, ab[2] * v + ac[2] * ww});
    return dot(q, q);
}

void BM_ClosestPoint_Host(benchmark::State& state) {
    std::array<V, 3> t{V{0, 0, 0}, V{1, 0, 0}, V{0, 1, 0}};
    float sum = 0;
    int k = 0;
    for (auto _ : state) {
        // Must stay the same sequence, on the same triangle, as in BM_ClosestPoint_Translated, or
        // the two times are not comparable.
        V p{(float)(k % 7) * 0.3f - 0.5f, (float)(k % 5) * 0.3f - 0.4f, 0.5f};
        // Makes the point opaque to the compiler, which could otherwise work out part of the
        // inlined routine ahead of time.
        benchmark::DoNotOptimize(p);
        k++;
        sum += host_closest(p, t);
    }
    benchmark::DoNotOptimize(sum);
}
// goal: BM_ClosestPoint_Translated within 3x of BM_ClosestPoint_Host
BENCHMARK(BM_ClosestPoint_Host);

}  // namespace
