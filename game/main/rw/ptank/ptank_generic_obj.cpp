// The PS2All object pipeline of generic tanks and its object set-up: the
// standard atomic set-up (mesh cache, instance test, primitive and
// transform types, modulation, lighting) with the camera's view matrix as
// the whole transform, since the tank's vertices are world coordinates.
#include "game/main/rw/core/rwcore.h"
#include "game/main/rw/engine/rwengine.h"
#include "game/main/rw/ptank/ptank_generic.h"

using PS = ::PS2AllPipeState;

GAME_FUNC(rpSkyGenCreatePS2AllObjPipeline, 0x165F28, 216) {
    enter(c, 0x165F28);
    u32 def = 0, pipe = ptank_pipe_build_one_node(c, addr_of::rpSkyGenCreatePS2AllObjPipeline,
                                                  addr_of::RxNodeDefinitionGetPS2All, 0, true, &def);
    if (pipe == 0) return ret(c, 0u);
    u32 node = call<u32>(c, addr_of::rpSkyGenCreatePS2AllObjPipeline, addr_of::RxPipelineFindNodeByName, pipe,
                         ld<u32>(c, def), 0u, 0u);
    call(c, addr_of::rpSkyGenCreatePS2AllObjPipeline, addr_of::RxPipelineNodePS2AllSetCallBack, node, 1u,
         addr_of::rpSkyGenPS2AllObjectSetupCallBack);
    ret(c, pipe);
}

namespace {

// Identity of what a mesh was instanced from: serial number, format byte
// without the lit and modulation bits, morph-target count.
u32 object_identity(EeCtx* c, u32 g, u32 header) {
    return (u32)RpMeshHeader::serialNum.get(c, header) | (RpGeometry::flags.get(c, g) & 0x9F) << 16 |
           (RpGeometry::numMorphTargets.get(c, g) & 0xFF) << 24;
}

// The lights of the draw: the global ones, then each local light of the
// atomic's sectors not yet applied in this draw whose sphere reaches it.
void apply_lights(EeCtx* c, u32 from, u32 a, u32 header, u32 rec) {
    u16 counter = (u16)(rwLightCounter.get(c) + 1);
    rwLightCounter.set(c, counter);
    u32 ltm = call<u32>(c, from, addr_of::RwFrameGetLTM, RpAtomic::frame.get(c, a));
    call(c, from, RwMatrixInvert, rec + 16, ltm);
    if ((ld<u32>(c, ltm + 12) & 3) == 3) {
        st<float>(c, rec + 80, 1.0f);
        st<float>(c, rec + 84, 1.0f);
    } else {
        float ax = ld<float>(c, rec + 48), ay = ld<float>(c, rec + 52), az = ld<float>(c, rec + 56);
        float s = fpu_sqrt(fpu_add(fpu_add(fpu_mul(ay, ay), fpu_mul(ax, ax)), fpu_mul(az, az)));
        st<float>(c, rec + 80, s);
        st<float>(c, rec + 84, s > 0.0f ? fpu_div(1.0f, s) : s);
    }
    u32 mesh = header + 16 + RpMeshHeader::firstMeshOffset.get(c, header);
    st<u32>(c, rec, ld<u32>(c, mesh + 8) + RpMaterial::surfaceProps.off);
    call(c, from, addr_of::_rpWorldForAllGlobalLights, addr_of::_rpAtomicPS2AllDoApplyLight, rec);
    for (u32 tie = RpAtomic::tieList.get(c, a); tie; tie = ld<u32>(c, tie)) {
        u32 sector = ld<u32>(c, tie + 8);
        for (u32 e = ld<u32>(c, sector + 64); e; e = ld<u32>(c, e)) {
            preempt(c);
            u32 light = ld<u32>(c, e + 8);
            if (light == 0 || RpLight::lightFrame.get(c, light) == counter || !(RpLight::flags.get(c, light) & 1))
                continue;
            RpLight::lightFrame.set(c, light, counter);
            u32 lm = call<u32>(c, from, addr_of::RwFrameGetLTM, RpLight::frame.get(c, light));
            u32 sphere = call<u32>(c, from, addr_of::RpAtomicGetWorldBoundingSphere, a);
            float dx = fpu_sub(ld<float>(c, sphere), ld<float>(c, lm + 48));
            float dy = fpu_sub(ld<float>(c, sphere + 4), ld<float>(c, lm + 52));
            float dz = fpu_sub(ld<float>(c, sphere + 8), ld<float>(c, lm + 56));
            float reach = fpu_add(RpLight::radius.get(c, light), ld<float>(c, sphere + 12));
            float dist2 = fpu_add(fpu_add(fpu_mul(dx, dx), fpu_mul(dy, dy)), fpu_mul(dz, dz));
            if (dist2 < fpu_mul(reach, reach)) call(c, from, addr_of::_rpAtomicPS2AllDoApplyLight, light, rec);
        }
    }
}

}  // namespace

