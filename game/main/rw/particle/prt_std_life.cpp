// The standard emitter's lifecycle callbacks: defaults of a new emitter, the
// texture it owns, cloning, the clock at each update's start and end, and
// drawing its particle tank.
#include "game/main/rw/particle/prtstd_cb.h"
#include "game/guest_memory.h"

using E = RpPrtStdEmitter;
using P = PrtStdEmitterStandardProp;
using T = RpPrtStdEmitterTankLink;
using G = RpPrtStdGlobals;

// Carries a standard emitter from its default values through cloning, timed updates and drawing to
// the release of its texture. Each callback gets the emitter as argument 1 and turns a property id
// into an offset from the emitter's address; a negative offset means that the class lacks the
// property. Create, destroy, clone and render look the offset up in the class's table, while the
// two update callbacks take it from the shared cache in RpPrtStdGlobals, which must already
// describe this emitter's class.
static u32 class_table(EeCtx* c, u32 emitter) {
    return RpPrtStdEClass::propTab.get(c, E::emitterClass.get(c, emitter));
}

GAME_FUNC(RpPrtStdEmitterStdCreateCB, 0x15D0D8, 160) {
    enter(c, 0x15D0D8);
    u32 e = arg(c, 1);
    s32 off = prt_prop_offset(c, class_table(c, e), rpPRTSTDPROPERTYCODEEMITTERSTANDARD);
    if (off < 0) return ret(c, e);
    u32 p = e + (u32)off;
    E::flags.set(c, e, E::flags.get(c, e) | 0x7F);
    P::seed.set(c, p, 1);
    P::maxParticles.set(c, p, 0);
    P::defaultSize.set(c, p, 0, 1.0f);
    P::defaultSize.set(c, p, 1, 1.0f);
    for (u32 i = 0; i < 4; i++) P::defaultColour.set(c, p, i, 255);
    P::rotationRate.set(c, p, 0.0f);
    const float uv[8] = {0, 0, 1.0f, 1.0f, 0, 0, 0, 0};
    for (u32 i = 0; i < 8; i++) P::defaultTexCoords.set(c, p, i, uv[i]);
    P::texture.set(c, p, 0);
    ret(c, e);
}

GAME_FUNC(RpPrtStdEmitterStdDestroyCB, 0x15D178, 100) {
    enter(c, 0x15D178);
    u32 e = arg(c, 1);
    s32 off = prt_prop_offset(c, class_table(c, e), rpPRTSTDPROPERTYCODEEMITTERSTANDARD);
    // Only a texture that came in with a stream read is released here; any other is left alone.
    if (off >= 0 && (E::flags.get(c, e) & rpPRTSTDEMITTERFLAGSTREAMREAD)) {
        if (u32 tex = P::texture.get(c, e + (u32)off))
            call(c, addr_of::RpPrtStdEmitterStdDestroyCB, addr_of::RwTextureDestroy, tex);
    }
    ret(c, e);
}

GAME_FUNC(RpPrtStdEmitterStdCloneCB, 0x15C048, 1036) {
    enter(c, 0x15C048);
    u32 src = arg(c, 1), dst = arg(c, 2);
    u32 ts = class_table(c, src), td = class_table(c, dst);
    struct Sect { s32 id; u32 size; };
    // The size 0 of id 6 is not used, because the tank branch leaves the loop body before
    // copy_words; the tank has its own clone routine.
    const Sect order[7] = {{1, P::SIZE},
                           {2, PRTSTD_COLOUR_SIZE},
                           {3, PRTSTD_TEXCOORDS_SIZE},
                           {8, PRTSTD_MATRIX_SIZE},
                           {5, PRTSTD_SIZE_SIZE},
                           {4, PRTSTD_ROTATION_SIZE},
                           {6, 0}};
    for (const Sect& s : order) {
        s32 os = prt_prop_offset(c, ts, s.id), od = prt_prop_offset(c, td, s.id);
        if (os < 0 || od < 0) continue;
        u32 a = src + (u32)os, b = dst + (u32)od;
        if (s.id == rpPRTSTDPROPERTYCODEEMITTERPTANK) {
            call(c, addr_of::RpPrtStdEmitterStdCloneCB, addr_of::_rpPrtStdPTankClone, b, a);
            continue;
        }
        copy_words(c, b, a, s.size);
        if (s.id == rpPRTSTDPROPERTYCODEEMITTERSTANDARD) {
            // The word copy has just put the source's texture pointer into the clone, so the
            // shared texture needs one more reference; otherwise one emitter's release could free
            // a texture the other still uses.
            if (u32 tex = P::texture.get(c, b))
                RwTexture::refCount.set(c, tex, add32(RwTexture::refCount.get(c, tex), 1));
        }
    }
    ret(c, dst);
}

