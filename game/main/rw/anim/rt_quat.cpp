// Quaternion operations: rotations about an axis combined into a
// quaternion, rotation of vector arrays, conversion from a matrix's
// rotation, the axis and angle of a quaternion, and its length. Every sum
// keeps the grouping of the console's code, on which the results depend.
#include "game/guest_memory.h"
#include "game/main/rw/anim/rtanim.h"

using Q = RtQuat;

namespace {

// Host-side copy of a guest quaternion, so the arithmetic can finish before any result is written
// back over its source.
struct Quat {
    float x, y, z, w;
};
Quat load(EeCtx* c, u32 q) { return {Q::x.get(c, q), Q::y.get(c, q), Q::z.get(c, q), Q::w.get(c, q)}; }

// a (x) b, in the order of the code's additions.
Quat product(const Quat& a, const Quat& b) {
    // With im for (x, y, z), this is w = aw*bw - a.b and im = bw*a + aw*b + a x b. Order matters:
    // a = (1,0,0,0) and b = (0,1,0,0) give z = 1, and swapping them gives z = -1.
    Quat r;
    r.w = fpu_sub(fpu_mul(b.w, a.w), fpu_add(fpu_add(fpu_mul(a.x, b.x), fpu_mul(a.y, b.y)), fpu_mul(a.z, b.z)));
    r.x = fpu_add(fpu_mul(b.w, a.x), fpu_add(fpu_mul(a.w, b.x), fpu_sub(fpu_mul(a.y, b.z), fpu_mul(a.z, b.y))));
    r.y = fpu_add(fpu_mul(b.w, a.y), fpu_add(fpu_mul(a.w, b.y), fpu_sub(fpu_mul(a.z, b.x), fpu_mul(a.x, b.z))));
    r.z = fpu_add(fpu_mul(b.w, a.z), fpu_add(fpu_mul(a.w, b.z), fpu_sub(fpu_mul(a.x, b.y), fpu_mul(a.y, b.x))));
    return r;
}

// The rotation by `angle` about `axis` into the quaternion at `q`: w the
// cosine of the half angle, the imaginary part the unit axis times its sine.
void build_rotation(EeCtx* c, u32 from, u32 q, u32 axis, float angle, float factor) {
    // The factor turns the caller's angle into the half angle that both calls take, so sine and
    // cosine must share this one product.
    float h = fpu_mul(angle, factor);
    float s = call<float>(c, from, addr_of::sinf, h);
    float co = call<float>(c, from, addr_of::cosf, h);
    Q::w.set(c, q, co);
    // The unit axis lands directly in the first 12 bytes of q and is then scaled in place by the
    // sine. The w stored just before sits at offset 12, outside that vector.
    call(c, from, addr_of::RwV3dNormalize, q, axis);
    Q::x.set(c, q, fpu_mul(Q::x.get(c, q), s));
    Q::y.set(c, q, fpu_mul(Q::y.get(c, q), s));
    Q::z.set(c, q, fpu_mul(Q::z.get(c, q), s));
}

// Rows are 16 bytes apart although three floats of each are used, so row 1, component 2 is at
// offset 24.
float m_el(EeCtx* c, u32 m, u32 row, u32 k) { return ld<float>(c, m + 16 * row + 4 * k); }

}  // namespace

