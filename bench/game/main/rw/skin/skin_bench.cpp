// The skin pipe's bone matrices and the keyframe interpolator's forward
// step against plain host loops doing the same fpu_ arithmetic in the same
// run: _rpSkinMatrixUpdating for 64 bones (two VU0 products a bone), and
// RtAnimInterpolatorAddAnimTime over 64 nodes of an animation of the
// hierarchy scheme (id 1) with its own keyframe callbacks, so that every
// node's step is the scheme's rotation slerp and translation blend.
//
//   ninja -C build skin_bench && ./build/bench/skin_bench
//
// Goal: the guest version within 2x of the host loop.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "game/main/rw/anim/rtanim.h"
#include "game/main/rw/hanim/rphanim.h"
#include "game/main/rw/skin/rpskin.h"
#include "bench/common/slerp_host.h"
#include "bench/common/machine_start.h"

namespace {

constexpr u32 ATOMIC = 0x00A00000, FRAME = 0x00A00100, HIER = 0x00A00200, MATS = 0x00A10000, NODES = 0x00A20000,
              SKIN = 0x00A30000, SKIN_MATS = 0x00A40000, CACHE = 0x00A50000, INFO = 0x00A60000;
constexpr u32 BONES = 64, NODE_COUNT = 64, KEYS_PER_NODE = 40;
constexpr u32 KF = 36;  // the scheme's keyframe: header, rotation, translation

// The linear threshold that the game's data holds for the scheme's
// interpolation (the arc-cosine and sine coefficients are in slerp_host.h).
constexpr float LINEAR = 0.9995f;

// Node n's keyframe j: a turn about one axis by `step` radians a keyframe
// (every fourth node so little that its pairs take the linear weighting)
// and a translation.
struct Key {
    float time, q[4], t[3];
};
Key key_of(u32 n, u32 j) {
    double step = n % 4 == 0 ? 0.02 : 0.4 + 0.1 * (n % 3);
    double a = 0.05 * (n % 8) + step * j, s = std::sin(a / 2);
    return {(float)j, {(float)(0.48 * s), (float)(0.6 * s), (float)(0.64 * s), (float)std::cos(a / 2)},
            {(float)(n + j) * 0.25f, (float)j * 0.5f, (float)n}};
}

struct Bench {
    EeCtx ctx{};
    EeCtx* c = &ctx;
    u32 interp = 0, anim = 0;

