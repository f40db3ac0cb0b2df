// Viewpoint sampling: the standard construction callback that lays grids
// over a sector level by level within a budget, the sampling of one point
// of view with its screening against the world's surfaces, and the
// widening search for the nearest surface.
#include "game/main/rw/pvs/rppvs.h"


namespace {
constexpr Global<float> budgetRound{0x3C8B48}, pullFactor{0x3C8B4C}, contactRadius{0x3C8B58},
    sectorRadiusFactor{0x3C8B5C}, worldRadiusFactor{0x3C8B60};

// A sphere query over the world's triangles with `cb` and `data`.
void sphere_query(EeCtx* c, u32 at, u32 world, PV p, float r, u32 cb, u32 data) {
    // The intersection record has the centre at offset 0, the radius at 12 and its type word at
    // 24.
    GuestFrame f(c, 28);
    pv_st(c, f.addr(0), p);
    st<float>(c, f.addr(12), r);
    st<s32>(c, f.addr(24), 3);
    call(c, at, addr_of::RpCollisionWorldForAllIntersections, world, f.addr(0), cb, data);
}
}  // namespace

// A radius that is not positive, or that doubling cannot raise, ends the
// search with 0 (a world of zero diagonal would otherwise never end it).
GAME_FUNC(_rpPVSNearestSurfaceFacing, 0x184FA8, 220) {
    enter(c, 0x184FA8);
    u32 pos = arg(c, 0);
    float R = farg(c, 0);
    if (!(R > 0.0f)) return ret(c, 0);
    GuestFrame f(c, 8);
    // Two words shared with the callback: the squared distance of the nearest surface, and at N +
    // 4 the facing value that is returned.
    const u32 N = f.addr(0);
    call(c, addr_of::_rpPVSNearestSurfaceFacing, addr_of::memset, N, 0, 8);
    // Once the radius exceeds the world's diagonal, searching wider is given up and 0 is returned.
    if (PG::worldDiagonal.get(c) < R) return ret(c, 0);
    float R2 = fpu_mul(R, R);
    // Starting at twice the squared radius means that a query that finds nothing fails the test
    // below: for R = 3 the word starts at 18 and must drop under 9.
    st<float>(c, N, fpu_mul(2.0f, R2));
    sphere_query(c, addr_of::_rpPVSNearestSurfaceFacing, PG::world.get(c), pv_ld(c, pos), R,
                 addr_of::_rpPVSNearestTriangleCallBack, N);
    if (ld<float>(c, N) < R2) return ret(c, ld<s32>(c, N + 4));
    float R_next = fpu_mul(2.0f, R);
    if (!(R_next > R)) return ret(c, 0);
    // Searches again with double the radius, keeping the small and cheap queries first.
    ret(c, call<s32>(c, addr_of::_rpPVSNearestSurfaceFacing, _rpPVSNearestSurfaceFacing, pos, R_next));
}

