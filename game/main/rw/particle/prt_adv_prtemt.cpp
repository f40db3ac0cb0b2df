// Particle-emitting emitters: every live particle, at its own emission
// times, makes the sub-emitter (the emitter after this one in the atomic's
// ring) emit once from the particle's place, along its direction of flight.
#include <cmath>

#include "game/guest_memory.h"
#include "game/main/rw/core/rwcore.h"
#include "game/main/rw/particle/prtadv.h"

using A = RpPrtAdvGlobals;
using E = RpPrtStdEmitter;
using B = RpPrtStdParticleBatch;
using S = RpPrtStdEmitterStandard;
using T = RpPrtStdEmitterTankLink;

namespace {

// Two values kept in each particle drive the nested emission. The emit callback draws a first due
// time and an interval for every new particle; the update callback compares the due time with the
// particle's age and adds the interval after each emission. To emit from a particle, the update
// borrows the owner atomic's frame and the sub-emitter's clock, then puts both back. The clone and
// stream callbacks carry only the four timing values and leave the sub-emitter link for the update
// to resolve.
struct PrtEmtEmitterData {
    static constexpr Field<float> emitDelay{0}, emitDelayBias{4}, emitInterval{8}, emitIntervalBias{12};
    // Guest address, 0 until the first update resolves it. It lies after the 16 bytes that are
    // streamed.
    static constexpr Field<u32> subEmitter{16};
};
// Both values are on the scale of the particle's own age, not of the emitter's clock.
struct PrtEmtParticleData {
    static constexpr Field<float> nextEmitTime{0}, emitInterval{4};
};
using D = PrtEmtEmitterData;
using P = PrtEmtParticleData;

// Returns 0 when the emitter's class lacks the property, so callers can test the address itself.
u32 block(EeCtx* c, u32 e) {
    s32 off = prt_emitter_prop_offset(c, e, rpPRTADVPROPERTYCODEPRTEMT);
    return off >= 0 ? e + (u32)off : 0;
}

}  // namespace

GAME_FUNC(RpPrtAdvEmtPrtEmtEmitCB, 0x2159D0, SIZE_UNKNOWN) {
    enter(c, 0x2159D0);
    u32 e = arg(c, 1);
    // The offset caches are global and may describe another emitter, so this call must come before
    // any of them is read.
    call(c, addr_of::RpPrtAdvEmtPrtEmtEmitCB, addr_of::_rpPrtAdvEmitterGetPropOffset,
         e);  // _rpPrtAdvEmitterGetPropOffset
    s32 so = A::emitterStdOffsets.get(c, 0), eo = A::emitterAdvOffsetsA.get(c, 1), po = A::particleAdvOffsets.get(c, 1);
    if (so < 0 || eo < 0 || po < 0) return ret(c, e);
    u32 batch = E::activeBatches.get(c, e);
    if (batch == 0 || B::firstNew.get(c, batch) < 0) return ret(c, e);
    u32 std_ = e + (u32)so, d = e + (u32)eo;
    u32 ps = (u32)RpPrtStdPClass::dataSize.get(c, E::particleClass.get(c, e));
    u32 state = S::seed.get(c, std_);
    for (s32 i = B::firstNew.get(c, batch); i < B::liveCount.get(c, batch); i++) {
        u32 p = batch + (u32)B::dataOffset.get(c, batch) + (u32)i * ps, q = p + (u32)po;
        float age = ld<float>(c, p + 4);
        // The due time is an absolute age: a particle already 0.5 old with a delay of 2 gets 2.5
        // before the bias is applied. The delay is drawn before the interval, and swapping them
        // would change the random sequence.
        P::nextEmitTime.set(c, q, prt_spread(fpu_add(age, D::emitDelay.get(c, d)), D::emitDelayBias.get(c, d),
                                             prt_rand_signed(&state)));
        P::emitInterval.set(c, q, prt_spread(D::emitInterval.get(c, d), D::emitIntervalBias.get(c, d),
                                             prt_rand_signed(&state)));
        preempt(c);
    }
    // Stored back so that the next user of the seed continues the sequence instead of repeating
    // it.
    S::seed.set(c, std_, state);
    ret(c, e);
}