GAME_FUNC(rpSkyGenPS2AllObjectSetupCallBack, 0x165998, 1420) {
    enter(c, 0x165998);
    u32 st_ = arg(c, 0), slot_word = arg(c, 1);
    u32 a = PS::object.get(c, st_), g = RpAtomic::geometry.get(c, a), header = RpGeometry::mesh.get(c, g);
    // The mesh cache, one entry per mesh.
    PS::meshHeader.set(c, st_, header);
    u32 cache = ptank_pipe_mesh_cache(c, addr_of::rpSkyGenPS2AllObjectSetupCallBack, ptank_pipe_cache_slot(c, g),
                                      RpMeshHeader::numMeshes.get(c, header));
    PS::meshCache.set(c, st_, cache);
    // What changed since the mesh was instanced.
    u32 gflags = RpGeometry::flags.get(c, g);
    if (!(gflags & 0x1000000)) {
        u32 inst = PS::objInstance.get(c, st_) & ~1u;
        u32 id = object_identity(c, g, header);
        PS::objIdentifier.set(c, st_, id);
        u32 entry = cache ? ld<u32>(c, cache + 4) : 0u;
        if (entry) {
            u32 data = entry + 24;
            u32 was = ld<u32>(c, data + 16);
            if (was != id) inst += ((was >> 16) == (id >> 16)) ? 0x4u : 0x8u;
            u32 locks = RpGeometry::lockedSinceLastInst.get(c, g);
            if (locks) inst += (locks & 1) ? 0x8u : ((locks << 3) | 0x2u);
            if ((RpAtomic::interpFlags.get(c, a) & 1) &&
                ((u16)RpAtomic::endMorphTarget.get(c, a) != ld<u32>(c, data + 40) ||
                 (u16)RpAtomic::startMorphTarget.get(c, a) != ld<u32>(c, data + 36)))
                inst += 0x4;
        }
        PS::objInstance.set(c, st_, inst);
    }
    RpGeometry::lockedSinceLastInst.set(c, g, 0);
    RpAtomic::interpFlags.set(c, a, RpAtomic::interpFlags.get(c, a) & ~1u);
    // The transform: the camera's view matrix alone.
    ptank_pipe_copy_view_matrix(c, ld<u32>(c, slot_word), rwCurrentCamera.get(c));
    // Primitive and transform types; always clipped.
    u32 mflags = RpMeshHeader::flags.get(c, header);
    u8 base = skyRenderFlags.get(c), prim, trans;
    if (mflags & 0x1) prim = 4, trans = base;
    else if ((mflags & 0xFF) == 0 || (mflags & 0x2)) prim = 3, trans = base | 0x4;
    else if (mflags & 0x10) prim = 4, trans = base;
    else if (mflags & 0x8) prim = 2, trans = base | 0x10;
    else prim = 1, trans = base | 0x14;
    PS::primType.set(c, st_, prim);
    PS::transType.set(c, st_, (u8)(trans | 0x2));
    PS::matModulate.set(c, st_, (gflags & 0x40) ? 1 : 0);
    if (gflags & 0x20) {
        GuestFrame f(c, 88, 16);
        apply_lights(c, addr_of::rpSkyGenPS2AllObjectSetupCallBack, a, header, f.addr());
    }
    ret(c, 1);
}
