// The platform default pipelines: the PDS pipes 0x1001-0x1003 fetched when
// the world's pipeline module opens, kept as the platform material, atomic
// and world-sector pipelines, made the defaults, and put back as defaults
// when the module closes.
#include "game/main/rw/ps2all/ps2all.h"

namespace {

using G = RxPipelineGlobals;

// Shared by the three creators: fetches a pipe by its identifier, keeps it in the given global
// slot and passes it to the given setter. The calls are made under the address of the creator,
// given as the first argument.
void create(EeCtx* c, u32 at, u32 id, Field<u32> slot, u32 setter, u32 text) {
    u32 pipe = call<u32>(c, at, addr_of::RpPDSGetPipe, id);
    // Stored even when the fetch gave 0, so the matching getter then returns 0 too.
    slot.set(c, rx_pipe_globals(c), pipe);
    if (pipe == 0) {
        // With no pipe, the default is explicitly set to 0 before the error is raised.
        call(c, at, setter, 0u);
        GuestFrame frame(c, 8);
        u32 rec = frame.addr(0);
        RwErrorRec::pluginId.set(c, rec, 2);
        RwErrorRec::code.set(c, rec, call<s32>(c, at, addr_of::_rwerror, 0x80000006u, text));
        call(c, at, addr_of::RwErrorSet, rec);
    } else {
        call(c, at, setter, pipe);
    }
    // The result is 1 even after a failed fetch; a caller learns of the failure from the error
    // record or from the getter. It also serves as the creators' own result, which is why they set
    // none.
    ret(c, 1u);
}

}  // namespace

GAME_FUNC(RpMaterialSkyGetPS2AllMatPipeline, 0x1AB030, 24) {
    enter(c, 0x1AB030);
    ret(c, G::platformMaterialPipeline.get(c, rx_pipe_globals(c)));
}

GAME_FUNC(RpAtomicSkyGetPS2AllPipeline, 0x1AB048, 24) {
    enter(c, 0x1AB048);
    ret(c, G::platformAtomicPipeline.get(c, rx_pipe_globals(c)));
}

GAME_FUNC(RpWorldSectorSkyGetPS2AllPipeline, 0x1AB060, 24) {
    enter(c, 0x1AB060);
    ret(c, G::platformSectorPipeline.get(c, rx_pipe_globals(c)));
}

GAME_FUNC(_rpCreatePlatformMaterialPipelines, 0x1AB078, 124) {
    enter(c, 0x1AB078);
    create(c, addr_of::_rpCreatePlatformMaterialPipelines, 0x1001, G::platformMaterialPipeline,
           addr_of::RpMaterialSetDefaultPipeline, 0x3BB740);
}

GAME_FUNC(_rpCreatePlatformWorldSectorPipelines, 0x1AB0F8, 124) {
    enter(c, 0x1AB0F8);
    create(c, addr_of::_rpCreatePlatformWorldSectorPipelines, 0x1003, G::platformSectorPipeline,
           addr_of::RpWorldSetDefaultSectorPipeline, 0x3BB758);
}

GAME_FUNC(_rpCreatePlatformAtomicPipelines, 0x1AB178, 124) {
    enter(c, 0x1AB178);
    create(c, addr_of::_rpCreatePlatformAtomicPipelines, 0x1002, G::platformAtomicPipeline,
           addr_of::RpAtomicSetDefaultPipeline, 0x3BB770);
}

// Passes 0 to the setter and does not touch the slot in the pipeline globals, as do the two
// functions below.
GAME_FUNC(_rpDestroyPlatformMaterialPipelines, 0x1AB1F8, 28) {
    enter(c, 0x1AB1F8);
    call(c, addr_of::_rpDestroyPlatformMaterialPipelines, addr_of::RpMaterialSetDefaultPipeline, 0u);
}

GAME_FUNC(_rpDestroyPlatformAtomicPipelines, 0x1AB218, 28) {
    enter(c, 0x1AB218);
    call(c, addr_of::_rpDestroyPlatformAtomicPipelines, addr_of::RpAtomicSetDefaultPipeline, 0u);
}

GAME_FUNC(_rpDestroyPlatformWorldSectorPipelines, 0x1AB238, 28) {
    enter(c, 0x1AB238);
    call(c, addr_of::_rpDestroyPlatformWorldSectorPipelines, addr_of::RpWorldSetDefaultSectorPipeline, 0u);
}
