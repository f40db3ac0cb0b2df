// The matrix slerp: the rotation that carries a start matrix's
// orientation into an end matrix's, found once as an axis and an angle,
// then applied in part for a parameter t with the position blended
// linearly; small rotations blend every element and re-normalise.
#include "game/main/rw/anim/rtanim.h"
#include "game/guest_memory.h"

using S = RtSlerp;

namespace {

// Byte offsets of the three axes and the position, leaving out the fourth word of each row at 12,
// 28, 44 and 60, which must not be blended as floats.
constexpr u32 ELEMENTS[12] = {0, 4, 8, 16, 20, 24, 32, 36, 40, 48, 52, 56};

}  // namespace

// A clear mask bit makes the record own a matrix, bit 0 for the start and bit 1 for the end; a set
// bit means the caller's matrix is referenced. With mask 1, startMat stays 0 until
// RtSlerpInitialize. Returns 0 on failure.
GAME_FUNC(RtSlerpCreate, 0x1AE670, 192) {
    enter(c, 0x1AE670);
    s32 mask = arg<s32>(c, 0);
    u32 p = rtanim_alloc(c, addr_of::RtSlerpCreate, RTSLERP_SIZE, RTSLERP_HINT);
    if (!p) {
        rtanim_error(c, addr_of::RtSlerpCreate, RTSLERP_PLUGIN, 0x80000013u, RTSLERP_SIZE);
        return ret(c, 0);
    }
    S::matRefMask.set(c, p, mask);
    u32 start = 0, end = 0;
    bool failed = false;
    if (!(mask & 1)) {
        start = call<u32>(c, addr_of::RtSlerpCreate, RwMatrixCreate);
        failed = start == 0;
    }
    S::startMat.set(c, p, start);
    // After a failed start matrix the end is not attempted, so the cleanup below has at most one
    // matrix to release.
    if (!failed && !(S::matRefMask.get(c, p) & 2)) {
        end = call<u32>(c, addr_of::RtSlerpCreate, RwMatrixCreate);
        failed = end == 0;
    }
    S::endMat.set(c, p, end);
    if (failed) {
        // A record without its owned matrices is of no use to anyone:
        // release what was made and report the failure.
        if (start) call(c, addr_of::RtSlerpCreate, RwMatrixDestroy, start);
        rtanim_free(c, addr_of::RtSlerpCreate, p);
        return ret(c, 0);
    }
    ret(c, p);
}

// Releases the matrices the record owns, leaving referenced ones to the caller. The record goes
// last because the mask and addresses are read from it.
GAME_FUNC(RtSlerpDestroy, 0x1AE730, 96) {
    enter(c, 0x1AE730);
    u32 p = arg(c, 0);
    if (!(S::matRefMask.get(c, p) & 1)) call(c, addr_of::RtSlerpDestroy, RwMatrixDestroy, S::startMat.get(c, p));
    if (!(S::matRefMask.get(c, p) & 2)) call(c, addr_of::RtSlerpDestroy, RwMatrixDestroy, S::endMat.get(c, p));
    rtanim_free(c, addr_of::RtSlerpDestroy, p);
}

