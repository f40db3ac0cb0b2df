// The frame the circle, sphere and point-list emitters share: the new
// particles of the newest batch are placed one by one, copied into their
// position blocks and written to the tank's position slots.
#pragma once
#include "game/guest_memory.h"
#include "game/main/lib/libm.h"
#include "game/main/rw/core/rwcore.h"
#include "game/main/rw/particle/prtadv.h"

namespace prtadv_shape {

using A = RpPrtAdvGlobals;
using E = RpPrtStdEmitter;
using B = RpPrtStdParticleBatch;
using T = RpPrtStdEmitterTankLink;
using S = RpPrtStdEmitterStandard;

inline constexpr Global<float> prtCircleAngleScale{0x3C8D8C}, prtSphereAngleScale{0x3C8D90};

struct CircleEmitterData {
    static constexpr Field<float> radius{0}, radiusRange{4}, heightBias{8}, directionAngle{16};
    static constexpr Field<s32> useDirection{12};
};
struct SphereEmitterData {
    static constexpr Field<float> radius{0}, radiusRange{4};
    static constexpr Field<s32> useDirection{8};
};

inline float draw(u32* state) {
    *state = prt_rand_step(*state);
    return prt_rand_uniform(*state);
}
// The offset draw: the new state as a signed value, x 2^-32, + 0.5.
inline float offset_draw(u32* state) {
    *state = prt_rand_step(*state);
    return fpu_add(fpu_mul(fpu_cvt_s((s32)*state), bits_float(0x2F800000u)), 0.5f);
}
inline float signed_of(float r) { return fpu_sub(fpu_add(r, r), 1.0f); }

// Each new particle is placed by `place` (which writes the position and, when
// it can, the velocity into the vectors given), then copied into the particle
// and the tank's position slot.
template <class Place>
inline void shape_emit(EeCtx* c, u32 at, u32 e, Place place) {
    call(c, at, addr_of::_rpPrtAdvEmitterGetPropOffset, e);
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
                copy_words(c, p + (u32)pos_off, pos, 12);
            if (tank_write)
                copy_words(c, cursor, pos, 12);
        }
        if (tank_write) cursor += stride;
        preempt(c);
    }
    S::seed.set(c, std_, state);
}

// Position = local through frameLtm when there is one.
inline void to_world(EeCtx* c, u32 at, u32 std_, u32 pos, u32 local) {
    if (u32 ltm = S::frameLtm.get(c, std_)) call(c, at, addr_of::RwV3dTransformPoint, pos, local, ltm);
    else copy_words(c, pos, local, 12);
}
inline void finish_direction(EeCtx* c, u32 at, u32 std_, u32 dir, u32* state, u32 vel) {
    call(c, at, addr_of::RwV3dNormalize, dir, dir);
    if (u32 ltm = S::frameLtm.get(c, std_)) call(c, at, addr_of::RwV3dTransformVector, dir, dir, ltm);
    float v = fpu_add(fpu_mul(ld<float>(c, std_ + 80), signed_of(draw(state))), ld<float>(c, std_ + 76));
    for (u32 k = 0; k < 12; k += 4) st<float>(c, vel + k, fpu_mul(ld<float>(c, dir + k), v));
}

inline u32 block_of(EeCtx* c, u32 e, s32 id) {
    s32 off = prt_emitter_prop_offset(c, e, id);
    return off >= 0 ? e + (u32)off : 0;
}

inline void clone_block(EeCtx* c, s32 id, u32 bytes) {
    u32 src = block_of(c, arg(c, 1), id), dst = block_of(c, arg(c, 2), id);
    if (src && dst)
        copy_words(c, dst, src, bytes);
    ret(c, arg(c, 2));
}
inline void size_of(EeCtx* c, s32 id, s32 bytes) {
    st<s32>(c, arg(c, 2), block_of(c, arg(c, 1), id) ? bytes : 0);
    ret(c, arg(c, 1));
}
// Stream forms: the float fields as reals, the direction switch as a word
// that reads back as 1 only when it is 1.
inline void stream_block(EeCtx* c, u32 at, s32 id, u32 nfields, u32 flag_field, bool write) {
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

}  // namespace prtadv_shape
