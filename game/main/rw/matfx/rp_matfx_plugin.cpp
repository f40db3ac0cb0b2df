// The material-effects plug-in: its engine module (the record free list),
// the material slot and the atomic and world-sector flags with their
// streams, the effects pipes of atomics and sectors, and the queries.
#include "game/main/rw/matfx/rpmatfx.h"

// Registers the engine module first, then the extension data and its stream functions for
// materials, atomics and world sectors. The first negative result ends it with 0, and earlier
// registrations stay. RenderWare fixes object sizes by these registrations, so this must run
// before such objects are created.
GAME_FUNC(RpMatFXPluginAttach, 0x144420, 304) {
    enter(c, 0x144420);
    const u32 id = (u32)RPMATFX_PLUGIN;
    if (call<s32>(c, addr_of::RpMatFXPluginAttach, addr_of::RwEngineRegisterPlugin, 0u, id, addr_of::MatFXModuleOpen,
                  addr_of::MatFXModuleClose) < 0)
        return ret(c, 0);
    // Each extension is 4 bytes: a record address in a material, a flag in an atomic or sector.
    // The offset is kept because the callbacks add it to the object's address to find their word.
    MatFXMaterialExtOffset.set(
        c, call<s32>(c, addr_of::RpMatFXPluginAttach, addr_of::RpMaterialRegisterPlugin, 4u, id,
                     addr_of::MatFXMaterialExtInit, addr_of::MatFXMaterialExtRelease, addr_of::MatFXMaterialExtClone));
    if (MatFXMaterialExtOffset.get(c) < 0) return ret(c, 0);
    if (call<s32>(c, addr_of::RpMatFXPluginAttach, addr_of::RpMaterialRegisterPluginStream, id,
                  addr_of::MatFXMaterialExtRead, addr_of::MatFXMaterialExtWrite, addr_of::MatFXMaterialExtSize) < 0)
        return ret(c, 0);
    MatFXAtomicExtOffset.set(
        c, call<s32>(c, addr_of::RpMatFXPluginAttach, addr_of::RpAtomicRegisterPlugin, 4u, id,
                     addr_of::MatFXAtomicExtInit, addr_of::MatFXAtomicExtRelease, addr_of::MatFXAtomicExtClone));
    if (MatFXAtomicExtOffset.get(c) < 0) return ret(c, 0);
    if (call<s32>(c, addr_of::RpMatFXPluginAttach, addr_of::RpAtomicRegisterPluginStream, id,
                  addr_of::MatFXAtomicExtRead, addr_of::MatFXAtomicExtWrite, addr_of::MatFXAtomicExtSize) < 0)
        return ret(c, 0);
    MatFXSectorExtOffset.set(
        c, call<s32>(c, addr_of::RpMatFXPluginAttach, addr_of::RpWorldSectorRegisterPlugin, 4u, id,
                     addr_of::MatFXSectorExtInit, addr_of::MatFXSectorExtRelease, addr_of::MatFXSectorExtClone));
    if (MatFXSectorExtOffset.get(c) < 0) return ret(c, 0);
    ret(c, call<s32>(c, addr_of::RpMatFXPluginAttach, addr_of::RpWorldSectorRegisterPluginStream, id,
                     addr_of::MatFXSectorExtRead, addr_of::MatFXSectorExtWrite, addr_of::MatFXSectorExtSize) < 0
               ? 0
               : 1);
}

// Only the first open creates the free list and the pipelines; later ones just raise the count.
// The count rises after both have succeeded, so a failed first open leaves it at 0.
GAME_FUNC(MatFXModuleOpen, 0x1454A8, 156) {
    enter(c, 0x1454A8);
    u32 instance = arg(c, 0);
    if (MatFXOpenCount.get(c) == 0) {
        // The list header lives in MatFXFreeListSpace instead of being allocated, and entries are
        // aligned to 16 bytes. Block size and preallocation are read here, once for the life of
        // the list.
        u32 list = call<u32>(c, addr_of::MatFXModuleOpen, addr_of::RwFreeListCreateAndPreallocateSpace,
                             RPMATFX_RECORD_SIZE, MatFXFreeListBlockEntries.get(c), 16u,
                             MatFXFreeListPreallocBlocks.get(c), MatFXFreeListSpace, RPMATFX_FREELIST_HINT);
        MatFXFreeList.set(c, list);
        if (!list) return ret(c, 0);
        if (!call<u32>(c, addr_of::MatFXModuleOpen, _rpMatFXPipelinesCreate)) return ret(c, 0);
    }
    MatFXOpenCount.set(c, MatFXOpenCount.get(c) + 1);
    ret(c, instance);
}

