// Emitters: a 48-byte header and the property blocks of the emitter class,
// holding one reference on each of its classes and two batch rings.
#include "game/main/rw/particle/prtstd.h"

using E = RpPrtStdEmitter;
using K = RpPrtStdEClass;
using CB = RpPrtStdEmitterCallBackSet;

s32 prt_emitter_prop_offset(EeCtx* c, u32 emitter, s32 id) {
    return prt_prop_offset(c, K::propTab.get(c, E::emitterClass.get(c, emitter)), id);
}

static void bump(EeCtx* c, u32 k, s32 by) { K::refCount.set(c, k, add32(K::refCount.get(c, k), by)); }

// Header, zeroed data, the tank block and the create callbacks (steps shared
// by creation and in-place initialisation).
static bool emitter_init(EeCtx* c, u32 from, u32 e, u32 data) {
    u32 cls = E::emitterClass.get(c, e);
    E::next.set(c, e, e);
    E::flags.set(c, e, 0);
    E::ownerAtomic.set(c, e, 0);
    E::liveCount.set(c, e, 0);
    E::maxPerBatch.set(c, e, 0);
    E::particleClass.set(c, e, 0);
    E::freeBatches.set(c, e, 0);
    E::activeBatches.set(c, e, 0);
    u32 size = (u32)K::dataSize.get(c, cls);
    for (u32 i = RPPRTSTD_EMITTER_HEADER; i < size; i++) st<u8>(c, e + i, 0);
    s32 tank = prt_emitter_prop_offset(c, e, rpPRTSTDPROPERTYCODEEMITTERPTANK);
    if (tank >= 0) call(c, from, addr_of::_rpPrtStdPTankCtor, e + (u32)tank);
    return prt_run_emitter_cb(c, from, e, CB::createCB, 0, data, e);
}

// Batches, destroy callbacks, header, tank block and class references; the
// block itself is the caller's.
static bool emitter_teardown(EeCtx* c, u32 from, u32 e) {
    call(c, from, addr_of::RpPrtStdEmitterDestroyParticleBatch, e);
    if (!prt_run_emitter_cb(c, from, e, CB::destroyCB, 0, 0, e)) return false;
    E::next.set(c, e, 0);
    E::flags.set(c, e, 0);
    E::liveCount.set(c, e, 0);
    E::maxPerBatch.set(c, e, 0);
    E::freeBatches.set(c, e, 0);
    E::activeBatches.set(c, e, 0);
    E::boundRadius.set(c, e, 0.0f);
    s32 tank = prt_emitter_prop_offset(c, e, rpPRTSTDPROPERTYCODEEMITTERPTANK);
    if (tank >= 0) call(c, from, addr_of::_rpPrtStdPTankDtor, e + (u32)tank);
    call(c, from, addr_of::RpPrtStdEClassDestroy, E::emitterClass.get(c, e));
    if (u32 pc = E::particleClass.get(c, e)) call(c, from, addr_of::RpPrtStdPClassDestroy, pc);
    return true;
}

static s32 emitter_destroy(EeCtx* c, u32 from, u32 e) {
    if (!emitter_teardown(c, from, e)) return 0;
    prt_free(c, from, e);
    return 1;
}

// The block is sized in 64 bits: a class whose data size is negative, or
// whose block would not fit 31 bits, fails as an allocation would (a
// wrapped sum would give a short block that the set-up's zeroing overruns;
// a stream's property sizes give the class its data size).
u32 prt_emitter_create(EeCtx* c, u32 from, u32 cls, u32 data) {
    const s32 size = K::dataSize.get(c, cls);
    const s64 bytes = (s64)size + 48;
    if (size < 0 || bytes > 0x7FFFFFFF) return 0;
    u32 e = prt_alloc(c, from, (u32)bytes, PRT_HINT_RECORD);
    if (e == 0) return 0;
    E::emitterClass.set(c, e, cls);
    bump(c, cls, 1);
    if (!emitter_init(c, from, e, data)) {
        emitter_destroy(c, from, e);
        return 0;
    }
    return e;
}

