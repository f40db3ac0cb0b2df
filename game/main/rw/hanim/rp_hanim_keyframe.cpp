// The standard keyframes of interpolation scheme 1: a rotation quaternion
// and a translation per node and time. Matrix building, interpolation and
// blending with an inline arc cosine and sine, the delta operations and the
// keyframe section of the animation stream. All arithmetic follows the
// console FPU in the order the game's code uses.
#include "game/main/rw/hanim/rphanim.h"


namespace {

// The game-data words each of the two weightings reads.
struct SlerpConsts {
    // These are guest addresses, not values. threshold holds the cosine from which plain linear
    // weights are used, tiny_theta the angle returned for a near-zero cosine, small and large the
    // ten-word tables for ratio, small_lh a low word followed by a high word, and sine six
    // coefficients with the highest power first.
    u32 threshold, tiny_theta, small, small_lh, large, sine;
};
// Both sets have one layout, with the blend set 0xAC bytes above this one, so a field added to
// SlerpConsts needs an address in each.
constexpr SlerpConsts interp_consts{0x3C888C, 0x3C8894, 0x3C8898, 0x3C88C0, 0x3C88F8, 0x3C8920};
constexpr SlerpConsts blend_consts{0x3C8938, 0x3C8940, 0x3C8944, 0x3C896C, 0x3C89A4, 0x3C89CC};

float f32(EeCtx* c, u32 a) { return ld<float>(c, a); }

// p(z) / q(z) from ten words in the order p5, p4, p3, q4, q3, p2, q2, p1, q1, p0.
float ratio(EeCtx* c, u32 k, float z) {
    float p5 = f32(c, k), p4 = f32(c, k + 4), p3 = f32(c, k + 8), q4 = f32(c, k + 12), q3 = f32(c, k + 16);
    float p2 = f32(c, k + 20), q2 = f32(c, k + 24), p1 = f32(c, k + 28), q1 = f32(c, k + 32), p0 = f32(c, k + 36);
    // Horner form with a factor z in front, so p has no constant term and ratio gives 0 at z = 0.
    // Regrouping the terms can change the rounding and with it the low bits of the result.
    float p = fpu_mul(z, fpu_add(p0, fpu_mul(z, fpu_add(p1, fpu_mul(z, fpu_add(p2, fpu_mul(z, fpu_add(p3,
                  fpu_mul(z, fpu_add(p4, fpu_mul(z, p5)))))))))));
    float q = fpu_add(1.0f, fpu_mul(z, fpu_add(q1, fpu_mul(z, fpu_add(q2, fpu_mul(z, fpu_add(q3, fpu_mul(z, q4))))))));
    return fpu_div(p, q);
}

// The angle in radians for a cosine x, by ranges of |x|: zero from 1 up, a half-angle form from
// 0.5, a form in x squared below that and a fixed word next to zero. slerp flips a negative cosine
// before it calls here.
float arc_cos(EeCtx* c, const SlerpConsts& K, float x) {
    u32 m = float_bits(x) & 0x7FFFFFFFu;
    // Rounding can push the dot product of two unit quaternions slightly over 1, where the
    // half-angle form would take the root of a negative number.
    if (m > 0x3F7FFFFF) return 0.0f;
    // Uses acos(x) = 2 * asin(sqrt((1 - x) / 2)). For x = 0.5, z is 0.25, s and d are both 0.5 and
    // the correction e is 0.
    if (m > 0x3EFFFFFF) {
        float z = fpu_mul(fpu_sub(1.0f, x), 0.5f);
        float s = fpu_sqrt(z);
        // Clearing the low 12 bits leaves d at most 12 significant bits, so d * d fits a float
        // exactly. e = (z - d * d) / (s + d) is then the rest of the root, and d + e is finer than
        // s alone.
        float d = bits_float(float_bits(s) & 0xFFFFF000u);
        float e = fpu_div(fpu_sub(z, fpu_mul(d, d)), fpu_add(s, d));
        float r = ratio(c, K.large, z);
        return fpu_mul(fpu_add(fpu_add(fpu_mul(r, s), e), d), 2.0f);
    }
    // 0x23000000 is 2^-57. A cosine of that size or less, zero included, takes the fixed word
    // below.
    if (m > 0x23000000) {
        float z = fpu_mul(x, x);
        float r = ratio(c, K.small, z);
        float lo = f32(c, K.small_lh), hi = f32(c, K.small_lh + 4);
        // Equals hi + lo - x - r * x, grouped so that lo meets the small terms before the large hi
        // would swallow its low bits.
        return fpu_sub(hi, fpu_sub(x, fpu_sub(lo, fpu_mul(r, x))));
    }
    return f32(c, K.tiny_theta);
}

// An odd polynomial, a + a^3 * p(a^2), with powers up to a^13 and no reduction of the angle. For t
// from 0 to 1 slerp passes at most a quarter turn.
float sine(EeCtx* c, const SlerpConsts& K, float a) {
    float z = fpu_mul(a, a);
    float k[6];
    for (u32 i = 0; i < 6; i++) k[i] = f32(c, K.sine + 4 * i);
    float p = fpu_add(fpu_mul(k[0], z), k[1]);
    for (u32 i = 2; i < 6; i++) p = fpu_add(fpu_mul(p, z), k[i]);
    return fpu_add(fpu_mul(p, fpu_mul(z, a)), a);
}

// The weighting shared by interpolation and blending: out's translation
// and rotation from start and end (whose rotation may be negated in place).
void slerp(EeCtx* c, const SlerpConsts& K, u32 out, u32 a, u32 b, float t) {
    // Translations are mixed linearly whatever the rotation does. Each component is read before it
    // is stored, so out may be the same record as a or b. The first two words of out, its time
    // among them, are left alone.
    for (u32 i = 0; i < 3; i++) {
        float s = f32(c, a + 24 + 4 * i), e = f32(c, b + 24 + 4 * i);
        st<float>(c, out + 24 + 4 * i, fpu_add(s, fpu_mul(fpu_sub(e, s), t)));
    }
    float cs = fpu_add(fpu_add(fpu_add(fpu_mul(f32(c, a + 8), f32(c, b + 8)), fpu_mul(f32(c, a + 12), f32(c, b + 12))),
                               fpu_mul(f32(c, a + 16), f32(c, b + 16))),
                       fpu_mul(f32(c, b + 20), f32(c, a + 20)));
    // q and -q are the same rotation, so negating b picks the shorter arc: a cosine of -0.8
    // becomes 0.8. The flip stays in b's record, and a later call with the same pair finds the
    // signs already matched.
    if (cs < 0.0f) {
        cs = -cs;
        for (u32 i = 0; i < 4; i++) st<float>(c, b + 8 + 4 * i, -f32(c, b + 8 + 4 * i));
    }
    float s1 = t, s0 = fpu_sub(1.0f, t);
    // Close rotations keep the linear weights, because sine(theta) nears 0 there and its
    // reciprocal would blow up. Otherwise the weights are sin((1 - t) * theta) / sin(theta) and
    // sin(t * theta) / sin(theta); a quarter turn at t = 0.5 gives about 0.707 for both.
    if (!(cs >= f32(c, K.threshold))) {
        float theta = arc_cos(c, K, cs);
        float r = fpu_div(1.0f, sine(c, K, theta));
        s0 = fpu_mul(sine(c, K, fpu_mul(theta, fpu_sub(1.0f, t))), r);
        s1 = fpu_mul(sine(c, K, fpu_mul(theta, t)), r);
    }
    // b is read from memory again, so a sign flipped above counts here.
    for (u32 i = 0; i < 4; i++)
        st<float>(c, out + 8 + 4 * i, fpu_add(fpu_mul(f32(c, b + 8 + 4 * i), s1), fpu_mul(s0, f32(c, a + 8 + 4 * i))));
}

}  // namespace

