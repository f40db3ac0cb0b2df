// The bench of the standard particle callbacks: the particle bench with the
// plugin attached and the callbacks built here put back in place of the
// bench's recording fakes at their addresses, plus builders of standard
// classes and emitters.
#pragma once
#include "support/particle_bench.h"
// (after the bench)
#include "game/main/rw/particle/prtstd_cb.h"

class PrtStdCbBench : public ParticleBench {
protected:
    static constexpr u32 FRAME_LTM_OFFSET = 0x50;
    std::vector<u32> textures_destroyed;

    void SetUp() override {
        ParticleBench::SetUp();
        attach();
        real(RPPRTSTD_PCLASS_STDSETUPSKYCB, RpPrtStdPClassStdSetupSkyCB);
        real(RPPRTSTD_EMITTER_STDCREATECB, RpPrtStdEmitterStdCreateCB);
        real(RPPRTSTD_EMITTER_STDDESTROYCB, RpPrtStdEmitterStdDestroyCB);
        real(RPPRTSTD_EMITTER_STDCLONECB, RpPrtStdEmitterStdCloneCB);
        real(RPPRTSTD_EMITTER_STDBEGINUPDATECB, RpPrtStdEmitterStdBeginUpdateCB);
        real(RPPRTSTD_EMITTER_STDENDUPDATECB, RpPrtStdEmitterStdEndUpdateCB);
        real(RPPRTSTD_EMITTER_STDRENDERCB, RpPrtStdEmitterStdRenderCB);
        real(RPPRTSTD_EMITTER_STDSTREAMREADCB, RpPrtStdEmitterStdStreamReadCB);
        real(RPPRTSTD_EMITTER_STDSTREAMWRITECB, RpPrtStdEmitterStdStreamWriteCB);
        real(RPPRTSTD_EMITTER_STDSTREAMGETSIZECB, RpPrtStdEmitterStdStreamGetSizeCB);
        real(RPPRTSTD_PARTICLE_STDUPDATECB, RpPrtStdParticleStdUpdateCB);
        real(RPPRTSTD_EMITTER_STDEMITCB, RpPrtStdEmitterStdEmitCB);
        // The frame's matrix, and a texture release that only logs.
        fake(rw_prtstd_cb_ext::RW_FRAME_GET_LTM, [](EeCtx* c) { ret(c, arg(c, 0) + FRAME_LTM_OFFSET); },
             "RwFrameGetLTM");
        fake(rw_prtstd_cb_ext::RW_TEXTURE_DESTROY, [this](EeCtx* c) {
            u32 t = arg(c, 0);
            textures_destroyed.push_back(t);
            st<s32>(c, t + rw_prtstd_cb_ext::RWTEXTURE_REFCOUNT, ld<s32>(c, t + rw_prtstd_cb_ext::RWTEXTURE_REFCOUNT) - 1);
            ret(c, 1);
        }, "RwTextureDestroy");
        calls.clear();
    }
    void real(u32 addr, void (*fn)(EeCtx*)) { fake(addr, [fn](EeCtx* c) { fn(c); }, "built"); }

    // A standard emitter of emitter flags `ef` whose particle class has the
    // particle flags `pf`, the offset cache refreshed for it.
    u32 std_emitter(u32 ef, u32 pf = 0x02) {
        u32 ec = call<u32>(c, 0, RPPRTSTD_ECLASS_STDCREATE, ef);
        u32 pc = call<u32>(c, 0, RPPRTSTD_PCLASS_STDCREATE, pf);
        u32 e = call<u32>(c, 0, RPPRTSTD_EMITTER_CREATE, ec, 0u);
        call(c, 0, RPPRTSTD_EMITTER_SETPCLASS, e, pc, 100);
        call(c, 0, RPPRTSTD_EMITTER_GETPROPOFFSET, e);
        return e;
    }
    s32 eoffset(u32 e, s32 id) {
        return prt_prop_offset(c, RpPrtStdEClass::propTab.get(c, RpPrtStdEmitter::emitterClass.get(c, e)), id);
    }
    u32 prop(u32 e, s32 id) { return e + (u32)eoffset(e, id); }
};
