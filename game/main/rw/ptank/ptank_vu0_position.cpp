// The unrotated position instancers: quads of the tank's constant size or of
// each particle's size, spanned by the pass's right and up vectors, and
// quads spanned by each particle's own matrix rows. Corners are formed in
// VU0 macro mode; packed arrays stream through the scratchpad by DMA.
#include "game/guest_memory.h"
#include "game/main/rw/ptank/ptank_vu0.h"

using namespace ptank_vu0_ops;

namespace {

[[gnu::always_inline]] inline void V(EeCtx* c, u32 w) { vu0_exec(c, w); }

// The four corners (p - a) - b, (p + a) - b, (p + a) + b, (p - a) + b of a
// quad into registers d .. d + 3, on the lanes given.
[[gnu::always_inline]] inline void corners(EeCtx* c, u32 lanes, u32 d, u32 p, u32 a, u32 b) {
    // p, a and b are read again after the first results are written, so d to d + 3 must not
    // overlap them. Lanes left out of the mask keep what the destination registers held.
    V(c, vsub(lanes, d, p, a));
    V(c, vadd(lanes, d + 1, p, a));
    V(c, vadd(lanes, d + 2, p, a));
    V(c, vsub(lanes, d + 3, p, a));
    V(c, vsub(lanes, d, d, b));
    V(c, vsub(lanes, d + 1, d + 1, b));
    V(c, vadd(lanes, d + 2, d + 2, b));
    V(c, vadd(lanes, d + 3, d + 3, b));
}
[[gnu::always_inline]] inline void store4(EeCtx* c, u32 first, u32 at) {
    // Whole quadwords are stored, so the w lane goes out too, even when the corners were formed on
    // x, y and z only.
    for (u32 k = 0; k < 4; k++) sqc2(c, first + k, at + 16 * k);
}
inline void store_xyz(EeCtx* c, u32 at, float x, float y, float z) {
    st<float>(c, at, x);
    st<float>(c, at + 4, y);
    st<float>(c, at + 8, z);
}

// ---- Constant size, no rotation -------------------------------------------------

// A particle's four corners r4..r7 from its position r1, right r2, up r3
// and (when centred) centre r8, each step the same VU0 operation; PLAIN
// when the inputs are known to give no result the clamp would change.
template <bool PLAIN>
[[gnu::always_inline]] inline void csnr_corners(bool centred, ptank_vf::v4f r1, ptank_vf::v4f r2, ptank_vf::v4f r3,
                                                ptank_vf::v4f r8, ptank_vf::v4f& r4, ptank_vf::v4f& r5,
                                                ptank_vf::v4f& r6, ptank_vf::v4f& r7) {
    using namespace ptank_vf;
    // The old value is passed in because an operation on x, y and z leaves the w lane of its
    // destination alone.
    auto add = [](v4f old, v4f a, v4f b) { return PLAIN ? add_xyz_plain(old, a, b) : add_xyz(old, a, b); };
    auto sub = [](v4f old, v4f a, v4f b) { return PLAIN ? sub_xyz_plain(old, a, b) : sub_xyz(old, a, b); };
    r4 = sub(r4, r1, r2);
    r5 = add(r5, r1, r2);
    r6 = add(r6, r1, r2);
    r7 = sub(r7, r1, r2);
    r4 = sub(r4, r4, r3);
    r5 = sub(r5, r5, r3);
    r6 = add(r6, r6, r3);
    r7 = add(r7, r7, r3);
    if (centred) {
        r4 = add(r4, r4, r8);
        r5 = add(r5, r5, r8);
        r6 = add(r6, r6, r8);
        r7 = add(r7, r7, r8);
    }
}

// Particles j .. j + count - 1 of a scratchpad block of the constant-size
// instancer, the way `particle` in ins_pos_csnr does them, with the slots'
// quadwords read from their host bytes hr, hu and hc (the centre, when
// centred) and the registers held on the host until the run's end: for each
// particle the same quadword loads (position, right, up, centre) and the
// same four stores, each lane the same VU0 operation with its clamp.
[[gnu::always_inline]] inline void csnr_spr_run(EeCtx* c, bool centred, u32 j, u32 count, const u8* hr,
                                               const u8* hu, const u8* hc) {
    using namespace ptank_vf;
    if (count == 0) return;
    v4f r1 = get(c, 1), r2 = get(c, 2), r3 = get(c, 3), r8 = get(c, 8);
    // r4 to r7 start from the guest registers because their w lanes are never computed here, yet
    // are stored with every vertex.
    v4f r4 = get(c, 4), r5 = get(c, 5), r6 = get(c, 6), r7 = get(c, 7);
    for (u32 e = j + count; j < e; j++) {
        r1 = load(rt_spr + 16 * j);
        r2 = load(hr);
        r3 = load(hu);
        if (centred) r8 = load(hc);
        // The choice is made afresh for each particle, so one unusual input sends only that
        // particle through the clamped operations.
        if (__builtin_expect(centred ? plain_xyz(r1, r2, r3, r8) : plain_xyz(r1, r2, r3), 1))
            csnr_corners<true>(centred, r1, r2, r3, r8, r4, r5, r6, r7);
        else
            csnr_corners<false>(centred, r1, r2, r3, r8, r4, r5, r6, r7);
        u8* o = rt_spr + 0xCC0 + 64 * j;
        store(o, r4);
        store(o + 16, r5);
        store(o + 32, r6);
        store(o + 48, r7);
    }
    // Guest registers are brought up to date once, after the last particle, so nothing inside the
    // loop may rely on them.
    put_vf0(c);
    set(c, 1, r1), set(c, 2, r2), set(c, 3, r3), set(c, 4, r4), set(c, 5, r5), set(c, 6, r6), set(c, 7, r7);
    if (centred) set(c, 8, r8);
}

// Works out the half axes and the centre offset once in frame slots, then adds them to each
// position. F is the address of the calling routine, handed on for the cache flush call.
void ins_pos_csnr(EeCtx* c, u32 F, bool centred) {
    using D = RpPTankInstanceData;
    u32 out = arg(c, 0), right = arg(c, 1), up = arg(c, 2);
    s32 n = arg<s32>(c, 3);
    u32 d = arg(c, 4);
    GuestFrame f(c, 48);
    // Without a centre, slotC shares its address with slotR, and its contents are not used.
    const u32 slotC = f.addr(0), slotR = f.addr(centred ? 16 : 0), slotU = f.addr(centred ? 32 : 16);
    float r[3], u[3];
    for (u32 i = 0; i < 3; i++) r[i] = ld<float>(c, right + 4 * i), u[i] = ld<float>(c, up + 4 * i);
    float sx = D::sizeX.get(c, d), sy = D::sizeY.get(c, d);
    // The axes are halved because corners go both ways from the position: with sizeX 4 and a right
    // x of 1 the slot gets 2, and the quad runs from p - 2 to p + 2.
    for (u32 i = 0; i < 3; i++) st<float>(c, slotR + 4 * i, fpu_mul(sx, fpu_mul(r[i], 0.5f)));
    for (u32 i = 0; i < 3; i++) st<float>(c, slotU + 4 * i, fpu_mul(sy, fpu_mul(u[i], 0.5f)));
    if (centred) {
        float cx = D::centerX.get(c, d), cy = D::centerY.get(c, d);
        // The centre offset uses the full axes r and u, not the halved ones, and is not scaled by
        // the size.
        for (u32 i = 0; i < 3; i++) st<float>(c, slotC + 4 * i, fpu_add(fpu_mul(cx, r[i]), fpu_mul(cy, u[i])));
    }
    u32 pos = ld<u32>(c, d + D::positions);
    s32 pstride = ld<s32>(c, d + D::positions + 4);
    s32 ostride = RpPTankLockRecord::stride.get(c, out);
    u32 dst = RpPTankLockRecord::data.get(c, out);

    auto particle = [&](u32 p, u32 block) __attribute__((always_inline)) {
        lqc2(c, 1, p);
        lqc2(c, 2, slotR);
        lqc2(c, 3, slotU);
        if (centred) lqc2(c, 8, slotC);
        corners(c, XYZ, 4, 1, 2, 3);
        if (centred)
            for (u32 k = 4; k < 8; k++) V(c, vadd(XYZ, k, k, 8));
        store4(c, 4, block);
    };

    // Equal strides select the DMA path, which moves 16 bytes in and 64 out for each particle
    // whatever the stride is, so it relies on both being 16.
    if (ostride != pstride) {
        ptank_unroll4(c, n, [&] {
            particle(pos, dst);
            pos += (u32)pstride;
            dst += 4 * (u32)ostride;
        });
        return;
    }
    // Positions written by the processor must reach main memory before the DMA fetches them.
    ptank_sky_flush(c, F);
    ptank_sky_wait_from(c);
    if (centred) ptank_sky_wait_to(c);
    else ptank_sky_wait_from(c);
    // 204 positions take 0xCC0 bytes, which is where the vertices begin, and these end at 0x3FC0.
    // One more particle would need 16400 bytes, over the scratchpad's 16384.
    PTankSprPlan plan{204, 205, PTankRest::ALL, 1, {{pos, 16, 0, 0}}, dst, 64, 0xCC0, 0};
    ptank_spr_blocks(c, plan, n, [&](s32 k, bool full) {
        // A full block divides evenly into 17 runs of 12.
        ptank_unroll_runs(c, k, full ? 12 : 4, [&](u32 j, u32 count) {
            const u8 *hr = rt_ptr(slotR & ~15u), *hu = rt_ptr(slotU & ~15u), *hc = rt_ptr(slotC & ~15u);
            // If a slot has no host address, the run goes through guest loads and stores instead,
            // with the same results. The centre slot matters only when centred.
            if (!hr || !hu || (centred && !hc)) {
                for (u32 e = j + count; j < e; j++) particle(PTANK_SPR + 16 * j, PTANK_SPR + 0xCC0 + 64 * j);
                return;
            }
            csnr_spr_run(c, centred, j, count, hr, hu, hc);
        });
    });
}

// ---- Per-particle size, no rotation ---------------------------------------------

void ins_pos_psnr(EeCtx* c, u32 F, bool centred) {
    using D = RpPTankInstanceData;
    u32 out = arg(c, 0), right = arg(c, 1), up = arg(c, 2);
    s32 n = arg<s32>(c, 3);
    u32 d = arg(c, 4);
    u32 dst = RpPTankLockRecord::data.get(c, out);
    s32 ostride = RpPTankLockRecord::stride.get(c, out);
    u32 pos = ld<u32>(c, d + D::positions), size = ld<u32>(c, d + D::sizes);
    s32 pstride = ld<s32>(c, d + D::positions + 4), sstride = ld<s32>(c, d + D::sizes + 4);
    const bool spr = pstride == ostride;
    GuestFrame f(c, 64);
    const u32 slotSize = f.addr(48);
    // A full block of 184 particles uses 88 bytes for each and ends at 0x3F40, so the slots above
    // it survive every block.
    const u32 slotR = spr ? PTANK_SPR + 0x3F50 : f.addr(0), slotU = spr ? PTANK_SPR + 0x3F60 : f.addr(16),
              slotC = spr ? PTANK_SPR + 0x3F90 : f.addr(32);
    if (spr) {
        // The waits come before the slots are filled, because an earlier transfer may still be
        // using the scratchpad.
        ptank_sky_flush(c, F);
        ptank_sky_wait_from(c);
        ptank_sky_wait_to(c);
    }
    copy_words(c, slotR, right, 12);
    copy_words(c, slotU, up, 12);
    if (centred) {
        st<float>(c, slotC, D::centerX.get(c, d));
        st<float>(c, slotC + 4, D::centerY.get(c, d));
    }
    sky_di(c);
    vu0_ctc2(c, 21, 0x3F000000);
    V(c, VNOP);
    V(c, VNOP);
    lqc2(c, 1, slotR);
    lqc2(c, 2, slotU);
    if (centred) {
        lqc2(c, 3, slotC);
        // ACC gathers right x centerX plus up x centerY, and VF21 takes the sum. VF0 times VF0 is
        // zero in x, y and z, so it adds nothing there. This must precede the halving, as the
        // centre applies to the full axes.
        V(c, vmula_bc(XYZW, 1, 3, BC_X));
        V(c, vmadda_bc(XYZW, 2, 3, BC_Y));
        V(c, vmadd(XYZW, 21, 0, 0));
    }
    // From here VF1 and VF2 hold the half axes, and VF21 the offset when centred, for all
    // particles of the call, so the steps below must not overwrite them.
    V(c, vmuli(XYZW, 1, 1));
    V(c, vmuli(XYZW, 2, 2));
    rt_ei(c);

    auto single = [&] {
        // A size is only 8 bytes and need not lie on a quadword boundary, which lqc2 requires, so
        // it goes through an aligned slot.
        st<u32>(c, slotSize, ld<u32>(c, size));
        st<u32>(c, slotSize + 4, ld<u32>(c, size + 4));
        sky_di(c);
        lqc2(c, 3, slotSize);
        // With a right axis of (1, 0, 0), VF1.x is 0.5, so a width of 4 makes VF4.x 2 and the quad
        // 4 wide.
        V(c, vmul_bc(XYZ, 4, 1, 3, BC_X));
        V(c, vmul_bc(XYZ, 5, 2, 3, BC_Y));
        lqc2(c, 6, pos);
        if (centred) V(c, vadd(XYZW, 6, 6, 21));
        corners(c, XYZ, 7, 6, 4, 5);
        store4(c, 7, dst);
        rt_ei(c);
        size += (u32)sstride;
        pos += (u32)pstride;
        dst += 4 * (u32)ostride;
    };
    if (!spr) {
        ptank_unroll4(c, n, single);
        return;
    }
    // The areas are packed by the block's count k: sizes at 0, positions at 8k, vertices at 24k.
    // For 184 that is 0, 0x5C0 and 0x1140. With 190 particles, 184 go in a full block, 4 in a
    // second one, and 2 are left for single.
    PTankSprPlan plan{184, 184, PTankRest::MULTIPLE_OF_4, 2, {{size, 8, 0, 0}, {pos, 16, 0, 8}}, dst, 64, 0, 24};
    s32 left = ptank_spr_blocks(c, plan, n, [&](s32 k, bool full) {
        const u32 sizes = PTANK_SPR, poss = PTANK_SPR + 8 * (u32)k, verts = PTANK_SPR + 24 * (u32)k;
        u32 j = 0;
        auto group = [&] {
            sky_di(c);
            u32 s = sizes + 32 * j, p = poss + 64 * j, v = verts + 256 * j;
            // One quadword holds two sizes: x and y for the first particle, z and w for the
            // second.
            lqc2(c, 3, s);
            V(c, vmul_bc(XYZ, 4, 1, 3, BC_X));
            V(c, vmul_bc(XYZ, 5, 2, 3, BC_Y));
            V(c, vmul_bc(XYZ, 11, 1, 3, BC_Z));
            V(c, vmul_bc(XYZ, 12, 2, 3, BC_W));
            // Each particle has seven registers in a row: two offsets, the position, then four
            // corners. The fourth set is VF25 to VF31, the last registers there are.
            const u32 pr[4] = {6, 13, 20, 27};
            for (u32 q = 0; q < 4; q++) {
                lqc2(c, pr[q], p + 16 * q);
                if (centred) V(c, vadd(XYZW, pr[q], pr[q], 21));
            }
            // VF3 can be reused only because all four products of the first two sizes have been
            // taken.
            lqc2(c, 3, s + 16);
            V(c, vmul_bc(XYZ, 18, 1, 3, BC_X));
            V(c, vmul_bc(XYZ, 19, 2, 3, BC_Y));
            V(c, vmul_bc(XYZ, 25, 1, 3, BC_Z));
            V(c, vmul_bc(XYZ, 26, 2, 3, BC_W));
            if (!centred) {
                // Without a centre VF21 is free, so all sixteen corners can be held before the
                // first store.
                corners(c, XYZ, 7, 6, 4, 5);
                corners(c, XYZ, 14, 13, 11, 12);
                corners(c, XYZ, 21, 20, 18, 19);
                corners(c, XYZ, 28, 27, 25, 26);
                store4(c, 7, v);
                store4(c, 14, v + 64);
                store4(c, 21, v + 128);
                store4(c, 28, v + 192);
            } else {
                // VF21 holds the centre offset here, so the third and fourth quads reuse VF7 to
                // VF10 and VF14 to VF17, and the first two must be stored before that.
                corners(c, XYZ, 7, 6, 4, 5);
                corners(c, XYZ, 14, 13, 11, 12);
                store4(c, 7, v);
                store4(c, 14, v + 64);
                corners(c, XYZ, 7, 20, 18, 19);
                corners(c, XYZ, 14, 27, 25, 26);
                store4(c, 7, v + 128);
                store4(c, 14, v + 192);
            }
            rt_ei(c);
            j++;
        };
        // No remainder is lost, as the plan hands over counts that are multiples of 4.
        s32 g = k / 4;
        if (full) ptank_unroll(c, g, 2, group);
        else ptank_unroll4(c, g, group);
    });
    // The plan's addresses have moved past the finished blocks, so the last 0 to 3 particles
    // continue from there in main memory.
    pos = plan.in[1].madr;
    size = plan.in[0].madr;
    dst = plan.out_madr;
    ptank_unroll4(c, left, single);
}

// ---- Per-particle matrix ---------------------------------------------------------

void ins_pos_pm(EeCtx* c, u32 F, bool centred) {
    using D = RpPTankInstanceData;
    u32 out = arg(c, 0);
    // Arguments 1 and 2, the pass's right and up, are not read: each matrix brings its own axes.
    s32 n = arg<s32>(c, 3);
    u32 d = arg(c, 4);
    u32 dst = RpPTankLockRecord::data.get(c, out);
    s32 ostride = RpPTankLockRecord::stride.get(c, out);
    u32 mx = ld<u32>(c, d + D::matrices);
    s32 mstride = ld<s32>(c, d + D::matrices + 4);
    // A matrix is four quadwords, the same as four packed vertices, so the block path needs the
    // matrix stride to be four vertex strides.
    const bool spr = mstride == (s32)((u32)ostride << 2);
    GuestFrame f(c, 16);
    if (spr) {
        ptank_sky_flush(c, F);
        ptank_sky_wait_from(c);
        ptank_sky_wait_to(c);
    }
    sky_di(c);
    vu0_ctc2(c, 21, 0x3F000000);
    V(c, VNOP);
    V(c, VNOP);
    if (centred) {
        const u32 slot = spr ? PTANK_SPR + 0x3FB0 : f.addr(0);
        st<float>(c, slot, D::centerX.get(c, d));
        st<float>(c, slot + 4, D::centerY.get(c, d));
        lqc2(c, 1, slot);
        V(c, vaddi(XYZW, 5, 1));
    }
    rt_ei(c);

    auto particle = [&](u32 m, u32 block) {
        // Interrupts are still off when this lambda returns; each caller turns them on again with
        // rt_ei.
        sky_di(c);
        for (u32 k = 0; k < 4; k++) lqc2(c, 1 + k, m + 16 * k);
        if (centred) {
            V(c, vmul_bc(XYZW, 6, 1, 5, BC_X));
            V(c, vmul_bc(XYZW, 7, 2, 5, BC_Y));
        } else {
            V(c, vmuli(XYZW, 6, 1));
            V(c, vmuli(XYZW, 7, 2));
        }
        // VF10 is the corner at position plus both offsets, and the other three come from taking
        // away whole rows. With unit rows, no centre and the position at the origin, VF10 is (0.5,
        // 0.5), VF11 (-0.5, 0.5), VF12 (0.5, -0.5) and VF13 (-0.5, -0.5).
        V(c, vadd(XYZW, 8, 4, 7));
        V(c, vadd(XYZW, 10, 8, 6));
        V(c, vsub(XYZW, 11, 10, 1));
        V(c, vsub(XYZW, 12, 10, 2));
        V(c, vsub(XYZW, 13, 11, 2));
        sqc2(c, 10, block + 48);
        sqc2(c, 11, block + 32);
        sqc2(c, 12, block);
        sqc2(c, 13, block + 16);
    };
    if (!spr) {
        ptank_unroll4(c, n, [&] {
            particle(mx, dst);
            mx += (u32)mstride;
            dst += 4 * (u32)ostride;
            rt_ei(c);
        });
        return;
    }
    // 127 matrices fill 0x1FC0 bytes and their vertices end at 0x3F80, below the centre slot at
    // 0x3FB0. With 128 the two areas would take the whole scratchpad.
    PTankSprPlan plan{127, 127, PTankRest::ALL, 1, {{mx, 64, 0, 0}}, dst, 64, 0x1FC0, 0};
    ptank_spr_blocks(c, plan, n, [&](s32 k, bool) {
        u32 j = 0;
        ptank_unroll4(c, k, [&] {
            particle(PTANK_SPR + 64 * j, PTANK_SPR + 0x1FC0 + 64 * j);
            j++;
            rt_ei(c);
        });
    });
}

}  // namespace

