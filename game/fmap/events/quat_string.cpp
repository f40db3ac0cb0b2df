// The field map's small quaternion routines and its string comparison,
// which the model code calls: a quaternion's rotation matrix, a fixed
// direction turned by it, its three model angles, and string equality.
#include "game/fmap/events/event_layout.h"

#include "game/dll_main_calls.h"
#include "game/fmap/map_screens/map_common.h"

namespace {
// The doubled product terms are formed as (p - q) + (p - q).
float twice(float v) { return fpu_add(v, v); }

// (out[16], q[4]): the rotation matrix of q = (A, B, C, D), A the scalar,
// rows of four floats. The quaternion is not normalised: one that is not of
// unit length gives a scaled matrix.
void FMAP_QuatToMatrix_body(EeCtx* c, const EventLayout&) {
    u32 out = arg(c, 0), q = arg(c, 1);
    float a = ld<float>(c, q), b = ld<float>(c, q + 4), cc = ld<float>(c, q + 8), d = ld<float>(c, q + 12);
    float aa = fpu_mul(a, a), bb = fpu_mul(b, b), ccs = fpu_mul(cc, cc), dd = fpu_mul(d, d);
    float bc = fpu_mul(b, cc), ad = fpu_mul(a, d), bd = fpu_mul(b, d), ac = fpu_mul(a, cc), cd = fpu_mul(cc, d),
          ab = fpu_mul(a, b);
    const float m[16] = {
        fpu_sub(fpu_sub(fpu_add(aa, bb), ccs), dd), twice(fpu_sub(bc, ad)), twice(fpu_add(bd, ac)), 0.0f,
        twice(fpu_add(bc, ad)), fpu_sub(fpu_add(fpu_sub(aa, bb), ccs), dd), twice(fpu_sub(cd, ab)), 0.0f,
        twice(fpu_sub(bd, ac)), twice(fpu_add(cd, ab)), fpu_add(fpu_sub(fpu_sub(aa, bb), ccs), dd), 0.0f,
        0.0f, 0.0f, 0.0f, 1.0f,
    };
    for (u32 k = 0; k < 16; k++) st<float>(c, out + 4 * k, m[k]);
}

// (out[4], q[4]): the module's fixed direction turned by the matrix of q.
void FMAP_QuatApplyVector_body(EeCtx* c, const EventLayout& L) {
    u32 out = arg(c, 0), q = arg(c, 1);
    u32 self = L.at(c, L.FMAP_QuatApplyVector);
    GuestFrame f(c, 64);
    call(c, self, L.at(c, L.FMAP_QuatToMatrix), f.addr(), q);
    call(c, self, dll_main_calls.sceVu0ApplyMatrix, out, f.addr(), L.at(c, L.FMAP_QuatBaseVector));
}

// (out0, out1, out2, A, B, C, D): a model's three angles; the cosine's
// square of the first sine is taken in double precision here.
void FMAP_QuatToEuler_body(EeCtx* c, const EventLayout& L) {
    gm_quat_to_euler(c, L.at(c, L.FMAP_QuatToEuler), arg(c, 0), arg(c, 1), arg(c, 2), farg(c, 0), farg(c, 1),
                     farg(c, 2), farg(c, 3), GmSquare::DOUBLE);
}

// (a, b): 1 when the two strings are equal byte for byte, else 0.
void FMAP_StrEqual_body(EeCtx* c, const EventLayout&) {
    u32 a = arg(c, 0), b = arg(c, 1);
    for (;; a++, b++) {
        u8 x = ld<u8>(c, a);
        if (x != ld<u8>(c, b)) return ret(c, 0);
        if (x == 0) return ret(c, 1);
        preempt(c);
    }
}

template <const EventLayout& L>
constexpr LayoutFunc quat_string_funcs[] = {
    {&L.FMAP_QuatToMatrix, SIZE_UNKNOWN, layout_entry<L, FMAP_QuatToMatrix_body>},
    {&L.FMAP_QuatApplyVector, SIZE_UNKNOWN, layout_entry<L, FMAP_QuatApplyVector_body>},
    {&L.FMAP_QuatToEuler, SIZE_UNKNOWN, layout_entry<L, FMAP_QuatToEuler_body>},
    {&L.FMAP_StrEqual, SIZE_UNKNOWN, layout_entry<L, FMAP_StrEqual_body>},
};
}  // namespace

EVENT_REGISTER(quat_string, "the quaternion and string routines", quat_string_funcs);
