// Clone tanks: tanks whose particles are matrices (and optionally colours),
// each drawing one copy of a reference atomic through the PDS clone pipes.
// Their data block and create callbacks, the reference atomic and the two
// lights of a lit clone.
#include "game/main/rw/ptank/ptank_vu0.h"

namespace {

using D = RpPTankInstanceData;

// The clone record of a tank atomic.
u32 clone_record(EeCtx* c, u32 atomic) { return RpPTankData::platformData.get(c, ptank_data(c, atomic)); }

}  // namespace

// Puts everything in one allocation: a small record with the lights and the reference atomic, an
// identity matrix per clone and, if asked for, a colour per clone.
GAME_FUNC(_rpPTankSkyCloneAllocCB, 0x011B40, SIZE_UNKNOWN) {
    enter(c, 0x011B40);
    u32 d = arg(c, 0);
    s32 n = arg<s32>(c, 1);
    u32 flags = arg(c, 2);
    // The block size in 64 bits: a negative count or a size that does not
    // fit in 31 bits allocates nothing (a wrapped size would give a short
    // block that the identity loop runs past).
    if (n < 0) return ret(c, 0u);
    // 64 bytes per matrix and 4 per colour; the fixed part covers the record and both roundings to
    // 16.
    u64 size = 64 * (u64)n + 28 + ((flags & ptankColor) ? 4 * (u64)n : 0) + 16;
    if (size > 0x7FFFFFFFu) return ret(c, 0u);
    u32 block = call<u32>(c, addr_of::_rpPTankSkyCloneAllocCB, rwAllocFn.get(c), (u32)size, PTANK_HINT);
    if (block == 0) return ret(c, 0u);
    u32 rec = (block + 15) & ~15u;
    RpPTankSkyCloneData::ambient.set(c, rec, 0u);
    RpPTankSkyCloneData::directional.set(c, rec, 0u);
    RpPTankSkyCloneData::refAtomic.set(c, rec, 0u);
    D::platformData.set(c, d, rec);
    // Clears the nine 8-byte attribute locks, from +4 to +75 of the format block. It stops just
    // short of the platform data pointer stored above.
    call(c, addr_of::_rpPTankSkyCloneAllocCB, addr_of::memset, d + 4, 0u, 72u);
    // The matrices start at the first 16-byte boundary after the 12-byte record. A block at 0x1008
    // gives a record at 0x1010 and matrices at 0x1020.
    u32 mx = (rec + 27) & ~15u;
    st<s32>(c, d + D::matrices + 4, 64);
    st<u32>(c, d + D::matrices, mx);
    D::attributeCount.set(c, d, 1);
    // The flags are replaced, not added to, so the requested layout and constant bits do not
    // survive.
    D::dataFlags.set(c, d, ptankMatrix);
    D::structureStride.set(c, d, 0);
    u32 m = mx;
    const u32 stride = ld<u32>(c, d + D::matrices + 4);
    ptank_unroll4(c, n, [&] {
        st<float>(c, m + 40, 1.0f);
        st<float>(c, m + 20, 1.0f);
        st<u32>(c, m + 12, ld<u32>(c, m + 12) | 0x20003u);
        st<float>(c, m + 0, 1.0f);
        for (u32 off : {16u, 8u, 4u, 36u, 32u, 24u, 56u, 52u, 48u}) st<float>(c, m + off, 0.0f);
        m += stride;
    });
    if (flags & ptankColor) {
        // Colours follow the last matrix directly: for 10 clones they start 640 bytes after the
        // first matrix. Filling them with 255 makes every clone opaque white.
        u32 colours = mx + 64 * (u32)n;
        st<s32>(c, d + D::colors + 4, 4);
        D::attributeCount.set(c, d, D::attributeCount.get(c, d) + 1);
        D::dataFlags.set(c, d, D::dataFlags.get(c, d) | ptankColor);
        st<u32>(c, d + D::colors, colours);
        call(c, addr_of::_rpPTankSkyCloneAllocCB, addr_of::memset, colours, 255u, 4 * (u32)n);
    }
    // The unrounded pointer is returned. _rpPTankAtomicCreateCustom keeps it as the data block and
    // takes 0 as failure.
    ret(c, block);
}