GAME_FUNC(MatFXModuleClose, 0x145440, 100) {
    enter(c, 0x145440);
    u32 instance = arg(c, 0);
    // With two opens the first close takes the count from 2 to 1 and frees nothing; the second
    // takes it to 0 and destroys the list.
    s32 n = MatFXOpenCount.get(c) - 1;
    MatFXOpenCount.set(c, n);
    // The records' free list stays while another open still uses it.
    if (n <= 0) {
        call(c, addr_of::MatFXModuleClose, _rpMatFXPipelinesDestroy);
        if (u32 list = MatFXFreeList.get(c)) {
            call(c, addr_of::MatFXModuleClose, addr_of::RwFreeListDestroy, list);
            // Clearing the address keeps a further close from destroying the list twice.
            MatFXFreeList.set(c, 0);
        }
    }
    ret(c, instance);
}

GAME_FUNC(_rpMatFXPipelinesCreate, 0x145BA8, 8) {
    enter(c, 0x145BA8);
    // There is nothing to build, but the result must not be 0, which MatFXModuleOpen treats as a
    // failure.
    ret(c, 1);
}
GAME_FUNC(_rpMatFXPipelinesDestroy, 0x145BB0, 8) {
    enter(c, 0x145BB0);
    ret(c, 1);
}

GAME_FUNC(MatFXMaterialExtInit, 0x145548, 20) {
    enter(c, 0x145548);
    u32 m = arg(c, 0);
    // A new material has no record. Without this store the slot would hold whatever the memory
    // held, and the release would take it for a record.
    st<u32>(c, m + (u32)MatFXMaterialExtOffset.get(c), 0);
    ret(c, m);
}

GAME_FUNC(MatFXMaterialExtRelease, 0x145560, 108) {
    enter(c, 0x145560);
    u32 m = arg(c, 0);
    if (u32 rec = matfx_record(c, m)) {
        // The record is reset while it is still allocated, then returned to the free list it came
        // from. Clearing the slot afterwards makes a second release find nothing.
        call(c, addr_of::MatFXMaterialExtRelease, MatFXMaterialDataReset, rec);
        call(c, addr_of::MatFXMaterialExtRelease, rwFreeListFreeFn.get(c), MatFXFreeList.get(c), rec);
        st<u32>(c, m + (u32)MatFXMaterialExtOffset.get(c), 0);
    }
    ret(c, m);
}

namespace {

// The offset is valid only after RpMatFXPluginAttach has succeeded.
u32 flag_at(EeCtx* c, u32 object, const Global<s32>& offset) { return object + (u32)offset.get(c); }

void flag_init(EeCtx* c, const Global<s32>& offset) {
    u32 o = arg(c, 0);
    st<s32>(c, flag_at(c, o, offset), 0);
    ret(c, o);
}
void flag_clone(EeCtx* c, const Global<s32>& offset) {
    u32 dst = arg(c, 0), src = arg(c, 1);
    // Any nonzero source flag becomes 1, and a 0 leaves the destination as its init set it. Only
    // the flag is handled here; the pipe set-up is not run.
    if (ld<s32>(c, flag_at(c, src, offset)) != 0) st<s32>(c, flag_at(c, dst, offset), 1);
    ret(c, dst);
}
void flag_write(EeCtx* c, u32 at, const Global<s32>& offset) {
    u32 stream = arg(c, 0), o = arg(c, 2);
    // The stream call takes an address in guest memory, so the flag goes through a frame word; 4
    // is its length in bytes.
    GuestFrame f(c, 16);
    st<s32>(c, f.addr(), ld<s32>(c, flag_at(c, o, offset)));
    ret(c, call<u32>(c, at, addr_of::RwStreamWriteInt32, stream, f.addr(), 4u));
}
void flag_read(EeCtx* c, u32 at, u32 enable) {
    u32 stream = arg(c, 0), o = arg(c, 2);
    GuestFrame f(c, 16);
    if (!call<u32>(c, at, addr_of::RwStreamReadInt32, stream, f.addr(), 4u)) return ret(c, 0);
    // A set flag goes through the enable function instead of being stored, because the loaded
    // object needs its pipe as well. A 0 leaves the object as init made it.
    if (ld<s32>(c, f.addr()) != 0) call(c, at, enable, o);
    ret(c, stream);
}
// A size of 0 tells RenderWare to write no data for the object, which then reads back with the
// flag its init gave it.
void flag_size(EeCtx* c, const Global<s32>& offset) { ret(c, ld<s32>(c, flag_at(c, arg(c, 0), offset)) ? 4 : 0); }

}  // namespace