GAME_FUNC(RpPrtAdvPrtEmtUpdateCB, 0x215580, SIZE_UNKNOWN) {
    enter(c, 0x215580);
    u32 e = arg(c, 0), batch = arg(c, 1), data = arg(c, 2);
    call(c, addr_of::RpPrtAdvPrtEmtUpdateCB, addr_of::_rpPrtAdvEmitterGetPropOffset, e);
    s32 eo = A::emitterAdvOffsetsA.get(c, 1);
    if (eo < 0) return ret(c, batch);
    u32 d = e + (u32)eo;
    if (D::subEmitter.get(c, d) == 0) {
        // An emitter alone in its ring is not its own sub-emitter: its
        // nested update would run inside its own particle walk.
        if (E::next.get(c, e) == e) return ret(c, batch);
        // Found once and kept: a later change to the ring has no effect while this word is
        // nonzero.
        D::subEmitter.set(c, d, E::next.get(c, e));
    }
    u32 sub = D::subEmitter.get(c, d);
    if (sub == e) return ret(c, batch);
    u32 st_ = RpPrtStdEClass::propTab.get(c, E::emitterClass.get(c, sub));
    // A one-entry cache keyed by property table: the offset is looked up again only when the
    // sub-emitter's table differs from the last one used.
    if (st_ != A::cachedSubEmitterPropTab.get(c)) {
        A::subEmitterStandardOffset.set(c, prt_prop_offset(c, st_, 1));
        A::cachedSubEmitterPropTab.set(c, st_);
    }
    u32 sb = sub + (u32)A::subEmitterStandardOffset.get(c);
    s32 ko = A::emitterStdOffsets.get(c, 4);
    if (ko < 0) return ret(c, batch);
    // Every cache word is read before the loop: the nested update refills
    // both caches for the sub-emitter.
    u32 link = e + (u32)ko;
    bool have_cursor = T::attribFlags.get(c, link) & 0x1;
    u32 cursor = have_cursor ? ld<u32>(c, T::readCursors.get(c, link)) : 0;
    u32 step = have_cursor ? ld<u32>(c, T::cursorStrides.get(c, link)) : 0;
    s32 po = A::particleAdvOffsets.get(c, 1), vo = A::particleStdOffsets.get(c, 5),
        poso = A::particleStdOffsets.get(c, 0);
    u32 ps = (u32)RpPrtStdPClass::dataSize.get(c, E::particleClass.get(c, e));
    u32 owner = E::ownerAtomic.get(c, e);
    u32 frame = ::RpAtomic::frame.get(c, owner);
    GuestFrame f(c, 160, 16);
    u32 saved = f.addr(0), m = f.addr(64), at_v = f.addr(128);
    copy_words(c, saved, frame + 16, 64);
    // The cursor advances in the loop header, so particles skipped by a continue still keep it in
    // step with the index.
    for (s32 i = 0; i < B::liveCount.get(c, batch); i++, cursor += step) {
        u32 p = batch + (u32)B::dataOffset.get(c, batch) + (u32)i * ps;
        float age = ld<float>(c, p + 4);
        if (po < 0 || vo < 0) continue;
        u32 q = p + (u32)po;
        if (!(age < ld<float>(c, p + 8) && P::nextEmitTime.get(c, q) < age)) continue;
        // Without a position attribute the particle's own position property
        // gives the place; without either the particle does not emit.
        u32 pos = have_cursor ? cursor : poso >= 0 ? p + (u32)poso : 0;
        if (pos == 0) continue;
        // The velocity is normalized in a scratch copy, which leaves the particle's own speed
        // intact.
        copy_words(c, at_v, p + (u32)vo, 12);
        call(c, addr_of::RpPrtAdvPrtEmtUpdateCB, addr_of::RwV3dNormalize, at_v, at_v);
        float a[3] = {ld<float>(c, at_v), ld<float>(c, at_v + 4), ld<float>(c, at_v + 8)};
        float ax = std::fabs(a[0]), ay = std::fabs(a[1]), az = std::fabs(a[2]);
        // The helper axis is the one where the direction has its smallest component, so it is
        // never parallel to the flight and the cross products do not vanish. For a = (0, 0, 1) it
        // is x, giving right = (0, -1, 0) and up = (1, 0, 0).
        float u[3] = {0, 0, 0};
        if (ax <= ay) u[ax <= az ? 0 : 2] = 1.0f;
        else u[az < ay ? 2 : 1] = 1.0f;
        auto cross = [](const float* x, const float* y, float* o) {
            o[0] = fpu_sub(fpu_mul(x[1], y[2]), fpu_mul(x[2], y[1]));
            o[1] = fpu_sub(fpu_mul(x[2], y[0]), fpu_mul(x[0], y[2]));
            o[2] = fpu_sub(fpu_mul(x[0], y[1]), fpu_mul(x[1], y[0]));
        };
        float right[3], up[3];
        cross(u, a, right);
        cross(a, right, up);
        for (u32 k = 0; k < 3; k++) {
            st<float>(c, m + 4 * k, right[k]);
            st<float>(c, m + 16 + 4 * k, up[k]);
            st<float>(c, m + 32 + 4 * k, a[k]);
            st<u32>(c, m + 48 + 4 * k, ld<u32>(c, pos + 4 * k));
        }
        st<u32>(c, m + 12, 0);   // the flags word: none
        // Mode 0 replaces the frame's matrix, so one particle's placement does not accumulate on
        // the previous one's.
        call(c, addr_of::RpPrtAdvPrtEmtUpdateCB, addr_of::RwFrameTransform, frame, m, 0u);
        u32 ltm = call<u32>(c, addr_of::RpPrtAdvPrtEmtUpdateCB, addr_of::RwFrameGetLTM, frame);
        float cur = S::currentTime.get(c, sb), next = ld<float>(c, sb + 64);
        // Clock and next emission time both become the particle's age, which makes the sub-emitter
        // due at exactly this moment. The old values are held in cur and next because the nested
        // update works on the same fields.
        S::currentTime.set(c, sb, age);
        st<float>(c, sb + 64, age);
        E::flags.set(c, sub, (E::flags.get(c, sub) | 0x108) & ~0x20u);
        S::frameLtm.set(c, sb, ltm);
        call(c, addr_of::RpPrtAdvPrtEmtUpdateCB, addr_of::_rpPrtStdEmitterUpdate, owner, sub, data);
        S::currentTime.set(c, sb, cur);
        st<float>(c, sb + 64, next);
        // These bits are set to fixed states, not to what they were before the nested update.
        E::flags.set(c, sub, (E::flags.get(c, sub) & ~0x108u) | 0x20);
        // The interval is added to the due time, not to the age, which keeps the rhythm. With due
        // time 1.0, interval 0.1 and age 1.35, the particle emits once now and stays due at 1.1
        // for the next update.
        P::nextEmitTime.set(c, q, fpu_add(P::nextEmitTime.get(c, q), P::emitInterval.get(c, q)));
        preempt(c);
    }
    // Without this the owner would stay at the last emitting particle. The LTM is then fetched
    // again from the restored matrix.
    call(c, addr_of::RpPrtAdvPrtEmtUpdateCB, addr_of::RwFrameTransform, frame, saved, 0u);
    call(c, addr_of::RpPrtAdvPrtEmtUpdateCB, addr_of::RwFrameUpdateObjects, frame);
    call(c, addr_of::RpPrtAdvPrtEmtUpdateCB, addr_of::RwFrameGetLTM, frame);
    // Refills the standard offset cache for this emitter, since nested updates leave it describing
    // the sub-emitter.
    call(c, addr_of::RpPrtAdvPrtEmtUpdateCB, addr_of::_rpPrtStdEmitterGetPropOffset, e);
    ret(c, batch);
}

