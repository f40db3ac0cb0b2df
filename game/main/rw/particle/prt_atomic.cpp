// Plugin attach and particle atomics: the engine plugin that tears down every
// class and table, the 4-byte atomic extension holding the atomic's emitter
// ring, and the atomic-level operations.
#include "game/guest_memory.h"
#include "game/main/rw/particle/prtstd.h"

using G = RpPrtStdGlobals;
using E = RpPrtStdEmitter;

// Address of the one word the plugin adds to each atomic. It depends on the offset stored by the
// plugin attach, so nothing may call it earlier.
static u32 ext_word(EeCtx* c, u32 atomic) { return atomic + (u32)G::atomicOffset.get(c); }
// The word points at one emitter of a circular list, or is 0 for none. The walks below start at
// that emitter's `next`, so the one pointed at is visited last.
static u32 emitters_of(EeCtx* c, u32 atomic) { return ld<u32>(c, ext_word(c, atomic)); }

// Registers the engine and atomic extensions and puts the shared state in its starting condition.
// It has to run before any class, table or emitter is made, because it empties the three lists
// without releasing what they hold.
GAME_FUNC(RpPrtStdPluginAttach, 0x14F868, SIZE_UNKNOWN) {
    enter(c, 0x14F868);
    G::engineOffset.set(c, call<s32>(c, addr_of::RpPrtStdPluginAttach, addr_of::RwEngineRegisterPlugin, 0,
                                     rwID_PRTSTDPLUGIN, addr_of::_rpPrtStdEngineCtor, addr_of::_rpPrtStdEngineDtor));
    G::atomicOffset.set(
        c, call<s32>(c, addr_of::RpPrtStdPluginAttach, addr_of::RpAtomicRegisterPlugin, 4, rwID_PRTSTDPLUGIN,
                     addr_of::_rpPrtStdAtomicCtor, addr_of::_rpPrtStdAtomicDtor, addr_of::_rpPrtStdAtomicCopy));
    G::atomicStreamOffset.set(c, call<s32>(c, addr_of::RpPrtStdPluginAttach, addr_of::RpAtomicRegisterPluginStream,
                                           rwID_PRTSTDPLUGIN, addr_of::_rpPrtStdAtomicStreamRead,
                                           addr_of::_rpPrtStdAtomicStreamWrite, addr_of::_rpPrtStdAtomicStreamGetSize));
    G::streamEmbedded.set(c, 1);
    G::eClassList.set(c, 0);
    G::pClassList.set(c, 0);
    G::propTabList.set(c, 0);
    // These are the default setup callbacks. The setters at the end of the file replace them, and
    // have to be called after the attach or their values are overwritten here.
    G::eClassSetupCB.set(c, addr_of::RpPrtStdEClassStdSetupSkyCB);
    G::pClassSetupCB.set(c, addr_of::RpPrtStdPClassStdSetupSkyCB);
    G::cachedParticlePropTab.set(c, 0);
    G::cachedEmitterPropTab.set(c, 0);
    // An offset of 0 could be a real one, so -1 marks the entries that have no offset yet.
    for (u32 i = 0; i < 5; i++) {
        G::emitterPropOffsets.set(c, i, -1);
        G::particlePropOffsets.set(c, i, -1);
    }
    // Two 128-byte work buffers, each with its size kept beside it. The engine destructor frees
    // them.
    u32 rb = prt_alloc(c, addr_of::RpPrtStdPluginAttach, 128, PRT_HINT_BUFFER);
    G::readBuffer.set(c, rb);
    G::readBufferSize.set(c, 128);
    u32 sb = prt_alloc(c, addr_of::RpPrtStdPluginAttach, 128, PRT_HINT_BUFFER);
    G::sizeBuffer.set(c, sb);
    G::sizeBufferSize.set(c, 128);
    G::propTabDtorCB.set(c, 0);
    G::propTabPostReadCB.set(c, 0);
    ret(c, 1);
}

// Nothing is left to do here, since the attach has already set up the shared state.
GAME_FUNC(_rpPrtStdEngineCtor, 0x150190, SIZE_UNKNOWN) {
    enter(c, 0x150190);
    ret(c, arg(c, 0));
}

