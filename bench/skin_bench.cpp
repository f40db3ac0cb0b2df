// The skin pipe's bone matrices and the keyframe interpolator's forward
// step against plain host loops doing the same fpu_ arithmetic in the same
// run: _rpSkinMatrixUpdating for 64 bones (two VU0 products a bone), and
// RtAnimInterpolatorAddAnimTime over 64 nodes whose interpolate callback
// blends seven floats per node, as the hierarchy scheme's keyframes hold
// (a rotation and a translation).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "game/main/rw/anim/rtanim.h"
#include "game/main/rw/skin/rpskin.h"

namespace {

constexpr u32 STACK = 0x01F00000;
constexpr u32 ATOMIC = 0x00A00000, FRAME = 0x00A00100, HIER = 0x00A00200, MATS = 0x00A10000, NODES = 0x00A20000,
              SKIN = 0x00A30000, SKIN_MATS = 0x00A40000, CACHE = 0x00A50000, INFO = 0x00A60000;
constexpr u32 BONES = 64, NODE_COUNT = 64, KEYS_PER_NODE = 40;
constexpr u32 KF = 36;  // header, seven floats
constexpr u32 INTERP_CB = 0x000F4000;

}  // namespace

// The scheme's interpolate callback: the seven floats after the header of
// keyframe 1 and 2 blended by (t - t1) / (t2 - t1).
GAME_FUNC(bench_keyframe_interpolate, INTERP_CB, SIZE_UNKNOWN) {
    u32 out = arg(c, 0), k1 = arg(c, 1), k2 = arg(c, 2);
    float t = farg(c, 0);
    float t1 = ld<float>(c, k1 + 4), t2 = ld<float>(c, k2 + 4);
    float u = fpu_div(fpu_sub(t, t1), fpu_sub(t2, t1));
    for (u32 k = 8; k < KF; k += 4) {
        float a = ld<float>(c, k1 + k), b = ld<float>(c, k2 + k);
        st<float>(c, out + k, fpu_madd(a, fpu_sub(b, a), u));
    }
}

namespace {

struct Bench {
    EeCtx ctx{};
    EeCtx* c = &ctx;
    u32 interp = 0, anim = 0;

