// The generic position instancers: one per layout of the tank's position
// attributes (no centre or the constant centre; constant or per-particle
// size; no rotation or a per-particle angle; or a per-particle matrix),
// each writing the four corners of every particle's quad. All of them are
// one template, so that the particle loop tests no flag.
#include "game/main/lib/libm.h"
#include "game/main/rw/ptank/ptank_generic.h"

namespace {

using D = RpPTankData;
constexpr u32 BLK = 80;
constexpr float HALF = 0.5f;

struct V3 {
    float x, y, z;
};
// The vector steps are forced inline: they are the whole of every particle
// loop.
[[gnu::always_inline]] inline V3 load3(EeCtx* c, u32 a) { return {ld<float>(c, a), ld<float>(c, a + 4), ld<float>(c, a + 8)}; }
[[gnu::always_inline]] inline void store3(EeCtx* c, u32 a, V3 v) {
    st<float>(c, a, v.x);
    st<float>(c, a + 4, v.y);
    st<float>(c, a + 8, v.z);
}
[[gnu::always_inline]] inline V3 add(V3 a, V3 b) { return {fpu_add(a.x, b.x), fpu_add(a.y, b.y), fpu_add(a.z, b.z)}; }
[[gnu::always_inline]] inline V3 sub(V3 a, V3 b) { return {fpu_sub(a.x, b.x), fpu_sub(a.y, b.y), fpu_sub(a.z, b.z)}; }
[[gnu::always_inline]] inline V3 scale(float s, V3 a) { return {fpu_mul(s, a.x), fpu_mul(s, a.y), fpu_mul(s, a.z)}; }
[[gnu::always_inline]] inline V3 neg(V3 a) { return {-a.x, -a.y, -a.z}; }
// s.a + t.b, each product rounded before the sum.
[[gnu::always_inline]] inline V3 comb(float s, V3 a, float t, V3 b) { return add(scale(s, a), scale(t, b)); }

struct Lock {
    u32 data, stride;
};
Lock lock_of(EeCtx* c, u32 block, u32 record_off) {
    return {ld<u32>(c, block - BLK + record_off), ld<u32>(c, block - BLK + record_off + 4)};
}

// The four corners, in the order V0 = -W - H, V1 = W - H, V2 = W + H,
// V3 = H - W, each added to the base point.
[[gnu::always_inline]] inline void corners(V3 w, V3 h, V3 out[4]) {
    out[0] = sub(neg(w), h);
    out[1] = sub(w, h);
    out[2] = add(w, h);
    out[3] = sub(h, w);
}

// The members without a per-particle matrix. Centre: the constant centre
// shifts each quad; PerSize: (w, h) per particle, else the constant size;
// Rotate: the axes turned per particle by its angle.
template <bool Centre, bool PerSize, bool Rotate>
void ins_pos(EeCtx* c, u32 at) {
    u32 out_pair = arg(c, 0), pa = arg(c, 1), pb = arg(c, 2), block = arg(c, 4);
    s32 n = arg<s32>(c, 3);
    u32 out = RpPTankGENOutput::pointer.get(c, out_pair);
    u32 ostride = (u32)RpPTankGENOutput::stride.get(c, out_pair);
    Lock pos = lock_of(c, block, D::positionLock), size = lock_of(c, block, D::sizeLock),
         rot = lock_of(c, block, D::rotateLock);
    u32 d = block - BLK;
    float cx = D::constCenter.get(c, d, 0), cy = D::constCenter.get(c, d, 1);
    float cw = D::constSize.get(c, d, 0), ch = D::constSize.get(c, d, 1);
    if (n <= 0) return;
    V3 A = load3(c, pa), B = load3(c, pb);
    // Constant terms, formed once.
    float hw = fpu_mul(HALF, cw), hh = fpu_mul(HALF, ch);
    V3 halfA = scale(HALF, A), halfB = scale(HALF, B);
    V3 T0 = comb(cx, A, cy, B);
    V3 table[4];
    if constexpr (!PerSize && !Rotate) {
        // The constant width scales both axes when the centre is used.
        V3 W = scale(hw, A), H = scale(Centre ? hw : hh, B);
        corners(W, H, table);
        if constexpr (Centre)
            for (V3& t : table) t = add(T0, t);
    }
    for (s32 k = 0; k < n; k++) {
        V3 p = load3(c, pos.data + (u32)k * pos.stride);
        V3 off[4];
        if constexpr (!PerSize && !Rotate) {
            for (u32 j = 0; j < 4; j++) store3(c, out + j * ostride, add(p, table[j]));
        } else {
            V3 Ra = A, Ub = B;
            if constexpr (Rotate) {
                u32 th = rot.data + (u32)k * rot.stride;
                float s = call<float>(c, at, libc::sinf, ld<float>(c, th));
                float co = call<float>(c, at, libc::cosf, ld<float>(c, th));
                Ra = sub(scale(co, A), scale(s, B));
                Ub = comb(s, A, co, B);
            }
            V3 W, H;
            if constexpr (PerSize) {
                u32 sz = size.data + (u32)k * size.stride;
                float w = ld<float>(c, sz), h = ld<float>(c, sz + 4);
                if constexpr (Rotate) {
                    W = scale(w, scale(HALF, Ra));
                    H = scale(h, scale(HALF, Ub));
                } else {
                    W = scale(w, halfA);
                    H = scale(h, halfB);
                }
            } else {
                W = scale(hw, Ra);
                H = scale(hh, Ub);
            }
            if constexpr (Centre) p = add(p, Rotate ? comb(cx, Ra, cy, Ub) : T0);
            corners(W, H, off);
            for (u32 j = 0; j < 4; j++) store3(c, out + j * ostride, add(p, off[j]));
        }
        out += 4 * ostride;
        preempt(c);
    }
}

// The per-particle-matrix members: the quad spans half the right and up
// rows about the matrix position, moved along right and up by the constant
// centre when Centre.
template <bool Centre>
void ins_pos_matrix(EeCtx* c) {
    u32 out_pair = arg(c, 0), block = arg(c, 4);
    s32 n = arg<s32>(c, 3);
    u32 out = RpPTankGENOutput::pointer.get(c, out_pair);
    u32 ostride = (u32)RpPTankGENOutput::stride.get(c, out_pair);
    Lock mat = lock_of(c, block, D::matrixLock);
    u32 d = block - BLK;
    float cx = D::constCenter.get(c, d, 0), cy = D::constCenter.get(c, d, 1);
    if (n <= 0) return;
    for (s32 k = 0; k < n; k++) {
        u32 m = mat.data + (u32)k * mat.stride;
        V3 right = load3(c, m), up = load3(c, m + 16), Q = load3(c, m + 48);
        V3 Rh = scale(HALF, right), Uh = scale(HALF, up);
        if constexpr (Centre) Q = add(add(Q, scale(cx, right)), scale(cy, up));
        store3(c, out, add(Q, sub(Rh, Uh)));
        store3(c, out + ostride, sub(Q, add(Rh, Uh)));
        store3(c, out + 2 * ostride, sub(Q, sub(Rh, Uh)));
        store3(c, out + 3 * ostride, add(Q, add(Rh, Uh)));
        out += 4 * ostride;
        preempt(c);
    }
}

}  // namespace