// The node matrix of a keyframe's rotation and translation; the quaternion
// is not normalised and the flags word becomes 3.
void rp_hanim_quat_matrix(EeCtx* c, u32 m, u32 kf) {
    float x = f32(c, kf + 8), y = f32(c, kf + 12), z = f32(c, kf + 16), w = f32(c, kf + 20);
    float xx = fpu_mul(x, x), yy = fpu_mul(y, y), zz = fpu_mul(z, z), xy = fpu_mul(x, y), zx = fpu_mul(z, x),
          yz = fpu_mul(y, z), wx = fpu_mul(w, x), wy = fpu_mul(w, y), wz = fpu_mul(w, z);
    // Doubles by adding the sum to itself. The matrix terms are written as 1 - 2(..) and 2(..)
    // through this helper or the same pattern inline.
    auto dbl = [](float a, float b) {
        float s = fpu_add(a, b);
        return fpu_add(s, s);
    };
    // Stores three floats of a row and leaves the fourth word alone. The fourth word of the first
    // row is the matrix flags, set at the end.
    auto put = [&](u32 off, float a, float b, float cc) {
        st<float>(c, m + off, a);
        st<float>(c, m + off + 4, b);
        st<float>(c, m + off + 8, cc);
    };
    // For the quaternion (0, 0, 0.707, 0.707) this row comes out as about (0, 1, 0), a quarter
    // turn about z for row vectors.
    put(0, fpu_sub(1.0f, dbl(yy, zz)), dbl(xy, wz), fpu_add(fpu_sub(zx, wy), fpu_sub(zx, wy)));
    put(16, fpu_add(fpu_sub(xy, wz), fpu_sub(xy, wz)), fpu_sub(1.0f, dbl(xx, zz)), dbl(yz, wx));
    put(32, dbl(wy, zx), fpu_add(fpu_sub(yz, wx), fpu_sub(yz, wx)), fpu_sub(1.0f, dbl(xx, yy)));
    put(48, f32(c, kf + 24), f32(c, kf + 28), f32(c, kf + 32));
    st<u32>(c, m + 12, rwMATRIXTYPEORTHONORMAL);
}

