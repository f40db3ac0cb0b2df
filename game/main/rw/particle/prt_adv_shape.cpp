// Circle and sphere emitters: they re-place the particles that the standard
// emit has just made, on a ring or a spherical shell, optionally with a
// velocity pointing away from the shape.
#include "game/main/lib/libm.h"
#include "game/main/rw/core/rwcore.h"
#include "game/main/rw/particle/prtadv.h"

using A = RpPrtAdvGlobals;
using E = RpPrtStdEmitter;
using B = RpPrtStdParticleBatch;
using T = RpPrtStdEmitterTankLink;
using S = RpPrtStdEmitterStandard;

namespace {

constexpr u32 RW_V3D_NORMALIZE = 0x1B4B28, RW_V3D_TRANSFORM_POINT = 0x1B4CF0, RW_V3D_TRANSFORM_VECTOR = 0x1B4D70;
constexpr Global<float> prtCircleAngleScale{0x3C8D8C}, prtSphereAngleScale{0x3C8D90};

struct CircleEmitterData {
    static constexpr Field<float> radius{0}, radiusRange{4}, heightBias{8}, directionAngle{16};
    static constexpr Field<s32> useDirection{12};
};
struct SphereEmitterData {
    static constexpr Field<float> radius{0}, radiusRange{4};
    static constexpr Field<s32> useDirection{8};
};

float draw(u32* state) {
    *state = prt_rand_step(*state);
    return prt_rand_uniform(*state);
}
// The offset draw: the new state as a signed value, x 2^-32, + 0.5.
float offset_draw(u32* state) {
    *state = prt_rand_step(*state);
    return fpu_add(fpu_mul(fpu_cvt_s((s32)*state), bits_float(0x2F800000u)), 0.5f);
}
float signed_of(float r) { return fpu_sub(fpu_add(r, r), 1.0f); }

// The frame shared with the point-list emit: the new particles of the newest
// batch, each placed by `place` (which writes position and, when it can,
// velocity into the vectors given), then copied into the particle and the
// tank's position slot.
template <class Place>
void shape_emit(EeCtx* c, u32 at, u32 e, Place place) {
    call(c, at, 0x214180u, e);   // _rpPrtAdvEmitterGetPropOffset
    u32 std_ = e + (u32)A::emitterStdOffsets.get(c, 0);
    s32 koff = A::emitterStdOffsets.get(c, 4);
    u32 tank = koff >= 0 ? e + (u32)koff : 0;
    u32 batch = E::activeBatches.get(c, e);
    if (batch == 0 || B::firstNew.get(c, batch) == -1) return;
    s32 first = B::firstNew.get(c, batch), count = sub32(B::liveCount.get(c, batch), first);
    u32 cursor = 0, stride = 0;
    if (tank) {
        u32 flags = T::attribFlags.get(c, tank), index = 0;
        if (flags & 0x1) {
            stride = ld<u32>(c, T::cursorStrides.get(c, tank));
            cursor = ld<u32>(c, T::writeCursors.get(c, tank)) - stride * (u32)count;
            index = 1;
        }
        if (flags & 0x8) {
            stride = ld<u32>(c, T::cursorStrides.get(c, tank) + 4 * index);
            cursor = ld<u32>(c, T::writeCursors.get(c, tank) + 4 * index) - stride * (u32)count;
        }
    }
    bool tank_write = tank && (T::attribFlags.get(c, tank) & T::writeMask.get(c, tank) & 0x1);
    s32 pos_off = A::particleStdOffsets.get(c, 0), vel_off = A::particleStdOffsets.get(c, 5);
    u32 ps = (u32)RpPrtStdPClass::dataSize.get(c, E::particleClass.get(c, e));
    u32 state = S::seed.get(c, std_);
    GuestFrame f(c, 48);
    u32 pos = f.addr(0), work = f.addr(16), dir = f.addr(32);
    for (s32 i = 0; i < count; i++) {
        u32 p = batch + (u32)B::dataOffset.get(c, batch) + (u32)(first + i) * ps;
        // A particle class without velocity gets nothing placed and no
        // position or tank write (stale values of another particle else);
        // its tank slot is passed over.
        if (vel_off >= 0) {
            place(&state, std_, pos, work, dir, p + (u32)vel_off);
            if (pos_off >= 0)
                for (u32 k = 0; k < 12; k += 4) st<u32>(c, p + (u32)pos_off + k, ld<u32>(c, pos + k));
            if (tank_write)
                for (u32 k = 0; k < 12; k += 4) st<u32>(c, cursor + k, ld<u32>(c, pos + k));
        }
        if (tank_write) cursor += stride;
        preempt(c);
    }
    S::seed.set(c, std_, state);
}

// Position = local through frameLtm when there is one.
void to_world(EeCtx* c, u32 at, u32 std_, u32 pos, u32 local) {
    if (u32 ltm = S::frameLtm.get(c, std_)) call(c, at, RW_V3D_TRANSFORM_POINT, pos, local, ltm);
    else for (u32 k = 0; k < 12; k += 4) st<u32>(c, pos + k, ld<u32>(c, local + k));
}
void finish_direction(EeCtx* c, u32 at, u32 std_, u32 dir, u32* state, u32 vel) {
    call(c, at, RW_V3D_NORMALIZE, dir, dir);
    if (u32 ltm = S::frameLtm.get(c, std_)) call(c, at, RW_V3D_TRANSFORM_VECTOR, dir, dir, ltm);
    float v = fpu_add(fpu_mul(ld<float>(c, std_ + 80), signed_of(draw(state))), ld<float>(c, std_ + 76));
    for (u32 k = 0; k < 12; k += 4) st<float>(c, vel + k, fpu_mul(ld<float>(c, dir + k), v));
}

u32 block_of(EeCtx* c, u32 e, s32 id) {
    s32 off = prt_emitter_prop_offset(c, e, id);
    return off >= 0 ? e + (u32)off : 0;
}

void clone_block(EeCtx* c, s32 id, u32 bytes) {
    u32 src = block_of(c, arg(c, 1), id), dst = block_of(c, arg(c, 2), id);
    if (src && dst)
        for (u32 k = 0; k < bytes; k += 4) st<u32>(c, dst + k, ld<u32>(c, src + k));
    ret(c, arg(c, 2));
}
void size_of(EeCtx* c, s32 id, s32 bytes) {
    st<s32>(c, arg(c, 2), block_of(c, arg(c, 1), id) ? bytes : 0);
    ret(c, arg(c, 1));
}
// Stream forms: the float fields as reals, the direction switch as a word
// that reads back as 1 only when it is 1.
void stream_block(EeCtx* c, u32 at, s32 id, u32 nfields, u32 flag_field, bool write) {
    u32 e = arg(c, 1), s = arg(c, 2), b = block_of(c, e, id);
    if (b == 0) return ret(c, e);
    GuestFrame f(c, 4);
    for (u32 i = 0; i < nfields; i++) {
        u32 a = b + 4 * i;
        if (i == flag_field) {
            if (write) {
                st<s32>(c, f.addr(0), ld<s32>(c, a) == 1 ? 1 : 0);
                call(c, at, RwStreamWriteInt32, s, f.addr(0), 4u);
            } else {
                st<s32>(c, f.addr(0), 0);
                call(c, at, RwStreamReadInt32, s, f.addr(0), 4u);
                st<s32>(c, a, ld<s32>(c, f.addr(0)) == 1 ? 1 : 0);
            }
        } else {
            call(c, at, write ? RwStreamWriteReal : RwStreamReadReal, s, a, 4u);
        }
    }
    ret(c, e);
}

}  // namespace