static void set_pclass(EeCtx* c, u32 from, u32 e, u32 pc, s32 capacity) {
    if (pc) bump(c, pc, 1);
    if (u32 old = E::particleClass.get(c, e)) {
        call(c, from, addr_of::RpPrtStdEmitterDestroyParticleBatch, e);
        call(c, from, addr_of::RpPrtStdPClassDestroy, old);
    }
    E::maxPerBatch.set(c, e, capacity);
    E::particleClass.set(c, e, pc);
}

GAME_FUNC(RpPrtStdEmitterCreate, 0x157DE0, SIZE_UNKNOWN) {
    enter(c, 0x157DE0);
    ret(c, prt_emitter_create(c, addr_of::RpPrtStdEmitterCreate, arg(c, 0), arg(c, 1)));
}

GAME_FUNC(_rpPrtStdEmitterCtor, 0x158458, SIZE_UNKNOWN) {
    enter(c, 0x158458);
    u32 e = arg(c, 0);
    ret(c, emitter_init(c, addr_of::_rpPrtStdEmitterCtor, e, arg(c, 1)) ? e : 0);
}

GAME_FUNC(RpPrtStdEmitterClone, 0x1569C0, SIZE_UNKNOWN) {
    enter(c, 0x1569C0);
    u32 src = arg(c, 0);
    u32 e = prt_emitter_create(c, addr_of::RpPrtStdEmitterClone, E::emitterClass.get(c, src), 0);
    if (e == 0) return ret(c, 0);
    E::flags.set(c, e, E::flags.get(c, src));
    set_pclass(c, addr_of::RpPrtStdEmitterClone, e, E::particleClass.get(c, src), E::maxPerBatch.get(c, src));
    if (!prt_run_emitter_cb(c, addr_of::RpPrtStdEmitterClone, src, CB::cloneCB, E::ownerAtomic.get(c, src), e, e)) {
        emitter_destroy(c, addr_of::RpPrtStdEmitterClone, e);
        return ret(c, 0);
    }
    ret(c, e);
}

GAME_FUNC(_rpPrtStdEmitterCopy, 0x157D48, SIZE_UNKNOWN) {
    enter(c, 0x157D48);
    u32 dst = arg(c, 0), src = arg(c, 1);
    ret(c, prt_run_emitter_cb(c, addr_of::_rpPrtStdEmitterCopy, src, CB::cloneCB, E::ownerAtomic.get(c, src), dst, dst)
               ? dst
               : 0);
}

GAME_FUNC(RpPrtStdEmitterDestroy, 0x157F08, SIZE_UNKNOWN) {
    enter(c, 0x157F08);
    ret(c, emitter_destroy(c, addr_of::RpPrtStdEmitterDestroy, arg(c, 0)));
}

GAME_FUNC(_rpPrtStdEmitterDtor, 0x158548, SIZE_UNKNOWN) {
    enter(c, 0x158548);
    u32 e = arg(c, 0);
    ret(c, emitter_teardown(c, addr_of::_rpPrtStdEmitterDtor, e) ? e : 0);
}

GAME_FUNC(RpPrtStdEmitterSetPClass, 0x1580F0, SIZE_UNKNOWN) {
    enter(c, 0x1580F0);
    u32 e = arg(c, 0);
    set_pclass(c, addr_of::RpPrtStdEmitterSetPClass, e, arg(c, 1), arg<s32>(c, 2));
    ret(c, e);
}

GAME_FUNC(RpPrtStdEmitterGetPClass, 0x158158, SIZE_UNKNOWN) {
    enter(c, 0x158158);
    u32 e = arg(c, 0);
    st<u32>(c, arg(c, 1), E::particleClass.get(c, e));
    st<s32>(c, arg(c, 2), E::maxPerBatch.get(c, e));
    ret(c, e);
}

GAME_FUNC(RpPrtStdEmitterAddEmitter, 0x1580A8, SIZE_UNKNOWN) {
    enter(c, 0x1580A8);
    ret(c, prt_ring_add(c, arg(c, 0), arg(c, 1)));
}