// Empties one ring: each pass destroys one reference of the element met, so
// an element held n times is met n times; the walk ends after the element
// alone in the ring is destroyed.
static void empty_ring(EeCtx* c, u32 from, Global<u32> list, u32 destroy, u32 link) {
    if (u32 head = list.get(c)) {
        // `link` is the byte offset of the next pointer within an element: 0 for classes, 4 for
        // property tables. With A held twice and B once, the walk meets A, B and A again, and
        // stops when A links to itself.
        u32 e = ld<u32>(c, head + link);
        for (;;) {
            // The link is read before the call because the destroy may free the element.
            u32 nx = ld<u32>(c, e + link);
            call(c, from, destroy, e);
            if (nx == e) break;
            e = nx;
            preempt(c);
        }
    }
    list.set(c, 0);
}

GAME_FUNC(_rpPrtStdEngineDtor, 0x14F710, SIZE_UNKNOWN) {
    enter(c, 0x14F710);
    // The classes go before the property tables: destroying a class drops its reference on its
    // table, which must still exist at that point.
    empty_ring(c, addr_of::_rpPrtStdEngineDtor, G::pClassList, addr_of::RpPrtStdPClassDestroy, 0);
    empty_ring(c, addr_of::_rpPrtStdEngineDtor, G::eClassList, addr_of::RpPrtStdEClassDestroy, 0);
    empty_ring(c, addr_of::_rpPrtStdEngineDtor, G::propTabList, addr_of::RpPrtStdPropTabDestroy, 4);
    if (u32 b = G::sizeBuffer.get(c)) prt_free(c, addr_of::_rpPrtStdEngineDtor, b);
    G::sizeBuffer.set(c, 0);
    G::sizeBufferSize.set(c, 0);
    if (u32 b = G::readBuffer.get(c)) prt_free(c, addr_of::_rpPrtStdEngineDtor, b);
    G::readBufferSize.set(c, 0);
    G::readBuffer.set(c, 0);
    ret(c, arg(c, 0));
}

// A zero word means no emitters, which is what the other atomic functions test for. The second
// argument is the extension's offset within the atomic.
GAME_FUNC(_rpPrtStdAtomicCtor, 0x1501C0, SIZE_UNKNOWN) {
    enter(c, 0x1501C0);
    u32 a = arg(c, 0);
    st<u32>(c, a + arg(c, 1), 0);
    ret(c, a);
}

// Destroys the whole ring the atomic owns, then clears the word so that no pointer to freed
// emitters remains.
GAME_FUNC(_rpPrtStdAtomicDtor, 0x1501D0, SIZE_UNKNOWN) {
    enter(c, 0x1501D0);
    u32 a = arg(c, 0), w = a + arg(c, 1);
    if (u32 list = ld<u32>(c, w)) {
        u32 first = E::next.get(c, list), e = first;
        do {
            // The next emitter is fetched before this one is destroyed. The loop's end test uses
            // only the address of `first`, which is already gone by then, and never reads through
            // it.
            u32 nx = E::next.get(c, e);
            call(c, addr_of::_rpPrtStdAtomicDtor, addr_of::RpPrtStdEmitterDestroy, e);
            e = nx;
            preempt(c);
        } while (e != first);
    }
    st<u32>(c, w, 0);
    ret(c, a);
}

// Gives the destination its own clones instead of sharing the emitters, since each atomic destroys
// its ring when it goes.
GAME_FUNC(_rpPrtStdAtomicCopy, 0x150248, SIZE_UNKNOWN) {
    enter(c, 0x150248);
    u32 dst = arg(c, 0), src = arg(c, 1), off = arg(c, 2);
    u32 out = 0;
    if (u32 list = ld<u32>(c, src + off)) {
        u32 first = E::next.get(c, list), e = first;
        do {
            u32 nx = E::next.get(c, e);
            // An emitter that cannot be cloned is left out and the walk goes on, so the copy may
            // hold fewer emitters than the source, or none. Each clone is made to name the new
            // atomic as its owner before it joins the ring.
            if (u32 k = call<u32>(c, addr_of::_rpPrtStdAtomicCopy, addr_of::RpPrtStdEmitterClone, e)) {
                E::ownerAtomic.set(c, k, dst);
                out = call<u32>(c, addr_of::_rpPrtStdAtomicCopy, addr_of::RpPrtStdEmitterAddEmitter, out, k);
            }
            e = nx;
            preempt(c);
        } while (e != first);
    }
    st<u32>(c, dst + off, out);
    ret(c, dst);
}

GAME_FUNC(RpAtomicIsParticleEmitter, 0x14FD08, SIZE_UNKNOWN) {
    enter(c, 0x14FD08);
    ret(c, emitters_of(c, arg(c, 0)) != 0 ? 1 : 0);
}