// Op 0 replaces the quaternion, op 1 stores old times new, and op 2 stores new times old. Success
// returns the quaternion's address. A null address or an unknown op reports an error, returns 0
// and leaves the quaternion as it was.
GAME_FUNC(RtQuatRotate, 0x1AD2F8, 1024) {
    enter(c, 0x1AD2F8);
    u32 quat = arg(c, 0);
    u32 axis = arg(c, 1);
    float angle = farg(c, 0);
    // Float arguments are numbered apart from integer ones, so op is integer 2 even though the
    // angle comes before it.
    s32 op = arg<s32>(c, 2);
    if (!quat || !axis) {
        rtanim_error(c, addr_of::RtQuatRotate, RTQUAT_PLUGIN, 0x80000016u);
        return ret(c, 0);
    }
    if (op == 1 || op == 2) {
        // The frame holds two 16-byte quaternions, the old value and the new rotation. The new one
        // needs a guest address because build_rotation passes it to a guest routine.
        GuestFrame f(c, 32);
        u32 old = f.addr(), r = f.addr(16);
        copy_words(c, old, quat, 16);
        build_rotation(c, addr_of::RtQuatRotate, r, axis, angle,
                       op == 1 ? rtQuatHalfAngle1.get(c) : rtQuatHalfAngle2.get(c));
        Quat a = load(c, old), b = load(c, r);
        // RtQuatTransformVectors computes q v q*, under which product(a, b) applies b first. Op 1
        // therefore turns by the new rotation before the old one, and op 2 after it.
        Quat p = op == 1 ? product(a, b) : product(b, a);
        Q::x.set(c, quat, p.x);
        Q::y.set(c, quat, p.y);
        Q::z.set(c, quat, p.z);
        Q::w.set(c, quat, p.w);
    } else if (op == 0) {
        build_rotation(c, addr_of::RtQuatRotate, quat, axis, angle, rtQuatHalfAngle0.get(c));
    } else {
        rtanim_error(c, addr_of::RtQuatRotate, RTQUAT_PLUGIN, 0x80000003u, RTQUAT_OP_ERROR_TEXT);
        return ret(c, 0);
    }
    ret(c, quat);
}

// Computes v' = (w*w - |im|^2) v + 2(im.v) im + 2w (im x v) for n packed 12-byte vectors and
// returns out. The quaternion is not normalised here, so one of length 2 also scales the vectors
// by 4. A count of zero or less writes nothing.
GAME_FUNC(RtQuatTransformVectors, 0x1AD6F8, 376) {
    enter(c, 0x1AD6F8);
    u32 out = arg(c, 0);
    u32 in = arg(c, 1);
    s32 n = arg<s32>(c, 2);
    u32 q = arg(c, 3);
    Quat a = load(c, q);
    float X2 = fpu_add(a.x, a.x), Y2 = fpu_add(a.y, a.y), Z2 = fpu_add(a.z, a.z);
    float WX2 = fpu_mul(a.w, X2), WY2 = fpu_mul(a.w, Y2), WZ2 = fpu_mul(a.w, Z2);
    // S is the weight of the unrotated vector. For q = (0,0,1,0), a half turn about z, S is -1:
    // (1,0,0) becomes (-1,0,0), while (0,0,1) gets d = 2 and comes back as 2 - 1 = 1.
    float S = fpu_sub(fpu_mul(a.w, a.w), fpu_add(fpu_add(fpu_mul(a.x, a.x), fpu_mul(a.y, a.y)), fpu_mul(a.z, a.z)));
    u32 o = out, v = in;
    for (s32 i = 0; i < n; i++, o += 12, v += 12) {
        float vx = ld<float>(c, v), vy = ld<float>(c, v + 4), vz = ld<float>(c, v + 8);
        float d = fpu_add(fpu_add(fpu_mul(X2, vx), fpu_mul(Y2, vy)), fpu_mul(Z2, vz));
        // The cross product term, with the factor 2w already folded into WX2, WY2 and WZ2.
        float cx = fpu_sub(fpu_mul(vz, WY2), fpu_mul(WZ2, vy));
        float cy = fpu_sub(fpu_mul(WZ2, vx), fpu_mul(vz, WX2));
        float cz = fpu_sub(fpu_mul(vy, WX2), fpu_mul(WY2, vx));
        st<float>(c, o, cx);
        st<float>(c, o + 4, cy);
        st<float>(c, o + 8, cz);
        for (u32 k = 0; k < 3; k++)
            st<float>(c, o + 4 * k, fpu_add(ld<float>(c, o + 4 * k), fpu_mul(ld<float>(c, q + 4 * k), d)));
        for (u32 k = 0; k < 3; k++)
            st<float>(c, o + 4 * k, fpu_add(fpu_mul(ld<float>(c, v + 4 * k), S), ld<float>(c, o + 4 * k)));
        preempt(c);
    }
    ret(c, out);
}