GAME_FUNC(rpPTankGENInsPosNCCSNR, 0x17AF68, 476) {
    enter(c, 0x17AF68);
    ins_pos<false, false, false>(c, addr_of::rpPTankGENInsPosNCCSNR);
}
GAME_FUNC(rpPTankGENInsPosCCCSNR, 0x17B148, 572) {
    enter(c, 0x17B148);
    ins_pos<true, false, false>(c, addr_of::rpPTankGENInsPosCCCSNR);
}
GAME_FUNC(rpPTankGENInsPosNCCSPR, 0x17B388, 692) {
    enter(c, 0x17B388);
    ins_pos<false, false, true>(c, addr_of::rpPTankGENInsPosNCCSPR);
}
GAME_FUNC(rpPTankGENInsPosNCPSNR, 0x17B640, 492) {
    enter(c, 0x17B640);
    ins_pos<false, true, false>(c, addr_of::rpPTankGENInsPosNCPSNR);
}
GAME_FUNC(rpPTankGENInsPosNCPSPR, 0x17B830, 768) {
    enter(c, 0x17B830);
    ins_pos<false, true, true>(c, addr_of::rpPTankGENInsPosNCPSPR);
}
GAME_FUNC(rpPTankGENInsPosCCCSPR, 0x17BB30, 852) {
    enter(c, 0x17BB30);
    ins_pos<true, false, true>(c, addr_of::rpPTankGENInsPosCCCSPR);
}
GAME_FUNC(rpPTankGENInsPosCCPSNR, 0x17BE88, 668) {
    enter(c, 0x17BE88);
    ins_pos<true, true, false>(c, addr_of::rpPTankGENInsPosCCPSNR);
}
GAME_FUNC(rpPTankGENInsPosCCPSPR, 0x17C128, 928) {
    enter(c, 0x17C128);
    ins_pos<true, true, true>(c, addr_of::rpPTankGENInsPosCCPSPR);
}
GAME_FUNC(rpPTankGENInsPosNCPM, 0x17C4C8, 400) { enter(c, 0x17C4C8); ins_pos_matrix<false>(c); }
GAME_FUNC(rpPTankGENInsPosCCPM, 0x17C658, 488) { enter(c, 0x17C658); ins_pos_matrix<true>(c); }
