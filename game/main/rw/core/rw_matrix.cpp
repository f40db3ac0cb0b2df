// Matrices: the matrix module (free list, tolerances, optimisation word,
// multiply hook), creation and release, the product and the combining
// operations, and the matrix stream chunk. Points are row vectors: a x b
// applies a first, then b.
#include "game/guest_memory.h"
#include "game/main/rw/core/rw_matrix_math.h"
#include "game/vu0_macro.h"

#include <smmintrin.h>

namespace {

using M = RwMatrix;
using G = RwMatrixGlobals;

constexpr u32 MATRIX_ERROR_TEXT = 0x3BBA18;

u32 matrix_globals(EeCtx* c) { return rw_module_globals(c, rwMatrixModule); }

bool bad_combine(EeCtx* c, u32 from, s32 op) {
    if (op == rwCOMBINEREPLACE || op == rwCOMBINEPRECONCAT || op == rwCOMBINEPOSTCONCAT) return false;
    rw_raise(c, from, 0x80000003u, MATRIX_ERROR_TEXT);
    return true;
}
// matrix := first x second (op 1: t x m; op 2: m x t) through a local record.
void combine(EeCtx* c, u32 from, u32 m, u32 t, s32 op) {
    GuestFrame f(c, 64);
    u32 tmp = f.addr();
    if (op == rwCOMBINEPRECONCAT) call(c, from, RwMatrixMultiply, tmp, t, m);
    else call(c, from, RwMatrixMultiply, tmp, m, t);
    copy_matrix(c, m, tmp);
}

}  // namespace

// ---- The module -------------------------------------------------------------------

GAME_FUNC(_rwMatrixOpen, 0x1B14D0, SIZE_UNKNOWN) {
    enter(c, 0x1B14D0);
    u32 instance = arg(c, 0);
    s32 offset = arg<s32>(c, 1);
    RwCoreModuleRec::globalsOffset.set(c, rwMatrixModule, offset);
    u32 list = call<u32>(c, addr_of::_rwMatrixOpen, RwFreeListCreateAndPreallocateSpace, (s32)RW_MATRIX_SIZE,
                         rwMatrixFreeListParams.get(c, 0), 16, rwMatrixFreeListParams.get(c, 1), rwMatrixFreeListStatic,
                         0x4000Du);
    u32 g = matrix_globals(c);
    G::freeList.set(c, g, list);
    if (list == 0) return ret(c, 0u);
    G::optimizations.set(c, g, rwMATRIXINTERNALIDENTITY);
    G::multiplyFn.set(c, g, addr_of::_rwMatrixDefaultMultiply);
    GuestFrame f(c, 12);
    copy_words(c, f.addr(0), rwMatrixDefaultTolerances, 12);
    call(c, addr_of::_rwMatrixOpen, RwEngineSetMatrixTolerances, f.addr());
    RwCoreModuleRec::numInstances.set(c, rwMatrixModule, add32(RwCoreModuleRec::numInstances.get(c, rwMatrixModule), 1));
    ret(c, instance);
}

GAME_FUNC(_rwMatrixClose, 0x1B1588, SIZE_UNKNOWN) {
    enter(c, 0x1B1588);
    u32 instance = arg(c, 0);
    u32 g = matrix_globals(c);
    if (u32 list = G::freeList.get(c, g)) {
        call(c, addr_of::_rwMatrixClose, RwFreeListDestroy, list);
        G::freeList.set(c, g, 0);
    }
    RwCoreModuleRec::numInstances.set(c, rwMatrixModule, sub32(RwCoreModuleRec::numInstances.get(c, rwMatrixModule), 1));
    ret(c, instance);
}

void RwMatrixSetFreeListCreateParams(EeCtx* c) {
    s32 per_block = arg<s32>(c, 0), blocks = arg<s32>(c, 1);
    rwMatrixFreeListParams.set(c, 0, per_block);
    rwMatrixFreeListParams.set(c, 1, blocks);
}