GAME_FUNC(RpPrtAdvEmtPrtEmtCloneCB, 0x215B70, SIZE_UNKNOWN) {
    enter(c, 0x215B70);
    u32 sb = block(c, arg(c, 1)), db = block(c, arg(c, 2));
    if (sb && db) {
        copy_words(c, db, sb, 20);
        // The copied link names the source's sub-emitter; clearing it makes the copy look in its
        // own ring at its first update.
        D::subEmitter.set(c, db, 0);
    }
    ret(c, arg(c, 2));
}

GAME_FUNC(RpPrtAdvEmtPrtEmtStreamGetSizeCB, 0x215C18, SIZE_UNKNOWN) {
    enter(c, 0x215C18);
    u32 e = arg(c, 1);
    // Four reals of 4 bytes, which must match what the read and write callbacks move.
    st<s32>(c, arg(c, 2), prt_emitter_prop_offset(c, e, rpPRTADVPROPERTYCODEPRTEMT) > 0 ? 16 : 0);
    ret(c, e);
}

GAME_FUNC(RpPrtAdvEmtPrtEmtStreamReadCB, 0x215C70, SIZE_UNKNOWN) {
    enter(c, 0x215C70);
    u32 e = arg(c, 1), s = arg(c, 2);
    if (u32 b = block(c, e))
        for (u32 w = 0; w < 16; w += 4) call(c, addr_of::RpPrtAdvEmtPrtEmtStreamReadCB, RwStreamReadReal, s, b + w, 4u);
    ret(c, e);
}

GAME_FUNC(RpPrtAdvEmtPrtEmtStreamWriteCB, 0x215D08, SIZE_UNKNOWN) {
    enter(c, 0x215D08);
    u32 e = arg(c, 1), s = arg(c, 2);
    if (u32 b = block(c, e))
        for (u32 w = 0; w < 16; w += 4)
            call(c, addr_of::RpPrtAdvEmtPrtEmtStreamWriteCB, RwStreamWriteReal, s, b + w, 4u);
    ret(c, e);
}
