// Delta-morph playback on atomics: the value per target, the play state
// that walks an animation's frame chains, the render callback that adds
// the weighted deltas into the geometry's base arrays, and the atomic
// extension's callbacks.
#include "game/main/rw/dmorph/rpdmorph.h"

#include <cstring>

#include <smmintrin.h>
using X = RpDMorphAtomicExt;
using PS = RpDMorphPlayState;
using F = RpDMorphAnimationFrame;
using T = RpDMorphTarget;

namespace {
constexpr u32 HINT = 0x30122;

void raise_mem(EeCtx* c, u32 from, u32 bytes) { rw_raise_for(c, from, (s32)rpDMORPHPLUGIN, 0x80000013u, bytes); }
u32 ext(EeCtx* c, u32 a) { return rp_dmorph_atomic_ext(c, a); }
// An atomic without a geometry, or a geometry without delta-morph data, counts as zero targets, so
// loops over targets simply do nothing.
s32 num_targets(EeCtx* c, u32 a) {
    u32 g = RpAtomic::geometry.get(c, a);
    if (g == 0) return 0;
    u32 x = ld<u32>(c, rp_dmorph_ext_slot(c, g));
    return x ? RpDMorphGeometryExt::numDMorphTargets.get(c, x) : 0;
}
u32 state(EeCtx* c, u32 a) { return X::playState.get(c, ext(c, a)); }
u32 cur_frame_at(EeCtx* c, u32 ps, u32 i) { return PS::currentFrames.get(c, ps) + 4 * i; }
u32 frame_time_at(EeCtx* c, u32 ps, u32 i) { return PS::frameTimes.get(c, ps) + 4 * i; }
u32 value_at(EeCtx* c, u32 a, u32 i) { return X::values.get(c, ext(c, a)) + 4 * i; }
// Target i's frame array in the animation, and its frame count.
u32 frames_of(EeCtx* c, u32 an, u32 i) { return ld<u32>(c, RpDMorphAnimation::frameLists.get(c, an) + 8 * i + 4); }
s32 count_of(EeCtx* c, u32 an, u32 i) { return ld<s32>(c, RpDMorphAnimation::frameLists.get(c, an) + 8 * i); }
// The result is start + (end - start) * (t * reciprocal duration). From 0 to 1 over a duration of
// 2, t = 0.5 gives 0.25. Nothing clamps t, so a time outside the frame extends the line beyond its
// end values.
float interpolated(EeCtx* c, u32 f, float t) {
    float s = F::startValue.get(c, f);
    return fpu_add(s, fpu_mul(fpu_sub(F::endValue.get(c, f), s), fpu_mul(t, F::recipDuration.get(c, f))));
}
// b[j] += w * d[j] in the FPU's arithmetic, element by element; apart
// arrays are handed to a loop the compiler may widen.
// The FPU's result rule on four lanes, as fpu_res does on one: exponent 0
// becomes a zero of the sign, exponent 255 the largest finite value.
__m128 fpu_res4(__m128 x) {
    __m128i bits = _mm_castps_si128(x);
    // The exponent is taken from the incoming bits once, so replacing a lane in the first blend
    // cannot affect the test for the second. As examples, 0x80000001 becomes 0x80000000 and
    // 0x7F800000 becomes 0x7F7FFFFF.
    __m128i e = _mm_and_si128(_mm_srli_epi32(bits, 23), _mm_set1_epi32(0xFF));
    __m128 sign = _mm_castsi128_ps(_mm_and_si128(bits, _mm_set1_epi32((int)0x80000000u)));
    __m128 big = _mm_or_ps(sign, _mm_castsi128_ps(_mm_set1_epi32(0x7F7FFFFF)));
    x = _mm_blendv_ps(x, sign, _mm_castsi128_ps(_mm_cmpeq_epi32(e, _mm_setzero_si128())));
    return _mm_blendv_ps(x, big, _mm_castsi128_ps(_mm_cmpeq_epi32(e, _mm_set1_epi32(0xFF))));
}
void add_scaled_apart(float* __restrict b, const float* __restrict d, u32 m, float w) {
    u32 j = 0;
    __m128 wv = _mm_set1_ps(w);
    // The rule is applied after the multiply and again after the add, as two separate scalar
    // operations would do; fusing them could change the low bits. Unaligned loads are needed
    // because a run may start at any vertex. With m = 6, one pass handles four floats and the
    // scalar tail the last two.
    for (; j + 4 <= m; j += 4) {
        __m128 p = fpu_res4(_mm_mul_ps(wv, _mm_loadu_ps(d + j)));
        _mm_storeu_ps(b + j, fpu_res4(_mm_add_ps(_mm_loadu_ps(b + j), p)));
    }
    for (; j < m; j++) b[j] = fpu_add(b[j], fpu_mul(w, d[j]));
}
void add_scaled(float* b, const float* d, u32 m, float w) {
    // The wide loop is used only when the ranges do not touch. If they overlap, a later delta may
    // be a base value written a moment earlier, so the elements have to be done one at a time in
    // order.
    if (b + m <= d || d + m <= b) return add_scaled_apart(b, d, m, w);
    for (u32 j = 0; j < m; j++) b[j] = fpu_add(b[j], fpu_mul(w, d[j]));
}
// Sizes passed here are multiples of 4, which lets the fill go word by word. A failed allocation
// is raised here, so callers only have to test for 0.
u32 zeroed(EeCtx* c, u32 from, u32 bytes) {
    u32 b = rp_alloc(c, from, bytes, HINT);
    if (b == 0) {
        raise_mem(c, from, bytes);
        return 0;
    }
    for (u32 k = 0; k < bytes; k += 4) st<u32>(c, b + k, 0);
    return b;
}
}  // namespace