// The apply callback of the standard scheme. The matrix update compares a callback with this
// address and, on a match, calls rp_hanim_quat_matrix directly, so both paths must give the same
// matrix.
GAME_FUNC(RpHAnimKeyFrameApply, 0x1424B0, SIZE_UNKNOWN) {
    enter(c, 0x1424B0);
    rp_hanim_quat_matrix(c, arg(c, 0), arg(c, 1));
}

GAME_FUNC(RpHAnimKeyFrameInterpolate, 0x1425C0, SIZE_UNKNOWN) {
    enter(c, 0x1425C0);
    u32 out = arg(c, 0), a = arg(c, 1), b = arg(c, 2);
    float time = farg(c, 0);
    // Keyframe times of 1 and 3 with a time of 1.5 give t = 0.25. The two times must differ, and t
    // is not clamped, so a time outside the pair extrapolates.
    float t = fpu_div(fpu_sub(time, f32(c, a + 4)), fpu_sub(f32(c, b + 4), f32(c, a + 4)));
    slerp(c, interp_consts, out, a, b, t);
}

GAME_FUNC(RpHAnimKeyFrameBlend, 0x142A90, SIZE_UNKNOWN) {
    enter(c, 0x142A90);
    // The weight comes straight from the caller and keyframe times play no part: 0 gives the first
    // rotation and translation, 1 the second.
    slerp(c, blend_consts, arg(c, 0), arg(c, 1), arg(c, 2), farg(c, 0));
}