GAME_FUNC(MatFXAtomicExtInit, 0x1455D0, 20) {
    enter(c, 0x1455D0);
    flag_init(c, MatFXAtomicExtOffset);
}
GAME_FUNC(MatFXAtomicExtRelease, 0x1455E8, 20) {
    enter(c, 0x1455E8);
    // Release does the same as init: the flag owns nothing, so clearing it is enough.
    flag_init(c, MatFXAtomicExtOffset);
}
GAME_FUNC(MatFXAtomicExtClone, 0x145600, 36) {
    enter(c, 0x145600);
    flag_clone(c, MatFXAtomicExtOffset);
}
GAME_FUNC(MatFXAtomicExtWrite, 0x145628, 48) {
    enter(c, 0x145628);
    flag_write(c, addr_of::MatFXAtomicExtWrite, MatFXAtomicExtOffset);
}
GAME_FUNC(MatFXAtomicExtRead, 0x145658, 92) {
    enter(c, 0x145658);
    flag_read(c, addr_of::MatFXAtomicExtRead, addr_of::RpMatFXAtomicEnableEffects);
}
GAME_FUNC(MatFXAtomicExtSize, 0x1456B8, 24) {
    enter(c, 0x1456B8);
    flag_size(c, MatFXAtomicExtOffset);
}
GAME_FUNC(MatFXSectorExtInit, 0x1456D0, 20) {
    enter(c, 0x1456D0);
    // The sector callbacks use the same helpers as the atomic ones and differ only in the offset
    // and the enable function.
    flag_init(c, MatFXSectorExtOffset);
}
GAME_FUNC(MatFXSectorExtRelease, 0x1456E8, 20) {
    enter(c, 0x1456E8);
    flag_init(c, MatFXSectorExtOffset);
}
GAME_FUNC(MatFXSectorExtClone, 0x145700, 36) {
    enter(c, 0x145700);
    flag_clone(c, MatFXSectorExtOffset);
}
GAME_FUNC(MatFXSectorExtWrite, 0x145728, 48) {
    enter(c, 0x145728);
    flag_write(c, addr_of::MatFXSectorExtWrite, MatFXSectorExtOffset);
}
GAME_FUNC(MatFXSectorExtRead, 0x145758, 92) {
    enter(c, 0x145758);
    flag_read(c, addr_of::MatFXSectorExtRead, addr_of::RpMatFXWorldSectorEnableEffects);
}
GAME_FUNC(MatFXSectorExtSize, 0x1457B8, 24) {
    enter(c, 0x1457B8);
    flag_size(c, MatFXSectorExtOffset);
}

GAME_FUNC(RpMatFXGetSkyPipeline, 0x1459D8, 48) {
    enter(c, 0x1459D8);
    u32 n = arg(c, 0);
    // n counts from 1: 1 reads the first id of the table and 3 the one 8 bytes in. A 0 would read
    // before the table.
    ret(c,
        call<u32>(c, addr_of::RpMatFXGetSkyPipeline, addr_of::RpPDSGetPipe, ld<u32>(c, MatFXSkyPipeIds + 4 * (n - 1))));
}

