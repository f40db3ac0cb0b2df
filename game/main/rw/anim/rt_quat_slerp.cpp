// Slerp caches of a quaternion pair: the pair on one hemisphere with the
// angle between them (an inline arc cosine over the executable's
// coefficients, then the sine polynomial for the divisor), and the
// logarithmic (Argand) form of the pair.
#include "game/guest_memory.h"
#include "game/main/rw/anim/rtanim.h"

using Q = RtQuat;
using SC = RtQuatSlerpCache;

namespace {

// Adds x, y, z and w strictly left to right. A negative result means the pair lies on opposite
// hemispheres.
float dot4(EeCtx* c, u32 a, u32 b) {
    float d = fpu_add(fpu_mul(Q::x.get(c, a), Q::x.get(c, b)), fpu_mul(Q::y.get(c, a), Q::y.get(c, b)));
    d = fpu_add(d, fpu_mul(Q::z.get(c, a), Q::z.get(c, b)));
    return fpu_add(d, fpu_mul(Q::w.get(c, a), Q::w.get(c, b)));
}
void copy16(EeCtx* c, u32 dst, u32 src) {
    copy_words(c, dst, src, 16);
}
// Flips the sign bit of a float held as a word, with no arithmetic, so zero becomes negative zero.
u32 negated(u32 bits) { return bits ^ 0x80000000u; }

// The rational part p(z) / q(z) of the arc cosine with coefficient k of a
// group at g[k - 1].
float ratio(EeCtx* c, Global<float> g, float z) {
    // K counts from 1 while the group is stored from 0. The numerator takes coefficients 1, 2, 3,
    // 6, 8, 10 and the denominator 4, 5, 7, 9, so the table cannot be read as two consecutive
    // runs.
    auto K = [&](u32 k) { return g.get(c, k - 1); };
    float p = fpu_add(fpu_mul(z, K(1)), K(2));
    p = fpu_add(fpu_mul(p, z), K(3));
    p = fpu_add(fpu_mul(p, z), K(6));
    p = fpu_add(fpu_mul(p, z), K(8));
    p = fpu_add(fpu_mul(p, z), K(10));
    p = fpu_mul(p, z);
    float q = fpu_add(fpu_mul(z, K(4)), K(5));
    q = fpu_add(fpu_mul(q, z), K(7));
    q = fpu_add(fpu_mul(q, z), K(9));
    q = fpu_add(fpu_mul(q, z), 1.0f);
    return fpu_div(p, q);
}

// Ranges are chosen by comparing the magnitude's bits, which order like the floats themselves.
// 0x3F7FFFFF is the last float below 1, 0x3EFFFFFF the last below 0.5, and 0x23000000 is 2^-57, at
// or below which a constant is returned.
float arc_cosine(EeCtx* c, float x) {
    u32 bits = float_bits(x);
    u32 m = bits & 0x7FFFFFFFu;
    bool neg = (bits >> 31) != 0;
    if (m > 0x3F7FFFFFu) return neg ? rtSlerpOmegaMinusOne.get(c) : 0.0f;
    if (m > 0x3EFFFFFFu) {
        if (!neg) {
            // Uses acos(x) = 2 asin(sqrt((1 - x) / 2)), which avoids losing digits near 1. For x =
            // 0.5, z is 0.25 and s is 0.5.
            float z = fpu_mul(fpu_sub(1.0f, x), 0.5f);
            float s = fpu_sqrt(z);
            // Clearing 12 low bits makes df * df exact, so k recovers the part of the root that df
            // dropped.
            float df = bits_float(float_bits(s) & 0xFFFFF000u);
            float k = fpu_div(fpu_sub(z, fpu_mul(df, df)), fpu_add(s, df));
            float r = ratio(c, rtSlerpC, z);
            return fpu_mul(fpu_add(df, fpu_add(fpu_mul(r, s), k)), 2.0f);
        }
        float z = fpu_mul(fpu_add(x, 1.0f), 0.5f);
        float r = ratio(c, rtSlerpB, z);
        float s = fpu_sqrt(z);
        float w = fpu_sub(fpu_mul(r, s), rtSlerpB.get(c, 10));
        return fpu_sub(rtSlerpB.get(c, 11), fpu_mul(fpu_add(w, s), 2.0f));
    }
    if (m > 0x23000000u) {
        float z = fpu_mul(x, x);
        float r = ratio(c, rtSlerpA, z);
        return fpu_sub(rtSlerpA.get(c, 11), fpu_sub(x, fpu_sub(rtSlerpA.get(c, 10), fpu_mul(r, x))));
    }
    return rtSlerpOmegaTiny.get(c);
}

// The sine kernel's polynomial on w, without argument reduction.
float sine(EeCtx* c, float w) {
    // S also counts from 1. The polynomial runs from the highest power down and adds w last, so a
    // tiny w comes back nearly unchanged.
    auto S = [&](u32 k) { return rtSlerpS.get(c, k - 1); };
    float u = fpu_mul(w, w);
    float r = fpu_add(fpu_mul(u, S(1)), S(2));
    r = fpu_add(fpu_mul(r, u), S(3));
    r = fpu_add(fpu_mul(r, u), S(4));
    r = fpu_add(fpu_mul(r, u), S(5));
    return fpu_add(fpu_mul(fpu_add(fpu_mul(u, r), S(6)), fpu_mul(u, w)), w);
}

// The logarithm of the quaternion at q: its imaginary part scaled by
// atan2f(length, w) / length (0 for a zero imaginary part).
void quat_log(EeCtx* c, u32 from, u32 q, float out[3]) {
    // For a unit quaternion this is the rotation axis times the half angle: (0,0,1,0) gives (0, 0,
    // pi/2).
    float x = Q::x.get(c, q), y = Q::y.get(c, q), z = Q::z.get(c, q);
    float L = fpu_sqrt(fpu_add(fpu_add(fpu_mul(x, x), fpu_mul(y, y)), fpu_mul(z, z)));
    float A = call<float>(c, from, addr_of::atan2f, L, Q::w.get(c, q));
    float k = L > 0.0f ? fpu_div(A, L) : 0.0f;
    out[0] = fpu_mul(x, k);
    out[1] = fpu_mul(y, k);
    out[2] = fpu_mul(z, k);
}

}  // namespace