// The six entry points differ only in the body they pick, the centre flag and the address they
// pass as F; the bodies fetch the guest arguments themselves.
GAME_FUNC(rpPTankSkyInsPosNCCSNR, 0x011A00, SIZE_UNKNOWN) {
    enter(c, 0x011A00);
    ins_pos_csnr(c, addr_of::rpPTankSkyInsPosNCCSNR, false);
}
GAME_FUNC(rpPTankSkyInsPosCCCSNR, 0x011A10, SIZE_UNKNOWN) {
    enter(c, 0x011A10);
    ins_pos_csnr(c, addr_of::rpPTankSkyInsPosCCCSNR, true);
}
GAME_FUNC(rpPTankSkyInsPosNCPSNR, 0x011A40, SIZE_UNKNOWN) {
    enter(c, 0x011A40);
    ins_pos_psnr(c, addr_of::rpPTankSkyInsPosNCPSNR, false);
}
GAME_FUNC(rpPTankSkyInsPosCCPSNR, 0x011A50, SIZE_UNKNOWN) {
    enter(c, 0x011A50);
    ins_pos_psnr(c, addr_of::rpPTankSkyInsPosCCPSNR, true);
}
GAME_FUNC(rpPTankSkyInsPosNCPM, 0x011A80, SIZE_UNKNOWN) {
    enter(c, 0x011A80);
    ins_pos_pm(c, addr_of::rpPTankSkyInsPosNCPM, false);
}
GAME_FUNC(rpPTankSkyInsPosCCPM, 0x011A90, SIZE_UNKNOWN) {
    enter(c, 0x011A90);
    ins_pos_pm(c, addr_of::rpPTankSkyInsPosCCPM, true);
}