GAME_FUNC(RpPrtAdvEmtCircleEmitCB, 0x2189A0, SIZE_UNKNOWN) {
    enter(c, 0x2189A0);
    constexpr u32 at = 0x2189A0;
    u32 e = arg(c, 1);
    using D = CircleEmitterData;
    shape_emit(c, at, e, [&](u32* state, u32 std_, u32 pos, u32 local, u32 dir, u32 vel) {
        u32 d = e + (u32)A::emitterShapeOffsets.get(c, 1);
        float th = fpu_mul(signed_of(draw(state)), prtCircleAngleScale.get(c));
        float s = call<float>(c, at, libc::sinf, th), co = call<float>(c, at, libc::cosf, th);
        float R = fpu_add(fpu_mul(offset_draw(state), D::radiusRange.get(c, d)), D::radius.get(c, d));
        st<float>(c, local, fpu_mul(R, s));
        st<float>(c, local + 4, fpu_mul(R, co));
        st<float>(c, local + 8, fpu_mul(signed_of(draw(state)), D::heightBias.get(c, d)));
        to_world(c, at, std_, pos, local);
        if (D::useDirection.get(c, d) == 1) {
            float a = D::directionAngle.get(c, d);
            float sp = call<float>(c, at, libc::sinf, a), cp = call<float>(c, at, libc::cosf, a);
            const float add[3] = {fpu_mul(sp, s), fpu_mul(sp, co), cp};
            for (u32 k = 0; k < 3; k++)
                st<float>(c, dir + 4 * k,
                          fpu_add(fpu_mul(signed_of(draw(state)), ld<float>(c, std_ + 104 + 4 * k)), add[k]));
            finish_direction(c, at, std_, dir, state, vel);
        }
    });
    ret(c, e);
}