void RwEngineGetMatrixTolerances(EeCtx* c) {
    u32 dst = arg(c, 0);
    u32 g = matrix_globals(c);
    copy_words(c, dst, G::tolerances.at(g), 12);
    ret(c, 1);
}

void RwEngineSetMatrixTolerances(EeCtx* c) {
    u32 src = arg(c, 0);
    u32 g = matrix_globals(c);
    copy_words(c, G::tolerances.at(g), src, 12);
    ret(c, 1);
}

void _rwMatrixSetOptimizations(EeCtx* c) {
    u32 word = arg(c, 0);
    G::optimizations.set(c, matrix_globals(c), word);
    ret(c, 1);
}

GAME_FUNC(_rwMatrixSetMultFn, 0x1B14A0, SIZE_UNKNOWN) {
    enter(c, 0x1B14A0);
    u32 fn = arg(c, 0);
    G::multiplyFn.set(c, matrix_globals(c), fn ? fn : addr_of::_rwMatrixDefaultMultiply);
    ret(c, 1);
}

void RwMatrixCreate(EeCtx* c) {
    u32 m = call<u32>(c, 0, rwFreeListAllocFn.get(c), G::freeList.get(c, matrix_globals(c)), 0x3000Du);
    if (m == 0) return ret(c, 0u);
    identity_rows(c, m);
    M::flags.set(c, m, rwMATRIXTYPEORTHONORMAL | rwMATRIXINTERNALIDENTITY);
    ret(c, m);
}

void RwMatrixDestroy(EeCtx* c) {
    u32 m = arg(c, 0);
    call(c, 0, rwFreeListFreeFn.get(c), G::freeList.get(c, matrix_globals(c)), m);
    ret(c, 1);
}

void RwMatrixUpdate(EeCtx* c) {
    u32 m = arg(c, 0);
    M::flags.set(c, m, M::flags.get(c, m) & 0xFFFDFFFCu);
    ret(c, m);
}

// Element by element, reading the sources as it goes: the destination
// must be a third matrix.
GAME_FUNC(_rwMatrixDefaultMultiply, 0x1AF580, SIZE_UNKNOWN) {
    enter(c, 0x1AF580);
    u32 d = arg(c, 0), a = arg(c, 1), b = arg(c, 2);
    for (u32 r = 0; r < 4; r++) {
        for (u32 k = 0; k < 3; k++) {
            u32 ar = rw_row(a, r);
            float v = fpu_add(fpu_mul(ld<float>(c, ar), ld<float>(c, rw_row(b, 0) + 4 * k)),
                              fpu_mul(ld<float>(c, ar + 4), ld<float>(c, rw_row(b, 1) + 4 * k)));
            v = fpu_add(v, fpu_mul(ld<float>(c, ar + 8), ld<float>(c, rw_row(b, 2) + 4 * k)));
            if (r == 3) v = fpu_add(v, ld<float>(c, rw_row(b, 3) + 4 * k));
            st<float>(c, rw_row(d, r) + 4 * k, v);
        }
    }
}

// ---- Composition --------------------------------------------------------------------

