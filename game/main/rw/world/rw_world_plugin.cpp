// The world plugin's attach, the sector and world modules with the world
// pipelines, the default-pipeline setters, the right-to-render extension
// data of worlds and sectors, the binary-world module and the plugin
// registration forwarders of the five world-family classes.
#include "game/main/rw/world/rpworld.h"

// Connects the world plugin to the engine and holds the small services around it. Attaching
// registers eight modules, each with an open and a close routine for the engine to call; the world
// module's pair also builds and releases the platform pipelines. Streamed rights data passes
// through pairs of globals: a read callback leaves an id and a data word there, and the world and
// sector stream readers clear the pair beforehand and pick it up afterwards. Plugin registration
// for the world classes runs through one helper that puts the class's registry ahead of the
// caller's arguments.
void rpw_error(EeCtx* c, u32 from, u32 code, u32 a) { rw_raise_for(c, from, 2, code, a); }

// ---- Attach and modules ------------------------------------------------------------------

namespace {

// The fields stand in the order RwEngineRegisterPlugin takes them: bytes of module storage, id,
// then the addresses of the open and close routines. A size of 0 asks for no storage, as in the
// sector and binary-world rows, whose routines only keep an open count.
struct ModuleRow {
    u32 size, id, open, close;
};
// Rows are registered from top to bottom, so moving one changes the order in which the modules
// reach the engine. The ids need not ascend: 0x50A stands before 0x507.
constexpr ModuleRow worldModules[8] = {
    {4, 0x501, addr_of::_rpMaterialOpen, addr_of::_rpMaterialClose},
    {48, 0x502, addr_of::_rpMeshOpen, addr_of::_rpMeshClose},
    {4, 0x503, addr_of::_rpGeometryOpen, addr_of::_rpGeometryClose},
    {8, 0x504, addr_of::_rpClumpOpen, addr_of::_rpClumpClose},
    {4, 0x505, addr_of::_rpLightOpen, addr_of::_rpLightClose},
    {0, 0x50A, addr_of::_rpSectorOpen, addr_of::_rpSectorClose},
    {12, 0x507, addr_of::_rpWorldModuleOpen, addr_of::_rpWorldModuleClose},
    {0, 0x50B, addr_of::_rpBinaryWorldOpen, addr_of::_rpBinaryWorldClose},
};

}  // namespace

// Answers 1 only when the eight registrations and the three attach steps after them succeed. The
// first of those steps to return 0 ends the attach, and the later ones are then not run.
GAME_FUNC(RpWorldPluginAttach, 0x19DDC0, SIZE_UNKNOWN) {
    enter(c, 0x19DDC0);
    // The results are ORed together so that one sign test covers the eight calls: a negative
    // result sets the top bit and no later OR can clear it. For example 0x40 | -1 is -1, while
    // 0x40 | 0x30 is 0x70 and passes. The loop does not stop at a failure, so the remaining
    // modules are still registered before the answer 0.
    s32 all = 0;
    for (const ModuleRow& m : worldModules)
        all |=
            call<s32>(c, addr_of::RpWorldPluginAttach, addr_of::RwEngineRegisterPlugin, m.size, m.id, m.open, m.close);
    if (all < 0) return ret(c, 0u);
    if (call<u32>(c, addr_of::RpWorldPluginAttach, addr_of::_rpWorldObjRegisterExtensions) == 0) return ret(c, 0u);
    if (call<u32>(c, addr_of::RpWorldPluginAttach, addr_of::_rpClumpRegisterExtensions) == 0) return ret(c, 0u);
    ret(c, call<u32>(c, addr_of::RpWorldPluginAttach, addr_of::_rxWorldDevicePluginAttach) != 0 ? 1u : 0u);
}

GAME_FUNC(_rpSectorOpen, 0x19D0A8, SIZE_UNKNOWN) {
    enter(c, 0x19D0A8);
    rpSectorOpenCount.set(c, add32(rpSectorOpenCount.get(c), 1));
    ret(c, arg(c, 0));
}

GAME_FUNC(_rpSectorClose, 0x19D0C0, SIZE_UNKNOWN) {
    enter(c, 0x19D0C0);
    rpSectorOpenCount.set(c, sub32(rpSectorOpenCount.get(c), 1));
    ret(c, arg(c, 0));
}