// An atomic already rendering through the delta-morph callback keeps its
// saved callback.
GAME_FUNC(RpDMorphAtomicInitialize, 0x13FE58, SIZE_UNKNOWN) {
    enter(c, 0x13FE58);
    u32 a = arg(c, 0);
    // Without this test a second call would save the delta-morph callback as the one to chain to,
    // and rendering would then call itself without end.
    if (RpAtomic::renderCallBack.get(c, a) == addr_of::_rpDMorphAtomicRender) return ret(c, a);
    X::renderCallBack.set(c, ext(c, a), RpAtomic::renderCallBack.get(c, a));
    RpAtomic::renderCallBack.set(c, a, addr_of::_rpDMorphAtomicRender);
    ret(c, a);
}

GAME_FUNC(RpDMorphAtomicGetType, 0x13FEB8, SIZE_UNKNOWN) {
    enter(c, 0x13FEB8);
    u32 p = RpAtomic::pipeline.get(c, arg(c, 0));
    // The pipeline's word at +48 counts only when the word at +44 carries this plugin's id; an
    // atomic with no pipeline, or with another plugin's, gives 0.
    ret(c, p && ld<u32>(c, p + 44) == rpDMORPHPLUGIN ? ld<u32>(c, p + 48) : 0u);
}

GAME_FUNC(RpDMorphAtomicGetDMorphValues, 0x13FED8, SIZE_UNKNOWN) {
    enter(c, 0x13FED8);
    u32 a = arg(c, 0);
    // The array is made on first request, one float per target and all zero, and belongs to the
    // atomic's extension, which frees it on destruction. Callers write weights straight into it
    // and the next render picks them up.
    if (X::values.get(c, ext(c, a)) == 0)
        X::values.set(c, ext(c, a), zeroed(c, addr_of::RpDMorphAtomicGetDMorphValues, 4 * (u32)num_targets(c, a)));
    ret(c, X::values.get(c, ext(c, a)));
}