GAME_FUNC(RpPrtAdvEmtSphereEmitCB, 0x219180, SIZE_UNKNOWN) {
    enter(c, 0x219180);
    constexpr u32 at = 0x219180;
    u32 e = arg(c, 1);
    using D = SphereEmitterData;
    shape_emit(c, at, e, [&](u32* state, u32 std_, u32 pos, u32 local, u32 dir, u32 vel) {
        u32 d = e + (u32)A::emitterShapeOffsets.get(c, 2);
        float th = fpu_mul(signed_of(draw(state)), prtSphereAngleScale.get(c));
        float s = call<float>(c, at, libc::sinf, th), co = call<float>(c, at, libc::cosf, th);
        float z = signed_of(draw(state));
        float ring = fpu_sqrt(fpu_sub(1.0f, fpu_mul(z, z)));
        float R = fpu_add(fpu_mul(offset_draw(state), D::radiusRange.get(c, d)), D::radius.get(c, d));
        float Rr = fpu_mul(R, ring);
        st<float>(c, local, fpu_mul(Rr, co));
        st<float>(c, local + 4, fpu_mul(Rr, s));
        st<float>(c, local + 8, fpu_mul(R, z));
        to_world(c, at, std_, pos, local);
        if (D::useDirection.get(c, d) == 1) {
            for (u32 k = 0; k < 12; k += 4) st<u32>(c, dir + k, ld<u32>(c, local + k));
            finish_direction(c, at, std_, dir, state, vel);
        }
    });
    ret(c, e);
}

GAME_FUNC(RpPrtAdvEmtCircleCloneCB, 0x218F10, SIZE_UNKNOWN) { enter(c, 0x218F10); clone_block(c, rpPRTADVPROPERTYCODECIRCLE, 20); }
GAME_FUNC(RpPrtAdvEmtSphereCloneCB, 0x219618, SIZE_UNKNOWN) { enter(c, 0x219618); clone_block(c, rpPRTADVPROPERTYCODESPHERE, 12); }
GAME_FUNC(RpPrtAdvEmtCircleStreamGetSizeCB, 0x218FB0, SIZE_UNKNOWN) { enter(c, 0x218FB0); size_of(c, rpPRTADVPROPERTYCODECIRCLE, 20); }
GAME_FUNC(RpPrtAdvEmtSphereStreamGetSizeCB, 0x2196A8, SIZE_UNKNOWN) { enter(c, 0x2196A8); size_of(c, rpPRTADVPROPERTYCODESPHERE, 12); }
GAME_FUNC(RpPrtAdvEmtCircleStreamReadCB, 0x219008, SIZE_UNKNOWN) {
    enter(c, 0x219008);
    stream_block(c, 0x219008, rpPRTADVPROPERTYCODECIRCLE, 5, 3, false);
}
GAME_FUNC(RpPrtAdvEmtCircleStreamWriteCB, 0x2190C8, SIZE_UNKNOWN) {
    enter(c, 0x2190C8);
    stream_block(c, 0x2190C8, rpPRTADVPROPERTYCODECIRCLE, 5, 3, true);
}
GAME_FUNC(RpPrtAdvEmtSphereStreamReadCB, 0x219700, SIZE_UNKNOWN) {
    enter(c, 0x219700);
    stream_block(c, 0x219700, rpPRTADVPROPERTYCODESPHERE, 3, 2, false);
}
GAME_FUNC(RpPrtAdvEmtSphereStreamWriteCB, 0x2197A0, SIZE_UNKNOWN) {
    enter(c, 0x2197A0);
    stream_block(c, 0x2197A0, rpPRTADVPROPERTYCODESPHERE, 3, 2, true);
}
