// Bone and delta-morph animation's per-picture work against plain host
// code in the same run: RpHAnimKeyFrameInterpolate on 64 nodes followed by
// RpHAnimHierarchyUpdateMatrices of a 64-node chain, and _rpDMorphAtomicRender
// applying 8 targets to 2,000 vertices; each beside the same
// single-precision steps (fpu_*) on host arrays.
//
//   ninja -C build hanim_bench && ./build/bench/hanim_bench
//
// Goal: the guest version within 2x of the host loop.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

#include "game/main/rw/dmorph/rpdmorph.h"
#include "game/main/rw/hanim/rphanim.h"
#include "bench/common/slerp_host.h"
#include "bench/common/machine_start.h"

namespace {

// Times two pieces of animation work on the guest machine beside host loops that repeat the float
// steps on plain arrays. The first pair interpolates two keyframes per node and then chains the 64
// node matrices, each on top of the one before; the second adds weighted deltas of 8 targets to
// 2,000 positions. Guest records are written word by word at fixed addresses, with the same key
// and delta values the host arrays get. Morph adds its geometry to the Engine of the first pair,
// so one context serves both.
constexpr u32 NODES = 64;
// The ranges must not overlap: 64 matrices of 64 bytes fill MATS up to 0x00A02000, and KEYS takes
// 128 keyframes of 36 bytes.
constexpr u32 HIER = 0x00A00000, NODE_INFO = 0x00A00100, MATS = 0x00A01000, INTERP = 0x00A03000,
              KEYS = 0x00A06000;

struct Engine {
    EeCtx ctx{};
    EeCtx* c = &ctx;
    Engine() {
        bench_machine_start(c);
        RwCoreModuleRec::globalsOffset.set(c, rwMatrixModule, 368);
        call(c, 0, _rwMemoryOpen, 0u);
        st<s32>(c, 0x3C9368, 50);
        st<s32>(c, 0x3C936C, 1);
        rwFreeListAllocFn.set(c, addr_of::_rwFreeListAllocReal);
        rwFreeListFreeFn.set(c, addr_of::_rwFreeListFreeReal);
        call(c, 0, _rwMatrixOpen, RW_ENGINE, 368, 24);
        st<float>(c, 0x3C888C, 0.9995f);
        st<float>(c, 0x3C8894, 1.5707963705e+00f);
        for (u32 i = 0; i < 10; i++) {
            st<float>(c, 0x3C8898 + 4 * i, acos_pq[i]);
            st<float>(c, 0x3C88F8 + 4 * i, acos_pq[i]);
        }
        st<float>(c, 0x3C88C0, 7.5497894159e-08f);
        st<float>(c, 0x3C88C4, 1.5707962513e+00f);
        for (u32 i = 0; i < 6; i++) st<float>(c, 0x3C8920 + 4 * i, sine_k[i]);
        // The hierarchy: a chain of 64 nodes, no frames, matrices at MATS.
        wr32(c, HIER, 0);
        wr32(c, HIER + 4, NODES);
        wr32(c, HIER + 8, MATS);
        wr32(c, HIER + 16, NODE_INFO);
        wr32(c, HIER + 20, 0);
        wr32(c, HIER + 24, HIER);
        wr32(c, HIER + 32, INTERP);
        // Size of one interpolated frame. The benchmark steps by the same 36 bytes from INTERP +
        // 76, so the two must change together.
        wr32(c, INTERP + 36, 36);
        wr32(c, INTERP + 60, addr_of::RpHAnimKeyFrameApply);
        for (u32 i = 0; i < NODES; i++) {
            wr32(c, NODE_INFO + 16 * i + 8, i + 1 == NODES ? 1 : 0);
            wr32(c, NODE_INFO + 16 * i + 12, 0);
        }
        // Two keyframes per node: rotations 0.3 and 1.1 radians about an axis.
        for (u32 i = 0; i < 2 * NODES; i++) {
            // Node n owns keyframes 2n and 2n + 1, at KEYS + 72 * n; the even one has time 0, the
            // odd one time 1.
            u32 k = KEYS + 36 * i;
            float ang = (i & 1) ? 1.1f : 0.3f, s = std::sin(ang / 2);
            st<float>(c, k + 4, (i & 1) ? 1.0f : 0.0f);
            // The axis (0.48, 0.6, 0.64) has length 1, since 0.2304 + 0.36 + 0.4096 = 1, so the
            // quaternion has unit length without normalising.
            st<float>(c, k + 8, 0.48f * s);
            st<float>(c, k + 12, 0.6f * s);
            st<float>(c, k + 16, 0.64f * s);
            st<float>(c, k + 20, std::cos(ang / 2));
            for (u32 j = 0; j < 3; j++) st<float>(c, k + 24 + 4 * j, (float)(i + j) * 0.01f);
        }
    }
};

Engine& engine() {
    static Engine e;
    return e;
}

void BM_GuestInterpolateAndUpdate(benchmark::State& state) {
    Engine& e = engine();
    float time = 0.37f;
    for (auto _ : state) {
        for (u32 i = 0; i < NODES; i++)
            call(e.c, 0, RpHAnimKeyFrameInterpolate, INTERP + 76 + 36 * i, KEYS + 72 * i, KEYS + 72 * i + 36, 0u, time);
        call(e.c, 0, RpHAnimHierarchyUpdateMatrices, HIER);
        benchmark::DoNotOptimize(rd32(e.c, MATS + 64 * (NODES - 1) + 48));
    }
}
BENCHMARK(BM_GuestInterpolateAndUpdate);

// The same steps on host arrays.
struct Key {
    float time, q[4], t[3];
};

void BM_HostInterpolateAndUpdate(benchmark::State& state) {
    Key keys[2 * NODES];
    for (u32 i = 0; i < 2 * NODES; i++) {
        float ang = (i & 1) ? 1.1f : 0.3f, s = std::sin(ang / 2);
        keys[i] = {(i & 1) ? 1.0f : 0.0f, {0.48f * s, 0.6f * s, 0.64f * s, std::cos(ang / 2)},
                   {(float)i * 0.01f, (float)(i + 1) * 0.01f, (float)(i + 2) * 0.01f}};
    }
    static float out[NODES][7], mats[NODES][4][3];
    float time = 0.37f;
    for (auto _ : state) {
        // Makes the compiler treat the keys as changed in each pass; otherwise it could work the
        // result out once and reuse it.
        benchmark::DoNotOptimize(keys);
        for (u32 n = 0; n < NODES; n++) {
            const Key &a = keys[2 * n], &b = keys[2 * n + 1];
            float t = fpu_div(fpu_sub(time, a.time), fpu_sub(b.time, a.time));
            for (int i = 0; i < 3; i++) out[n][4 + i] = fpu_add(a.t[i], fpu_mul(fpu_sub(b.t[i], a.t[i]), t));
            // The dot product is the cosine of half the angle between the two rotations: here (1.1
            // - 0.3) / 2 = 0.4 radians, so cs is about 0.921 and each node takes the branch below.
            float cs = fpu_add(fpu_add(fpu_add(fpu_mul(a.q[0], b.q[0]), fpu_mul(a.q[1], b.q[1])), fpu_mul(a.q[2], b.q[2])),
                               fpu_mul(b.q[3], a.q[3]));
            // These linear weights stay in use when the rotations nearly agree, where the sine to
            // divide by would approach 0. With th = 0.4 and t = 0.37 the branch gives s0 about
            // 0.640 and s1 about 0.379.
            float s0 = fpu_sub(1.0f, t), s1 = t;
            if (cs < 0.9995f) {
                float th = arc_cos(cs), r = fpu_div(1.0f, sine(th));
                s0 = fpu_mul(sine(fpu_mul(th, fpu_sub(1.0f, t))), r);
                s1 = fpu_mul(sine(fpu_mul(th, t)), r);
            }
            for (int i = 0; i < 4; i++) out[n][i] = fpu_add(fpu_mul(b.q[i], s1), fpu_mul(s0, a.q[i]));
        }
        float parent[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
        for (u32 n = 0; n < NODES; n++) {
            float x = out[n][0], y = out[n][1], z = out[n][2], w = out[n][3];
            float L[4][3] = {
                {fpu_sub(1.0f, fpu_mul(2.0f, fpu_add(fpu_mul(y, y), fpu_mul(z, z)))),
                 fpu_mul(2.0f, fpu_add(fpu_mul(x, y), fpu_mul(w, z))), fpu_mul(2.0f, fpu_sub(fpu_mul(z, x), fpu_mul(w, y)))},
                {fpu_mul(2.0f, fpu_sub(fpu_mul(x, y), fpu_mul(w, z))),
                 fpu_sub(1.0f, fpu_mul(2.0f, fpu_add(fpu_mul(x, x), fpu_mul(z, z)))),
                 fpu_mul(2.0f, fpu_add(fpu_mul(y, z), fpu_mul(w, x)))},
                {fpu_mul(2.0f, fpu_add(fpu_mul(w, y), fpu_mul(z, x))), fpu_mul(2.0f, fpu_sub(fpu_mul(y, z), fpu_mul(w, x))),
                 fpu_sub(1.0f, fpu_mul(2.0f, fpu_add(fpu_mul(x, x), fpu_mul(y, y))))},
                {out[n][4], out[n][5], out[n][6]}};
            for (int r = 0; r < 4; r++)
                for (int k = 0; k < 3; k++) {
                    float v = fpu_add(fpu_add(fpu_mul(L[r][0], parent[0][k]), fpu_mul(L[r][1], parent[1][k])),
                                      fpu_mul(L[r][2], parent[2][k]));
                    mats[n][r][k] = r == 3 ? fpu_add(v, parent[3][k]) : v;
                }
            // This node's matrix becomes the parent of the next one, so the nodes cannot be done
            // out of order; node 0 starts from the identity.
            std::memcpy(parent, mats[n], sizeof parent);
        }
        benchmark::DoNotOptimize(mats);
    }
}
// goal: BM_GuestInterpolateAndUpdate within 2x of BM_HostInterpolateAndUpdate
BENCHMARK(BM_HostInterpolateAndUpdate);

// ---- Delta morphing -------------------------------------------------------------------

constexpr u32 VERTS = 2000, TARGETS = 8;
constexpr u32 GEO = 0x00B00000, MORPH = 0x00B00100, POS = 0x00B01000, DATA = 0x00B10000, TGTS = 0x00B10100,
              RUNS = 0x00B11000, DELTAS = 0x00B20000, ATOM = 0x00B80000, VALUES = 0x00B80100;
// Rounds up: 2,000 vertices in runs of at most 127 take 2126 / 127 = 16 bytes.
constexpr u32 RUN_BYTES = (VERTS + 126) / 127;

struct Morph {
    Engine& e = engine();
    EeCtx* c = e.c;
    Morph() {
        // These offsets must match the words written below: GEO + 96 holds DATA and ATOM + 200
        // holds VALUES.
        rpDMorphGeometryExtOffset.set(c, 96);
        rpDMorphAtomicExtOffset.set(c, 200);
        wr32(c, GEO + 20, VERTS);
        wr32(c, GEO + 24, 1);
        wr32(c, GEO + 84, rpMeshEmptyHeader);  // a header: the unlock keeps it
        wr32(c, GEO + 92, MORPH);
        wr32(c, MORPH + 20, POS);
        wr32(c, GEO + 96, DATA);
        wr32(c, DATA, TARGETS);
        wr32(c, DATA + 4, TGTS);
        wr32(c, DATA + 8, TGTS + 64 * TARGETS);
        // Each byte is 0x80 plus a run length: fifteen runs of 127 (0xFF) cover 1,905 vertices and
        // the last covers the remaining 95 (0xDF).
        for (u32 i = 0; i < RUN_BYTES; i++) wr8(c, RUNS + i, 0x80 | (i + 1 < RUN_BYTES ? 127 : VERTS - 127 * i));
        for (u32 t = 0; t < TARGETS; t++) {
            u32 r = TGTS + 64 * t;
            wr32(c, r + 8, rpDMORPHPOSITIONS);
            wr32(c, r + 12, 0x02);
            wr32(c, r + 16, RUNS);
            wr32(c, r + 20, RUN_BYTES);
            wr32(c, r + 24, VERTS);
            wr32(c, r + 32, DELTAS + 12 * VERTS * t);
            for (u32 k = 0; k < 3 * VERTS; k++) st<float>(c, DELTAS + 12 * VERTS * t + 4 * k, 0.001f * (float)(k % 97));
        }
        wr32(c, ATOM + 24, GEO);
        wr32(c, ATOM + 200, VALUES);
    }
};

void BM_GuestDMorphRender(benchmark::State& state) {
    // Static, because the library may call this function several times: the setup runs once and
    // the positions carry on from the call before.
    static Morph m;
    EeCtx* c = m.c;
    u32 k = 0;
    for (auto _ : state) {
        // Alternating weights leave a change to apply from one pass to the next; with a fixed
        // weight the difference would be 0.
        float v = (k++ & 1) ? 0.5f : 0.25f;
        for (u32 t = 0; t < TARGETS; t++) st<float>(c, VALUES + 4 * t, v);
        call(c, 0, _rpDMorphAtomicRender, ATOM);
        benchmark::DoNotOptimize(rd32(c, POS));
    }
}
BENCHMARK(BM_GuestDMorphRender);

void BM_HostDMorphRender(benchmark::State& state) {
    static float base[3 * VERTS], deltas[TARGETS][3 * VERTS], applied[TARGETS];
    for (u32 t = 0; t < TARGETS; t++)
        for (u32 k = 0; k < 3 * VERTS; k++) deltas[t][k] = 0.001f * (float)(k % 97);
    u32 n = 0;
    for (auto _ : state) {
        float v = (n++ & 1) ? 0.5f : 0.25f;
        for (u32 t = 0; t < TARGETS; t++) {
            // Only the change since the last pass is added: the first three passes give 0.25, 0.25
            // and -0.25, so the positions swing between two states and do not grow.
            float w = fpu_sub(v, applied[t]);
            for (u32 k = 0; k < 3 * VERTS; k++) base[k] = fpu_add(base[k], fpu_mul(w, deltas[t][k]));
            applied[t] = v;
        }
        benchmark::DoNotOptimize(base);
    }
}
// goal: BM_GuestDMorphRender within 2x of BM_HostDMorphRender
BENCHMARK(BM_HostDMorphRender);

}  // namespace
