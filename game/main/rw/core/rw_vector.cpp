// The vector module: lengths and normalisation, the four replaceable
// transform routines in the module's globals, and the axis, angle and
// centre of a matrix's rotation.
#include <immintrin.h>

#include "game/main/rw/core/rw_matrix_math.h"

namespace {

using VG = RwVectorGlobals;

u32 vector_globals(EeCtx* c) { return rw_module_globals(c, rwVectorModule); }

// Three reals of a host view.
inline RwV3 view3(const GuestRec& g, u32 off) {
    return {g.load<float>(off), g.load<float>(off + 4), g.load<float>(off + 8)};
}

// The lanes of `r` the FPU's rule leaves as they are: a zero, or an
// exponent field of 1 to 254 (all ones in a lane kept). A chain of host
// operations whose every result is kept is the FPU's chain bit for bit.
inline __m128i fpu_kept(__m128 r) {
    const __m128i b = _mm_and_si128(_mm_castps_si128(r), _mm_set1_epi32(0x7FFFFFFF));
    const __m128i normal = _mm_and_si128(_mm_cmpgt_epi32(b, _mm_set1_epi32(0x007FFFFF)),
                                         _mm_cmpgt_epi32(_mm_set1_epi32(0x7F800000), b));
    return _mm_or_si128(normal, _mm_cmpeq_epi32(b, _mm_setzero_si128()));
}

}  // namespace

// ((in.x R.c + in.y U.c) + in.z A.c) (+ P.c for a point), all of in read
// first. The vector, the matrix's four rows and the result each go through
// one host view. The three components are first worked side by side with
// host operations, each lane the same chain; when every step's result is one
// the FPU keeps (zeros are common here: a rotation's zero entries, a zero
// vector) that is the result, else it is worked again step by step with the
// FPU's rules from the same inputs.
void rw_vector_transform(EeCtx* c, u32 out, u32 in, u32 m, bool point) {
    RwV3 v = view3(GuestRec(c, in, 12), 0);
    GuestRec mat(c, m, 60);
    RwV3 r = view3(mat, 0), u = view3(mat, 16), a = view3(mat, 32);
    RwV3 p = view3(mat, 48);
    const __m128 xr = _mm_mul_ps(_mm_set1_ps(v.x), _mm_setr_ps(r.x, r.y, r.z, 0.0f));
    const __m128 yu = _mm_mul_ps(_mm_set1_ps(v.y), _mm_setr_ps(u.x, u.y, u.z, 0.0f));
    const __m128 za = _mm_mul_ps(_mm_set1_ps(v.z), _mm_setr_ps(a.x, a.y, a.z, 0.0f));
    const __m128 s1 = _mm_add_ps(xr, yu), s = _mm_add_ps(s1, za);
    __m128i kept = _mm_and_si128(_mm_and_si128(fpu_kept(xr), fpu_kept(yu)), _mm_and_si128(fpu_kept(za), fpu_kept(s1)));
    kept = _mm_and_si128(kept, fpu_kept(s));
    __m128 t = s;
    if (point) {
        t = _mm_add_ps(s, _mm_setr_ps(p.x, p.y, p.z, 0.0f));
        kept = _mm_and_si128(kept, fpu_kept(t));
    }
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, t);
    float x = lanes[0], y = lanes[1], z = lanes[2];
    if (__builtin_expect(_mm_movemask_ps(_mm_castsi128_ps(kept)) != 0xF, 0)) {
        auto one = [&](float rc, float uc, float ac, float pc) {
            float q = fpu_add(fpu_add(fpu_mul(v.x, rc), fpu_mul(v.y, uc)), fpu_mul(v.z, ac));
            return point ? fpu_add(q, pc) : q;
        };
        x = one(r.x, u.x, a.x, p.x), y = one(r.y, u.y, a.y, p.y), z = one(r.z, u.z, a.z, p.z);
    }
    GuestRec o(c, out, 12);
    o.store<float>(0, x);
    o.store<float>(4, y);
    o.store<float>(8, z);
}

namespace {

// An odd first element alone, then two per pass.
void transform_array(EeCtx* c, bool point) {
    u32 out = arg(c, 0), in = arg(c, 1);
    s32 n = arg<s32>(c, 2);
    u32 m = arg(c, 3);
    if (n > 0) {
        s32 i = 0;
        if (n & 1) rw_vector_transform(c, out, in, m, point), i = 1;
        for (; i < n; i += 2) {
            rw_vector_transform(c, out + 12 * (u32)i, in + 12 * (u32)i, m, point);
            rw_vector_transform(c, out + 12 * (u32)(i + 1), in + 12 * (u32)(i + 1), m, point);
            preempt(c);
        }
    }
    ret(c, out);
}

void dispatch(EeCtx* c, u32 from, Field<u32> slot, int nargs) {
    u32 a0 = arg(c, 0), a1 = arg(c, 1), a2 = arg(c, 2), a3 = arg(c, 3);
    u32 fn = slot.get(c, vector_globals(c));
    if (nargs == 3) ret(c, call<u32>(c, from, fn, a0, a1, a2));
    else ret(c, call<u32>(c, from, fn, a0, a1, a2, a3));
}

}  // namespace