// Samples visibility from one point and returns 1 if the point counts, or 0 if it was rejected.
// With the flag set, the point is first screened against the surfaces around it.
GAME_FUNC(RpPVSSamplePOV, 0x184448, 644) {
    enter(c, 0x184448);
    u32 pos = arg(c, 0);
    s32 flag = arg<s32>(c, 1);
    u32 world = PG::world.get(c);
    u32 w = pvs_world_ext(c, world);
    // Starting at 1 means that collision data is only destroyed at the end if this call built it.
    s32 had = 1;
    if (flag) {
        had = call<s32>(c, addr_of::RpPVSSamplePOV, addr_of::RpCollisionWorldQueryData, world);
        if (!had) call(c, addr_of::RpPVSSamplePOV, addr_of::RpCollisionWorldBuildData, world, 0u);
    }
    GuestFrame f(c, 16);
    const u32 word = f.addr(0), hit = f.addr(4), N = f.addr(8);
    // The polygon list is built at the first sample and then reused by later ones, until
    // free_poly_list clears the flag.
    if (RpPVSWorldExt::polyListFlag.get(c, w) == 0) {
        st<s32>(c, word, 0);
        call(c, addr_of::RpPVSSamplePOV, addr_of::RpWorldForAllWorldSectors, world,
             addr_of::_rpPVSSectorCreatePolygonsCallBack, word);
        RpPVSWorldExt::polyListFlag.set(c, w, 1);
    }
    PV p = pv_ld(c, pos);
    for (u32 i = 0; i < 3; i++) PG::viewPos.set(c, i, ld<float>(c, pos + 4 * i));
    PG::viewSectorIndex.set(c, -1);
    PG::viewSector.set(c, 0);
    st<s32>(c, word, 0);
    call(c, addr_of::RpPVSSamplePOV, addr_of::RpWorldForAllWorldSectors, world, addr_of::_rpPVSFindViewSectorCallBack,
         word);
    s32 result = 1;
    if (!flag) {
        call(c, addr_of::RpPVSSamplePOV, addr_of::_rpPVSSampleViewpoint, pos, PG::viewSector.get(c));
    } else {
        // A point within contactRadius of a surface is not sampled, yet the result stays 1, so
        // RpPVSGeneric counts it against the budget.
        st<s32>(c, hit, 0);
        sphere_query(c, addr_of::RpPVSSamplePOV, world, p, contactRadius.get(c), addr_of::_rpPVSIntersectionHitCallBack,
                     hit);
        // The search starts with the larger of two radii, one scaled from the world's diagonal and
        // one from the view sector's.
        float R = fpu_mul(PG::worldDiagonal.get(c), worldRadiusFactor.get(c));
        if (u32 vs = PG::viewSector.get(c)) {
            float Rs = fpu_mul(RpPVSSectorExt::diagonal.get(c, vs), sectorRadiusFactor.get(c));
            if (Rs > R) R = Rs;
        }
        if (ld<s32>(c, hit) != 1) {
            s32 facing = 0;
            if (!(R > PG::worldDiagonal.get(c))) {
                call(c, addr_of::RpPVSSamplePOV, addr_of::memset, N, 0, 8);
                float R2 = fpu_mul(R, R);
                st<float>(c, N, fpu_mul(2.0f, R2));
                sphere_query(c, addr_of::RpPVSSamplePOV, world, p, R, addr_of::_rpPVSNearestTriangleCallBack, N);
                // Only a surface closer than R decides here. If there is none, the search goes on
                // from twice the radius.
                if (ld<float>(c, N) < R2) facing = ld<s32>(c, N + 4);
                else facing = call<s32>(c, addr_of::RpPVSSamplePOV, _rpPVSNearestSurfaceFacing, pos, fpu_mul(2.0f, R));
            }
            // A facing value of 0 means that no surface was found or that the nearest one rejects
            // the point, so it is neither sampled nor counted.
            if (!facing) result = 0;
            else call(c, addr_of::RpPVSSamplePOV, addr_of::_rpPVSSampleViewpoint, pos, PG::viewSector.get(c));
        }
    }
    if (flag && !had) call(c, addr_of::RpPVSSamplePOV, addr_of::RpCollisionWorldDestroyData, world);
    ret(c, result);
}