// Opens the pipelines first, then creates the free list, then sets up the registration list. The
// open count rises only after these steps, so a failed open leaves it unchanged. The instance
// comes back on success and 0 on failure.
GAME_FUNC(_rpWorldModuleOpen, 0x19ED78, SIZE_UNKNOWN) {
    enter(c, 0x19ED78);
    u32 instance = arg(c, 0);
    // The second argument is this module's offset in the engine's storage. It is recorded ahead of
    // the other steps, so the value is already in place while the pipelines are being opened.
    rpWorldModuleOffset.set(c, arg<s32>(c, 1));
    if (call<u32>(c, addr_of::_rpWorldModuleOpen, _rpWorldPipelineOpen) == 0) return ret(c, 0u);
    u32 g = rpw_world_globals(c);
    u32 list = call<u32>(c, addr_of::_rpWorldModuleOpen, RwFreeListCreateAndPreallocateSpace, 16, 8, 4, 1,
                         rpWorldRegFreeListStatic, 0x4000Bu);
    // Stored before it is tested, so a failed creation leaves 0 in the field, which
    // _rpWorldModuleClose takes to mean that there is no list to destroy.
    rpWorldModuleGlobals::regFreeList.set(c, g, list);
    if (list == 0) return ret(c, 0u);
    rpw_list_init(c, g + rpWorldModuleGlobals::regList);
    rpWorldModuleOpenCount.set(c, add32(rpWorldModuleOpenCount.get(c), 1));
    ret(c, instance);
}

GAME_FUNC(_rpWorldModuleClose, 0x19ED08, SIZE_UNKNOWN) {
    enter(c, 0x19ED08);
    u32 instance = arg(c, 0);
    u32 g = rpw_world_globals(c);
    // Clearing the field after the destroy keeps a repeated close from destroying the same list
    // twice.
    if (u32 list = rpWorldModuleGlobals::regFreeList.get(c, g)) {
        call(c, addr_of::_rpWorldModuleClose, RwFreeListDestroy, list);
        rpWorldModuleGlobals::regFreeList.set(c, g, 0);
    }
    call(c, addr_of::_rpWorldModuleClose, _rpWorldPipelineClose);
    rpWorldModuleOpenCount.set(c, sub32(rpWorldModuleOpenCount.get(c), 1));
    ret(c, instance);
}

namespace {
// Releases in the reverse of the order in which _rpWorldPipelineOpen creates. A failed open uses
// it as well as the close, so the four release calls run even when some of the creators were never
// reached.
void release_world_pipelines(EeCtx* c, u32 from) {
    call(c, from, addr_of::_rwfastIm3DPipesClose);
    call(c, from, addr_of::_rpDestroyPlatformWorldSectorPipelines);
    call(c, from, addr_of::_rpDestroyPlatformAtomicPipelines);
    call(c, from, addr_of::_rpDestroyPlatformMaterialPipelines);
}
}  // namespace

// Runs the four creators in order and stops at the first that returns 0, releasing what the
// earlier ones made before it answers 0 itself.
GAME_FUNC(_rpWorldPipelineOpen, 0x1A2330, SIZE_UNKNOWN) {
    enter(c, 0x1A2330);
    u32 p = rx_pipe_globals(c);
    // These nine words are cleared before the first creator runs. Should a creator fail, the words
    // not yet filled hold 0 rather than leftovers while the release calls run.
    for (u32 off : {92u, 60u, 64u, 68u, 72u, 76u, 80u, 84u, 88u}) st<u32>(c, p + off, 0);
    for (u32 fn : {addr_of::_rpCreatePlatformMaterialPipelines, addr_of::_rpCreatePlatformAtomicPipelines,
                   addr_of::_rpCreatePlatformWorldSectorPipelines, addr_of::_rwfastIm3DPipesOpen}) {
        if (call<u32>(c, addr_of::_rpWorldPipelineOpen, fn) == 0) {
            release_world_pipelines(c, addr_of::_rpWorldPipelineOpen);
            return ret(c, 0u);
        }
    }
    ret(c, 1u);
}

GAME_FUNC(_rpWorldPipelineClose, 0x1A23E0, SIZE_UNKNOWN) {
    enter(c, 0x1A23E0);
    release_world_pipelines(c, addr_of::_rpWorldPipelineClose);
}

GAME_FUNC(_rpWorldPipeAttach, 0x1A23D8, SIZE_UNKNOWN) {
    enter(c, 0x1A23D8);
    ret(c, 1u);
}