    Bench() {
        memory_init();
        rt_functab_build();
        rt_functab = game_functab;
        rt_functab_count = game_functab_count;
        libc_heap_reset(0x01000000, 0x01800000);
        c->r[R_SP].d[0] = STACK;
        call(c, 0, _rwStringOpen);
        call(c, 0, _rwMemoryOpen, 0u);
        // The skin: 64 bones driven by a hierarchy whose matrices are used
        // without the atomic's inverse (flag 0x4000).
        SkinAtomicOffset.set(c, 0x80);
        SkinMatrixCache.set(c, CACHE);
        st<u32>(c, ATOMIC + 0x80, HIER);
        put(HIER, {0x4000, NODE_COUNT, MATS, 0, NODES});
        put(SKIN, {BONES, 0, 0, SKIN_MATS});
        for (u32 i = 0; i < 16 * BONES; i++) {
            st<float>(c, MATS + 4 * i, 0.5f + (float)(i % 7));
            st<float>(c, SKIN_MATS + 4 * i, 1.0f - 0.125f * (float)(i % 5));
        }
        // The scheme and an animation of 64 nodes with 40 keyframes each.
        put(INFO, {1, KF, KF, 0, 0, INTERP_CB, 0, 0, 0, 0, 0, 0});
        call(c, 0, RtAnimRegisterInterpolationScheme, INFO);
        anim = call<u32>(c, 0, RtAnimAnimationCreate, 1, (s32)(NODE_COUNT * KEYS_PER_NODE), 0, (float)(KEYS_PER_NODE - 1));
        u32 frames = RtAnimAnimation::pFrames.get(c, anim);
        for (u32 j = 0; j < KEYS_PER_NODE; j++)
            for (u32 n = 0; n < NODE_COUNT; n++) {
                u32 i = j * NODE_COUNT + n, k = frames + KF * i;
                wr32(c, k, j == 0 ? k : frames + KF * (i - NODE_COUNT));
                st<float>(c, k + 4, (float)j);
                for (u32 w = 8; w < KF; w += 4) st<float>(c, k + w, (float)(n + j) * 0.25f + (float)w);
            }
        interp = call<u32>(c, 0, RtAnimInterpolatorCreate, (s32)NODE_COUNT, (s32)KF);
        call(c, 0, RtAnimInterpolatorSetCurrentAnim, interp, anim);
    }
    void put(u32 a, std::initializer_list<u32> words) {
        for (u32 w : words) wr32(c, a, w), a += 4;
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

void BM_SkinMatrixUpdating64(benchmark::State& state) {
    Bench& b = bench();
    for (auto _ : state) {
        call(b.c, 0, _rpSkinMatrixUpdating, ATOMIC, SKIN);
        benchmark::DoNotOptimize(rd32(b.c, CACHE));
    }
}
BENCHMARK(BM_SkinMatrixUpdating64);

// The same products on host arrays: S x H per bone, four lanes a row.
void BM_HostSkinMatrices64(benchmark::State& state) {
    std::vector<float> s(16 * BONES), h(16 * BONES), out(16 * BONES);
    for (u32 i = 0; i < 16 * BONES; i++) h[i] = 0.5f + (float)(i % 7), s[i] = 1.0f - 0.125f * (float)(i % 5);
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.data());
        for (u32 b = 0; b < BONES; b++) {
            const float* A = &s[16 * b];
            const float* B = &h[16 * b];
            float* D = &out[16 * b];
            for (u32 r = 0; r < 4; r++)
                for (u32 l = 0; l < 4; l++) {
                    float acc = fpu_madd(fpu_madd(fpu_mul(B[l], A[4 * r]), B[4 + l], A[4 * r + 1]), B[8 + l], A[4 * r + 2]);
                    D[4 * r + l] = r == 3 ? fpu_add(acc, B[12 + l]) : acc;
                }
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_HostSkinMatrices64);

void BM_InterpolatorAddAnimTime64(benchmark::State& state) {
    Bench& b = bench();
    for (auto _ : state) {
        call(b.c, 0, RtAnimInterpolatorAddAnimTime, b.interp, 0.5f);
        benchmark::DoNotOptimize(rd32(b.c, b.interp + 4));
    }
}
BENCHMARK(BM_InterpolatorAddAnimTime64);

// The same step on host arrays: advance the time, move each node's pair
// when due, blend seven floats per node.
void BM_HostAddAnimTime64(benchmark::State& state) {
    std::vector<float> times(NODE_COUNT * KEYS_PER_NODE), values(NODE_COUNT * KEYS_PER_NODE * 7);
    for (u32 j = 0; j < KEYS_PER_NODE; j++)
        for (u32 n = 0; n < NODE_COUNT; n++) {
            times[j * NODE_COUNT + n] = (float)j;
            for (u32 w = 0; w < 7; w++) values[(j * NODE_COUNT + n) * 7 + w] = (float)(n + j) * 0.25f + (float)w;
        }
    std::vector<u32> k1(NODE_COUNT), k2(NODE_COUNT);
    std::vector<float> out(NODE_COUNT * 7);
    float t = 0.0f, d = (float)(KEYS_PER_NODE - 1);
    u32 next = 2 * NODE_COUNT;
    auto restart = [&] {
        for (u32 n = 0; n < NODE_COUNT; n++) k1[n] = n, k2[n] = NODE_COUNT + n;
        next = 2 * NODE_COUNT;
    };
    restart();
    for (auto _ : state) {
        t = fpu_add(t, 0.5f);
        if (t > d) {
            t = fpu_sub(t, d);
            restart();
        }
        while (next < NODE_COUNT * KEYS_PER_NODE && !(times[next - NODE_COUNT] > t)) {
            u32 n = next % NODE_COUNT;
            k1[n] = k2[n];
            k2[n] = next++;
        }
        for (u32 n = 0; n < NODE_COUNT; n++) {
            float u = fpu_div(fpu_sub(t, times[k1[n]]), fpu_sub(times[k2[n]], times[k1[n]]));
            for (u32 w = 0; w < 7; w++) {
                float a = values[k1[n] * 7 + w], b = values[k2[n] * 7 + w];
                out[n * 7 + w] = fpu_madd(a, fpu_sub(b, a), u);
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_HostAddAnimTime64);

}  // namespace