GAME_FUNC(RpDMorphAtomicSetAnimation, 0x13F9A0, SIZE_UNKNOWN) {
    enter(c, 0x13F9A0);
    u32 a = arg(c, 0), an = arg(c, 1);
    u32 ps = state(c, a);
    if (an == 0) {
        // Clearing the animation keeps the play state block, its loop callback and the target
        // values. With the current frames at zero, RpDMorphAtomicAddTime skips every target, so
        // the shape holds where it was.
        if (ps) {
            for (s32 i = 0; i < num_targets(c, a); i++) st<u32>(c, cur_frame_at(c, ps, (u32)i), 0u);
            PS::animation.set(c, ps, 0);
        }
        return ret(c, a);
    }
    u32 n = (u32)num_targets(c, a);
    if (ps == 0) {
        // One block holds a 24-byte header, then n frame times, then n current frame addresses.
        // For three targets that is 48 bytes, with the times at 24 and the frames at 36, so a
        // single free releases it all. The block is reused for later animations, which keeps the
        // loop callback.
        ps = zeroed(c, addr_of::RpDMorphAtomicSetAnimation, 24 + 8 * n);
        if (ps == 0) return ret(c, 0);
        PS::frameTimes.set(c, ps, ps + 24);
        PS::currentFrames.set(c, ps, ps + 24 + 4 * n);
        X::playState.set(c, ext(c, a), ps);
    }
    // Values may already exist, because RpDMorphAtomicGetDMorphValues can create them before any
    // animation is set.
    if (X::values.get(c, ext(c, a)) == 0) {
        u32 v = zeroed(c, addr_of::RpDMorphAtomicSetAnimation, 4 * n);
        if (v == 0) return ret(c, 0);
        X::values.set(c, ext(c, a), v);
    }
    PS::animation.set(c, ps, an);
    PS::time.set(c, ps, 0.0f);
    for (s32 i = 0; i < num_targets(c, a); i++) {
        // The geometry may have more targets than the animation. Those beyond it, and those with
        // no frames, get current frame 0 and value 0; the others start at frame 0 of their array
        // with its start value.
        u32 fr = i < RpDMorphAnimation::numDMorphTargets.get(c, an) ? frames_of(c, an, (u32)i) : 0;
        st<float>(c, frame_time_at(c, ps, (u32)i), 0.0f);
        st<u32>(c, cur_frame_at(c, ps, (u32)i), fr);
        st<float>(c, value_at(c, a, (u32)i), fr ? F::startValue.get(c, fr) : 0.0f);
    }
    ret(c, a);
}

GAME_FUNC(RpDMorphAtomicGetAnimation, 0x13FF80, SIZE_UNKNOWN) {
    enter(c, 0x13FF80);
    u32 ps = state(c, arg(c, 0));
    ret(c, ps ? PS::animation.get(c, ps) : 0u);
}