namespace {
// Takes the pipeline from the guest's first argument and sets the guest's return value, so the
// three setters only choose the two fields. A pipeline of 0 restores the platform's own, which is
// copied into the default field and returned. The platform field itself is never changed here, so
// the reset stays possible after several calls.
void set_default_pipeline(EeCtx* c, Field<u32> platform, Field<u32> store) {
    u32 pipe = arg(c, 0);
    u32 p = rx_pipe_globals(c);
    if (pipe == 0) pipe = platform.get(c, p);
    store.set(c, p, pipe);
    ret(c, pipe);
}
}  // namespace

GAME_FUNC(RpWorldSetDefaultSectorPipeline, 0x1A2418, SIZE_UNKNOWN) {
    enter(c, 0x1A2418);
    set_default_pipeline(c, RxPipelineGlobals::platformSectorPipeline, RxPipelineGlobals::defaultSectorPipeline);
}
GAME_FUNC(RpAtomicSetDefaultPipeline, 0x1A2448, SIZE_UNKNOWN) {
    enter(c, 0x1A2448);
    set_default_pipeline(c, RxPipelineGlobals::platformAtomicPipeline, RxPipelineGlobals::defaultAtomicPipeline);
}
GAME_FUNC(RpMaterialSetDefaultPipeline, 0x1A2478, SIZE_UNKNOWN) {
    enter(c, 0x1A2478);
    set_default_pipeline(c, RxPipelineGlobals::platformMaterialPipeline,
                         RxPipelineGlobals::defaultMaterialPipeline);
}

// ---- Right-to-render data ------------------------------------------------------------------
//
// The sub-chunk's id is read when the data holds at least 4 bytes, the data
// word only when it holds exactly 8; the rest of the declared length is
// skipped so that the registry finds the next sub-chunk where it lies.

namespace {

// Worked lengths: 8 reads both words; 12 reads the id and skips 8; 6 reads the id and skips 2; 2
// stores nothing and skips 2. A length below 4 leaves both globals as they were, and one other
// than 8 leaves the data word, so the caller must clear them before the registry's read. The
// stream is returned on success, 0 on a failed read or skip.
void read_rights(EeCtx* c, u32 from, Global<u32> id, Global<u32> extra) {
    u32 stream = arg(c, 0);
    s32 length = arg<s32>(c, 1);
    s32 taken = 0;
    if (length >= 4) {
        if (call<u32>(c, from, RwStreamReadInt32, stream, id.addr, 4) == 0) return ret(c, 0u);
        taken = 4;
        if (length == 8) {
            if (call<u32>(c, from, RwStreamReadInt32, stream, extra.addr, 4) == 0) return ret(c, 0u);
            taken = 8;
        }
    }
    // When the length equals what was taken, or is 0, the stream is not touched again.
    if (length > taken && call<u32>(c, from, RwStreamSkip, stream, (u32)(length - taken)) == 0) return ret(c, 0u);
    ret(c, stream);
}

// Writes the id and then the data word, 8 bytes in the order read_rights expects. The pipeline
// must be non-zero because both addresses are derived from it; size_rights reports 0 for a missing
// one.
void write_rights(EeCtx* c, u32 from, u32 pipeline) {
    u32 stream = arg(c, 0);
    if (call<u32>(c, from, RwStreamWriteInt32, stream, RxPipeline::pluginId.at(pipeline), 4) == 0 ||
        call<u32>(c, from, RwStreamWriteInt32, stream, RxPipeline::pluginData.at(pipeline), 4) == 0)
        return ret(c, 0u);
    ret(c, stream);
}

// The pipeline is tested before its id is loaded, so a world, sector or atomic without one gives
// 0. The other answer, 8, is the one length at which read_rights also takes the data word.
void size_rights(EeCtx* c, u32 pipeline) {
    ret(c, pipeline && RxPipeline::pluginId.get(c, pipeline) ? 8u : 0u);
}

}  // namespace

