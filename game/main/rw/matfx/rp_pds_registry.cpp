// The registry of pre-built PS2 pipes: declarations kept by pipe id in
// registration order, their pipelines built at the first engine open (the
// material pipes first, so that an object pipe finds the material pipe it
// groups its meshes with) and destroyed at the last close; and the PDS
// plug-in that ties it to the engine and to streamed right-to-render data.
#include "game/guest_memory.h"
#include "game/main/rw/matfx/rpmatfx.h"

using R = PDSRegistry;
using E = PDSRegistryEntry;

namespace {

// The address is good only until the array grows, since reallocation may move it. Keep the index,
// not the address, wherever a pipe could be added in between.
u32 entry_at(EeCtx* c, u32 reg, s32 i) { return R::entries.get(c, reg) + PDS_ENTRY_SIZE * (u32)i; }

// The object template's material pipeline from the entry its material pipe
// id names (left as it was when none does).
void resolve(EeCtx* c, u32 reg, u32 entry) {
    u32 tpl = E::pipeTemplate.get(c, entry);
    u32 mat = E::matPipeID.get(c, entry);
    // Id 0 stands for no material pipe, so the template's pointer is cleared and the search is
    // skipped.
    if (mat == 0) return RpPDSObjPipeTemplate::matPipe.set(c, tpl, 0);
    for (s32 i = 0; i < R::count.get(c, reg); i++) {
        u32 e = entry_at(c, reg, i);
        if (E::pipeID.get(c, e) == mat) return RpPDSObjPipeTemplate::matPipe.set(c, tpl, E::pipeline.get(c, e));
    }
}

void store_pipeline(EeCtx* c, u32 entry, u32 pipeline) {
    E::pipeline.set(c, entry, pipeline);
    // Replaces the plug-in data the builder took from the template with the pipe's id, so the id
    // can be read back from the pipeline. A pipeline of 0 is stored as it is and marks the entry
    // as not built.
    if (pipeline) RxPipelinePDS::pluginData.set(c, pipeline, E::pipeID.get(c, entry));
}

}  // namespace

GAME_FUNC(PDSRegistrySetup, 0x147000, 100) {
    enter(c, 0x147000);
    u32 reg = arg(c, 0);
    s32 cap = arg<s32>(c, 1);
    // A capacity of 0 asks for the default. A negative or huge one allocates nothing, which leaves
    // a registry that refuses additions.
    if (cap == 0) cap = RPPDS_DEFAULT_CAPACITY;
    u32 array = cap > 0 && cap < 0x1000000
                    ? rtanim_alloc(c, addr_of::PDSRegistrySetup, (u32)cap * PDS_ENTRY_SIZE, RPPDS_REGISTRY_HINT)
                    : 0;
    R::entries.set(c, reg, array);
    R::capacity.set(c, reg, array ? cap : 0);  // no array, no room
    R::count.set(c, reg, 0);
    R::created.set(c, reg, 0);
    ret(c, reg);
}

// Returns the registry, or 0 if the id is taken or there is no memory. Before the pipes are
// created an entry is only recorded; afterwards its pipeline is built on the spot.
GAME_FUNC(PDSRegistryAddPipe, 0x146CA0, 516) {
    enter(c, 0x146CA0);
    u32 reg = arg(c, 0), desc = arg(c, 1);
    s32 n = R::count.get(c, reg);
    u32 id = ld<u32>(c, desc + 8);
    for (s32 i = 0; i < n; i++) {
        if (E::pipeID.get(c, entry_at(c, reg, i)) == id) {
            rtanim_error(c, addr_of::PDSRegistryAddPipe, RPPDS_PLUGIN, 2);
            return ret(c, 0);
        }
    }
    if (R::entries.get(c, reg) == 0) return ret(c, 0);  // nothing to write into
    // Doubles the room when full, for instance from 4 entries to 8. The count cannot be 0 at this
    // point, because a registry with an array has a capacity of at least 1, so doubling really
    // makes room.
    if (n >= R::capacity.get(c, reg)) {
        s32 cap = 2 * n;
        u32 grown = call<u32>(c, addr_of::PDSRegistryAddPipe, rwReallocFn.get(c), R::entries.get(c, reg),
                              (u32)cap * PDS_ENTRY_SIZE, RPPDS_REGISTRY_HINT);
        // Capacity and array pointer change only after the reallocation has worked, so a failure
        // leaves the registry consistent.
        if (!grown) return ret(c, 0);  // the old array stays as it was
        R::capacity.set(c, reg, cap);
        R::entries.set(c, reg, grown);
    }
    u32 e = entry_at(c, reg, n);
    copy_words(c, e, desc, 16);
    E::pipeline.set(c, e, 0);
    R::count.set(c, reg, n + 1);
    if (R::created.get(c, reg) == 0) return ret(c, reg);
    u32 kind = E::kind.get(c, e);
    if (kind == PDS_KIND_MATERIAL) {
        store_pipeline(c, e,
                       call<u32>(c, addr_of::PDSRegistryAddPipe, RpPDSSkyMatPipeCreate, E::pipeTemplate.get(c, e)));
    } else if (kind == PDS_KIND_OBJECT) {
        // Must come before the build, which reads matPipe from the template. Nothing resolves an
        // object pipe again later, so a pipe added at this stage needs its material pipe
        // registered first.
        resolve(c, reg, e);
        store_pipeline(c, e,
                       call<u32>(c, addr_of::PDSRegistryAddPipe, RpPDSSkyObjPipeCreate, E::pipeTemplate.get(c, e)));
    } else {
        // The entry stays in the registry with no pipeline, and the caller still gets the registry
        // back.
        rtanim_error(c, addr_of::PDSRegistryAddPipe, RPPDS_PLUGIN, 1);
    }
    ret(c, reg);
}