// The product's macro sequence on host vectors, each step rounded and
// clamped as vu0_exec does it, with the registers written back at the end
// as the sequence leaves them.
//
// The host takes long over a multiply whose result is a denormal, and the
// flags word in b's first row makes one in every row (flags x a.x). When
// all those products are below 2^-127 they round to denormals or zeros,
// which the first step's clamp makes zeros of the product's sign: a zero
// of the flags word's sign in their place gives the same results. That
// holds for the first row only: a later one's product is added to the
// accumulator unclamped, so a denormal there is left as it is.
namespace {

using vu0_impl::v4f;
using vu0_impl::v4u;

// vu0_exec's clamp: zeros and normal values pass at once.
[[gnu::always_inline]] inline v4f mm_clamp(v4f f) { return (v4f)vu0_impl::clamp(f); }
[[gnu::always_inline]] inline v4f mm_splat(v4f v, int lane) { return v4f{v[lane], v[lane], v[lane], v[lane]}; }
// Lanes holding a denormal (exponent 0, fraction not 0).
[[gnu::always_inline]] inline v4u mm_denormal(v4f v) { return (v4u)((((v4u)v & 0x7FFFFFFFu) - 1u) < 0x007FFFFFu); }
[[gnu::always_inline]] inline bool mm_any(v4u m) { return !_mm_testz_si128((__m128i)m, (__m128i)m); }

// b's first row with each denormal lane made a zero of its sign when that
// changes no result (see above).
[[gnu::always_inline]] inline v4f mm_first_row(v4f b0, const v4f* a) {
    v4u den = mm_denormal(b0);
    if (__builtin_expect(!mm_any(den), 0)) return b0;
    // A denormal is its fraction f times 2^-149: f |a.x| below 2^21 (as the
    // host rounds it, so below 2^22 exactly) puts the product below 2^-127.
    v4f f = (v4f)_mm_cvtepi32_ps((__m128i)((v4u)b0 & 0x007FFFFFu));
    for (u32 i = 0; i < 4; i++) {
        v4f x = (v4f)((v4u)mm_splat(a[i], 0) & 0x7FFFFFFFu);
        den &= (v4u)(f * x < 0x1p21f);
    }
    return (v4f)((v4u)b0 & ~(den & 0x7FFFFFFFu));
}

// LQC2 of four rows into vf..vf+3 and SQC2 of four from them: one copy
// when the 64 bytes at the aligned address are host bytes.
[[gnu::always_inline]] inline void mm_load(EeCtx* c, u32 vf, u32 m) {
    if (const u8* p = rt_guest_range(m & ~15u, 64)) {
        std::memcpy(c->vf[vf], p, 64);
        return;
    }
    for (u32 i = 0; i < 4; i++) vu0m::lqc2(c, vf + i, rw_row(m, i));
}
[[gnu::always_inline]] inline void mm_store(EeCtx* c, u32 vf, u32 m) {
    if (u8* p = rt_guest_range(m & ~15u, 64)) {
        std::memcpy(p, c->vf[vf], 64);
        return;
    }
    for (u32 i = 0; i < 4; i++) vu0m::sqc2(c, vf + i, rw_row(m, i));
}

}  // namespace

// Rows of a in vf4..vf7, of b in vf8..vf11; each result row is
// a.x b.right + a.y b.up + a.z b.at, and pos adds b.pos through vf0's w.
GAME_FUNC(RwMatrixMultiply, 0x1B0E78, SIZE_UNKNOWN) {
    using namespace vu0m;
    enter(c, 0x1B0E78);
    u32 d = arg(c, 0), a = arg(c, 1), b = arg(c, 2);
    mm_load(c, 4, a);
    mm_load(c, 8, b);
    u32 flags = M::flags.get(c, a) & M::flags.get(c, b);
    const v4f vf0 = {0.0f, 0.0f, 0.0f, 1.0f};
    std::memcpy(c->vf[0], &vf0, 16);
    v4f ar[4], br[4], out[4], acc;
    for (u32 i = 0; i < 4; i++) {
        ar[i] = vu0_impl::load(c->vf[4 + i]);
        br[i] = vu0_impl::load(c->vf[8 + i]);
    }
    v4f b0 = mm_first_row(br[0], ar);
    // vmula.xyzw ACC, vf8, a.x; vmadda.xyzw ACC, vf9, a.y; then vmadd into
    // vf12+i for rows 0-2 (vf10, a.z), or vmadda and vmadd vf15, vf11, vf0.w.
#pragma GCC unroll 4
    for (u32 i = 0; i < 4; i++) {
        acc = mm_clamp(b0 * mm_splat(ar[i], 0));
        acc = mm_clamp(acc + br[1] * mm_splat(ar[i], 1));
        v4f z = mm_clamp(acc + br[2] * mm_splat(ar[i], 2));
        if (i < 3) out[i] = z;
        else out[3] = mm_clamp((acc = z) + br[3] * mm_splat(vf0, 3));
    }
    for (u32 i = 0; i < 4; i++) std::memcpy(c->vf[12 + i], &out[i], 16);
    std::memcpy(c->vacc, &acc, 16);
    mm_store(c, 12, d);
    M::flags.set(c, d, flags);
    ret(c, d);
}