GAME_FUNC(_rpReadWorldRights, 0x18B728, SIZE_UNKNOWN) {
    enter(c, 0x18B728);
    read_rights(c, addr_of::_rpReadWorldRights, _rpWorldRightsPluginId, _rpWorldRightsExtraData);
}
// The write callbacks find their object in the third argument, after the stream and the length,
// while the size callbacks find it in the first.
GAME_FUNC(_rpWriteWorldRights, 0x18B798, SIZE_UNKNOWN) {
    enter(c, 0x18B798);
    write_rights(c, addr_of::_rpWriteWorldRights, RpWorld::pipeline.get(c, arg(c, 2)));
}
GAME_FUNC(_rpSizeWorldRights, 0x18B800, SIZE_UNKNOWN) {
    enter(c, 0x18B800);
    size_rights(c, RpWorld::pipeline.get(c, arg(c, 0)));
}
GAME_FUNC(_rpReadSectRights, 0x18B828, SIZE_UNKNOWN) {
    enter(c, 0x18B828);
    read_rights(c, addr_of::_rpReadSectRights, _rpSectorRightsPluginId, _rpSectorRightsExtraData);
}
GAME_FUNC(_rpWriteSectRights, 0x18B898, SIZE_UNKNOWN) {
    enter(c, 0x18B898);
    write_rights(c, addr_of::_rpWriteSectRights, RpWorldSector::pipeline.get(c, arg(c, 2)));
}
GAME_FUNC(_rpSizeSectRights, 0x18B900, SIZE_UNKNOWN) {
    enter(c, 0x18B900);
    size_rights(c, RpWorldSector::pipeline.get(c, arg(c, 0)));
}
GAME_FUNC(_rpReadAtomicRights, 0x18D918, SIZE_UNKNOWN) {
    enter(c, 0x18D918);
    read_rights(c, addr_of::_rpReadAtomicRights, _rpAtomicRightsPluginId, _rpAtomicRightsExtraData);
}
GAME_FUNC(_rpWriteAtomicRights, 0x18D988, SIZE_UNKNOWN) {
    enter(c, 0x18D988);
    write_rights(c, addr_of::_rpWriteAtomicRights, RpAtomic::pipeline.get(c, arg(c, 2)));
}
GAME_FUNC(_rpSizeAtomicRights, 0x18D9F0, SIZE_UNKNOWN) {
    enter(c, 0x18D9F0);
    size_rights(c, RpAtomic::pipeline.get(c, arg(c, 0)));
}

GAME_FUNC(_rpBinaryWorldOpen, 0x18B6F8, SIZE_UNKNOWN) {
    enter(c, 0x18B6F8);
    _rpBinaryWorldOpenCount.set(c, add32(_rpBinaryWorldOpenCount.get(c), 1));
    ret(c, arg(c, 0));
}
GAME_FUNC(_rpBinaryWorldClose, 0x18B710, SIZE_UNKNOWN) {
    enter(c, 0x18B710);
    _rpBinaryWorldOpenCount.set(c, sub32(_rpBinaryWorldOpenCount.get(c), 1));
    ret(c, arg(c, 0));
}

// ---- Plugin registration forwarders ----------------------------------------------------------
//
// Each passes its arguments on after its class's registry record and
// returns the registry operation's result.

namespace {
// Supports 1, 2, 4 or 5 arguments; the default case stands for five, so a new count needs its own
// case.
void forward(EeCtx* c, u32 from, u32 registry, u32 op, int nargs) {
    u32 a[5];
    // The arguments are copied out before the call, because the call puts the registry in first
    // place and moves each of them one position along.
    for (int i = 0; i < nargs; i++) a[i] = arg(c, i);
    s32 r;
    switch (nargs) {
    case 1: r = call<s32>(c, from, op, registry, a[0]); break;
    case 2: r = call<s32>(c, from, op, registry, a[0], a[1]); break;
    case 4: r = call<s32>(c, from, op, registry, a[0], a[1], a[2], a[3]); break;
    default: r = call<s32>(c, from, op, registry, a[0], a[1], a[2], a[3], a[4]); break;
    }
    ret(c, r);
}
}  // namespace

// The address serves twice, as the function's own and as the caller address handed on with the
// call. The last parameter counts the arguments that follow the registry, not the registry itself.
#define RPW_FORWARD(name, addr, registry, op, n) \
    GAME_FUNC(name, addr, SIZE_UNKNOWN) {        \
        enter(c, addr);                          \
        forward(c, addr, registry, op, n);       \
    }
// Answers 1 without consulting a registry or an argument.
#define RPW_VALIDATE(name, addr)          \
    GAME_FUNC(name, addr, SIZE_UNKNOWN) { \
        enter(c, addr);                   \
        ret(c, 1u);                       \
    }

// The count in each row must match its operation: 5 to add a plugin, 4 for its stream callbacks, 2
// for the always and rights callbacks, 1 for the offset lookup. Clumps and lights have no rights
// setter in this table; atomics, sectors and worlds do.
RPW_FORWARD(RpAtomicRegisterPlugin, 0x18E608, rpAtomicRegistry, addr_of::_rwPluginRegistryAddPlugin, 5)
RPW_FORWARD(RpAtomicRegisterPluginStream, 0x18E698, rpAtomicRegistry, addr_of::_rwPluginRegistryAddPluginStream, 4)
RPW_FORWARD(RpAtomicSetStreamAlwaysCallBack, 0x18E6D0, rpAtomicRegistry, addr_of::_rwPluginRegistryAddPlgnStrmlwysCB, 2)
RPW_FORWARD(RpAtomicSetStreamRightsCallBack, 0x18E6F8, rpAtomicRegistry, addr_of::_rwPluginRegistryAddPlgnStrmRightsCB,
            2)