GAME_FUNC(RpPrtStdEmitterStdBeginUpdateCB, 0x15D1E0, 264) {
    enter(c, 0x15D1E0);
    u32 atomic = arg(c, 0), e = arg(c, 1);
    float dt = ld<float>(c, arg(c, 2));
    s32 so = G::emitterPropOffsets.get(c, PRT_ECACHE_STANDARD);
    if (so < 0) return ret(c, e);
    u32 p = e + (u32)so;
    P::currentTime.set(c, p, fpu_add(P::currentTime.get(c, p), dt));
    u32 frame = ld<u32>(c, atomic + 4);
    // Keeps what RwFrameGetLTM returns, a pointer to the matrix and not a copy of it.
    P::frameLTM.set(c, p, call<u32>(c, addr_of::RpPrtStdEmitterStdBeginUpdateCB, addr_of::RwFrameGetLTM, frame));
    s32 to = G::emitterPropOffsets.get(c, PRT_ECACHE_PTANK);
    if (to < 0) return ret(c, e);
    u32 tank = e + (u32)to;
    u32 ta = T::tankAtomic.get(c, tank);
    if ((T::writeMask.get(c, tank) & ptankConst2DRotate) && ta != 0) {
        u32 d = ta + ptankAtomicExtOffset.get(c);
        float a = fpu_add(RpPTankData::const2DRotate.get(c, d), fpu_mul(P::rotationRate.get(c, p), dt));
        // One correction is made per update, so rotationRate x dt has to stay below one step for
        // the angle to come back into range.
        if (a > prtStdRotateUpperBound.get(c))
            a = fpu_sub(a, prtStdRotateUpperStep.get(c));
        else if (a < prtStdRotateLowerBound.get(c))
            a = fpu_add(a, prtStdRotateLowerStep.get(c));
        RpPTankData::const2DRotate.set(c, d, a);
        RpPTankData::instanceFlags.set(c, d, RpPTankData::instanceFlags.get(c, d) | ptankConst2DRotate);
    }
    ret(c, e);
}

GAME_FUNC(RpPrtStdEmitterStdEndUpdateCB, 0x15D2E8, 176) {
    enter(c, 0x15D2E8);
    u32 e = arg(c, 1);
    s32 so = G::emitterPropOffsets.get(c, PRT_ECACHE_STANDARD);
    if (so < 0) return ret(c, e);
    u32 p = e + (u32)so;
    float now = P::currentTime.get(c, p);
    if (P::nextEmitTime.get(c, p) <= now) {
        u32 seed = P::seed.get(c, p);
        float s = prt_rand_signed(&seed);
        P::seed.set(c, p, seed);
        P::lastEmitTime.set(c, p, now);
        // The next time counts from now, not from the time that was due. With a period of 0.5, an
        // emission due at 1.0 but reached at 1.2 gives a base of 1.7, and several missed periods
        // still lead to a single new time.
        float base = fpu_add(now, P::emitPeriod.get(c, p));
        P::nextEmitTime.set(c, p, prt_spread(base, P::emitPeriodVariation.get(c, p), s));
    }
    ret(c, e);
}

GAME_FUNC(RpPrtStdEmitterStdRenderCB, 0x15D398, 108) {
    enter(c, 0x15D398);
    u32 e = arg(c, 1);
    // Nothing to draw counts as success and returns the emitter; 0 comes back for a class without
    // a tank or when the tank atomic's own render callback returns 0.
    if (E::liveCount.get(c, e) <= 0) return ret(c, e);
    s32 to = prt_prop_offset(c, class_table(c, e), rpPRTSTDPROPERTYCODEEMITTERPTANK);
    if (to < 0) return ret(c, 0u);
    u32 tank = e + (u32)to;
    if (T::writtenCount.get(c, tank) == 0) return ret(c, e);
    u32 ta = T::tankAtomic.get(c, tank);
    u32 r = call<u32>(c, addr_of::RpPrtStdEmitterStdRenderCB, ::RpAtomic::renderCallBack.get(c, ta), ta);
    ret(c, r == 0 ? 0u : e);
}
