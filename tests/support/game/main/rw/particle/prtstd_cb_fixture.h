// The fixture of the standard particle callbacks: the particle fixture with the
// plugin attached and the callbacks built here put back in place of the
// fixture's recording fakes at their addresses, plus builders of standard
// classes and emitters.
#pragma once
#include "support/game/main/rw/particle/particle_fixture.h"
// (after the fixture)
#include "game/main/rw/particle/prtstd_cb.h"

class PrtStdCbFixture : public ParticleFixture {
protected:
    static constexpr u32 FRAME_LTM_OFFSET = 0x50;
    std::vector<u32> textures_destroyed;

    void SetUp() override {
        ParticleFixture::SetUp();
        attach();
        real(addr_of::RpPrtStdPClassStdSetupSkyCB, RpPrtStdPClassStdSetupSkyCB);
        real(addr_of::RpPrtStdEmitterStdCreateCB, RpPrtStdEmitterStdCreateCB);
        real(addr_of::RpPrtStdEmitterStdDestroyCB, RpPrtStdEmitterStdDestroyCB);
        real(addr_of::RpPrtStdEmitterStdCloneCB, RpPrtStdEmitterStdCloneCB);
        real(addr_of::RpPrtStdEmitterStdBeginUpdateCB, RpPrtStdEmitterStdBeginUpdateCB);
        real(addr_of::RpPrtStdEmitterStdEndUpdateCB, RpPrtStdEmitterStdEndUpdateCB);
        real(addr_of::RpPrtStdEmitterStdRenderCB, RpPrtStdEmitterStdRenderCB);
        real(addr_of::RpPrtStdEmitterStdStreamReadCB, RpPrtStdEmitterStdStreamReadCB);
        real(addr_of::RpPrtStdEmitterStdStreamWriteCB, RpPrtStdEmitterStdStreamWriteCB);
        real(addr_of::RpPrtStdEmitterStdStreamGetSizeCB, RpPrtStdEmitterStdStreamGetSizeCB);
        real(addr_of::RpPrtStdParticleStdUpdateCB, RpPrtStdParticleStdUpdateCB);
        real(addr_of::RpPrtStdEmitterStdEmitCB, RpPrtStdEmitterStdEmitCB);
        // The frame's matrix, and a texture release that only logs.
        fake(
            addr_of::RwFrameGetLTM, [](EeCtx* c) { ret(c, arg(c, 0) + FRAME_LTM_OFFSET); }, "RwFrameGetLTM");
        fake(
            addr_of::RwTextureDestroy,
            [this](EeCtx* c) {
                u32 t = arg(c, 0);
                textures_destroyed.push_back(t);
                RwTexture::refCount.set(c, t, RwTexture::refCount.get(c, t) - 1);
                ret(c, 1);
            },
            "RwTextureDestroy");
        calls.clear();
    }
    void real(u32 addr, void (*fn)(EeCtx*)) { fake(addr, [fn](EeCtx* c) { fn(c); }, "built"); }

    // A standard emitter of emitter flags `ef` whose particle class has the
    // particle flags `pf`, the offset cache refreshed for it.
    u32 std_emitter(u32 ef, u32 pf = 0x02) {
        u32 ec = call<u32>(c, 0, addr_of::RpPrtStdEClassStdCreate, ef);
        u32 pc = call<u32>(c, 0, addr_of::RpPrtStdPClassStdCreate, pf);
        u32 e = call<u32>(c, 0, addr_of::RpPrtStdEmitterCreate, ec, 0u);
        call(c, 0, addr_of::RpPrtStdEmitterSetPClass, e, pc, 100);
        call(c, 0, addr_of::_rpPrtStdEmitterGetPropOffset, e);
        return e;
    }
    s32 eoffset(u32 e, s32 id) {
        return prt_prop_offset(c, RpPrtStdEClass::propTab.get(c, RpPrtStdEmitter::emitterClass.get(c, e)), id);
    }
    u32 prop(u32 e, s32 id) { return e + (u32)eoffset(e, id); }
};