// Gives the entry, not the pipeline, found by a linear search. Ids are unique because
// PDSRegistryAddPipe turns duplicates away.
GAME_FUNC(PDSRegistryGetPipe, 0x147100, 228) {
    enter(c, 0x147100);
    u32 reg = arg(c, 0), id = arg(c, 1);
    for (s32 i = 0; i < R::count.get(c, reg); i++) {
        u32 e = entry_at(c, reg, i);
        if (E::pipeID.get(c, e) == id) return ret(c, e);
    }
    ret(c, 0);
}

// Two passes over the same entries: objects may be registered before the materials they name, so
// no object pipe is built until the first pass has been through them all. Builders that fail leave
// 0 in their entry, and the loop carries on.
GAME_FUNC(PDSRegistryCreatePipes, 0x146EA8, 340) {
    enter(c, 0x146EA8);
    u32 reg = arg(c, 0);
    for (s32 i = 0; i < R::count.get(c, reg); i++) {
        u32 e = entry_at(c, reg, i);
        if (E::kind.get(c, e) == PDS_KIND_MATERIAL)
            store_pipeline(
                c, e, call<u32>(c, addr_of::PDSRegistryCreatePipes, RpPDSSkyMatPipeCreate, E::pipeTemplate.get(c, e)));
        preempt(c);
    }
    for (s32 i = 0; i < R::count.get(c, reg); i++) {
        u32 e = entry_at(c, reg, i);
        if (E::kind.get(c, e) == PDS_KIND_OBJECT) {
            resolve(c, reg, e);
            store_pipeline(
                c, entry_at(c, reg, i),
                call<u32>(c, addr_of::PDSRegistryCreatePipes, RpPDSSkyObjPipeCreate, E::pipeTemplate.get(c, e)));
        }
        preempt(c);
    }
    // Set last. From now on PDSRegistryAddPipe builds new pipes itself, as this function will not
    // come back to them.
    R::created.set(c, reg, 1);
    ret(c, reg);
}

// Entries whose pipeline was never built are passed over. The pipelines go before the array,
// because the array holds the only pointers used here to reach them.
GAME_FUNC(PDSRegistryEmpty, 0x147068, 148) {
    enter(c, 0x147068);
    u32 reg = arg(c, 0);
    for (s32 i = 0; i < R::count.get(c, reg); i++)
        if (u32 p = E::pipeline.get(c, entry_at(c, reg, i)))
            call(c, addr_of::PDSRegistryEmpty, addr_of::_rxPipelineDestroy, p);
    rtanim_free(c, addr_of::PDSRegistryEmpty, R::entries.get(c, reg));
    for (u32 k = 0; k < 16; k += 4) st<u32>(c, reg + k, 0);
}

GAME_FUNC(RpPDSRegisterPipe, 0x146AF0, 76) {
    enter(c, 0x146AF0);
    u32 desc = arg(c, 0);
    // Sets the registry up on demand, which lets pipes be registered while it has no array, for
    // example after the last close has freed it.
    if (R::entries.get(c, PDSPipeRegistry) == 0)
        call(c, addr_of::RpPDSRegisterPipe, PDSRegistrySetup, PDSPipeRegistry, PDSRegistryInitSize.get(c));
    call(c, addr_of::RpPDSRegisterPipe, PDSRegistryAddPipe, PDSPipeRegistry, desc);
    // The descriptor comes back even when adding it failed, so the result does not tell the caller
    // whether the pipe is in the registry.
    ret(c, desc);
}