// A next index outside the frame array ends the chain as -1 does; a walk
// that meets more frames of no positive duration in a row than the target
// has frames stops there. So does a walk that comes round its chain's
// cycle to a frame with the time it had there before, when the round
// passed a frame of positive duration: each round would then do the same
// for ever (durations too small beside the time to lower it, or negative
// ones that give back what the others take). Which frame follows which does
// not depend on the time, so once the walk has made as many steps as there
// are frames it is in the cycle, and the next frame it reaches marks the
// rounds.
GAME_FUNC(RpDMorphAtomicAddTime, 0x13FC38, SIZE_UNKNOWN) {
    enter(c, 0x13FC38);
    u32 a = arg(c, 0);
    float step = farg(c, 0);
    // The atomic needs a play state before this call, which RpDMorphAtomicSetAnimation creates.
    u32 ps = state(c, a), an = PS::animation.get(c, ps);
    PS::time.set(c, ps, fpu_add(PS::time.get(c, ps), step));
    bool looped = false;
    for (s32 i = 0; i < num_targets(c, a); i++) {
        u32 fi = (u32)i;
        u32 f = ld<u32>(c, cur_frame_at(c, ps, fi));
        // A zero frame marks a target that has finished or was never animated; its value is left
        // alone, so weights set by hand survive.
        if (f == 0) continue;
        float t = fpu_add(ld<float>(c, frame_time_at(c, ps, fi)), step);
        st<float>(c, frame_time_at(c, ps, fi), t);
        u32 base = frames_of(c, an, fi);
        s32 count = count_of(c, an, fi);
        s32 idle = 0, steps = 0;
        u32 mark = 0;
        float mark_t = 0.0f;
        bool spent = false;  // a frame of positive duration since the mark
        // One step can cross several frames, and the time left over carries on: 0.7 in a frame of
        // 0.5 enters the next one at about 0.2. The test is strict, so a time equal to the
        // duration stays in the frame and gives its end value.
        while (t > F::duration.get(c, f)) {
            float d = F::duration.get(c, f);
            t = fpu_sub(t, d);
            st<float>(c, frame_time_at(c, ps, fi), t);
            s32 next = F::nextFrame.get(c, f);
            if (next < 0 || next >= count) {
                st<u32>(c, cur_frame_at(c, ps, fi), 0u);
                break;
            }
            u32 g = base + RP_DMORPH_ANIM_FRAME_SIZE * (u32)next;
            // Frames of a target lie in one array, so a lower address means an earlier index. Such
            // a backward link is what counts as a loop.
            if (g < f) looped = true;
            st<u32>(c, cur_frame_at(c, ps, fi), g);
            f = g;
            idle = d > 0.0f ? 0 : idle + 1;
            // With two frames of zero duration linked in a ring and time left over, idle reaches 3
            // on the third step and the walk stops. The target keeps the frame it has reached, and
            // its value is still computed below.
            if (idle > count) break;
            spent = spent || d > 0.0f;
            if (steps < count) {
                steps++;
            } else if (mark == 0 || f == mark) {
                // Take two frames in a ring with durations 0.5 and -0.5 and a time of 1. The third
                // step marks the second frame at time 0.5; two steps later the walk is back there
                // with 0.5 again, having passed the positive frame, and stops. Comparing the time
                // as well lets a long step through an ordinary loop go on, since its time falls
                // each round.
                if (mark != 0 && spent && t == mark_t) break;
                mark = f, mark_t = t, spent = false;
            }
            preempt(c);
        }
        // The stored frame is tested, not f, because f still points at the last frame after the
        // chain has ended. A finished target keeps the value it was last given.
        if (ld<u32>(c, cur_frame_at(c, ps, fi)))
            st<float>(c, value_at(c, a, fi), interpolated(c, f, ld<float>(c, frame_time_at(c, ps, fi))));
    }
    // The callback runs once per call however many targets or rounds looped, and only after all
    // targets are up to date, so it sees a complete state.
    if (looped && PS::loopCallBack.get(c, ps))
        call(c, addr_of::RpDMorphAtomicAddTime, PS::loopCallBack.get(c, ps), a, PS::loopCallBackData.get(c, ps));
    ret(c, a);
}

GAME_FUNC(RpDMorphAtomicGetAnimTime, 0x13FFA8, SIZE_UNKNOWN) {
    enter(c, 0x13FFA8);
    ret(c, PS::time.get(c, state(c, arg(c, 0))));
}

GAME_FUNC(RpDMorphAtomicSetAnimLoopCallBack, 0x13FFC0, SIZE_UNKNOWN) {
    enter(c, 0x13FFC0);
    u32 a = arg(c, 0), ps = state(c, a);
    // The callback lives in the play state, so an animation must have been set on the atomic
    // first.
    PS::loopCallBack.set(c, ps, arg(c, 1));
    PS::loopCallBackData.set(c, ps, arg(c, 2));
    ret(c, a);
}

GAME_FUNC(RpDMorphAtomicGetAnimLoopCallBack, 0x13FFE0, SIZE_UNKNOWN) {
    enter(c, 0x13FFE0);
    u32 ps = state(c, arg(c, 0)), out = arg(c, 1);
    if (out) st<u32>(c, out, PS::loopCallBackData.get(c, ps));
    ret(c, PS::loopCallBack.get(c, ps));
}

GAME_FUNC(RpDMorphAtomicSetAnimFrame, 0x140008, SIZE_UNKNOWN) {
    enter(c, 0x140008);
    u32 a = arg(c, 0), i = arg(c, 1);
    s32 k = arg<s32>(c, 2);
    u32 ps = state(c, a);
    // An index of -1 stops this target and leaves its value and frame time as they are. Other
    // indices are used without a range check, so the caller has to pass one that exists in the
    // target's array.
    if (k == -1) {
        st<u32>(c, cur_frame_at(c, ps, i), 0u);
        return ret(c, a);
    }
    u32 f = frames_of(c, PS::animation.get(c, ps), i) + RP_DMORPH_ANIM_FRAME_SIZE * (u32)k;
    st<float>(c, frame_time_at(c, ps, i), 0.0f);
    st<float>(c, value_at(c, a, i), F::startValue.get(c, f));
    st<u32>(c, cur_frame_at(c, ps, i), f);
    ret(c, a);
}

