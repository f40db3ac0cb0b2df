// The 3-D layer's render pass and the collision sphere query against plain
// host code in the same run: B3D_Main drawing one camera with 1,000 2-D
// prims in layers 0 and 2 and 64 translucent atomics, the engine's drawing
// calls answered at once, against a host loop that prepares, sorts and
// walks the same on host structs; and 1,000 sphere queries through
// RpCollisionWorldForAllIntersections on a world of 16 sectors and 4,096
// triangles with collision trees, against a host loop testing every
// triangle.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "game/main/b3d/b3d.h"
#include "game/main/rw/collision/rpcollision.h"
#include "game/main/rw/core/rwcore.h"
#include "game/main/rw/engine/rwengine.h"

#include "bench/common/coll_world_fixture.h"

namespace {

// ---- Sphere queries -------------------------------------------------------------

constexpr u32 SPHERES = 0x00B40000;
constexpr int QUERIES = 1000;
constexpr float RADIUS = 0.3f;

// Both sphere benchmarks call this, and the static flag makes only the first call write. The fixed
// seed 9 gives the same spheres in each run. A record takes 32 bytes with the centre at 0, the
// radius at 12 and the type at 24, so the 1,000 records fill 32,000 bytes from SPHERES.
void make_spheres() {
    static bool made = false;
    if (made) return;
    made = true;
    World& w = world();
    std::mt19937 g(9);
    std::uniform_real_distribution<float> ux(0.0f, (float)SECTORS), uy(0.0f, 4.0f);
    for (int i = 0; i < QUERIES; i++) {
        u32 p = SPHERES + 32u * (u32)i;
        w.put(p, {ux(g), uy(g), uy(g)});
        st<float>(w.c, p + 12, RADIUS);
        st<s32>(w.c, p + 24, rpINTERSECTSPHERE);
    }
}

void BM_WorldSpheres_Translated(benchmark::State& state) {
    World& w = world();
    make_spheres();
    for (auto _ : state) {
        // Reset in each iteration, so the counter shows the hits of one pass over the spheres and
        // not a sum that grows with the iteration count.
        hits_seen = 0;
        for (int i = 0; i < QUERIES; i++)
            call(w.c, 0, RpCollisionWorldForAllIntersections, WORLD, SPHERES + 32u * (u32)i, CB, 0u);
        benchmark::DoNotOptimize(hits_seen);
    }
    state.counters["hits"] = hits_seen;
}
BENCHMARK(BM_WorldSpheres_Translated)->Unit(benchmark::kMillisecond);

// The squared distance from p to triangle t (closest point by regions).
float host_dist2(V p, const std::array<V, 3>& t) {
    auto sub = [](V a, V b) { return V{a[0] - b[0], a[1] - b[1], a[2] - b[2]}; };
    auto dot = [](V a, V b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
    auto along = [&](V o, V d, float s) { return V{o[0] + d[0] * s, o[1] + d[1] * s, o[2] + d[2] * s}; };
    // Worked case: corners (0,0,0), (1,0,0), (0,1,0) and p (0.25,0.25,0.5) give d1 = d2 = 0.25, d3
    // = d6 = -0.75 and d4 = d5 = 0.25. Then vc = vb = 0.25 and va = 0.5, so the face branch runs
    // with den = 1, q is (0.25,0.25,0) and the result is 0.25, a miss for RADIUS.
    V ab = sub(t[1], t[0]), ac = sub(t[2], t[0]), ap = sub(p, t[0]);
    float d1 = dot(ab, ap), d2 = dot(ac, ap);
    V q;
    // Both projections at or below zero put p behind corner t[0] along both edges, so that corner
    // is the closest point and the rest can be skipped.
    if (d1 <= 0 && d2 <= 0) q = t[0];
    else {
        V bp = sub(p, t[1]);
        float d3 = dot(ab, bp), d4 = dot(ac, bp);
        V cp = sub(p, t[2]);
        float d5 = dot(ab, cp), d6 = dot(ac, cp);
        // Each product difference is the unscaled weight of one corner. A weight at or below zero
        // means that p lies on the outer side of the edge opposite that corner.
        float vc = d1 * d4 - d3 * d2, vb = d5 * d2 - d1 * d6, va = d3 * d6 - d5 * d4;
        // The tests run in order and the face case is what is left over. The edge divisors are
        // squared edge lengths, for example d1 - d3 = ab·ab, so they need edges of nonzero length.
        if (d3 >= 0 && d4 <= d3) q = t[1];
        else if (vc <= 0 && d1 >= 0 && d3 <= 0) q = along(t[0], ab, d1 / (d1 - d3));
        else if (d6 >= 0 && d5 <= d6) q = t[2];
        else if (vb <= 0 && d2 >= 0 && d6 <= 0) q = along(t[0], ac, d2 / (d2 - d6));
        else if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
            q = along(t[1], sub(t[2], t[1]), (d4 - d3) / ((d4 - d3) + (d5 - d6)));
        else {
            // The three weights add up to the squared length of the cross product of ab and ac, so
            // the division needs a triangle with some area.
            float den = 1.0f / (va + vb + vc);
            q = along(along(t[0], ab, vb * den), ac, vc * den);
        }
    }
    V d = sub(p, q);
    return dot(d, d);
}

void BM_WorldSpheres_HostBruteForce(benchmark::State& state) {
    World& w = world();
    make_spheres();
    u32 hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (int i = 0; i < QUERIES; i++) {
            u32 p = SPHERES + 32u * (u32)i;
            V ctr{ld<float>(w.c, p), ld<float>(w.c, p + 4), ld<float>(w.c, p + 8)};
            // Comparing squared distances avoids a square root. Each comparison adds 0 or 1, so a
            // sphere that touches three triangles counts as three hits.
            for (auto& t : w.tris) hits += host_dist2(ctr, t) <= RADIUS * RADIUS;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
}
// goal: BM_WorldSpheres_Translated within 0.5x of BM_WorldSpheres_HostBruteForce
BENCHMARK(BM_WorldSpheres_HostBruteForce)->Unit(benchmark::kMillisecond);

// ---- The render pass -----------------------------------------------------------

constexpr int PRIMS = 1000, ATOMICS = 64, BUCKETS = 256;
// ATOMS and FRAMES are arrays with a step of 0x100 bytes, and the next base lies 0x10000 above
// each. There is room for 256 records, so a larger ATOMICS would run into the next block.
constexpr u32 POOLS = 0x00C00000, RWCAM = 0x00C80000, CLUMP = 0x00C80400, ATOMS = 0x00C90000,
              FRAMES = 0x00CA0000, SCENE_WORLD = 0x00CB0000;
// The bench's own functions, in the page of the project's own addresses.
constexpr u32 F_DEV_SET = 0x00011E10, F_DEV_GET = 0x00011E20;

u32 drawn = 0;
// Shared by dev_set and dev_get, so a state that the render pass sets is read back with the same
// value. It starts at zero and carries over from one iteration to the next.
s32 dev_state[32];
void instant(EeCtx* c) { ret(c, arg(c, 0)); }
// Counts calls and not prims: a batch call adds one, however many prims it carries.
void counted(EeCtx* c) {
    drawn++;
    ret(c, arg(c, 0));
}
void dev_set(EeCtx* c) {
    u32 s = arg(c, 0);
    // A state number of 32 or more is dropped, yet the call still returns 1, and dev_get later
    // answers 0 for it.
    if (s < 32) dev_state[s] = arg<s32>(c, 1);
    ret(c, 1);
}
void dev_get(EeCtx* c) {
    u32 s = arg(c, 0);
    st<s32>(c, arg(c, 1), s < 32 ? dev_state[s] : 0);
    ret(c, 1);
}
// The world walk: the alpha sort callback gets the one clump.
void world_clumps(EeCtx* c) {
    u32 w = arg(c, 0), cb = arg(c, 1), d = arg(c, 2);
    // Any other callback is not called at all, as if the world held no clumps.
    if (cb == addr_of::B3D_ClumpAlphaSortCB) call(c, 0, cb, CLUMP, d);
    ret(c, w);
}
void clump_atomics(EeCtx* c) {
    u32 k = arg(c, 0), cb = arg(c, 1), d = arg(c, 2);
    // Every clump address gets the same 64 atomics, and the callback's result is ignored, so it
    // can't end the walk early.
    for (int i = 0; i < ATOMICS; i++) call(c, 0, cb, ATOMS + 0x100u * (u32)i, d);
    ret(c, k);
}
// Copies n points of 12 bytes word by word and reads no matrix argument, so coordinates come out
// unchanged. Two points, for example, take six word copies.
void transform_copy(EeCtx* c) {
    u32 out = arg(c, 0), in = arg(c, 1), n = arg(c, 2);
    for (u32 i = 0; i < 12 * n; i += 4) wr32(c, out + i, rd32(c, in + i));
    ret(c, out);
}

// Holds the context and the function table for the render benchmark. The global rt_functab points
// into this table once the constructor has run, so the object must stay alive and the vector must
// not grow afterwards.
struct Pass {
    EeCtx ctx{};
    EeCtx* c = &ctx;
    std::vector<FuncTabEntry> table;

    // Replaces the function of a known address in place, or appends a new entry with size 16.
    // Appending breaks the address order, so the table has to be sorted after the last call.
    void over(u32 addr, GuestFn fn, const char* name) {
        for (auto& e : table)
            if (e.addr == addr) {
                e.fn = fn;
                return;
            }
        table.push_back({addr, 16, fn, name});
    }
    Pass() {
        World& w = world();  // the same guest memory and functions
        (void)w;
        c->r[R_SP].d[0] = BENCH_STACK;
        const FuncTabEntry* cur = rt_functab;
        table.assign(cur, cur + rt_functab_count);
        // B3D_RenderAtomic is in this group and not in the counted one, so atomics never show up
        // in drawn.
        for (u32 a : {addr_of::_rwDMAWaitQueue, addr_of::RwFrameUpdateObjects, addr_of::RwCameraSetProjection,
                      addr_of::RwCameraBeginUpdate, addr_of::RwCameraEndUpdate, addr_of::RpWorldAddCamera,
                      addr_of::RpWorldRemoveCamera, addr_of::RpWorldRender, addr_of::RpPVSQuery,
                      addr_of::RpWorldForAllLights, addr_of::RpAtomicGetWorldBoundingSphere,
                      addr_of::RwCameraFrustumTestSphere, addr_of::RwFrameGetLTM, addr_of::B3D_RenderAtomic})
            over(a, instant, "instant");
        for (u32 a : {addr_of::B3D_Draw2DSprite, addr_of::B3D_Draw2DSpriteBatch, addr_of::B3D_Draw2DQuad,
                      addr_of::B3D_Draw2DQuadBatch})
            over(a, counted, "counted");
        over(F_DEV_SET, dev_set, "dev_set");
        over(F_DEV_GET, dev_get, "dev_get");
        over(addr_of::RpWorldForAllClumps, world_clumps, "world_clumps");
        over(addr_of::RpClumpForAllAtomics, clump_atomics, "clump_atomics");
        over(addr_of::RwV3dTransformPoints, transform_copy, "transform_copy");
        // Sorting and taking data() come after the last override, because an append could move the
        // vector's storage and leave rt_functab pointing at freed memory.
        rt_functab_sort(table.data(), (int)table.size());
        rt_functab = table.data();
        rt_functab_count = (int)table.size();
        // Pools: one scene, one camera, the prims and the buckets.
        const s32 counts[12] = {1, 0, 0, 0, 0, 0, 0, 1, PRIMS, 0, 0, BUCKETS};
        u32 base = POOLS;
        // The pools lie back to back from POOLS, each base moving on by count times slot size. A
        // pool with count 0 takes no room, so pools 1 to 7 all start right after the single slot
        // of pool 0.
        for (u32 i = 0; i < 12; i++) {
            st<u32>(c, B3D_POOLS + 4 * i, base);
            st<s32>(c, B3D_POOL_COUNTS + 4 * i, counts[i]);
            base += (u32)counts[i] * B3D_POOL_SLOT_SIZE[i];
        }
        // The list heads must be empty before the camera is hooked in and the prims are linked
        // below; clearing them later would drop those entries.
        for (Global<u32> h : {B3D_ModelHead, B3D_CameraHead, B3D_LightHead, B3D_PrimHead, B3D_ParticleHead, B3D_DmaHead})
            h.set(c, 0);
        B3D_Stopped.set(c, 0);
        // Must match the 0x60 used below when the translucent flag is written into each atomic.
        B3DAtomicExtOffset.set(c, 0x60);
        // Depth runs backwards here: the near plane has the larger value. The host loop uses the
        // same two numbers as zn and zf.
        rwDeviceZNear.set(c, 16777215.0f);
        rwDeviceZFar.set(c, 256.0f);
        wr32(c, RW_DEVICE_SET_RENDER_STATE_SLOT, F_DEV_SET);
        wr32(c, RW_DEVICE_GET_RENDER_STATE_SLOT, F_DEV_GET);
        B3DDisplayRaster.set(c, 0x00CC0000);
        st<s32>(c, 0x00CC0000 + 12, 640);
        st<s32>(c, 0x00CC0000 + 16, 448);
        st<u32>(c, B3D_ScenePool.get(c), SCENE_WORLD);
        u32 k = B3D_CameraPool.get(c);
        // Clears the first 128 bytes of the camera slot, so that fields not set below read as zero
        // and not as old memory.
        for (u32 i = 0; i < 128; i += 4) st<u32>(c, k + i, 0);
        B3DCamera::camera.set(c, k, RWCAM);
        B3DCamera::clump.set(c, k, CLUMP);
        B3DCamera::rootMatrix.set(c, k, CLUMP + 0x100);
        B3DCamera::flags.set(c, k, 0x0001);
        B3DCamera::targetTexture.set(c, k, -1);
        // The clip range 1 to 101 is also written into RWCAM below, spans the random depths and is
        // repeated as near and far in the host loop. Change all of them together.
        B3DCamera::nearClip.set(c, k, 1.0f);
        B3DCamera::farClip.set(c, k, 101.0f);
        B3DCamera::viewWindowX.set(c, k, 1.0f);
        B3DCamera::viewWindowY.set(c, k, 1.0f);
        B3D_CameraHead.set(c, k);
        st<float>(c, RWCAM + 128, 1.0f);
        st<float>(c, RWCAM + 132, 101.0f);
        st<float>(c, RWCAM + 104, 1.0f);
        st<float>(c, RWCAM + 108, 1.0f);
        // BM_Main_HostLoop uses the same seed and draws in the same order: all atomic depths, then
        // for each prim the priority, x, y and, for odd prims, the depth. An added or moved draw
        // on one side makes the two scenes differ.
        std::mt19937 g(3);
        std::uniform_real_distribution<float> depth(1.0f, 101.0f), pos(0.0f, 600.0f);
        for (int i = 0; i < ATOMICS; i++) {
            u32 a = ATOMS + 0x100u * (u32)i, f = FRAMES + 0x100u * (u32)i;
            st<u32>(c, a + 4, f);
            st<u16>(c, a + 0x60 + 4, 0x04);  // translucent
            st<float>(c, f + 48 + 8, depth(g));
        }
        for (int i = 0; i < PRIMS; i++) {
            u32 p = B3D_PrimPool.get(c) + B3D_PRIM_SIZE * (u32)i;
            for (u32 o = 0; o < B3D_PRIM_SIZE; o += 4) st<u32>(c, p + o, 0);
            B3D2DPrim::id.set(c, p, (s16)i);
            B3D2DPrim::camera.set(c, p, 0);
            B3D2DPrim::flags.set(c, p, 0x0001);
            // Even prims go to layer 0 and odd ones to layer 2, so each layer gets 500.
            B3D2DPrim::layer.set(c, p, (u8)((i & 1) ? 2 : 0));
            B3D2DPrim::priority.set(c, p, (u8)(g() & 0xFF));
            st<float>(c, p + 64, pos(g));
            st<float>(c, p + 68, pos(g));
            st<float>(c, p + 72, (i & 1) ? depth(g) : 1000.0f);
            call(c, 0, addr_of::B3D_Link2DDrawPrim, i);
        }
    }
};

Pass& pass() {
    // Never deleted, since rt_functab keeps pointing into its table until the process ends.
    static Pass* p = new Pass();
    return *p;
}

void BM_Main_Translated(benchmark::State& state) {
    Pass& p = pass();
    for (auto _ : state) {
        drawn = 0;
        call(p.c, 0, addr_of::B3D_Main);
        benchmark::DoNotOptimize(drawn);
    }
    state.counters["drawn"] = drawn;
}
BENCHMARK(BM_Main_Translated)->Unit(benchmark::kMicrosecond);

// The same work on host structs: prepare each prim's depth, push prims and
// atomics into the buckets, walk the buckets and draw through a pointer.
struct HostPrim {
    float x, y, z, sx, sy, sz, depth;
    u8 layer, bucket;
    HostPrim* link;
};
struct HostAtomic {
    float z;
    HostAtomic* link;
};
void host_draw(void* p) { benchmark::DoNotOptimize(p); }

void BM_Main_HostLoop(benchmark::State& state) {
    std::mt19937 g(3);
    std::uniform_real_distribution<float> depth(1.0f, 101.0f), pos(0.0f, 600.0f);
    std::vector<HostAtomic> atoms(ATOMICS);
    for (auto& a : atoms) a.z = depth(g);
    std::vector<HostPrim> prims(PRIMS);
    for (int i = 0; i < PRIMS; i++) {
        prims[i].layer = (i & 1) ? 2 : 0;
        prims[i].bucket = (u8)(g() & 0xFF);
        prims[i].x = pos(g), prims[i].y = pos(g), prims[i].z = (i & 1) ? depth(g) : 1000.0f;
    }
    // The volatile pointer is loaded again for each draw, which keeps the compiler from inlining
    // host_draw and makes every draw a real indirect call.
    void (*volatile draw)(void*) = host_draw;
    const float near = 1.0f, far = 101.0f, zn = 16777215.0f, zf = 256.0f;
    // With these ranges k is 1/10000, which scales a squared distance from the far plane to 0..1.
    const float gk = (zf - zn) / (far - near), k = 1.0f / ((far - near) * (far - near));
    u32 count = 0;
    for (auto _ : state) {
        count = 0;
        std::array<HostPrim*, BUCKETS> pb{};
        std::array<void*, BUCKETS> ab{};
        std::array<bool, BUCKETS> tag{};
        for (auto& p : prims) {
            p.sx = p.x, p.sy = p.y;
            // Maps z to device depth: z = 1 gives zn, and z = 101 gives zn + (zf - zn) = zf.
            if (p.layer == 2) p.depth = p.z, p.sz = zn + (gk * (p.z - near) * far) / p.z;
            else p.sz = p.z, p.depth = far - ((far - near) / (zn - zf)) * p.z;
        }
        for (auto& p : prims)
            if (p.layer == 0) p.link = pb[p.bucket], pb[p.bucket] = &p;
        for (int i = 0; i < BUCKETS; i++)
            for (HostPrim* p = pb[i]; p; p = p->link) draw(p), count++;
        std::array<HostAtomic*, BUCKETS> at{};
        for (auto& a : atoms) {
            // Squaring gives uneven bucket widths. Depth 1 gives 256 - 256 = 0, depth 51 gives 256
            // - 64 = 192, and depth 101 gives 256, which the clamp brings back to 255.
            int i = BUCKETS - (int)(BUCKETS * (a.z - far) * (a.z - far) * k);
            i = std::clamp(i, 0, BUCKETS - 1);
            a.link = at[i], at[i] = &a;
        }
        // The layer 0 lists have been walked by now; without clearing the heads they would be
        // drawn a second time with layer 2.
        pb.fill(nullptr);
        for (auto& p : prims)
            if (p.layer == 2) {
                int i = std::clamp((int)(BUCKETS * (p.depth - far) * (p.depth - far) * k), 0, BUCKETS - 1);
                p.link = pb[i], pb[i] = &p;
            }
        // Within a bucket the prims come before the atomics, and the last one pushed comes first.
        // Only prims raise count, so it ends at 1,000.
        for (int i = BUCKETS - 1; i >= 0; i--) {
            for (HostPrim* p = pb[i]; p; p = p->link) draw(p), count++;
            for (HostAtomic* a = at[i]; a; a = a->link) draw(a);
        }
        benchmark::DoNotOptimize(ab);
        benchmark::DoNotOptimize(tag);
    }
    state.counters["drawn"] = count;
}
// goal: BM_Main_Translated within 3x of BM_Main_HostLoop
BENCHMARK(BM_Main_HostLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