GAME_FUNC(RpPDSGetPipe, 0x146B40, 52) {
    enter(c, 0x146B40);
    u32 e = call<u32>(c, addr_of::RpPDSGetPipe, PDSRegistryGetPipe, PDSPipeRegistry, arg(c, 0));
    // The result is 0 both for an unknown id and for a pipe that is registered but not built.
    ret(c, e ? E::pipeline.get(c, e) : 0u);
}

GAME_FUNC(RpPDSPluginAttach, 0x146A10, 224) {
    enter(c, 0x146A10);
    s32 cap = arg<s32>(c, 0);
    call(c, addr_of::RpPDSPluginAttach, PDSRegistrySetup, PDSPipeRegistry, cap);
    // Remembered for RpPDSRegisterPipe, which may have to set the registry up again with the same
    // capacity.
    PDSRegistryInitSize.set(c, cap);
    PDSEngineOffset.set(c, call<s32>(c, addr_of::RpPDSPluginAttach, addr_of::RwEngineRegisterPlugin, 0u,
                                     (u32)RPPDS_PLUGIN, addr_of::PDSPluginOpen, addr_of::PDSPluginClose));
    // Registered with size 0 and no constructor, destructor or copy: the objects gain no data,
    // only the plug-in id that the rights callbacks below are attached to.
    for (u32 fn :
         {addr_of::RpMaterialRegisterPlugin, addr_of::RpAtomicRegisterPlugin, addr_of::RpWorldSectorRegisterPlugin})
        call(c, addr_of::RpPDSPluginAttach, fn, 0u, (u32)RPPDS_PLUGIN, 0u, 0u, 0u);
    call(c, addr_of::RpPDSPluginAttach, addr_of::RpMaterialSetStreamRightsCallBack, (u32)RPPDS_PLUGIN,
         addr_of::PDSMaterialRightsCallBack);
    call(c, addr_of::RpPDSPluginAttach, addr_of::RpAtomicSetStreamRightsCallBack, (u32)RPPDS_PLUGIN,
         addr_of::PDSAtomicRightsCallBack);
    call(c, addr_of::RpPDSPluginAttach, addr_of::RpWorldSectorSetStreamRightsCallBack, (u32)RPPDS_PLUGIN,
         addr_of::PDSWorldSectorRightsCallBack);
    ret(c, 1);
}

GAME_FUNC(PDSPluginOpen, 0x146B78, 80) {
    enter(c, 0x146B78);
    u32 object = arg(c, 0);
    // Only the first open builds the pipes. Later ones just raise the count, which PDSPluginClose
    // lowers again.
    if (PDSOpenCount.get(c) == 0) call(c, addr_of::PDSPluginOpen, PDSRegistryCreatePipes, PDSPipeRegistry);
    PDSOpenCount.set(c, PDSOpenCount.get(c) + 1);
    ret(c, object);
}

GAME_FUNC(PDSPluginClose, 0x146BC8, 68) {
    enter(c, 0x146BC8);
    u32 object = arg(c, 0);
    s32 n = PDSOpenCount.get(c) - 1;
    PDSOpenCount.set(c, n);
    // The pipes are destroyed when the count returns to 0, so opens and closes must be paired.
    if (n == 0) call(c, addr_of::PDSPluginClose, PDSRegistryEmpty, PDSPipeRegistry);
    ret(c, object);
}

namespace {
// Shared by the three callbacks, which differ only in the offset of the object's pipeline field.
// The stream's fourth argument is the pipe id. An id without a pipeline stores 0, and the result
// is still 1.
void rights(EeCtx* c, u32 at, u32 field) {
    u32 object = arg(c, 0), id = arg(c, 3);
    st<u32>(c, object + field, call<u32>(c, at, RpPDSGetPipe, id));
    ret(c, 1);
}
}  // namespace

GAME_FUNC(PDSMaterialRightsCallBack, 0x146C10, 48) {
    enter(c, 0x146C10);
    rights(c, addr_of::PDSMaterialRightsCallBack, 8);
}
GAME_FUNC(PDSAtomicRightsCallBack, 0x146C40, 48) {
    enter(c, 0x146C40);
    rights(c, addr_of::PDSAtomicRightsCallBack, 108);
}
GAME_FUNC(PDSWorldSectorRightsCallBack, 0x146C70, 48) {
    enter(c, 0x146C70);
    rights(c, addr_of::PDSWorldSectorRightsCallBack, 124);
}