GAME_FUNC(RpDMorphAtomicGetAnimFrame, 0x140090, SIZE_UNKNOWN) {
    enter(c, 0x140090);
    u32 a = arg(c, 0), i = arg(c, 1);
    u32 ps = state(c, a), f = ld<u32>(c, cur_frame_at(c, ps, i));
    if (f == 0) return ret(c, -1);
    // The current frame is stored as an address, so the index is the distance from the array's
    // start divided by the frame size: 40 bytes in gives frame 2.
    ret(c, divu_q(c, f - frames_of(c, PS::animation.get(c, ps), i), RP_DMORPH_ANIM_FRAME_SIZE));
}

GAME_FUNC(RpDMorphAtomicSetAnimFrameTime, 0x1400E8, SIZE_UNKNOWN) {
    enter(c, 0x1400E8);
    u32 a = arg(c, 0), i = arg(c, 1);
    float t = farg(c, 0);
    u32 ps = state(c, a), f = ld<u32>(c, cur_frame_at(c, ps, i));
    // A stopped target has no frame to interpolate in, so the call returns 0 and changes nothing.
    if (f == 0) return ret(c, 0);
    st<float>(c, frame_time_at(c, ps, i), t);
    // The value is refreshed at once, without waiting for the next time step. The time is stored
    // as given; if it exceeds the frame's duration, the next RpDMorphAtomicAddTime moves on
    // through the chain.
    st<float>(c, value_at(c, a, i), interpolated(c, f, t));
    ret(c, a);
}

GAME_FUNC(RpDMorphAtomicGetAnimFrameTime, 0x140150, SIZE_UNKNOWN) {
    enter(c, 0x140150);
    ret(c, ld<float>(c, frame_time_at(c, state(c, arg(c, 0)), arg(c, 1))));
}