GAME_FUNC(RwMatrixTransform, 0x1B0EF8, SIZE_UNKNOWN) {
    enter(c, 0x1B0EF8);
    u32 m = arg(c, 0), t = arg(c, 1);
    s32 op = arg<s32>(c, 2);
    if (bad_combine(c, addr_of::RwMatrixTransform, op)) return ret(c, 0u);
    if (op == rwCOMBINEREPLACE) copy_matrix(c, m, t);
    else combine(c, addr_of::RwMatrixTransform, m, t, op);
    ret(c, m);
}

void RwMatrixRotateOneMinusCosineSine(EeCtx* c) {
    u32 m = arg(c, 0), axis = arg(c, 1);
    s32 op = arg<s32>(c, 2);
    float C = farg(c, 0), S = farg(c, 1);
    if (bad_combine(c, 0, op)) return ret(c, 0u);
    RwV3 u = rw_ld3(c, axis);
    float yx = fpu_mul(u.y, u.x), zx = fpu_mul(u.z, u.x), yz = fpu_mul(u.y, u.z);
    GuestFrame f(c, 64);
    u32 r = f.addr();
    for (u32 i = 0; i < 64; i += 4) st<u32>(c, r + i, 0);
    rw_st3(c, rw_row(r, 0), {fpu_sub(1.0f, fpu_mul(fpu_sub(1.0f, fpu_mul(u.x, u.x)), C)),
                             fpu_add(fpu_mul(yx, C), fpu_mul(u.z, S)), fpu_sub(fpu_mul(zx, C), fpu_mul(u.y, S))});
    rw_st3(c, rw_row(r, 1), {fpu_sub(fpu_mul(yx, C), fpu_mul(u.z, S)),
                             fpu_sub(1.0f, fpu_mul(fpu_sub(1.0f, fpu_mul(u.y, u.y)), C)),
                             fpu_add(fpu_mul(yz, C), fpu_mul(u.x, S))});
    rw_st3(c, rw_row(r, 2), {fpu_add(fpu_mul(zx, C), fpu_mul(u.y, S)), fpu_sub(fpu_mul(yz, C), fpu_mul(u.x, S)),
                             fpu_sub(1.0f, fpu_mul(fpu_sub(1.0f, fpu_mul(u.z, u.z)), C))});
    M::flags.set(c, r, rwMATRIXTYPEORTHONORMAL);
    if (op == rwCOMBINEREPLACE) copy_matrix(c, m, r);
    else combine(c, 0, m, r, op);
    ret(c, m);
}

GAME_FUNC(RwMatrixRotate, 0x1B10D8, SIZE_UNKNOWN) {
    enter(c, 0x1B10D8);
    u32 m = arg(c, 0), axis = arg(c, 1);
    s32 op = arg<s32>(c, 2);
    float angle = farg(c, 0);
    float rad = fpu_mul(angle, rwDegToRad.get(c));
    RwV3 v = rw_ld3(c, axis);
    float len = fpu_sqrt(fpu_add(fpu_add(fpu_mul(v.y, v.y), fpu_mul(v.x, v.x)), fpu_mul(v.z, v.z)));
    float k = len > 0.0f ? fpu_div(1.0f, len) : len;
    GuestFrame f(c, 16);
    rw_st3(c, f.addr(), rw_scale(v, k));
    float s = call<float>(c, addr_of::RwMatrixRotate, addr_of::sinf, rad);
    float co = call<float>(c, addr_of::RwMatrixRotate, addr_of::cosf, rad);
    call(c, addr_of::RwMatrixRotate, RwMatrixRotateOneMinusCosineSine, m, f.addr(), fpu_sub(1.0f, co), s, op);
    ret(c, m);
}