// Builds emitter, geometry and atomic in that order. When a step fails, those already made are
// destroyed and 0 is returned, so the caller never has to tidy up after a partial result.
GAME_FUNC(RpPrtStdAtomicCreate, 0x14FD20, SIZE_UNKNOWN) {
    enter(c, 0x14FD20);
    u32 e = prt_emitter_create(c, addr_of::RpPrtStdAtomicCreate, arg(c, 0), arg(c, 1));
    if (e == 0) return ret(c, 0);
    // The geometry is empty but needed: the atomic update writes the bounding sphere into its
    // morph target.
    u32 geom = call<u32>(c, addr_of::RpPrtStdAtomicCreate, addr_of::RpGeometryCreateSpace, 0.0f);
    if (geom == 0) {
        call(c, addr_of::RpPrtStdAtomicCreate, addr_of::RpPrtStdEmitterDestroy, e);
        return ret(c, 0);
    }
    u32 a = call<u32>(c, addr_of::RpPrtStdAtomicCreate, addr_of::RpAtomicCreate);
    if (a == 0) {
        call(c, addr_of::RpPrtStdAtomicCreate, addr_of::RpGeometryDestroy, geom);
        call(c, addr_of::RpPrtStdAtomicCreate, addr_of::RpPrtStdEmitterDestroy, e);
        return ret(c, 0);
    }
    E::ownerAtomic.set(c, e, a);
    st<u32>(c, ext_word(c, a), e);
    RpAtomic::renderCallBack.set(c, a, addr_of::_rpPrtStdAtomicRenderCB);
    // The atomic takes its own reference on the geometry, so the destroy that follows only drops
    // the creator's, and the geometry then lives as long as the atomic uses it.
    call(c, addr_of::RpPrtStdAtomicCreate, addr_of::RpAtomicSetGeometry, a, geom, 0u);
    call(c, addr_of::RpPrtStdAtomicCreate, addr_of::RpGeometryDestroy, geom);
    ret(c, a);
}

// Updates every emitter in turn and then publishes the resulting bounding sphere. It returns 0
// both when there are no emitters and when one of them fails.
GAME_FUNC(RpPrtStdAtomicUpdate, 0x14FE00, SIZE_UNKNOWN) {
    enter(c, 0x14FE00);
    u32 a = arg(c, 0), data = arg(c, 1);
    u32 list = emitters_of(c, a);
    if (list == 0) return ret(c, 0);
    // A pending interpolated sphere is settled before the radius is reset, so that it cannot be
    // worked out later over the values set below.
    if (RpAtomic::interpFlags.get(c, a) & rpINTERPOLATORDIRTYSPHERE)
        call(c, addr_of::RpPrtStdAtomicUpdate, addr_of::_rpAtomicResyncInterpolatedSphere, a);
    RpAtomic::localRadius.set(c, a, 0.0f);
    bool ok = true;
    u32 first = E::next.get(c, list), e = first;
    do {
        u32 nx = E::next.get(c, e);
        // An update reports success by returning the emitter it was given. Any other result ends
        // the walk, but the sphere is still copied and the bound still marked below.
        if (call<u32>(c, addr_of::RpPrtStdAtomicUpdate, addr_of::_rpPrtStdEmitterUpdate, a, e, data) != e) {
            ok = false;
            break;
        }
        e = nx;
        preempt(c);
    } while (e != first);
    u32 geom = RpAtomic::geometry.get(c, a);
    u32 sphere = RpMorphTarget::sphere.at(RpGeometry::morphTarget.get(c, geom));
    // Keeps the sphere in the geometry equal to the one in the atomic, all 16 bytes of it. The
    // flag set next marks the world-space bound as out of date.
    copy_words(c, sphere, RpAtomic::boundingSphere.at(a), 16);
    RpAtomic::privateFlags.set(c, a, RpAtomic::privateFlags.get(c, a) | rpATOMICPRIVATEWORLDBOUNDDIRTY);
    ret(c, ok ? a : 0);
}

// Replaces the atomic's emitter pointer outright. A ring that was there before is neither
// destroyed nor joined to the new one, and only the given emitter has its owner set, so use the
// add function to extend a ring.
GAME_FUNC(RpPrtStdAtomicSetEmitter, 0x14FF18, SIZE_UNKNOWN) {
    enter(c, 0x14FF18);
    u32 a = arg(c, 0), e = arg(c, 1);
    E::ownerAtomic.set(c, e, a);
    st<u32>(c, ext_word(c, a), e);
    ret(c, a);
}