// Runs stop at the geometry's vertex count and the target's delta count.
GAME_FUNC(_rpDMorphAtomicRender, 0x13F3B8, SIZE_UNKNOWN) {
    enter(c, 0x13F3B8);
    u32 a = arg(c, 0);
    u32 g = RpAtomic::geometry.get(c, a), x = ext(c, a);
    u32 e = g ? ld<u32>(c, rp_dmorph_ext_slot(c, g)) : 0;
    u32 vals = X::values.get(c, x);
    if (e && vals && RpDMorphGeometryExt::numDMorphTargets.get(c, e) != 0) {
        u32 mt = RpGeometry::morphTarget.get(c, g);
        u32 bp = RpMorphTarget::verts.get(c, mt), bn = RpMorphTarget::normals.get(c, mt),
            bc = RpGeometry::preLitLum.get(c, g), bt = RpGeometry::texCoords.get(c, g, 0);
        u32 nv = (u32)RpGeometry::numVertices.get(c, g);
        for (s32 i = 0; i < RpDMorphGeometryExt::numDMorphTargets.get(c, e); i++) {
            u32 t = RpDMorphGeometryExt::dmorphTargets.get(c, e) + RP_DMORPH_TARGET_SIZE * (u32)i;
            // currValues records the weights already added into the geometry's arrays. It belongs
            // to the geometry, not the atomic, so atomics that share a geometry can each render
            // with their own weights: every render adds only the difference from what is there.
            u32 applied = RpDMorphGeometryExt::currValues.get(c, e) + 4 * (u32)i;
            float nw = ld<float>(c, vals + 4 * (u32)i), old = ld<float>(c, applied);
            if (!(nw == old)) {
                // If 0.25 is already applied and 1.0 is wanted, only 0.75 of each delta is added.
                // No undeformed copy of the arrays is kept, so the applied value must always match
                // what the arrays hold.
                float w = fpu_sub(nw, old);
                call(c, addr_of::_rpDMorphAtomicRender, addr_of::RpGeometryLock, g, T::lockFlags.get(c, t));
                u32 flags = T::flags.get(c, t), rle = T::rleArray.get(c, t), nd = (u32)T::numDeltas.get(c, t);
                struct Arr {
                    u32 flag, base, delta, comps;
                } arrs[4] = {{rpDMORPHPOSITIONS, bp, T::vertices.get(c, t), 3},
                             {rpDMORPHNORMALS, bn, T::normals.get(c, t), 3},
                             {rpDMORPHPRELIT, bc, T::preLightColors.get(c, t), 4},
                             {rpDMORPHTEXCOORDS, bt, T::texCoords.get(c, t), 2}};
                // The four arrays share one run list, so each pass starts again at vertex 0 and
                // delta 0. An array is skipped when the target lacks its flag or when either side
                // has no data.
                for (auto& ar : arrs) {
                    if (!(flags & ar.flag) || ar.base == 0 || ar.delta == 0) continue;
                    // Host views of the float arrays, used only between calls.
                    bool floats = ar.flag != rpDMORPHPRELIT && ((ar.base | ar.delta) & 3) == 0;
                    // Byte sizes are formed in 64 bits so that large counts cannot wrap and pass
                    // for a small range. When no host view is available, or the data is colours or
                    // not 4-byte aligned, the element loop below does the work.
                    u64 bb = 4ull * ar.comps * nv, db = 4ull * ar.comps * nd;
                    u8* hb = floats && bb <= 0xFFFFFFFFu ? rt_guest_range(ar.base, (u32)bb) : nullptr;
                    u8* hd = floats && db <= 0xFFFFFFFFu ? rt_guest_range(ar.delta, (u32)db) : nullptr;
                    u32 v = 0, d = 0;
                    for (s32 r = 0; r < T::rleSize.get(c, t) && v < nv; r++) {
                        u8 b = ld<u8>(c, rle + (u32)r);
                        u32 len = b & 0x7F;
                        // A clear top bit skips vertices and a set one applies deltas, with the
                        // length in the low seven bits. The bytes 0x05 0x83 skip vertices 0 to 4
                        // and add deltas 0 to 2 to vertices 5 to 7. Deltas are stored only for the
                        // changed vertices, so d does not move on a skip.
                        if (!(b & 0x80)) {
                            v += len;
                            continue;
                        }
                        if (hb && hd) {
                            // Both float arrays lie in RAM: the run's components
                            // are contiguous in each.
                            u32 k = len;
                            // Both limits are needed because vertices and deltas run out
                            // separately. Once the deltas are used up every later run is cut to
                            // zero, so it does not matter that v then advances by less than the
                            // run's length.
                            if (k > nv - v) k = nv - v;
                            if (k > nd - d) k = nd - d;
                            float* pb = reinterpret_cast<float*>(hb) + ar.comps * v;
                            const float* pd = reinterpret_cast<const float*>(hd) + ar.comps * d;
                            add_scaled(pb, pd, k * ar.comps, w);
                            v += k;
                            d += k;
                            continue;
                        }
                        for (u32 k = 0; k < len && v < nv && d < nd; k++, v++, d++) {
                            if (ar.flag == rpDMORPHPRELIT) {
                                for (u32 j = 0; j < 4; j++) {
                                    float cd = (float)ld<u8>(c, ar.delta + 4 * d + j);
                                    // Each weight is converted to an integer separately and the
                                    // results subtracted, so no rounding error builds up in the
                                    // bytes. A delta of 200 going from 0.25 to 0.5 adds 100 - 50 =
                                    // 50, and going back takes off the same 50. The sum wraps at
                                    // 256 instead of clamping, which keeps it reversible.
                                    s32 add = fpu_cvt_w(fpu_mul(cd, nw)) - fpu_cvt_w(fpu_mul(cd, old));
                                    u32 p = ar.base + 4 * v + j;
                                    st<u8>(c, p, (ld<u8>(c, p) + (u32)add) & 0xFF);
                                }
                            } else {
                                u32 stride = 4 * ar.comps;
                                for (u32 j = 0; j < ar.comps; j++) {
                                    u32 p = ar.base + stride * v + 4 * j;
                                    st<float>(c, p, fpu_add(ld<float>(c, p), fpu_mul(w, ld<float>(c, ar.delta + stride * d + 4 * j))));
                                }
                            }
                        }
                    }
                }
                call(c, addr_of::_rpDMorphAtomicRender, addr_of::RpGeometryUnlock, g);
                preempt(c);
            }
            // Recording the new weight makes the next render with the same value skip the lock and
            // the arrays.
            st<float>(c, applied, nw);
        }
    }
    // The callback saved by RpDMorphAtomicInitialize runs last, once the arrays hold the new
    // shape.
    if (u32 cb = X::renderCallBack.get(c, x)) call(c, addr_of::_rpDMorphAtomicRender, cb, a);
    ret(c, a);
}