GAME_FUNC(RwMatrixScale, 0x1B0940, SIZE_UNKNOWN) {
    enter(c, 0x1B0940);
    u32 m = arg(c, 0), sv = arg(c, 1);
    s32 op = arg<s32>(c, 2);
    if (bad_combine(c, addr_of::RwMatrixScale, op)) return ret(c, 0u);
    RwV3 s = rw_ld3(c, sv);
    if (op == rwCOMBINEREPLACE) {
        identity_rows(c, m);
        M::flags.set(c, m, M::flags.get(c, m) | 0x20003u);
        st<float>(c, rw_row(m, 0), s.x);
        st<float>(c, rw_row(m, 1) + 4, s.y);
        st<float>(c, rw_row(m, 2) + 8, s.z);
    } else if (op == rwCOMBINEPRECONCAT) {
        rw_st3(c, rw_row(m, 0), rw_scale(rw_ld3(c, rw_row(m, 0)), s.x));
        rw_st3(c, rw_row(m, 1), rw_scale(rw_ld3(c, rw_row(m, 1)), s.y));
        rw_st3(c, rw_row(m, 2), rw_scale(rw_ld3(c, rw_row(m, 2)), s.z));
    } else {
        for (u32 r = 0; r < 4; r++) {
            RwV3 v = rw_ld3(c, rw_row(m, r));
            rw_st3(c, rw_row(m, r), {fpu_mul(v.x, s.x), fpu_mul(v.y, s.y), fpu_mul(v.z, s.z)});
        }
    }
    M::flags.set(c, m, M::flags.get(c, m) & 0xFFFDFFFCu);
    ret(c, m);
}

GAME_FUNC(RwMatrixTranslate, 0x1B0B80, SIZE_UNKNOWN) {
    enter(c, 0x1B0B80);
    u32 m = arg(c, 0), tv = arg(c, 1);
    s32 op = arg<s32>(c, 2);
    if (bad_combine(c, addr_of::RwMatrixTranslate, op)) return ret(c, 0u);
    RwV3 t = rw_ld3(c, tv);
    if (op == rwCOMBINEREPLACE) {
        identity_rows(c, m);
        M::flags.set(c, m, M::flags.get(c, m) | 0x20003u);
        rw_st3(c, rw_row(m, 3), t);
    } else if (op == rwCOMBINEPRECONCAT) {
        RwV3 r = rw_ld3(c, rw_row(m, 0)), u = rw_ld3(c, rw_row(m, 1)), a = rw_ld3(c, rw_row(m, 2));
        RwV3 p = rw_ld3(c, rw_row(m, 3));
        auto add = [&](float pc, float rc, float uc, float ac) {
            return fpu_add(pc, fpu_add(fpu_add(fpu_mul(t.x, rc), fpu_mul(t.y, uc)), fpu_mul(t.z, ac)));
        };
        rw_st3(c, rw_row(m, 3), {add(p.x, r.x, u.x, a.x), add(p.y, r.y, u.y, a.y), add(p.z, r.z, u.z, a.z)});
    } else {
        RwV3 p = rw_ld3(c, rw_row(m, 3));
        rw_st3(c, rw_row(m, 3), {fpu_add(p.x, t.x), fpu_add(p.y, t.y), fpu_add(p.z, t.z)});
    }
    M::flags.set(c, m, M::flags.get(c, m) & 0xFFFDFFFFu);
    ret(c, m);
}

// ---- The matrix chunk -------------------------------------------------------------------
//
// Chunk 0x0D holding one STRUCT chunk with the 52-byte record {right, up,
// at, pos, type = flags & 3}. Orthonormal matrices are orthonormalised on
// the way out and on the way in.