// Fills an RtQuatSlerpCache from a source and a target, neither of which is changed, and returns
// the nearlyEqual flag.
GAME_FUNC(RtQuatSetupSlerpCache, 0x1AE008, 1160) {
    enter(c, 0x1AE008);
    u32 src = arg(c, 0);
    u32 tgt = arg(c, 1);
    u32 cache = arg(c, 2);
    copy16(c, cache, src);
    float dot = dot4(c, src, tgt);
    float cosine;
    // A quaternion and its negative are the same rotation. Negating the target when the dot
    // product is negative makes the interpolation take the shorter arc.
    if (dot < 0.0f) {
        // Rounding can push the dot product of unit quaternions just past 1 in size, so it is
        // clamped: -0.25 gives 0.25 and -1.01 gives 1.
        cosine = dot >= -1.0f ? -dot : 1.0f;
        st<u32>(c, cache + 28, negated(ld<u32>(c, tgt + 12)));
        st<u32>(c, cache + 16, negated(ld<u32>(c, tgt)));
        st<u32>(c, cache + 20, negated(ld<u32>(c, tgt + 4)));
        st<u32>(c, cache + 24, negated(ld<u32>(c, tgt + 8)));
    } else {
        copy16(c, cache + 16, tgt);
        cosine = dot < 1.0f ? dot : 1.0f;
    }
    SC::omega.set(c, cache, arc_cosine(c, cosine));
    s32 near = cosine >= rtSlerpNear.get(c) ? 1 : 0;
    SC::nearlyEqual.set(c, cache, near);
    // For a nearly equal pair the sine is close to zero, so the division is skipped and the cached
    // quaternions stay unscaled.
    if (!near) {
        // Dividing both quaternions by sin(omega) now leaves a later slerp with just the two sine
        // weights. At dot 0 the sine is about 1, so they hardly change.
        float K = fpu_div(1.0f, sine(c, SC::omega.get(c, cache)));
        for (u32 off : {12u, 0u, 4u, 8u, 28u, 16u, 20u, 24u}) st<float>(c, cache + off, fpu_mul(ld<float>(c, cache + off), K));
    }
    ret(c, near);
}

GAME_FUNC(RtQuatSetupSlerpArgandCache, 0x1AE490, 480) {
    enter(c, 0x1AE490);
    u32 src = arg(c, 0);
    u32 tgt = arg(c, 1);
    u32 cache = arg(c, 2);
    GuestFrame f(c, 16);
    // The target is copied to the frame because it may need negating and quat_log reads from a
    // guest address.
    u32 T = f.addr();
    if (dot4(c, src, tgt) < 0.0f) {
        for (u32 k : {12u, 0u, 4u, 8u}) st<u32>(c, T + k, negated(ld<u32>(c, tgt + k)));
    } else {
        copy16(c, T, tgt);
    }
    float lt[3], ls[3];
    quat_log(c, addr_of::RtQuatSetupSlerpArgandCache, T, lt);
    for (u32 k = 0; k < 3; k++) st<float>(c, cache + 4 * k, lt[k]);
    // The logarithm of a unit quaternion has no real part, so w is stored as zero and then copied
    // to the second half.
    st<float>(c, cache + 12, 0.0f);
    quat_log(c, addr_of::RtQuatSetupSlerpArgandCache, src, ls);
    st<u32>(c, cache + 28, ld<u32>(c, cache + 12));
    // The second half is log(target) - log(source). The source's own logarithm is not stored, but
    // is logTo minus logBetween.
    for (u32 k = 0; k < 3; k++) st<float>(c, cache + 16 + 4 * k, fpu_sub(ld<float>(c, cache + 4 * k), ls[k]));
}