// Gives the atomic an empty geometry with one material, as the caller fetches the first material
// straight afterwards.
GAME_FUNC(_rpPTankSkyCloneCreateCB, 0x011B50, SIZE_UNKNOWN) {
    enter(c, 0x011B50);
    u32 atomic = arg(c, 0);
    u32 g = call<u32>(c, addr_of::_rpPTankSkyCloneCreateCB, addr_of::RpGeometryCreate, 0u, 0u, 0u);
    if (g == 0) return ret(c, 0);
    u32 mt = RpGeometry::morphTarget.get(c, g);
    // The empty geometry has no vertices to take bounds from, so its sphere is set by hand: centre
    // at the origin, radius 1.
    st<float>(c, mt + 4, 0.0f);
    st<float>(c, mt + 8, 0.0f);
    st<float>(c, mt + 12, 0.0f);
    st<float>(c, mt + 16, 1.0f);
    if (call<u32>(c, addr_of::_rpPTankSkyCloneCreateCB, addr_of::RpGeometryUnlock, g) == 0) {
        // Nobody else holds the geometry: it goes with the failure.
        call(c, addr_of::_rpPTankSkyCloneCreateCB, addr_of::RpGeometryDestroy, g);
        return ret(c, 0);
    }
    call(c, addr_of::_rpPTankSkyCloneCreateCB, addr_of::RpAtomicSetGeometry, atomic, g, 0u);
    // The atomic now holds its own reference, so this drops just the creator's and g stays usable
    // below. The material is handed to the list in the same way.
    call(c, addr_of::_rpPTankSkyCloneCreateCB, addr_of::RpGeometryDestroy, g);
    u32 material = call<u32>(c, addr_of::_rpPTankSkyCloneCreateCB, addr_of::RpMaterialCreate);
    if (material == 0) return ret(c, 0);  // no material of 0 in the list
    call(c, addr_of::_rpPTankSkyCloneCreateCB, addr_of::_rpMaterialListAppendMaterial, g + RpGeometry::matList, material);
    call(c, addr_of::_rpPTankSkyCloneCreateCB, addr_of::RpMaterialDestroy, material);
    u32 t = ptank_data(c, atomic);
    // Zeroes the six words of the instancer set, from +36 up to the lock flags at +60.
    for (u32 off : {56u, 36u, 40u, 44u, 48u, 52u}) st<u32>(c, t + off, 0u);
    ret(c, 1);
}

GAME_FUNC(_rpPTankSkyCloneSetMaterialPipeCB, 0x011B30, SIZE_UNKNOWN) {
    enter(c, 0x011B30);
    u32 material = arg(c, 0);
    RpMaterial::pipeline.set(c, material, arg(c, 1));
    // Returning the material keeps RpGeometryForAllMaterials going, as a null result would end it.
    ret(c, material);
}

// Changes the reference atomic as well as the tank: its pipeline and those of its materials are
// replaced, so other atomics sharing these materials are affected. The reference must not be null.
void RpPTankAtomicSkyCloneSetReferenceAtomic(EeCtx* c) {
    u32 atomic = arg(c, 0), ref = arg(c, 1);
    u32 t = ptank_data(c, atomic);
    RpPTankSkyCloneData::refAtomic.set(c, RpPTankData::platformData.get(c, t), ref);
    // The choice follows the tank's data flags at the time of the call, with separate object and
    // material pipes for coloured clones.
    bool colour = (RpPTankData::dataFlags.get(c, t) & ptankColor) != 0;
    u32 object_id = colour ? 0x50018 : 0x50016, material_id = colour ? 0x50017 : 0x50015;
    RpAtomic::pipeline.set(c, ref, call<u32>(c, 0, addr_of::RpPDSGetPipe, object_id));
    u32 pipe = call<u32>(c, 0, addr_of::RpPDSGetPipe, material_id);
    call(c, 0, addr_of::RpGeometryForAllMaterials, RpAtomic::geometry.get(c, ref),
         addr_of::_rpPTankSkyCloneSetMaterialPipeCB, pipe);
    ret(c, atomic);
}

void RpPTankAtomicSkyCloneGetReferenceAtomic(EeCtx* c) {
    ret(c, RpPTankSkyCloneData::refAtomic.get(c, clone_record(c, arg(c, 0))));
}

// Stores the light in the clone record, where it is 0 until set. The atomic must be a clone tank,
// because the record is reached through its platform data.
void RpPTankAtomicSkyCloneSetAmbientLight(EeCtx* c) {
    u32 atomic = arg(c, 0);
    RpPTankSkyCloneData::ambient.set(c, clone_record(c, atomic), arg(c, 1));
    ret(c, atomic);
}

void RpPTankAtomicSkyCloneGetAmbientLight(EeCtx* c) {
    ret(c, RpPTankSkyCloneData::ambient.get(c, clone_record(c, arg(c, 0))));
}

void RpPTankAtomicSkyCloneSetDirectionalLight(EeCtx* c) {
    u32 atomic = arg(c, 0);
    RpPTankSkyCloneData::directional.set(c, clone_record(c, atomic), arg(c, 1));
    ret(c, atomic);
}

void RpPTankAtomicSkyCloneGetDirectionalLight(EeCtx* c) {
    ret(c, RpPTankSkyCloneData::directional.get(c, clone_record(c, arg(c, 0))));
}

// Creates nothing and reports success; the pipes used above are looked up by number through
// RpPDSGetPipe.
void _rpPTankSkyClonePipeCreatePipes(EeCtx* c) { ret(c, 1); }