// A start rotation of no positive length uses the identity (0, 0, 0, 1)
// as its reciprocal.
GAME_FUNC(RpHAnimKeyFrameMulRecip, 0x142F50, SIZE_UNKNOWN) {
    enter(c, 0x142F50);
    u32 fr = arg(c, 0), s = arg(c, 1);
    float x = f32(c, s + 8), y = f32(c, s + 12), z = f32(c, s + 16), w = f32(c, s + 20);
    float n = fpu_add(fpu_add(fpu_add(fpu_mul(y, y), fpu_mul(x, x)), fpu_mul(z, z)), fpu_mul(w, w));
    float ix = 0.0f, iy = 0.0f, iz = 0.0f, iw = 1.0f;
    if (n > 0.0f) {
        // The inverse is the conjugate over the squared length, so it also holds for a rotation
        // that is not of unit length: (0, 0, 0, 2) has n = 4 and inverse (0, 0, 0, 0.5).
        float r = fpu_div(1.0f, n);
        ix = fpu_mul(-x, r);
        iy = fpu_mul(-y, r);
        iz = fpu_mul(-z, r);
        iw = fpu_mul(w, r);
    }
    // All four components are taken before the first store, since the result replaces the rotation
    // in fr. The product is inverse(start) * fr, in that order.
    float qx = f32(c, fr + 8), qy = f32(c, fr + 12), qz = f32(c, fr + 16), qw = f32(c, fr + 20);
    st<float>(c, fr + 20, fpu_sub(fpu_mul(qw, iw), fpu_add(fpu_add(fpu_mul(ix, qx), fpu_mul(iy, qy)), fpu_mul(iz, qz))));
    st<float>(c, fr + 8, fpu_add(fpu_mul(ix, qw), fpu_add(fpu_mul(qx, iw), fpu_sub(fpu_mul(iy, qz), fpu_mul(iz, qy)))));
    st<float>(c, fr + 16, fpu_add(fpu_mul(iz, qw), fpu_add(fpu_mul(qz, iw), fpu_sub(fpu_mul(qy, ix), fpu_mul(iy, qx)))));
    st<float>(c, fr + 12, fpu_add(fpu_mul(iy, qw), fpu_add(fpu_mul(qy, iw), fpu_sub(fpu_mul(iz, qx), fpu_mul(qz, ix)))));
    for (u32 i = 0; i < 3; i++) st<float>(c, fr + 24 + 4 * i, fpu_sub(f32(c, fr + 24 + 4 * i), f32(c, s + 24 + 4 * i)));
}

// Each step reads its inputs from memory again, so an output that is also
// an input sees its own new components.
GAME_FUNC(RpHAnimKeyFrameAdd, 0x1430B8, SIZE_UNKNOWN) {
    // Builds the product a * b and the sum of the translations. With a the start and b a delta
    // from RpHAnimKeyFrameMulRecip, this gives back the keyframe the delta was made from.
    enter(c, 0x1430B8);
    u32 o = arg(c, 0), a = arg(c, 1), b = arg(c, 2);
    auto X = [&](u32 r) { return f32(c, r + 8); };
    auto Y = [&](u32 r) { return f32(c, r + 12); };
    auto Z = [&](u32 r) { return f32(c, r + 16); };
    auto W = [&](u32 r) { return f32(c, r + 20); };
    st<float>(c, o + 20, fpu_sub(fpu_mul(W(b), W(a)), fpu_add(fpu_add(fpu_mul(X(a), X(b)), fpu_mul(Y(a), Y(b))),
                                                                fpu_mul(Z(a), Z(b)))));
    // The vector part grows in three passes over the output: the cross product a x b, then a's w
    // times b's vector, then b's w times a's vector.
    float s2 = fpu_sub(fpu_mul(Y(a), Z(b)), fpu_mul(Z(a), Y(b)));
    st<float>(c, o + 8, s2);
    float s3 = fpu_sub(fpu_mul(Z(a), X(b)), fpu_mul(X(a), Z(b)));
    st<float>(c, o + 12, s3);
    float s4 = fpu_sub(fpu_mul(X(a), Y(b)), fpu_mul(X(b), Y(a)));
    st<float>(c, o + 16, s4);
    float s5 = fpu_add(fpu_mul(W(a), X(b)), s2);
    st<float>(c, o + 8, s5);
    float s6 = fpu_add(fpu_mul(Y(b), W(a)), s3);
    st<float>(c, o + 12, s6);
    float s7 = fpu_add(fpu_mul(W(a), Z(b)), s4);
    st<float>(c, o + 16, s7);
    st<float>(c, o + 8, fpu_add(fpu_mul(W(b), X(a)), s5));
    st<float>(c, o + 12, fpu_add(fpu_mul(Y(a), W(b)), s6));
    st<float>(c, o + 16, fpu_add(fpu_mul(W(b), Z(a)), s7));
    for (u32 i = 0; i < 3; i++) st<float>(c, o + 24 + 4 * i, fpu_add(f32(c, a + 24 + 4 * i), f32(c, b + 24 + 4 * i)));
}