// Copies into owned matrices or stores the caller's addresses. Referenced matrices must outlive
// the record's use, and changing one later does not update the axis and angle found here.
GAME_FUNC(RtSlerpInitialize, 0x1AE790, 328) {
    enter(c, 0x1AE790);
    u32 p = arg(c, 0);
    u32 start = arg(c, 1);
    u32 end = arg(c, 2);
    if (!(S::matRefMask.get(c, p) & 1)) copy_matrix(c, S::startMat.get(c, p), start);
    else S::startMat.set(c, p, start);
    if (!(S::matRefMask.get(c, p) & 2)) copy_matrix(c, S::endMat.get(c, p), end);
    else S::endMat.set(c, p, end);
    GuestFrame f(c, 64 + 16, 16);
    u32 scratch = f.addr(), centre = f.addr(64);
    // Builds an identity matrix: zeros, then ones at 0, 20 and 40, the diagonal.
    for (u32 k = 0; k < 64; k += 4) st<u32>(c, scratch + k, 0);
    st<float>(c, scratch + 0, 1.0f);
    st<float>(c, scratch + 20, 1.0f);
    st<float>(c, scratch + 40, 1.0f);
    st<u32>(c, scratch + 12, ld<u32>(c, scratch + 12) | 0x20003u);
    call(c, addr_of::RtSlerpInitialize, RwMatrixInvert, scratch, S::startMat.get(c, p));
    // Scratch holds the inverse of the start, and combining the end after it leaves the turn
    // between them. Equal matrices give the identity.
    call(c, addr_of::RtSlerpInitialize, addr_of::RwMatrixTransform, scratch, S::endMat.get(c, p), 2u);
    // Axis and angle are written straight into the record; the centre goes to the frame and is
    // dropped.
    call(c, addr_of::RtSlerpInitialize, addr_of::RwMatrixQueryRotate, scratch, S::axis.at(p), S::angle.at(p), centre);
    // An angle of 1.5 selects the linear blend, and 2.0 or more the rotation.
    S::useLerp.set(c, p, S::angle.get(c, p) < 2.0f ? 1 : 0);
    ret(c, p);
}

// Overrides the choice made by RtSlerpInitialize, so it must be called after it.
GAME_FUNC(RtSlerpSetLerp, 0x1AE8D8, 12) {
    enter(c, 0x1AE8D8);
    u32 p = arg(c, 0);
    S::useLerp.set(c, p, arg<s32>(c, 1));
    ret(c, p);
}

GAME_FUNC(RtSlerpGetMatrix, 0x1ADC88, 896) {
    enter(c, 0x1ADC88);
    u32 p = arg(c, 0);
    u32 out = arg(c, 1);
    float t = farg(c, 0);
    u32 start = S::startMat.get(c, p), end = S::endMat.get(c, p);
    // Values of t outside the range are clamped: -0.5 gives the start matrix and 1.5 the end.
    if (t <= 0.0f || t >= 1.0f) {
        u32 src = t <= 0.0f ? start : end;
        if (src != out) copy_matrix(c, out, src);
        return ret(c, out);
    }
    if (S::useLerp.get(c, p) == 0) {
        // Both positions are saved first because out may be the start or end matrix itself, which
        // the copy below would overwrite.
        float sp[3], ep[3];
        for (u32 k = 0; k < 3; k++) {
            sp[k] = ld<float>(c, start + 48 + 4 * k);
            ep[k] = ld<float>(c, end + 48 + 4 * k);
        }
        copy_matrix(c, out, start);
        for (u32 k : {8u, 0u, 4u}) st<float>(c, out + 48 + k, 0.0f);
        // Applies the fraction t of the whole turn: an angle of 90 at t = 0.25 turns by 22.5. Op 2
        // matches the combine order used in RtSlerpInitialize.
        call(c, addr_of::RtSlerpGetMatrix, addr_of::RwMatrixRotate, out, S::axis.at(p), 2u,
             fpu_mul(S::angle.get(c, p), t));
        // The position is written after the rotation, so it follows a straight line whatever the
        // axis.
        for (u32 k = 0; k < 3; k++)
            st<float>(c, out + 48 + 4 * k, fpu_add(sp[k], fpu_mul(t, fpu_sub(ep[k], sp[k]))));
        return ret(c, out);
    }
    // The differences are finished before the first store, so out may share memory with either
    // input.
    float diff[12];
    for (u32 i = 0; i < 12; i++)
        diff[i] = fpu_mul(fpu_sub(ld<float>(c, end + ELEMENTS[i]), ld<float>(c, start + ELEMENTS[i])), t);
    for (u32 i = 0; i < 12; i++) st<float>(c, out + ELEMENTS[i], fpu_add(ld<float>(c, start + ELEMENTS[i]), diff[i]));
    // Blending shortens the axis rows slightly, so their length is restored. The position row at
    // 48 is left alone.
    for (u32 row : {0u, 16u, 32u}) call(c, addr_of::RtSlerpGetMatrix, addr_of::RwV3dNormalize, out + row, out + row);
    ret(c, out);
}