GAME_FUNC(RwV3dLength, 0x1B4BF0, SIZE_UNKNOWN) {
    enter(c, 0x1B4BF0);
    RwV3 v = rw_ld3(c, arg(c, 0));
    ret(c, fpu_sqrt(rw_dot(v, v)));
}

GAME_FUNC(RwV2dLength, 0x1B4C20, SIZE_UNKNOWN) {
    enter(c, 0x1B4C20);
    u32 v = arg(c, 0);
    float x = ld<float>(c, v), y = ld<float>(c, v + 4);
    ret(c, fpu_sqrt(fpu_add(fpu_mul(x, x), fpu_mul(y, y))));
}

GAME_FUNC(RwV2dNormalize, 0x1B4C40, SIZE_UNKNOWN) {
    enter(c, 0x1B4C40);
    u32 out = arg(c, 0), in = arg(c, 1);
    float x = ld<float>(c, in), y = ld<float>(c, in + 4);
    float len = fpu_sqrt(fpu_add(fpu_mul(x, x), fpu_mul(y, y)));
    float r = len > 0.0f ? fpu_div(1.0f, len) : len;
    st<float>(c, out, fpu_mul(x, r));
    st<float>(c, out + 4, fpu_mul(y, r));
    if (len <= 0.0f) rw_raise(c, addr_of::RwV2dNormalize, 0x19);
    ret(c, len);
}

GAME_FUNC(_rwV3dNormalize, 0x1B4DF0, SIZE_UNKNOWN) {
    enter(c, 0x1B4DF0);
    u32 out = arg(c, 0), in = arg(c, 1);
    RwV3 v = rw_ld3(c, in);
    float len = fpu_sqrt(rw_dot(v, v));
    float r = len > 0.0f ? fpu_div(1.0f, len) : len;
    rw_st3(c, out, rw_scale(v, r));
    ret(c, r);
}

GAME_FUNC(RwV3dTransformPoint, 0x1B4CF0, SIZE_UNKNOWN) {
    rw_v3d_transform_point_body(c, arg(c, 0), arg(c, 1), arg(c, 2));
}
GAME_FUNC(RwV3dTransformPoints, 0x1B4D30, SIZE_UNKNOWN) {
    enter(c, 0x1B4D30);
    dispatch(c, addr_of::RwV3dTransformPoints, VG::multPoints, 4);
}
GAME_FUNC(RwV3dTransformVector, 0x1B4D70, SIZE_UNKNOWN) {
    enter(c, 0x1B4D70);
    dispatch(c, addr_of::RwV3dTransformVector, VG::multVector, 3);
}
GAME_FUNC(RwV3dTransformVectors, 0x1B4DB0, SIZE_UNKNOWN) {
    enter(c, 0x1B4DB0);
    dispatch(c, addr_of::RwV3dTransformVectors, VG::multVectors, 4);
}

GAME_FUNC(_rwVectorMultPointSingle, 0x1B5150, SIZE_UNKNOWN) {
    rw_vector_mult_point_body(c, arg(c, 0), arg(c, 1), arg(c, 2));
}
GAME_FUNC(_rwVectorMultPoints, 0x1B4F38, SIZE_UNKNOWN) {
    enter(c, 0x1B4F38);
    transform_array(c, true);
}
GAME_FUNC(_rwVectorMultVectorSingle, 0x1B53B8, SIZE_UNKNOWN) {
    enter(c, 0x1B53B8);
    u32 out = arg(c, 0), in = arg(c, 1), m = arg(c, 2);
    rw_vector_transform(c, out, in, m, false);
    ret(c, out);
}
GAME_FUNC(_rwVectorMultVectors, 0x1B51E8, SIZE_UNKNOWN) {
    enter(c, 0x1B51E8);
    transform_array(c, false);
}

GAME_FUNC(_rwVectorSetMultFn, 0x1B4EE0, SIZE_UNKNOWN) {
    enter(c, 0x1B4EE0);
    u32 point = arg(c, 0), points = arg(c, 1), vector = arg(c, 2), vectors = arg(c, 3);
    u32 g = vector_globals(c);
    VG::multPoint.set(c, g, point ? point : addr_of::_rwVectorMultPointSingle);
    VG::multPoints.set(c, g, points ? points : addr_of::_rwVectorMultPoints);
    VG::multVector.set(c, g, vector ? vector : addr_of::_rwVectorMultVectorSingle);
    VG::multVectors.set(c, g, vectors ? vectors : addr_of::_rwVectorMultVectors);
    ret(c, 1);
}