// Returns 1 on success and 0 for a null argument, without reporting an error. The matrix is taken
// to be a pure rotation, since nothing here removes scale.
GAME_FUNC(RtQuatConvertFromMatrix, 0x1AD870, 264) {
    enter(c, 0x1AD870);
    u32 q = arg(c, 0);
    u32 m = arg(c, 1);
    if (!q || !m) return ret(c, 0);
    float rx = m_el(c, m, 0, 0), uy = m_el(c, m, 1, 1), az = m_el(c, m, 2, 2);
    float T = fpu_add(fpu_add(rx, uy), az);
    // For a rotation the trace is 4w*w - 1, so s = 2w, and a positive trace keeps the divisor
    // above 1. The identity has T = 3, giving s = 2, w = 1, t = 0.25 and a zero imaginary part.
    if (T > 0.0f) {
        float s = fpu_sqrt(fpu_add(T, 1.0f));
        Q::w.set(c, q, fpu_mul(s, 0.5f));
        float t = fpu_div(0.5f, s);
        Q::x.set(c, q, fpu_mul(fpu_sub(m_el(c, m, 1, 2), m_el(c, m, 2, 1)), t));
        Q::y.set(c, q, fpu_mul(fpu_sub(m_el(c, m, 2, 0), m_el(c, m, 0, 2)), t));
        Q::z.set(c, q, fpu_mul(fpu_sub(m_el(c, m, 0, 1), m_el(c, m, 1, 0)), t));
    } else {
        u32 routine;
        // Here w*w is at most 1/4, so the largest imaginary component squared is at least 1/4 and
        // makes a sound divisor. Comparisons are strict, so a tie with az goes to the Z routine.
        if (rx > uy) routine = rx > az ? addr_of::_rtQuatFromMatrixLargestX : addr_of::_rtQuatFromMatrixLargestZ;
        else routine = uy > az ? addr_of::_rtQuatFromMatrixLargestY : addr_of::_rtQuatFromMatrixLargestZ;
        call(c, addr_of::RtQuatConvertFromMatrix, routine, q, m);
    }
    ret(c, 1);
}

namespace {

// One of the three conversions: d is the dominant diagonal element's row,
// e and f the other two in the order of the code's sum; the components
// follow in the order dominant, w, next, last.
struct Largest {
    // The sum is D - (E + F) + 1, so swapping e and f leaves it alone but swapping either with d
    // does not.
    u32 d, e, f;         // rows of the diagonal elements
    u32 dom, next, last; // component offsets (0 x, 4 y, 8 z)
    u32 w_a[2], w_b[2];  // w = (a - b) t
    u32 n_a[2], n_b[2];  // next = (a + b) t
    u32 l_a[2], l_b[2];  // last = (a + b) t
};
// The wrappers leave the guest arguments in c, so they are fetched here. For a half turn about x
// the diagonal is 1, -1, -1: s = sqrt(1 + 2 + 1) = 2, x = 1 and t = 0.25.
void from_matrix_largest(EeCtx* c, const Largest& L) {
    u32 q = arg(c, 0);
    u32 m = arg(c, 1);
    auto el = [&](const u32 rc[2]) { return m_el(c, m, rc[0], rc[1]); };
    float D = m_el(c, m, L.d, L.d), E = m_el(c, m, L.e, L.e), F = m_el(c, m, L.f, L.f);
    float s = fpu_sqrt(fpu_add(fpu_sub(D, fpu_add(E, F)), 1.0f));
    st<float>(c, q + L.dom, fpu_mul(s, 0.5f));
    float t = fpu_div(0.5f, s);
    Q::w.set(c, q, fpu_mul(fpu_sub(el(L.w_a), el(L.w_b)), t));
    // An off-diagonal sum is four times the product of two imaginary components. Multiplying by t,
    // which is 1 / (4 * dominant), leaves the other one.
    st<float>(c, q + L.next, fpu_mul(fpu_add(el(L.n_a), el(L.n_b)), t));
    st<float>(c, q + L.last, fpu_mul(fpu_add(el(L.l_a), el(L.l_b)), t));
    ret(c, q);
}

// Rows: 0 right, 1 up, 2 at; {row, component}.
constexpr Largest LARGEST_X{0, 1, 2, 0, 4, 8, {1, 2}, {2, 1}, {0, 1}, {1, 0}, {0, 2}, {2, 0}};
// This table is the X table with every row and component stepped on by one, 2 wrapping to 0; the Z
// table is this one stepped again.
constexpr Largest LARGEST_Y{1, 2, 0, 4, 8, 0, {2, 0}, {0, 2}, {1, 2}, {2, 1}, {1, 0}, {0, 1}};
constexpr Largest LARGEST_Z{2, 0, 1, 8, 0, 4, {0, 1}, {1, 0}, {2, 0}, {0, 2}, {2, 1}, {1, 2}};

}  // namespace