GAME_FUNC(_rpMatFXPipelineAtomicSetup, 0x145BB8, 84) {
    enter(c, 0x145BB8);
    u32 atomic = arg(c, 0);
    // The word at 24 is the atomic's geometry, whose flags are at 8. Bit 0x80 selects the UV2
    // pipe: flags 0x86 take it, 0x06 the plain one. The geometry must therefore be set before
    // effects are enabled.
    u32 flags = ld<u32>(c, ld<u32>(c, atomic + 24) + 8);
    u32 id = (flags & 0x80) ? PDS_PIPE_MATFX_ATOMIC_UV2 : PDS_PIPE_MATFX_ATOMIC;
    st<u32>(c, atomic + 108, call<u32>(c, addr_of::_rpMatFXPipelineAtomicSetup, addr_of::RpPDSGetPipe, id));
    ret(c, atomic);
}

GAME_FUNC(_rpMatFXPipelineWorldSectorSetup, 0x145C10, 84) {
    enter(c, 0x145C10);
    u32 sector = arg(c, 0);
    // A sector's choice rests on the flags of its world, so the sector must already belong to one.
    u32 world = call<u32>(c, addr_of::_rpMatFXPipelineWorldSectorSetup, addr_of::RpWorldSectorGetWorld, sector);
    u32 id = (ld<u32>(c, world + 8) & 0x80) ? PDS_PIPE_MATFX_SECTOR_UV2 : PDS_PIPE_MATFX_SECTOR;
    st<u32>(c, sector + 124, call<u32>(c, addr_of::_rpMatFXPipelineWorldSectorSetup, addr_of::RpPDSGetPipe, id));
    ret(c, sector);
}

// Only stores the values for the next creation of the free list, so it has to be called before the
// first open to affect it.
GAME_FUNC(RpMatFXMaterialDataSetFreeListCreateParams, 0x144910, 12) {
    enter(c, 0x144910);
    MatFXFreeListBlockEntries.set(c, arg<s32>(c, 0));
    MatFXFreeListPreallocBlocks.set(c, arg<s32>(c, 1));
}

namespace {
void enable(EeCtx* c, u32 at, const Global<s32>& offset, u32 setup) {
    u32 o = arg(c, 0);
    u32 flag = flag_at(c, o, offset);
    // An object already enabled returns at once, so its pipe is not looked up or replaced again.
    if (ld<s32>(c, flag) != 0) return ret(c, o);
    if (!call<u32>(c, at, setup, o)) return ret(c, 0);
    // Set only after the set-up succeeded, so a failure leaves the flag 0 and a later call tries
    // again.
    st<s32>(c, flag, 1);
    ret(c, o);
}
}  // namespace

GAME_FUNC(RpMatFXAtomicEnableEffects, 0x144920, 92) {
    enter(c, 0x144920);
    enable(c, addr_of::RpMatFXAtomicEnableEffects, MatFXAtomicExtOffset, addr_of::_rpMatFXPipelineAtomicSetup);
}
GAME_FUNC(RpMatFXAtomicQueryEffects, 0x144980, 16) {
    enter(c, 0x144980);
    ret(c, ld<s32>(c, flag_at(c, arg(c, 0), MatFXAtomicExtOffset)));
}
GAME_FUNC(RpMatFXWorldSectorEnableEffects, 0x144990, 92) {
    enter(c, 0x144990);
    enable(c, addr_of::RpMatFXWorldSectorEnableEffects, MatFXSectorExtOffset,
           addr_of::_rpMatFXPipelineWorldSectorSetup);
}
GAME_FUNC(RpMatFXWorldSectorQueryEffects, 0x1449F0, 16) {
    enter(c, 0x1449F0);
    ret(c, ld<s32>(c, flag_at(c, arg(c, 0), MatFXSectorExtOffset)));
}
GAME_FUNC(RpMatFXMaterialGetEffects, 0x144B58, 32) {
    enter(c, 0x144B58);
    u32 rec = matfx_record(c, arg(c, 0));
    // A material without a record reports 0, the same as one whose record holds 0.
    ret(c, rec ? RpMatFXMaterialData::effects.get(c, rec) : 0);
}