GAME_FUNC(_rwVectorOpen, 0x1B4E70, SIZE_UNKNOWN) {
    enter(c, 0x1B4E70);
    u32 instance = arg(c, 0);
    s32 offset = arg<s32>(c, 1);
    RwCoreModuleRec::globalsOffset.set(c, rwVectorModule, offset);
    u32 g = vector_globals(c);
    VG::multPoint.set(c, g, addr_of::_rwVectorMultPointSingle);
    VG::multPoints.set(c, g, addr_of::_rwVectorMultPoints);
    VG::multVector.set(c, g, addr_of::_rwVectorMultVectorSingle);
    VG::multVectors.set(c, g, addr_of::_rwVectorMultVectors);
    RwCoreModuleRec::numInstances.set(c, rwVectorModule, add32(RwCoreModuleRec::numInstances.get(c, rwVectorModule), 1));
    ret(c, instance);
}

GAME_FUNC(_rwVectorClose, 0x1B4EC8, SIZE_UNKNOWN) {
    enter(c, 0x1B4EC8);
    u32 instance = arg(c, 0);
    RwCoreModuleRec::numInstances.set(c, rwVectorModule, sub32(RwCoreModuleRec::numInstances.get(c, rwVectorModule), 1));
    ret(c, instance);
}

GAME_FUNC(RwMatrixQueryRotate, 0x1B11D0, SIZE_UNKNOWN) {
    enter(c, 0x1B11D0);
    u32 m = arg(c, 0), axis = arg(c, 1), angle = arg(c, 2), center = arg(c, 3);
    ret(c, call<u32>(c, addr_of::RwMatrixQueryRotate, _rwMatrixQueryRotate, m, axis, angle, center));
}

static void query_rotate(EeCtx* c) {
    u32 mat = arg(c, 0), axis = arg(c, 1), angle = arg(c, 2), center = arg(c, 3);
    RwV3 r = rw_ld3(c, rw_row(mat, 0)), u = rw_ld3(c, rw_row(mat, 1)), a = rw_ld3(c, rw_row(mat, 2));
    RwV3 p = rw_ld3(c, rw_row(mat, 3));
    GuestFrame f(c, 16 + 64 + 64);
    u32 v = f.addr(), q = f.addr(16), b = f.addr(80);
    rw_st3(c, v, {fpu_sub(u.z, a.y), fpu_sub(a.x, r.z), fpu_sub(r.y, u.x)});
    float len = call<float>(c, addr_of::_rwMatrixQueryRotate, RwV3dLength, v);
    float trace1 = fpu_sub(fpu_add(fpu_add(r.x, u.y), a.z), 1.0f);
    if (len > 0.0f) rw_st3(c, axis, rw_scale(rw_ld3(c, v), fpu_div(1.0f, len)));
    else rw_st3(c, axis, {0.0f, 0.0f, 0.0f});
    float t = call<float>(c, addr_of::_rwMatrixQueryRotate, addr_of::atan2f, len, trace1);
    st<float>(c, angle, fpu_mul(t, rwRadToDeg.get(c)));
    if (len <= rwHalfTurnTolerance.get(c) && trace1 <= 0.0f)
        call(c, addr_of::_rwMatrixQueryRotate, addr_of::_rwMatrixHalfTurnAxis, mat, axis);
    for (u32 i = 0; i < 64; i += 4) st<u32>(c, q + i, 0);
    rw_st3(c, rw_row(q, 0), {fpu_sub(1.0f, r.x), -r.y, -r.z});
    rw_st3(c, rw_row(q, 1), {-u.x, fpu_sub(1.0f, u.y), -u.z});
    rw_st3(c, rw_row(q, 2), {-a.x, -a.y, fpu_sub(1.0f, a.z)});
    call(c, addr_of::_rwMatrixQueryRotate, addr_of::_rwMatrixInvertGeneral, b, q);
    RwV3 br = rw_ld3(c, rw_row(b, 0)), bu = rw_ld3(c, rw_row(b, 1)), ba = rw_ld3(c, rw_row(b, 2));
    RwV3 cen = rw_ld3(c, rw_row(b, 3));
    auto comp = [&](float cc, float rc, float uc, float ac) {
        return fpu_add(fpu_add(fpu_add(cc, fpu_mul(rc, p.x)), fpu_mul(uc, p.y)), fpu_mul(ac, p.z));
    };
    rw_st3(c, center, {comp(cen.x, br.x, bu.x, ba.x), comp(cen.y, br.y, bu.y, ba.y), comp(cen.z, br.z, bu.z, ba.z)});
    ret(c, mat);
}

GAME_FUNC(_rwMatrixQueryRotate, 0x1B0048, SIZE_UNKNOWN) {
    enter(c, 0x1B0048);
    query_rotate(c);
}
// An entry the function table lists inside the function; no code enters it.
GAME_LABEL(_rwMatrixQueryRotate_18, _rwMatrixQueryRotate, 0x1B0060) {
    rt_fatal(c, "entry 0x1B0060 inside _rwMatrixQueryRotate reached (from %08X)", c->r[R_RA].w[0] - 8);
}