void RwMatrixStreamWrite(EeCtx* c) {
    u32 m = arg(c, 0), s = arg(c, 1);
    GuestFrame f(c, 64 + 52);
    u32 local = f.addr(), info = f.addr(64);
    if ((M::flags.get(c, m) & 3) == 3) {
        M::flags.set(c, local, 0);
        call(c, 0, RwMatrixOrthoNormalize, local, m);
    } else {
        copy_matrix(c, local, m);
    }
    if (call<u32>(c, 0, _rwStreamWriteVersionedChunkHeader, s, (u32)rwID_MATRIX, 64u, RW_VERSION, RW_BUILD) == 0 ||
        call<u32>(c, 0, _rwStreamWriteVersionedChunkHeader, s, (u32)rwID_STRUCT, 52u, RW_VERSION, RW_BUILD) == 0) {
        rw_raise(c, 0, 0x8000001Cu);
        return ret(c, 0u);
    }
    for (u32 r = 0; r < 4; r++) rw_st3(c, info + 12 * r, rw_ld3(c, rw_row(local, r)));
    st<u32>(c, info + 48, M::flags.get(c, local) & 3);
    if (call<u32>(c, 0, RwStreamWrite, s, info, 52u) == 0) {
        rw_raise(c, 0, 0x8000001Cu);
        return ret(c, 0u);
    }
    ret(c, m);
}

// A body longer than the record gives its first 52 bytes and the rest is
// skipped; a shorter one leaves the missing fields zero.
void RwMatrixStreamRead(EeCtx* c) {
    u32 s = arg(c, 0), m = arg(c, 1);
    GuestFrame f(c, 8 + 52);
    u32 plen = f.addr(), pver = f.addr(4), info = f.addr(8);
    if (call<s32>(c, 0, RwStreamFindChunk, s, (u32)rwID_STRUCT, plen, pver) == 0) {
        rw_raise(c, 0, 0x8000001Au);
        return ret(c, 0u);
    }
    u32 len = ld<u32>(c, plen);
    for (u32 i = 0; i < 52; i += 4) st<u32>(c, info + i, 0);
    u32 want = len < 52 ? len : 52;
    if (call<u32>(c, 0, RwStreamRead, s, info, want) != want ||
        (len > 52 && call<u32>(c, 0, RwStreamSkip, s, len - 52) == 0)) {
        rw_raise(c, 0, 0x8000001Au);
        return ret(c, 0u);
    }
    if (m == 0) {
        m = call<u32>(c, 0, RwMatrixCreate);
        if (m == 0) return ret(c, 0u);
    }
    M::flags.set(c, m, 0);
    for (u32 r = 0; r < 4; r++) rw_st3(c, rw_row(m, r), rw_ld3(c, info + 12 * r));
    u32 type = ld<u32>(c, info + 48) & 3;
    M::flags.set(c, m, type);
    if (type == 3) call(c, 0, RwMatrixOrthoNormalize, m, m);
    ret(c, m);
}

void RwMatrixStreamGetSize(EeCtx* c) { ret(c, 64); }

void RwMatrixChunkInfoRead(EeCtx* c) {
    u32 s = arg(c, 0), dst = arg(c, 1), plen = arg(c, 2);
    u32 len;
    {
        GuestFrame f(c, 4);
        if (call<s32>(c, 0, RwStreamFindChunk, s, (u32)rwID_STRUCT, f.addr(), 0u) == 0) {
            rw_raise(c, 0, 0x8000001Au);
            return ret(c, 0u);
        }
        len = ld<u32>(c, f.addr());
    }
    for (u32 i = 0; i < 52; i += 4) st<u32>(c, dst + i, 0);
    if (call<u32>(c, 0, RwStreamRead, s, dst, 52u) != 52) {
        rw_raise(c, 0, 0x8000001Au);
        return ret(c, 0u);
    }
    st<u32>(c, plen, len + 12);
    // A body shorter than 52 bytes skips back by the 32-bit wrap.
    call(c, 0, RwStreamSkip, s, len - 52);
    ret(c, dst);
}