namespace {
// The two words of the animation record that the stream functions need: the keyframe count and the
// address of an array of 36-byte keyframes.
struct Anim {
    static constexpr Field<s32> numFrames{4};
    static constexpr Field<u32> pFrames{16};
};
}  // namespace

// A stored distance whose record is not below the keyframe count points at
// the array start.
GAME_FUNC(RpHAnimKeyFrameStreamRead, 0x143208, SIZE_UNKNOWN) {
    enter(c, 0x143208);
    u32 s = arg(c, 0), an = arg(c, 1);
    GuestFrame f(c, 4);
    for (s32 i = 0; i < Anim::numFrames.get(c, an); i++) {
        u32 base = Anim::pFrames.get(c, an);
        u32 kf = base + 36 * (u32)i;
        // The 32 bytes are the time, four rotation floats and three translation floats. The word
        // before them is a pointer and is streamed apart as a distance.
        if (call<u32>(c, addr_of::RpHAnimKeyFrameStreamRead, addr_of::RwStreamReadReal, s, kf + 4, 32u) == 0)
            return ret(c, 0);
        if (call<u32>(c, addr_of::RpHAnimKeyFrameStreamRead, addr_of::RwStreamReadInt32, s, f.addr(), 4u) == 0)
            return ret(c, 0);
        // Turns the byte distance into a record number, rounding down: 72 gives record 2, and so
        // does 80. Rebuilding the pointer from that number makes it point at the start of a
        // record.
        u32 rec = divu_q(c, ld<u32>(c, f.addr()), 36);
        if (rec >= (u32)Anim::numFrames.get(c, an)) rec = 0;
        st<u32>(c, kf, base + 36 * rec);
        preempt(c);
    }
    ret(c, an);
}

GAME_FUNC(RpHAnimKeyFrameStreamWrite, 0x1432E8, SIZE_UNKNOWN) {
    enter(c, 0x1432E8);
    u32 an = arg(c, 0), s = arg(c, 1);
    GuestFrame f(c, 4);
    for (s32 i = 0; i < Anim::numFrames.get(c, an); i++) {
        u32 base = Anim::pFrames.get(c, an);
        u32 kf = base + 36 * (u32)i;
        if (call<u32>(c, addr_of::RpHAnimKeyFrameStreamWrite, addr_of::RwStreamWriteReal, s, kf + 4, 32u) == 0)
            return ret(c, 0);
        // The distance goes through the stack slot, so the pointer in the live keyframe stays as
        // it is.
        st<u32>(c, f.addr(), ld<u32>(c, kf) - base);
        if (call<u32>(c, addr_of::RpHAnimKeyFrameStreamWrite, addr_of::RwStreamWriteInt32, s, f.addr(), 4u) == 0)
            return ret(c, 0);
        preempt(c);
    }
    ret(c, 1);
}

GAME_FUNC(RpHAnimKeyFrameStreamGetSize, 0x1433A8, SIZE_UNKNOWN) {
    enter(c, 0x1433A8);
    // Each keyframe takes 32 bytes of floats and a 4-byte distance in the stream, so ten give 360.
    // This must stay in step with the read and write loops.
    ret(c, Anim::numFrames.get(c, arg(c, 0)) * 36);
}
