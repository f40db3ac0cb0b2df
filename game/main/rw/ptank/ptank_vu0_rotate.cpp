// The rotated position instancers: each particle's quad turned by its own
// 2-D angle, of the tank's constant size or of the particle's own size,
// centred on the particle or moved by the centre offset along the turned
// axes. Sine and cosine come from the VU0 polynomial, two particles per
// evaluation on the scratchpad paths.
#include "game/guest_memory.h"
#include "game/main/rw/ptank/ptank_vu0.h"

using namespace ptank_vu0_ops;

namespace {

using D = RpPTankInstanceData;
[[gnu::always_inline]] inline void V(EeCtx* c, u32 w) { vu0_exec(c, w); }

[[gnu::always_inline]] inline void corners(EeCtx* c, u32 d, u32 p, u32 a, u32 b) {
    V(c, vsub(XYZW, d, p, a));
    V(c, vadd(XYZW, d + 1, p, a));
    V(c, vadd(XYZW, d + 2, p, a));
    V(c, vsub(XYZW, d + 3, p, a));
    V(c, vsub(XYZW, d, d, b));
    V(c, vsub(XYZW, d + 1, d + 1, b));
    V(c, vadd(XYZW, d + 2, d + 2, b));
    V(c, vadd(XYZW, d + 3, d + 3, b));
}
[[gnu::always_inline]] inline void store4(EeCtx* c, u32 first, u32 at) {
    for (u32 k = 0; k < 4; k++) sqc2(c, first + k, at + 16 * k);
}

// The inputs of one call.
struct Args {
    u32 out, right, up;
    s32 n;
    u32 d, dst, pos, rot, size;
    s32 ostride, pstride, rstride, sstride;
};
Args read_args(EeCtx* c) {
    Args a;
    a.out = arg(c, 0), a.right = arg(c, 1), a.up = arg(c, 2);
    a.n = arg<s32>(c, 3);
    a.d = arg(c, 4);
    a.dst = RpPTankLockRecord::data.get(c, a.out);
    a.ostride = RpPTankLockRecord::stride.get(c, a.out);
    a.pos = ld<u32>(c, a.d + D::positions), a.pstride = ld<s32>(c, a.d + D::positions + 4);
    a.rot = ld<u32>(c, a.d + D::rotations), a.rstride = ld<s32>(c, a.d + D::rotations + 4);
    a.size = ld<u32>(c, a.d + D::sizes), a.sstride = ld<s32>(c, a.d + D::sizes + 4);
    return a;
}

// ---- Constant size ---------------------------------------------------------------

// Offsets A and B of particle a (cosine lane cl, sine lane sl of VF7) into
// ra and rb: VF2-VF5 on x, y, z, then the four-lane difference and sum.
[[gnu::always_inline]] inline void offsets_cs(EeCtx* c, u32 cl, u32 sl, u32 ra, u32 rb) {
    V(c, vmul_bc(XYZ, 2, 8, 7, cl));
    V(c, vmul_bc(XYZ, 3, 16, 7, sl));
    V(c, vmul_bc(XYZ, 4, 9, 7, sl));
    V(c, vmul_bc(XYZ, 5, 17, 7, cl));
    V(c, vsub(XYZW, ra, 2, 3));
    V(c, vadd(XYZW, rb, 4, 5));
}
// Vertices of the centred form: (B x ky + A x kx) + P, in ACC.
[[gnu::always_inline]] inline void centred_cs(EeCtx* c, u32 d, u32 p, u32 a, u32 b) {
    const u32 kx[4] = {BC_X, BC_Z, BC_Z, BC_X}, ky[4] = {BC_Y, BC_Y, BC_W, BC_W};
    for (u32 k = 0; k < 4; k++) {
        V(c, vmula_bc(XYZW, b, 14, ky[k]));
        V(c, vmadda_bc(XYZW, a, 14, kx[k]));
        V(c, vmadd_bc(XYZW, d + k, p, 0, BC_W));
    }
}
[[gnu::always_inline]] inline void vertices_cs(EeCtx* c, bool centred, u32 d, u32 p, u32 a, u32 b) {
    if (centred) centred_cs(c, d, p, a, b);
    else corners(c, d, p, a, b);
}

void ins_pos_cspr(EeCtx* c, u32 F, bool centred) {
    Args a = read_args(c);
    float hw = fpu_mul(D::sizeX.get(c, a.d), 0.5f), hh = fpu_mul(D::sizeY.get(c, a.d), 0.5f);
    const bool spr = a.pstride == a.ostride;
    GuestFrame f(c, 96);

    if (!spr && !centred) {
        // Plain arithmetic with the library's sine and cosine.
        if (a.n <= 0) return;
        float r[3], u[3];
        for (u32 i = 0; i < 3; i++) r[i] = ld<float>(c, a.right + 4 * i), u[i] = ld<float>(c, a.up + 4 * i);
        const u32 bufA = f.addr(0), bufB = f.addr(16);
        for (s32 i = 0; i < a.n; i++) {
            float s = call<float>(c, F, addr_of::sinf, ld<float>(c, a.rot));
            float co = call<float>(c, F, addr_of::cosf, ld<float>(c, a.rot));
            a.rot += (u32)a.rstride;
            float A[3], B[3];
            A[0] = fpu_mul(hw, fpu_add(fpu_mul(co, r[0]), fpu_mul(-s, u[0])));
            A[1] = fpu_mul(hw, fpu_add(fpu_mul(-s, u[1]), fpu_mul(co, r[1])));
            A[2] = fpu_mul(hw, fpu_add(fpu_mul(co, r[2]), fpu_mul(-s, u[2])));
            for (u32 k = 0; k < 3; k++) B[k] = fpu_mul(hh, fpu_add(fpu_mul(co, u[k]), fpu_mul(s, r[k])));
            for (u32 k = 0; k < 3; k++) st<float>(c, bufA + 4 * k, A[k]), st<float>(c, bufB + 4 * k, B[k]);
            float P[3];
            for (u32 k = 0; k < 3; k++) P[k] = ld<float>(c, a.pos + 4 * k);
            for (u32 v = 0; v < 4; v++) {
                for (u32 k = 0; k < 3; k++) {
                    float o = v == 0 ? fpu_sub(-A[k], B[k]) : v == 1 ? fpu_sub(A[k], B[k])
                              : v == 2 ? fpu_add(A[k], B[k]) : fpu_sub(B[k], A[k]);
                    st<float>(c, a.dst + 4 * k, fpu_add(P[k], o));
                }
                a.dst += (u32)a.ostride;
            }
            a.pos += (u32)a.pstride;
            preempt(c);
        }
        return;
    }

    // Per-call slots: on the scratchpad path at its top, else in the frame.
    const u32 base = spr ? PTANK_SPR : f.addr(0);
    const u32 sK = spr ? base + 0x3F70 : base, sR = spr ? base + 0x3F00 : base + 16,
              sU = spr ? base + 0x3F10 : base + 32, sHw = spr ? base + 0x3F30 : base + 48,
              sHh = spr ? base + 0x3F40 : base + 64, sAng = spr ? base + 0x3F20 : base + 80;
    if (spr) {
        ptank_sky_flush(c, F);
        ptank_sky_wait_from(c);
        ptank_sky_wait_to(c);
    }
    if (centred) {
        float ihw = fpu_div(1.0f, hw), ihh = fpu_div(1.0f, hh);
        float cx = fpu_mul(D::centerX.get(c, a.d), ihw), cy = fpu_mul(D::centerY.get(c, a.d), ihh);
        st<float>(c, sK, fpu_sub(cx, 1.0f));
        st<float>(c, sK + 4, fpu_sub(cy, 1.0f));
        st<float>(c, sK + 8, fpu_add(cx, 1.0f));
        st<float>(c, sK + 12, fpu_add(cy, 1.0f));
    }
    copy_words(c, sR, a.right, 12);
    copy_words(c, sU, a.up, 12);
    sky_di(c);
    ptank_vu0_sincos_load(c);
    rt_ei(c);
    for (u32 i = 0; i < 4; i++) st<float>(c, sHw + 4 * i, hw), st<float>(c, sHh + 4 * i, hh);
    sky_di(c);
    lqc2(c, 2, sR);
    lqc2(c, 4, sHw);
    lqc2(c, 3, sU);
    lqc2(c, 5, sHh);
    if (centred) lqc2(c, 14, sK);
    V(c, vmul(XYZW, 8, 2, 4));
    V(c, vmul(XYZW, 16, 3, 4));
    V(c, vmul(XYZW, 9, 2, 5));
    V(c, vmul(XYZW, 17, 3, 5));
    rt_ei(c);

    // One particle from main memory, its angle in lanes x and z.
    const u32 sAngT = centred ? sAng : f.addr(80);
    auto single = [&] {
        st<u32>(c, sAngT, ld<u32>(c, a.rot));
        st<u32>(c, sAngT + 8, ld<u32>(c, a.rot));
        if (centred) sky_di(c);
        lqc2(c, 1, sAngT);
        lqc2(c, 20, a.pos);
        ptank_vu0_sincos(c);
        offsets_cs(c, BC_X, BC_Z, 18, 19);
        vertices_cs(c, centred, 21, 20, 18, 19);
        store4(c, 21, a.dst);
        if (centred) rt_ei(c);
        a.pos += (u32)a.pstride;
        a.rot += (u32)a.rstride;
        a.dst += 4 * (u32)a.ostride;
    };
    if (!spr) {
        ptank_unroll4(c, a.n, single);
        return;
    }
    // The scratchpad path: 192 per block; the uncentred form packs the last
    // block's areas by its count.
    const u32 per_pos = centred ? 0 : 4, per_out = centred ? 0 : 20;
    const u32 fix_pos = centred ? 0x300 : 0, fix_out = centred ? 0xF00 : 0;
    PTankSprPlan plan{192, 192, PTankRest::MULTIPLE_OF_4, 2,
                      {{a.rot, 4, 0, 0}, {a.pos, 16, fix_pos, per_pos}}, a.dst, 64, fix_out, per_out};
    s32 left = ptank_spr_blocks(c, plan, a.n, [&](s32 k, bool) {
        const u32 rots = PTANK_SPR, poss = PTANK_SPR + fix_pos + per_pos * (u32)k,
                  verts = PTANK_SPR + fix_out + per_out * (u32)k;
        for (s32 j = 0; j < k / 2; j++) {
            u32 ta = ld<u32>(c, rots + 8 * (u32)j), tb = ld<u32>(c, rots + 8 * (u32)j + 4);
            st<u32>(c, sAng, ta);
            st<u32>(c, sAng + 4, tb);
            st<u32>(c, sAng + 8, ta);
            st<u32>(c, sAng + 12, tb);
            sky_di(c);
            lqc2(c, 1, sAng);
            lqc2(c, 20, poss + 32 * (u32)j);
            lqc2(c, 27, poss + 32 * (u32)j + 16);
            ptank_vu0_sincos(c);
            offsets_cs(c, BC_X, BC_Z, 18, 19);
            offsets_cs(c, BC_Y, BC_W, 25, 26);
            vertices_cs(c, centred, 21, 20, 18, 19);
            vertices_cs(c, centred, 28, 27, 25, 26);
            store4(c, 21, verts + 128 * (u32)j);
            store4(c, 28, verts + 128 * (u32)j + 64);
            rt_ei(c);
            if ((j & 1) == 1) preempt(c);
        }
    });
    a.rot = plan.in[0].madr;
    a.pos = plan.in[1].madr;
    a.dst = plan.out_madr;
    ptank_unroll4(c, left, single);
}

// ---- Per-particle size ----------------------------------------------------------

// R and U of one particle into ra, rb from cosine lane cl and sine lane sl.
[[gnu::always_inline]] inline void turned(EeCtx* c, u32 cl, u32 sl, u32 ra, u32 rb) {
    V(c, vmula_bc(XYZW, 8, 7, cl));
    V(c, vmsub_bc(XYZW, ra, 9, 7, sl));
    V(c, vmula_bc(XYZW, 9, 7, cl));
    V(c, vmadd_bc(XYZW, rb, 8, 7, sl));
}
// Centred corners before the position: R x k1 + U x k2.
[[gnu::always_inline]] inline void centred_ps(EeCtx* c, u32 d, u32 a, u32 b, u32 lx, u32 ly) {
    // lanes lx (x or z) and ly (y or w) of VF3 (minus) and VF2 (plus)
    const u32 ra[4] = {3, 2, 2, 3}, rb[4] = {3, 3, 2, 2};
    for (u32 k = 0; k < 4; k++) {
        V(c, vmula_bc(XYZW, a, ra[k], lx));
        V(c, vmadd_bc(XYZW, d + k, b, rb[k], ly));
    }
}

// The words of one uncentred sized step after its loads: the sine and
// cosine, the turned axes times the sizes, and the corners.
template <bool RAW>
[[gnu::always_inline]] inline void pspr_words(ptank_vf::Regs& r) {
    using namespace ptank_vf;
    ptank_vf::sincos<RAW>(r);
    exec<vmula_bc(XYZW, 8, 7, BC_X), RAW>(r);
    exec<vmsub_bc(XYZW, 18, 9, 7, BC_Z), RAW>(r);
    exec<vmul_bc(XYZW, 18, 18, 1, BC_Y), RAW>(r);
    exec<vmula_bc(XYZW, 9, 7, BC_X), RAW>(r);
    exec<vmadd_bc(XYZW, 19, 8, 7, BC_Z), RAW>(r);
    exec<vmul_bc(XYZW, 19, 19, 1, BC_W), RAW>(r);
    exec<vsub(XYZW, 21, 20, 18), RAW>(r);
    exec<vadd(XYZW, 22, 20, 18), RAW>(r);
    exec<vadd(XYZW, 23, 20, 18), RAW>(r);
    exec<vsub(XYZW, 24, 20, 18), RAW>(r);
    exec<vsub(XYZW, 21, 21, 19), RAW>(r);
    exec<vsub(XYZW, 22, 22, 19), RAW>(r);
    exec<vadd(XYZW, 23, 23, 19), RAW>(r);
    exec<vadd(XYZW, 24, 24, 19), RAW>(r);
}

// One particle of the uncentred per-particle-size instancer from main
// memory, as `single` in ins_pos_pspr does it (the same guest loads and
// stores in the same order, the same operations), with the VU0 registers
// held on the host from the angle's load to the vertices' stores.
[[gnu::always_inline]] inline void pspr_single_held(EeCtx* c, const Args& a, u32 sAng) {
    using namespace ptank_vf;
    st<u32>(c, sAng, ld<u32>(c, a.rot));
    st<u32>(c, sAng + 4, ld<u32>(c, a.size));
    st<u32>(c, sAng + 8, ld<u32>(c, a.rot));
    st<u32>(c, sAng + 12, ld<u32>(c, a.size + 4));
    sky_di(c);
    // The words below read only VF1, VF8-VF13 and VF20 before writing: every
    // other register they use (VF2-VF7, VF18, VF19, VF21-VF24, ACC) has its
    // old lanes overwritten before any lane of it reaches a written one, so
    // those start from zeros, and a particle does not wait for the last.
    const v4f v1 = lq_words(c, sAng);
    const v4f v20 = lq(c, a.pos);  // the evaluation between the two loads touches no memory
    auto start = [&](Regs& r) __attribute__((always_inline)) {
        const v4f z{};
        r.vf[2] = r.vf[3] = r.vf[4] = r.vf[5] = r.vf[6] = r.vf[7] = z;
        r.vf[18] = r.vf[19] = r.vf[21] = r.vf[22] = r.vf[23] = r.vf[24] = r.acc = z;
        take<8, 9, 10, 11, 12, 13>(r, c);
        r.vf[1] = v1;
        r.vf[20] = v20;
    };
    // First without the clamps, noting every result; when one of them is
    // not a zero or normal value, again from the start with them.
    Regs r;
    start(r);
    begin_raw(r);
    pspr_words<true>(r);
    if (__builtin_expect(!raw_kept(r), 0)) {
        start(r);
        pspr_words<false>(r);
    }
    sq(c, a.dst, r.vf[21]);
    sq(c, a.dst + 16, r.vf[22]);
    sq(c, a.dst + 32, r.vf[23]);
    sq(c, a.dst + 48, r.vf[24]);
    put_vf0(c);
    give<1, 2, 3, 4, 5, 6, 7, 18, 19, 20, 21, 22, 23, 24>(c, r);
    std::memcpy(c->vacc, &r.acc, 16);
    rt_ei(c);
}

void ins_pos_pspr(EeCtx* c, u32 F, bool centred) {
    Args a = read_args(c);
    const bool spr = a.pstride == a.ostride;
    GuestFrame f(c, 64);
    const u32 sR = spr ? PTANK_SPR + 0x3F40 : f.addr(0), sU = spr ? PTANK_SPR + 0x3F50 : f.addr(16);
    const u32 sC = spr ? PTANK_SPR + 0x3F60 : f.addr(32);  // centred: doubled centre, then sizes
    const u32 sAng = centred ? (spr ? PTANK_SPR + 0x3FA0 : f.addr(48)) : (spr ? PTANK_SPR + 0x3F60 : f.addr(32));
    if (spr) {
        ptank_sky_flush(c, F);
        ptank_sky_wait_from(c);
        ptank_sky_wait_to(c);
    }
    if (centred) {
        float cx = D::centerX.get(c, a.d), cy = D::centerY.get(c, a.d);
        float cx2 = fpu_add(cx, cx), cy2 = fpu_add(cy, cy);
        st<float>(c, sC, cx2);
        st<float>(c, sC + 4, cy2);
        st<float>(c, sC + 8, cx2);
        st<float>(c, sC + 12, cy2);
    }
    for (u32 i = 0; i < 3; i++) st<float>(c, sR + 4 * i, fpu_mul(ld<float>(c, a.right + 4 * i), 0.5f));
    for (u32 i = 0; i < 3; i++) st<float>(c, sU + 4 * i, fpu_mul(ld<float>(c, a.up + 4 * i), 0.5f));
    sky_di(c);
    ptank_vu0_sincos_load(c);
    rt_ei(c);
    sky_di(c);
    lqc2(c, 8, sR);
    lqc2(c, 9, sU);
    if (centred) lqc2(c, 15, sC);
    rt_ei(c);

    auto single = [&] {
        if (!centred) {
            pspr_single_held(c, a, sAng);
            a.pos += (u32)a.pstride;
            a.size += (u32)a.sstride;
            a.rot += (u32)a.rstride;
            a.dst += 4 * (u32)a.ostride;
            return;
        }
        if (centred) {
            st<u32>(c, sAng, ld<u32>(c, a.rot));
            st<u32>(c, sAng + 8, ld<u32>(c, a.rot));
            st<u32>(c, sC, ld<u32>(c, a.size));
            st<u32>(c, sC + 4, ld<u32>(c, a.size + 4));
        } else {
            st<u32>(c, sAng, ld<u32>(c, a.rot));
            st<u32>(c, sAng + 4, ld<u32>(c, a.size));
            st<u32>(c, sAng + 8, ld<u32>(c, a.rot));
            st<u32>(c, sAng + 12, ld<u32>(c, a.size + 4));
        }
        sky_di(c);
        lqc2(c, 1, sAng);
        ptank_vu0_sincos(c);
        lqc2(c, 20, a.pos);
        if (centred) {
            lqc2(c, 14, sC);
            V(c, vmula_bc(XYZW, 8, 7, BC_X));
            V(c, vmsub_bc(XYZW, 18, 9, 7, BC_Z));
            V(c, vadd(XYZW, 2, 15, 14));
            V(c, vsub(XYZW, 3, 15, 14));
            V(c, vmula_bc(XYZW, 9, 7, BC_X));
            V(c, vmadd_bc(XYZW, 19, 8, 7, BC_Z));
            centred_ps(c, 21, 18, 19, BC_X, BC_Y);
            for (u32 k = 21; k < 25; k++) V(c, vadd(XYZW, k, k, 20));
        } else {
            V(c, vmula_bc(XYZW, 8, 7, BC_X));
            V(c, vmsub_bc(XYZW, 18, 9, 7, BC_Z));
            V(c, vmul_bc(XYZW, 18, 18, 1, BC_Y));
            V(c, vmula_bc(XYZW, 9, 7, BC_X));
            V(c, vmadd_bc(XYZW, 19, 8, 7, BC_Z));
            V(c, vmul_bc(XYZW, 19, 19, 1, BC_W));
            corners(c, 21, 20, 18, 19);
        }
        store4(c, 21, a.dst);
        rt_ei(c);
        a.pos += (u32)a.pstride;
        a.size += (u32)a.sstride;
        a.rot += (u32)a.rstride;
        a.dst += 4 * (u32)a.ostride;
    };
    if (!spr) {
        ptank_unroll4(c, a.n, single);
        return;
    }
    PTankSprPlan plan{176, 176, PTankRest::MULTIPLE_OF_4, 3,
                      {{a.rot, 4, 0, 0}, {a.size, 8, 0x2C0, 0}, {a.pos, 16, 0x840, 0}}, a.dst, 64, 0x1340, 0};
    s32 left = ptank_spr_blocks(c, plan, a.n, [&](s32 k, bool) {
        for (s32 j = 0; j < k / 2; j++) {
            const u32 J = (u32)j;
            u32 ta = ld<u32>(c, PTANK_SPR + 8 * J), tb = ld<u32>(c, PTANK_SPR + 8 * J + 4);
            st<u32>(c, sAng, ta);
            st<u32>(c, sAng + 4, tb);
            st<u32>(c, sAng + 8, ta);
            st<u32>(c, sAng + 12, tb);
            sky_di(c);
            lqc2(c, 1, sAng);
            ptank_vu0_sincos(c);
            lqc2(c, 20, PTANK_SPR + 0x840 + 32 * J);
            lqc2(c, 27, PTANK_SPR + 0x840 + 32 * J + 16);
            lqc2(c, 14, PTANK_SPR + 0x2C0 + 16 * J);
            if (centred) {
                V(c, vmula_bc(XYZW, 8, 7, BC_X));
                V(c, vmsub_bc(XYZW, 18, 9, 7, BC_Z));
                V(c, vadd(XYZW, 2, 15, 14));
                V(c, vsub(XYZW, 3, 15, 14));
                V(c, vmula_bc(XYZW, 9, 7, BC_X));
                V(c, vmadd_bc(XYZW, 19, 8, 7, BC_Z));
                turned(c, BC_Y, BC_W, 25, 26);
                centred_ps(c, 21, 18, 19, BC_X, BC_Y);
                centred_ps(c, 28, 25, 26, BC_Z, BC_W);
                for (u32 q = 21; q < 25; q++) V(c, vadd(XYZW, q, q, 20));
                for (u32 q = 28; q < 32; q++) V(c, vadd(XYZW, q, q, 27));
            } else {
                turned(c, BC_X, BC_Z, 18, 19);
                turned(c, BC_Y, BC_W, 25, 26);
                V(c, vmul_bc(XYZW, 18, 18, 14, BC_X));
                V(c, vmul_bc(XYZW, 19, 19, 14, BC_Y));
                V(c, vmul_bc(XYZW, 25, 25, 14, BC_Z));
                V(c, vmul_bc(XYZW, 26, 26, 14, BC_W));
                corners(c, 21, 20, 18, 19);
                corners(c, 28, 27, 25, 26);
            }
            store4(c, 21, PTANK_SPR + 0x1340 + 128 * J);
            store4(c, 28, PTANK_SPR + 0x1340 + 128 * J + 64);
            rt_ei(c);
            if ((j & 3) == 3) preempt(c);
        }
    });
    a.rot = plan.in[0].madr;
    a.size = plan.in[1].madr;
    a.pos = plan.in[2].madr;
    a.dst = plan.out_madr;
    ptank_unroll4(c, left, single);
}

}  // namespace

GAME_FUNC(rpPTankSkyInsPosNCCSPR, 0x011A20, SIZE_UNKNOWN) {
    enter(c, 0x011A20);
    ins_pos_cspr(c, addr_of::rpPTankSkyInsPosNCCSPR, false);
}
GAME_FUNC(rpPTankSkyInsPosCCCSPR, 0x011A30, SIZE_UNKNOWN) {
    enter(c, 0x011A30);
    ins_pos_cspr(c, addr_of::rpPTankSkyInsPosCCCSPR, true);
}
GAME_FUNC(rpPTankSkyInsPosNCPSPR, 0x011A60, SIZE_UNKNOWN) {
    enter(c, 0x011A60);
    ins_pos_pspr(c, addr_of::rpPTankSkyInsPosNCPSPR, false);
}
GAME_FUNC(rpPTankSkyInsPosCCPSPR, 0x011A70, SIZE_UNKNOWN) {
    enter(c, 0x011A70);
    ins_pos_pspr(c, addr_of::rpPTankSkyInsPosCCPSPR, true);
}
