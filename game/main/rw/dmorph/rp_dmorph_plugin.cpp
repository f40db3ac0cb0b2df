// The delta-morph plugin: its engine part, the geometry and atomic
// extensions it registers, and the material callback of the pipeline
// set-up.
#include "game/main/rw/dmorph/rpdmorph.h"

using namespace rw_dmorph_ext;

GAME_FUNC(RpDMorphPluginAttach, 0x140380, SIZE_UNKNOWN) {
    enter(c, 0x140380);
    if (call<s32>(c, addr_of::RpDMorphPluginAttach, 0x1B9B98u, 0, rpDMORPHPLUGIN, 0x1403D8u, 0x140418u) < 0)
        return ret(c, 0);
    if (call<s32>(c, addr_of::RpDMorphPluginAttach, 0x13EDB8u) == 0) return ret(c, 0);
    ret(c, call<s32>(c, addr_of::RpDMorphPluginAttach, 0x13FDE8u) != 0 ? 1 : 0);
}

GAME_FUNC(_rpDMorphGeometryPluginAttach, 0x13EDB8, SIZE_UNKNOWN) {
    enter(c, 0x13EDB8);
    s32 off = call<s32>(c, addr_of::_rpDMorphGeometryPluginAttach, 0x1913F8u, 4, rpDMORPHPLUGIN, 0x13F210u, 0x13F228u,
                        0x13F280u);
    rpDMorphGeometryExtOffset.set(c, off);
    if (off < 0) return ret(c, 0);
    ret(c, call<s32>(c, addr_of::_rpDMorphGeometryPluginAttach, 0x191440u, rpDMORPHPLUGIN, 0x13DCD8u, 0x13E038u,
                     0x13F288u) >= 0
               ? 1
               : 0);
}

GAME_FUNC(_rpDMorphAtomicPluginAttach, 0x13FDE8, SIZE_UNKNOWN) {
    enter(c, 0x13FDE8);
    s32 off = call<s32>(c, addr_of::_rpDMorphAtomicPluginAttach, addr_of::RpAtomicRegisterPlugin,
                        (s32)RP_DMORPH_ATOMIC_EXT_SIZE, rpDMORPHPLUGIN, 0x140170u, 0x140190u, 0x140200u);
    rpDMorphAtomicExtOffset.set(c, off);
    if (off < 0) return ret(c, 0);
    call(c, addr_of::_rpDMorphAtomicPluginAttach, addr_of::RpAtomicSetStreamAlwaysCallBack, rpDMORPHPLUGIN, 0x140320u);
    call(c, addr_of::_rpDMorphAtomicPluginAttach, addr_of::RpAtomicSetStreamRightsCallBack, rpDMORPHPLUGIN,
         addr_of::_rpDMorphAtomicRightsCallBack);
    ret(c, 1);
}

GAME_FUNC(_rpDMorphEngineOpen, 0x1403D8, SIZE_UNKNOWN) {
    enter(c, 0x1403D8);
    u32 obj = arg(c, 0);
    if (rpDMorphOpenCount.get(c) == 0) call(c, 0x1403D8, 0x140458u);
    rpDMorphOpenCount.set(c, rpDMorphOpenCount.get(c) + 1);
    ret(c, obj);
}

GAME_FUNC(_rpDMorphEngineClose, 0x140418, SIZE_UNKNOWN) {
    enter(c, 0x140418);
    u32 obj = arg(c, 0);
    rpDMorphOpenCount.set(c, rpDMorphOpenCount.get(c) - 1);
    if (rpDMorphOpenCount.get(c) == 0) call(c, 0x140418, 0x140460u);
    ret(c, obj);
}

GAME_FUNC(_rpDMorphPipelinesCreate, 0x140458, SIZE_UNKNOWN) {
    enter(c, 0x140458);
    ret(c, 1);
}
GAME_FUNC(_rpDMorphPipelinesDestroy, 0x140460, SIZE_UNKNOWN) {
    enter(c, 0x140460);
    ret(c, 1);
}

GAME_FUNC(_rpDMorphMaterialSetPipeline, 0x1404C8, SIZE_UNKNOWN) {
    enter(c, 0x1404C8);
    u32 m = arg(c, 0);
    RpMaterial::pipeline.set(c, m, arg(c, 1));
    ret(c, m);
}