GAME_FUNC(_rpDMorphAtomicExtConstruct, 0x140170, SIZE_UNKNOWN) {
    enter(c, 0x140170);
    u32 a = arg(c, 0), x = ext(c, a);
    // Zero means not yet made for the values and the play state; the routines that create them on
    // demand and the destructor all rely on that.
    X::values.set(c, x, 0);
    X::playState.set(c, x, 0);
    X::renderCallBack.set(c, x, 0);
    ret(c, a);
}

GAME_FUNC(_rpDMorphAtomicExtDestruct, 0x140190, SIZE_UNKNOWN) {
    enter(c, 0x140190);
    u32 a = arg(c, 0), x = ext(c, a);
    if (u32 v = X::values.get(c, x)) rp_free(c, addr_of::_rpDMorphAtomicExtDestruct, v);
    if (u32 p = X::playState.get(c, x)) rp_free(c, addr_of::_rpDMorphAtomicExtDestruct, p);
    // Clearing the pointers after the frees leaves the extension as the constructor made it, so
    // nothing refers to the released blocks.
    X::values.set(c, x, 0);
    X::playState.set(c, x, 0);
    X::renderCallBack.set(c, x, 0);
    ret(c, a);
}

GAME_FUNC(_rpDMorphAtomicExtCopy, 0x140200, SIZE_UNKNOWN) {
    enter(c, 0x140200);
    u32 d = arg(c, 0), s = arg(c, 1);
    s32 n = num_targets(c, s);
    if (n > 0) {
        // The copy is sized by the destination's own targets, and the source supplies the smaller
        // of the two counts. With 5 targets in the destination and 3 in the source, the last two
        // stay 0.
        u32 bytes = 4 * (u32)num_targets(c, d);
        u32 v = rp_alloc(c, addr_of::_rpDMorphAtomicExtCopy, bytes, HINT);
        X::values.set(c, ext(c, d), v);
        if (v == 0) {
            raise_mem(c, addr_of::_rpDMorphAtomicExtCopy, bytes);
        } else {
            for (u32 k = 0; k < bytes; k += 4) st<u32>(c, v + k, 0);
            u32 sv = X::values.get(c, ext(c, s));
            u32 copy = 4 * (u32)n < bytes ? 4 * (u32)n : bytes;
            for (u32 k = 0; k < copy; k += 4) st<u32>(c, v + k, sv ? ld<u32>(c, sv + k) : 0);
        }
        // Play state is not shared, since both destructors would free the same block. The copy
        // keeps the weights but needs its own RpDMorphAtomicSetAnimation before it can play.
        X::playState.set(c, ext(c, d), 0);
        X::renderCallBack.set(c, ext(c, d), X::renderCallBack.get(c, ext(c, s)));
    }
    ret(c, d);
}

GAME_FUNC(_rpDMorphAtomicExtAlways, 0x140320, SIZE_UNKNOWN) {
    enter(c, 0x140320);
    u32 a = arg(c, 0);
    // Only atomics whose geometry has targets get the render callback; the rest keep rendering as
    // before. The result is 1 either way.
    if (num_targets(c, a) > 0) call(c, addr_of::_rpDMorphAtomicExtAlways, addr_of::RpDMorphAtomicInitialize, a);
    ret(c, 1);
}