// Returns the emitter the ring word points at, still owned by the atomic, or 0. The others are
// reached through its `next`.
GAME_FUNC(RpPrtStdAtomicGetEmitter, 0x14FF38, SIZE_UNKNOWN) {
    enter(c, 0x14FF38);
    ret(c, emitters_of(c, arg(c, 0)));
}

// Calls fn(atomic, emitter, data) for each emitter. The function has to return the emitter to
// continue; another value stops the walk and makes the result 0. An atomic without emitters counts
// as success and returns the atomic.
GAME_FUNC(RpPrtStdAtomicForAllEmitter, 0x14FF50, SIZE_UNKNOWN) {
    enter(c, 0x14FF50);
    u32 a = arg(c, 0), fn = arg(c, 1), data = arg(c, 2);
    u32 list = emitters_of(c, a);
    if (list == 0) return ret(c, a);
    u32 first = E::next.get(c, list), e = first;
    do {
        // The link is read before the call, so the walk does not depend on what the callback does
        // to it.
        u32 nx = E::next.get(c, e);
        if (call<u32>(c, addr_of::RpPrtStdAtomicForAllEmitter, fn, a, e, data) != e) return ret(c, 0);
        e = nx;
        preempt(c);
    } while (e != first);
    ret(c, a);
}

static void RpPrtStdAtomicAddEmitter_body(EeCtx* c) {
    u32 a = arg(c, 0), e = arg(c, 1);
    // The word takes whatever the ring add returns, because the element that stands for the ring
    // may change, and does when the ring was empty.
    st<u32>(c, ext_word(c, a), prt_ring_add(c, emitters_of(c, a), e));
    E::ownerAtomic.set(c, e, a);
    ret(c, a);
}
GAME_FUNC(RpPrtStdAtomicAddEmitter, 0x14FFF0, SIZE_UNKNOWN) {
    enter(c, 0x14FFF0);
    RpPrtStdAtomicAddEmitter_body(c);
}
// A second table entry 16 bytes into the function, after part of its
// prologue: nothing calls it, and its state cannot be rebuilt from here.
GAME_LABEL(RpPrtStdAtomicAddEmitter_10, RpPrtStdAtomicAddEmitter, 0x150000) {
    rt_fatal(c, "RpPrtStdAtomicAddEmitter+0x10 entered by a jump: its prologue state cannot be resumed");
}

// Rendering an atomic means rendering each of its emitters. As in any such walk, the first emitter
// whose render does not return it ends the drawing and gives 0.
GAME_FUNC(_rpPrtStdAtomicRenderCB, 0x150198, SIZE_UNKNOWN) {
    enter(c, 0x150198);
    ret(c, call<u32>(c, addr_of::_rpPrtStdAtomicRenderCB, addr_of::RpPrtStdAtomicForAllEmitter, arg(c, 0),
                     addr_of::_rpPrtStdEmitterRender, 0u));
}

// Replaces the shared callback for every later user of it and does not hand back the old one; read
// that first with the getter if it has to be restored.
GAME_FUNC(RpPrtStdSetEClassSetupCallBack, 0x150050, SIZE_UNKNOWN) {
    enter(c, 0x150050);
    G::eClassSetupCB.set(c, arg(c, 0));
    ret(c, 1);
}
// The callback goes out through the pointer in the first argument; the return value is just a
// status of 1.
GAME_FUNC(RpPrtStdGetEClassSetupCallBack, 0x150060, SIZE_UNKNOWN) {
    enter(c, 0x150060);
    st<u32>(c, arg(c, 0), G::eClassSetupCB.get(c));
    ret(c, 1);
}
GAME_FUNC(RpPrtStdSetPClassSetupCallBack, 0x150078, SIZE_UNKNOWN) {
    enter(c, 0x150078);
    G::pClassSetupCB.set(c, arg(c, 0));
    ret(c, 1);
}
GAME_FUNC(RpPrtStdGetPClassSetupCallBack, 0x150088, SIZE_UNKNOWN) {
    enter(c, 0x150088);
    st<u32>(c, arg(c, 0), G::pClassSetupCB.get(c));
    ret(c, 1);
}
GAME_FUNC(_rpPrtStdStreamGetVersion, 0x14FCF8, SIZE_UNKNOWN) {
    enter(c, 0x14FCF8);
    ret(c, G::streamVersion.get(c));
}
