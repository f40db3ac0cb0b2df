// The delta-morph plugin: its engine part, the geometry and atomic
// extensions it registers, and the material callback of the pipeline
// set-up.
#include "game/main/rw/dmorph/rpdmorph.h"

GAME_FUNC(RpDMorphPluginAttach, 0x140380, SIZE_UNKNOWN) {
    enter(c, 0x140380);
    // The engine part is registered first, then the geometry and atomic extensions. The first
    // failure ends the call with 0, and parts already registered stay registered.
    if (call<s32>(c, addr_of::RpDMorphPluginAttach, addr_of::RwEngineRegisterPlugin, 0, rpDMORPHPLUGIN,
                  addr_of::_rpDMorphEngineOpen, addr_of::_rpDMorphEngineClose) < 0)
        return ret(c, 0);
    if (call<s32>(c, addr_of::RpDMorphPluginAttach, addr_of::_rpDMorphGeometryPluginAttach) == 0) return ret(c, 0);
    ret(c, call<s32>(c, addr_of::RpDMorphPluginAttach, addr_of::_rpDMorphAtomicPluginAttach) != 0 ? 1 : 0);
}

GAME_FUNC(_rpDMorphGeometryPluginAttach, 0x13EDB8, SIZE_UNKNOWN) {
    enter(c, 0x13EDB8);
    // Each geometry gets only 4 bytes, a slot for the address of its delta-morph data, which is 0
    // when it has none. The returned offset locates that slot.
    s32 off = call<s32>(c, addr_of::_rpDMorphGeometryPluginAttach, addr_of::RpGeometryRegisterPlugin, 4, rpDMORPHPLUGIN,
                        addr_of::_rpDMorphGeometryExtConstruct, addr_of::_rpDMorphGeometryExtDestruct,
                        addr_of::_rpDMorphGeometryExtCopy);
    rpDMorphGeometryExtOffset.set(c, off);
    // A negative offset means registration failed, so the stream callbacks are not tried.
    if (off < 0) return ret(c, 0);
    ret(c, call<s32>(c, addr_of::_rpDMorphGeometryPluginAttach, addr_of::RpGeometryRegisterPluginStream, rpDMORPHPLUGIN,
                     addr_of::_rpDMorphGeometryExtRead, addr_of::_rpDMorphGeometryExtWrite,
                     addr_of::_rpDMorphGeometryExtSize) >= 0
               ? 1
               : 0);
}

GAME_FUNC(_rpDMorphAtomicPluginAttach, 0x13FDE8, SIZE_UNKNOWN) {
    enter(c, 0x13FDE8);
    s32 off = call<s32>(c, addr_of::_rpDMorphAtomicPluginAttach, addr_of::RpAtomicRegisterPlugin,
                        (s32)RP_DMORPH_ATOMIC_EXT_SIZE, rpDMORPHPLUGIN, addr_of::_rpDMorphAtomicExtConstruct,
                        addr_of::_rpDMorphAtomicExtDestruct, addr_of::_rpDMorphAtomicExtCopy);
    // The offset is stored before it is checked, so after a failure the variable holds the
    // negative value and must not be used to reach an extension.
    rpDMorphAtomicExtOffset.set(c, off);
    if (off < 0) return ret(c, 0);
    // Success is decided by the extension's registration alone; the results of these two callback
    // registrations are not looked at.
    call(c, addr_of::_rpDMorphAtomicPluginAttach, addr_of::RpAtomicSetStreamAlwaysCallBack, rpDMORPHPLUGIN,
         addr_of::_rpDMorphAtomicExtAlways);
    call(c, addr_of::_rpDMorphAtomicPluginAttach, addr_of::RpAtomicSetStreamRightsCallBack, rpDMORPHPLUGIN,
         addr_of::_rpDMorphAtomicRightsCallBack);
    ret(c, 1);
}

GAME_FUNC(_rpDMorphEngineOpen, 0x1403D8, SIZE_UNKNOWN) {
    enter(c, 0x1403D8);
    u32 obj = arg(c, 0);
    // Opens are counted so that only the first creates the pipelines. The test comes before the
    // increment here and after the decrement in _rpDMorphEngineClose, which pairs one create with
    // one destroy: two opens need two closes.
    if (rpDMorphOpenCount.get(c) == 0) call(c, addr_of::_rpDMorphEngineOpen, addr_of::_rpDMorphPipelinesCreate);
    rpDMorphOpenCount.set(c, rpDMorphOpenCount.get(c) + 1);
    ret(c, obj);
}

GAME_FUNC(_rpDMorphEngineClose, 0x140418, SIZE_UNKNOWN) {
    enter(c, 0x140418);
    u32 obj = arg(c, 0);
    rpDMorphOpenCount.set(c, rpDMorphOpenCount.get(c) - 1);
    if (rpDMorphOpenCount.get(c) == 0) call(c, addr_of::_rpDMorphEngineClose, addr_of::_rpDMorphPipelinesDestroy);
    ret(c, obj);
}

GAME_FUNC(_rpDMorphPipelinesCreate, 0x140458, SIZE_UNKNOWN) {
    enter(c, 0x140458);
    // There is nothing to build here, so the call only reports success; the destroy routine
    // likewise has nothing to release.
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
    // Handing the material back follows the RenderWare convention for per-material callbacks,
    // where a null result ends the iteration.
    ret(c, m);
}