RPW_FORWARD(RpAtomicGetPluginOffset, 0x18E780, rpAtomicRegistry, addr_of::_rwPluginRegistryGetPluginOffset, 1)
RPW_VALIDATE(RpAtomicValidatePlugins, 0x18E7D0)
RPW_FORWARD(RpClumpRegisterPlugin, 0x18E650, rpClumpRegistry, addr_of::_rwPluginRegistryAddPlugin, 5)
RPW_FORWARD(RpClumpRegisterPluginStream, 0x18E720, rpClumpRegistry, addr_of::_rwPluginRegistryAddPluginStream, 4)
RPW_FORWARD(RpClumpSetStreamAlwaysCallBack, 0x18E758, rpClumpRegistry, addr_of::_rwPluginRegistryAddPlgnStrmlwysCB, 2)
RPW_FORWARD(RpClumpGetPluginOffset, 0x18E7A8, rpClumpRegistry, addr_of::_rwPluginRegistryGetPluginOffset, 1)
RPW_VALIDATE(RpClumpValidatePlugins, 0x18E7D8)
RPW_FORWARD(RpLightRegisterPlugin, 0x191EA8, rpLightRegistry, addr_of::_rwPluginRegistryAddPlugin, 5)
RPW_FORWARD(RpLightRegisterPluginStream, 0x191EF0, rpLightRegistry, addr_of::_rwPluginRegistryAddPluginStream, 4)
RPW_FORWARD(RpLightSetStreamAlwaysCallBack, 0x191F28, rpLightRegistry, addr_of::_rwPluginRegistryAddPlgnStrmlwysCB, 2)
RPW_FORWARD(RpLightGetPluginOffset, 0x191F50, rpLightRegistry, addr_of::_rwPluginRegistryGetPluginOffset, 1)
RPW_VALIDATE(RpLightValidatePlugins, 0x191F78)
RPW_FORWARD(RpWorldSectorRegisterPlugin, 0x19D148, rpWorldSectorRegistry, addr_of::_rwPluginRegistryAddPlugin, 5)
RPW_FORWARD(RpWorldSectorRegisterPluginStream, 0x19D190, rpWorldSectorRegistry,
            addr_of::_rwPluginRegistryAddPluginStream, 4)
RPW_FORWARD(RpWorldSectorSetStreamAlwaysCallBack, 0x19D1C8, rpWorldSectorRegistry,
            addr_of::_rwPluginRegistryAddPlgnStrmlwysCB, 2)
RPW_FORWARD(RpWorldSectorSetStreamRightsCallBack, 0x19D1F0, rpWorldSectorRegistry,
            addr_of::_rwPluginRegistryAddPlgnStrmRightsCB, 2)
RPW_FORWARD(RpWorldSectorGetPluginOffset, 0x19D218, rpWorldSectorRegistry, addr_of::_rwPluginRegistryGetPluginOffset, 1)
RPW_VALIDATE(RpWorldSectorValidatePlugins, 0x19D240)
RPW_FORWARD(RpWorldRegisterPlugin, 0x19EB20, rpWorldRegistry, addr_of::_rwPluginRegistryAddPlugin, 5)
RPW_FORWARD(RpWorldRegisterPluginStream, 0x19EB68, rpWorldRegistry, addr_of::_rwPluginRegistryAddPluginStream, 4)
RPW_FORWARD(RpWorldSetStreamAlwaysCallBack, 0x19EBA0, rpWorldRegistry, addr_of::_rwPluginRegistryAddPlgnStrmlwysCB, 2)
RPW_FORWARD(RpWorldSetStreamRightsCallBack, 0x19EBC8, rpWorldRegistry, addr_of::_rwPluginRegistryAddPlgnStrmRightsCB, 2)
RPW_FORWARD(RpWorldGetPluginOffset, 0x19EBF0, rpWorldRegistry, addr_of::_rwPluginRegistryGetPluginOffset, 1)
RPW_VALIDATE(RpWorldValidatePlugins, 0x19EC18)
