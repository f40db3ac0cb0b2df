// The delta-morph atomic type: an atomic read with the delta-morph
// right-to-render entry gets back the render callback the delta-morph
// plug-in saved and is drawn through the pre-built delta-morph pipes.
#include "game/main/rw/anim/rtanim.h"
#include "game/main/rw/dmorph/rpdmorph.h"

GAME_FUNC(_rpDMorphAtomicRightsCallBack, 0x140360, 32) {
    enter(c, 0x140360);
    call(c, addr_of::_rpDMorphAtomicRightsCallBack, RpDMorphAtomicSetType, arg(c, 0), 1u);
    ret(c, 1);
}

GAME_FUNC(RpDMorphAtomicSetType, 0x13FE80, 56) {
    enter(c, 0x13FE80);
    u32 atomic = arg(c, 0);
    u32 ext = rp_dmorph_atomic_ext(c, atomic);
    if (u32 saved = ld<u32>(c, ext + 8)) {
        st<u32>(c, atomic + 72, saved);
        st<u32>(c, ext + 8, 0);
    }
    ret(c, call<u32>(c, addr_of::RpDMorphAtomicSetType, _rpDMorphPipelinesAttach, atomic));
}

GAME_FUNC(_rpDMorphPipelinesAttach, 0x140468, 92) {
    enter(c, 0x140468);
    u32 atomic = arg(c, 0);
    u32 geometry = ld<u32>(c, atomic + 24);
    u32 pipe = call<u32>(c, addr_of::_rpDMorphPipelinesAttach, addr_of::RpPDSGetPipe, PDS_PIPE_DMORPH_MATERIAL);
    call(c, addr_of::_rpDMorphPipelinesAttach, addr_of::RpGeometryForAllMaterials, geometry,
         addr_of::_rpDMorphMaterialSetPipeline, pipe);
    st<u32>(c, atomic + 108,
            call<u32>(c, addr_of::_rpDMorphPipelinesAttach, addr_of::RpPDSGetPipe, PDS_PIPE_DMORPH_ATOMIC));
    ret(c, atomic);
}