GAME_FUNC(_rtQuatFromMatrixLargestX, 0x1ADB08, 124) {
    enter(c, 0x1ADB08);
    from_matrix_largest(c, LARGEST_X);
}
GAME_FUNC(_rtQuatFromMatrixLargestY, 0x1ADB88, 124) {
    enter(c, 0x1ADB88);
    from_matrix_largest(c, LARGEST_Y);
}
GAME_FUNC(_rtQuatFromMatrixLargestZ, 0x1ADC08, 124) {
    enter(c, 0x1ADC08);
    from_matrix_largest(c, LARGEST_Z);
}

// Writes the axis and angle to the two guest addresses and returns q. Length and w go to atan2f
// together, so a positive scale on q does not change the angle.
GAME_FUNC(RtQuatQueryRotate, 0x1AD978, 344) {
    enter(c, 0x1AD978);
    u32 q = arg(c, 0);
    u32 axis = arg(c, 1);
    u32 angle = arg(c, 2);
    if (!q || !axis || !angle) {
        rtanim_error(c, addr_of::RtQuatQueryRotate, RTQUAT_PLUGIN, 0x80000016u);
        return ret(c, 0);
    }
    Quat a = load(c, q);
    float L = fpu_sqrt(fpu_add(fpu_add(fpu_mul(a.x, a.x), fpu_mul(a.y, a.y)), fpu_mul(a.z, a.z)));
    // A zero imaginary part has no direction, so the axis is written as a zero vector instead of
    // dividing by zero.
    float R = L > 0.0f ? fpu_div(1.0f, L) : 0.0f;
    float H = call<float>(c, addr_of::RtQuatQueryRotate, addr_of::atan2f, L, a.w);
    float scale, result;
    // Past this half angle the same rotation is described the other way round: the axis is negated
    // and the angle is measured back from rtQuatQueryFrom. Both changes must go together.
    if (H > rtQuatQueryReverse.get(c)) {
        scale = bits_float(float_bits(R) ^ 0x80000000u);
        result = fpu_mul(fpu_sub(rtQuatQueryFrom.get(c), H), rtQuatQueryReverseScale.get(c));
    } else {
        scale = R;
        result = fpu_mul(rtQuatQueryScale.get(c), H);
    }
    for (u32 k = 0; k < 12; k += 4) st<float>(c, axis + k, fpu_mul(ld<float>(c, q + k), scale));
    st<float>(c, angle, result);
    ret(c, q);
}

GAME_FUNC(RtQuatModulus, 0x1ADAD0, 56) {
    enter(c, 0x1ADAD0);
    Quat a = load(c, arg(c, 0));
    ret(c, fpu_sqrt(fpu_add(fpu_add(fpu_add(fpu_mul(a.x, a.x), fpu_mul(a.y, a.y)), fpu_mul(a.z, a.z)),
                            fpu_mul(a.w, a.w))));
}