    Bench() {
        bench_machine_start(c);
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
        // The hierarchy scheme with its standard callbacks, its constants in
        // the game's data, and an animation of 64 nodes with 40 keyframes each.
        st<float>(c, 0x3C888C, LINEAR);
        st<float>(c, 0x3C8894, 1.5707963705e+00f);
        for (u32 i = 0; i < 10; i++) {
            st<float>(c, 0x3C8898 + 4 * i, acos_pq[i]);
            st<float>(c, 0x3C88F8 + 4 * i, acos_pq[i]);
        }
        st<float>(c, 0x3C88C0, ACOS_LO);
        st<float>(c, 0x3C88C4, ACOS_HI);
        for (u32 i = 0; i < 6; i++) st<float>(c, 0x3C8920 + 4 * i, sine_k[i]);
        put(INFO, {1, KF, KF, addr_of::RpHAnimKeyFrameApply, addr_of::RpHAnimKeyFrameBlend,
                   addr_of::RpHAnimKeyFrameInterpolate, addr_of::RpHAnimKeyFrameAdd, addr_of::RpHAnimKeyFrameMulRecip,
                   addr_of::RpHAnimKeyFrameStreamRead, addr_of::RpHAnimKeyFrameStreamWrite,
                   addr_of::RpHAnimKeyFrameStreamGetSize, 0});
        call(c, 0, RtAnimRegisterInterpolationScheme, INFO);
        anim = call<u32>(c, 0, RtAnimAnimationCreate, 1, (s32)(NODE_COUNT * KEYS_PER_NODE), 0, (float)(KEYS_PER_NODE - 1));
        u32 frames = RtAnimAnimation::pFrames.get(c, anim);
        for (u32 j = 0; j < KEYS_PER_NODE; j++)
            for (u32 n = 0; n < NODE_COUNT; n++) {
                u32 i = j * NODE_COUNT + n, k = frames + KF * i;
                wr32(c, k, j == 0 ? k : frames + KF * (i - NODE_COUNT));
                Key v = key_of(n, j);
                st<float>(c, k + 4, v.time);
                for (u32 w = 0; w < 4; w++) st<float>(c, k + 8 + 4 * w, v.q[w]);
                for (u32 w = 0; w < 3; w++) st<float>(c, k + 24 + 4 * w, v.t[w]);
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
// goal: BM_SkinMatrixUpdating64 within 2x of BM_HostSkinMatrices64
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
// when due, and weight each node's pair as the scheme's interpolation does
// (the arc cosine and sines inline), every node again at time 0 on a wrap.
void host_interpolate(float* out, const Key& a, Key& b, float time) {
    float t = fpu_div(fpu_sub(time, a.time), fpu_sub(b.time, a.time));
    for (int i = 0; i < 3; i++) out[4 + i] = fpu_add(a.t[i], fpu_mul(fpu_sub(b.t[i], a.t[i]), t));
    float cs = fpu_add(fpu_add(fpu_add(fpu_mul(a.q[0], b.q[0]), fpu_mul(a.q[1], b.q[1])), fpu_mul(a.q[2], b.q[2])),
                       fpu_mul(b.q[3], a.q[3]));
    if (cs < 0.0f) {
        cs = -cs;
        for (float& v : b.q) v = -v;
    }
    float s0 = fpu_sub(1.0f, t), s1 = t;
    if (!(cs >= LINEAR)) {
        float th = arc_cos(cs), r = fpu_div(1.0f, sine(th));
        s0 = fpu_mul(sine(fpu_mul(th, fpu_sub(1.0f, t))), r);
        s1 = fpu_mul(sine(fpu_mul(th, t)), r);
    }
    for (int i = 0; i < 4; i++) out[i] = fpu_add(fpu_mul(b.q[i], s1), fpu_mul(s0, a.q[i]));
}

void BM_HostAddAnimTime64(benchmark::State& state) {
    std::vector<Key> keys(NODE_COUNT * KEYS_PER_NODE);
    for (u32 j = 0; j < KEYS_PER_NODE; j++)
        for (u32 n = 0; n < NODE_COUNT; n++) keys[j * NODE_COUNT + n] = key_of(n, j);
    std::vector<u32> k1(NODE_COUNT), k2(NODE_COUNT);
    std::vector<float> out(NODE_COUNT * 7);
    float t = 0.0f, d = (float)(KEYS_PER_NODE - 1);
    u32 next = 2 * NODE_COUNT;
    auto restart = [&] {
        for (u32 n = 0; n < NODE_COUNT; n++) {
            k1[n] = n, k2[n] = NODE_COUNT + n;
            host_interpolate(&out[n * 7], keys[k1[n]], keys[k2[n]], 0.0f);
        }
        next = 2 * NODE_COUNT;
    };
    restart();
    for (auto _ : state) {
        t = fpu_add(t, 0.5f);
        if (t > d) {
            t = fpu_sub(t, d);
            restart();
        }
        while (next < NODE_COUNT * KEYS_PER_NODE && !(keys[next - NODE_COUNT].time > t)) {
            u32 n = next % NODE_COUNT;
            k1[n] = k2[n];
            k2[n] = next++;
        }
        for (u32 n = 0; n < NODE_COUNT; n++) host_interpolate(&out[n * 7], keys[k1[n]], keys[k2[n]], t);
        benchmark::DoNotOptimize(out.data());
    }
}
// goal: BM_InterpolatorAddAnimTime64 within 2x of BM_HostAddAnimTime64
BENCHMARK(BM_HostAddAnimTime64);

}  // namespace