// Lays a grid over the sector, finer at each level, and samples its points until the budget is
// used up or the last level is done. The position reached is kept in the progress word, so a later
// call continues from there. It returns the sector, or 0 if the progress callback stops the work.
GAME_FUNC(RpPVSGeneric, 0x183A20, 1328) {
    enter(c, 0x183A20);
    u32 S = arg(c, 0), X = arg(c, 1), D = arg(c, 2);
    u32 E = pvs_sector_ext(c, S);
    u32 W = pvs_world_ext(c, PG::world.get(c));
    // The budget is the cube of a count per axis. With a step of 0.25 and a budgetRound from 0 to
    // below 1, n0 is 4 + 1 = 5 and B is 125.
    s32 n0 = add32(fpu_cvt_w(fpu_add(fpu_div(1.0f, ld<float>(c, D)), budgetRound.get(c))), 1);
    s32 B = mul32(mul32(n0, n0), n0);
    bool tris = RpWorldSector::numTriangles.get(c, S) != 0;
    s32 base = tris ? 5 : 4, cap = tris ? 8 : 7;
    // Packed as one byte each, from the lowest: finished level, k, j, i. The word 0x01020304 means
    // level 4, k = 3, j = 2, i = 1.
    u32 word = RpPVSSectorExt::progress.get(c, E);
    s32 L0 = (s32)(word & 0xFF), k0 = (s32)((word >> 8) & 0xFF), j0 = (s32)((word >> 16) & 0xFF),
        i0 = (s32)(word >> 24);
    // A call goes at most two levels beyond the finished one, but at least to base and never past
    // cap. With triangles, L0 = 0 gives 5, L0 = 5 gives 7 and L0 = 7 gives 8.
    s32 Lmax = std::max(base, std::min(L0 + 2, cap));
    s32 L = L0 + 1, cnt = 0;
    PV sup = pv_ld(c, X), inf = pv_ld(c, X + 12), ctr = pv_ld(c, RpPVSSectorExt::centre.at(E));
    const float K4 = pullFactor.get(c);
    GuestFrame f(c, 12);
    const u32 point = f.addr(0);
    auto coord = [&](float a, float b, float cc, s32 idx, float rec) {
        // t is the middle of cell idx: with 4 cells, cell 1 gives 0.375, which between 0 and 8 is
        // 3. The offset from the centre is then scaled by K4.
        float t = fpu_add(fpu_mul(0.5f, rec), fpu_mul(fpu_cvt_s(idx), rec));
        return fpu_add(cc, fpu_mul(K4, fpu_sub(fpu_add(fpu_mul(a, fpu_sub(1.0f, t)), fpu_mul(b, t)), cc)));
    };
    s32 i = i0, j = j0, k = k0;
    bool resume_j = true, resume_k = true;
    if (B >= 1 && L <= Lmax) {
        for (bool first = true;; first = false) {
            s32 n[3];
            for (u32 a = 0; a < 3; a++) {
                // Level 4 with a grid offset of -2 gives e = 2 and so 2 points, against 8 on the
                // longest axis. The limits keep at least one point and stop the shift from
                // overflowing.
                s32 e = L + RpPVSSectorExt::gridOffset.get(c, E, a);
                if (e < 1) e = 1;
                n[a] = e > 31 ? 0x40000000 : 1 << (e - 1);
            }
            float rx = fpu_div(1.0f, fpu_cvt_s(n[0])), ry = fpu_div(1.0f, fpu_cvt_s(n[1])),
                  rz = fpu_div(1.0f, fpu_cvt_s(n[2]));
            bool spent = false;
            for (i = first ? i0 : 0; i < n[0] && !spent; i++) {
                float x = coord(sup.x, inf.x, ctr.x, i, rx);
                // Scaling about the centre can move a coordinate out of the box, and such points
                // are passed over.
                if (x > sup.x || x < inf.x) continue;
                // The saved j applies only to the first row entered after resuming, and the saved
                // k likewise below; later rows start at 0.
                for (j = (first && resume_j) ? j0 : 0, resume_j = false; j < n[1] && !spent; j++) {
                    float y = coord(inf.y, sup.y, ctr.y, j, ry);
                    if (y > sup.y || y < inf.y) continue;
                    for (k = (first && resume_k) ? k0 : 0, resume_k = false; k < n[2]; k++) {
                        float z = coord(sup.z, inf.z, ctr.z, k, rz);
                        if (z > sup.z || z < inf.z) continue;
                        pv_st(c, point, {x, y, z});
                        call(c, addr_of::RpPVSGeneric, addr_of::RpPVSSetViewPosition, PG::world.get(c), point);
                        // The boxes of neighbouring sectors touch, so a point counts only if the
                        // search really placed it in this sector. Rejected points use up no
                        // budget.
                        if (PG::viewSectorIndex.get(c) == RpPVSSectorExt::index.get(c, E) &&
                            call<s32>(c, addr_of::RpPVSGeneric, addr_of::RpPVSSamplePOV, point,
                                      PG::collisionDetection.get(c))) {
                            PG::sampleCount.set(c, PG::sampleCount.get(c) + 1);
                            cnt++;
                            if (u32 cb = RpPVSWorldExt::progressCallBack.get(c, W)) {
                                // The percentage is taken over all sectors: with 125 samples for
                                // each of 10 sectors, 250 samples are 20 percent.
                                float total = fpu_cvt_s(mul32(RpPVSWorldExt::samplesPerSector.get(c, W),
                                                              RpPVSWorldExt::numSectors.get(c, W)));
                                float v = fpu_mul(fpu_div(fpu_cvt_s(PG::sampleCount.get(c)), total), 100.0f);
                                if (!call<s32>(c, addr_of::RpPVSGeneric, cb, 12, v)) return ret(c, 0);
                            }
                        }
                        preempt(c);
                        if (cnt >= B) {
                            // The breaks skip the loop increments, so i, j and k stay at the point
                            // just handled, and that is the position stored below.
                            spent = true;
                            break;
                        }
                    }
                    if (spent) break;
                }
                if (spent) break;
            }
            // Level L - 1 is stored so that the next call enters level L again at i, j, k. If
            // level L was completed, i equals n[0] and its loop ends at once.
            RpPVSSectorExt::progress.set(c, E, (u32)(L - 1) + 256u * ((u32)k + 256u * ((u32)j + 256u * (u32)i)));
            if (cnt >= B || L + 1 > Lmax) break;
            L++;
        }
    }
    // The unused part of the budget is added too, so each sector moves the progress figure by the
    // full B even when few points were accepted.
    PG::sampleCount.set(c, add32(PG::sampleCount.get(c), sub32(B, cnt)));
    ret(c, S);
}
