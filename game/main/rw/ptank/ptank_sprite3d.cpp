// The 3-D sprite pipe: camera-facing quads of four vertices per particle,
// instanced by the CPU straight into the DMA data of a PS2AllMat node and
// drawn by one of four VU1 programs as two-triangle strips. The pipelines,
// the per-tank geometry, the object set-up with its clip test, the
// material node's instance and bridge callbacks, and the two set-up
// instancers that rotate the buffers and compute the sprite axes.
#include "game/main/rw/ptank/ptank_generic.h"

using D = RpPTankData;
using S = RpPTankSkyData;
using R = RpPTankGENInstanceSetup;
using I = RpPTankInstancerSet;
using PS = ::PS2AllPipeState;
using M = ::PS2AllMatNodeData;

namespace {

constexpr u32 BLK = 80;

// What the 3-D sprites are made of: three clusters (slot, definition,
// template, kept and set bits of the attribute word), 3 quadwords a vertex and 80 vertices a VU1
// input buffer, its VIF offset and code array, the strip PRIM and the
// colour scales.
constexpr PTankPipeCluster SPR3D_CLUSTERS[3] = {
    {4, ptankSpr3dClusterColor, 0x354708, ~0x2000u, 0xD},
    {6, ptankSpr3dClusterPosition, 0x3546C8, 0, 0x6C00000D},
    {7, ptankSpr3dClusterUV, 0x354738, 0, 0x6400000D},
};
constexpr u32 SPR3D_QW_PER_VERTEX = 3, SPR3D_BUFFER_VERTICES = 80, SPR3D_VIF_OFFSET = 240;
constexpr u32 SPR3D_PRIM = 0x20C;
constexpr u32 SPR3D_SCALE_PLAIN = 0x3C8A90, SPR3D_SCALE_TEXTURED = 0x3C8A94, SPR3D_SCALE_ALPHA = 0x3C8A98;

// Per-buffer instancing destinations kept in bufferAttribute: position
// (index 0), vertex colours (5) and vertex texture coordinates (8).
u32 dest_position(u32 p, u32 i) { return S::attribute_slot(p, (s32)i, 0); }
u32 dest_color(u32 p, u32 i) { return S::attribute_slot(p, (s32)i, 5); }
u32 dest_uv(u32 p, u32 i) { return S::attribute_slot(p, (s32)i, 8); }
// The instance callback records the cluster list's arrays there.
constexpr PTankPipeClusterSlot SPR3D_SLOTS[3] = {{0, 4}, {5, 0}, {8, 8}};

// The geometry's mesh cache with exactly `count` entries.
u32 mesh_cache(EeCtx* c, u32 from, u32 g, u32 count) {
    return ptank_pipe_mesh_cache(c, from, ptank_pipe_cache_slot(c, g), count);
}

// Points the record at buffer i's cluster arrays.
void fill_outputs(EeCtx* c, u32 r, u32 p, u32 iflags) {
    u32 i = (u32)S::currentBuffer.get(c, p) & 1;
    R::instancePositions.set(c, r, 1);
    R::instanceTexCoords.set(c, r, (iflags & ptankGENTexCoordBits) ? 1u : 0u);
    R::instanceColors.set(c, r, (iflags & ptankGENColorBits) ? 1u : 0u);
    R::vertexPositions.set(c, r, ld<u32>(c, dest_position(p, i)));
    R::vertexStride.set(c, r, 16);
    if (R::instanceColors.get(c, r) == 1) {
        R::vertexColors.set(c, r, ld<u32>(c, dest_color(p, i)));
        R::colorStride.set(c, r, 4);
    }
    if (R::instanceTexCoords.get(c, r) == 1) {
        R::vertexTexCoords.set(c, r, ld<u32>(c, dest_uv(p, i)));
        R::texCoordStride.set(c, r, 8);
    }
}

}  // namespace

GAME_FUNC(_rpPTankSkyspr3dgenCreateMatPipe, 0x164AE0, 556) {
    enter(c, 0x164AE0);
    u32 pipe = call<u32>(c, addr_of::_rpPTankSkyspr3dgenCreateMatPipe, addr_of::RxPipelineCreate);
    if (pipe == 0) return ret(c, 0u);
    u32 locked = call<u32>(c, addr_of::_rpPTankSkyspr3dgenCreateMatPipe, addr_of::RxPipelineLock, pipe);
    u32 def =
        locked ? call<u32>(c, addr_of::_rpPTankSkyspr3dgenCreateMatPipe, addr_of::RxNodeDefinitionGetPS2AllMat) : 0u;
    if (def == 0) {
        call(c, addr_of::_rpPTankSkyspr3dgenCreateMatPipe, addr_of::_rxPipelineDestroy, pipe);
        return ret(c, 0u);
    }
    u32 name = ld<u32>(c, def);
    call(c, addr_of::_rpPTankSkyspr3dgenCreateMatPipe, addr_of::RxLockedPipeAddFragment, locked, 0u, def, 0u);
    u32 node = call<u32>(c, addr_of::_rpPTankSkyspr3dgenCreateMatPipe, addr_of::RxPipelineFindNodeByName, locked, name,
                         0u, 0u);
    ptank_pipe_generate_clusters(c, addr_of::_rpPTankSkyspr3dgenCreateMatPipe, node, SPR3D_CLUSTERS, 3,
                                 SPR3D_QW_PER_VERTEX, SPR3D_BUFFER_VERTICES);
    u32 done = call<u32>(c, addr_of::_rpPTankSkyspr3dgenCreateMatPipe, addr_of::RxLockedPipeUnlock, locked);
    if (done == 0) {
        call(c, addr_of::_rpPTankSkyspr3dgenCreateMatPipe, addr_of::_rxPipelineDestroy, pipe);
        return ret(c, 0u);
    }
    node =
        call<u32>(c, addr_of::_rpPTankSkyspr3dgenCreateMatPipe, addr_of::RxPipelineFindNodeByName, done, name, 0u, 0u);
    ptank_pipe_material_node(c, addr_of::_rpPTankSkyspr3dgenCreateMatPipe, node, SPR3D_VIF_OFFSET,
                             ptankSpr3dVU1CodeArray, addr_of::_rpPTankSkyspr3dgenInstanceCallBack,
                             addr_of::_rpPTankSkyspr3dgenBridgeCallBack);
    ret(c, done);
}

GAME_FUNC(_rpPTankSkyspr3dgenCreatePipes, 0x1650A8, 284) {
    enter(c, 0x1650A8);
    u32 g = arg(c, 0);
    u32 mat = call<u32>(c, addr_of::_rpPTankSkyspr3dgenCreatePipes, addr_of::_rpPTankSkyspr3dgenCreateMatPipe);
    RpPTankSkyGlobals::spr3dGenPipe.set(c, g, mat);
    if (mat == 0) return ret(c, 0);
    u32 def = 0, pipe = ptank_pipe_build_one_node(c, addr_of::_rpPTankSkyspr3dgenCreatePipes,
                                                  addr_of::RxNodeDefinitionGetPS2All, 0, true, &def);
    if (pipe == 0) {
        RpPTankSkyGlobals::spr3dObjPipe.set(c, g, 0);
        return ret(c, 0);
    }
    u32 node = call<u32>(c, addr_of::_rpPTankSkyspr3dgenCreatePipes, addr_of::RxPipelineFindNodeByName, pipe,
                         ld<u32>(c, def), 0u, 0u);
    call(c, addr_of::_rpPTankSkyspr3dgenCreatePipes, addr_of::RxPipelineNodePS2AllSetCallBack, node, 1u,
         addr_of::_rpPTankSkyspr3dgenObjectSetupCallBack);
    call(c, addr_of::_rpPTankSkyspr3dgenCreatePipes, addr_of::RxPipelineNodePS2AllGroupMeshes, node, mat);
    RpPTankSkyGlobals::spr3dObjPipe.set(c, g, pipe);
    ret(c, 1);
}

GAME_FUNC(_rpPTankSkyspr3dgenCreate, 0x164F08, 416) {
    enter(c, 0x164F08);
    ret(c, ptank_pipe_point_sprite_create(c, addr_of::_rpPTankSkyspr3dgenCreate, arg(c, 0), 4u * arg(c, 1),
                                          ptankSpr3dMaterialAmbient, RpPTankSkyGlobals::spr3dGenPipe,
                                          RpPTankSkyGlobals::spr3dObjPipe));
}

GAME_FUNC(_rpPTankSkyspr3dgenObjectSetupCallBack, 0x164D10, 500) {
    enter(c, 0x164D10);
    ptank_pipe_sprite_object_setup(c, addr_of::_rpPTankSkyspr3dgenObjectSetupCallBack, arg(c, 0), arg(c, 1));
    ret(c, 1);
}

GAME_FUNC(_rpPTankSkyspr3dgenInstanceCallBack, 0x1651C8, 160) {
    enter(c, 0x1651C8);
    ptank_pipe_sprite_instance(c, addr_of::_rpPTankSkyspr3dgenInstanceCallBack, arg(c, 0), arg(c, 1), SPR3D_SLOTS, 3, 2,
                               addr_of::rpPTankSkyInsSetupClusters_Spr3dGen, addr_of::rpPTankSkyInsSetup_Spr3dGen);
    ret(c, 1);
}

GAME_FUNC(rpPTankSkyInsSetupClusters_Spr3dGen, 0x164318, 624) {
    enter(c, 0x164318);
    u32 r = arg(c, 0), block = arg(c, 2), iflags = arg(c, 4), d = block - BLK;
    u32 p = D::platformData.get(c, d);
    ptank_pipe_sprite_axes(c, addr_of::rpPTankSkyInsSetupClusters_Spr3dGen, r, d);
    if (iflags & ptankDirtyRenderStates)
        call(c, addr_of::rpPTankSkyInsSetupClusters_Spr3dGen, addr_of::_rpPTankSkySetupRenderStateBlend, block);
    call(c, addr_of::rpPTankSkyInsSetupClusters_Spr3dGen, addr_of::_rwDMAFreeSPR);
    fill_outputs(c, r, p, iflags);
}

GAME_FUNC(rpPTankSkyInsSetup_Spr3dGen, 0x163F60, 948) {
    enter(c, 0x163F60);
    u32 r = arg(c, 0), a = arg(c, 1), block = arg(c, 2), iflags = arg(c, 4), d = block - BLK;
    u32 p = D::platformData.get(c, d), g = RpAtomic::geometry.get(c, a);
    if (S::doubleBuffered.get(c, p) == 1) {
        // Each buffer keeps its own instance data: the entry of the buffer
        // being left is parked, that of the buffer entered comes back.
        u32 old = (u32)S::currentBuffer.get(c, p) & 1;
        u32 next = (s32)(old + 1) > S::lastBuffer.get(c, p) ? 0 : old + 1;
        S::currentBuffer.set(c, p, (s32)next);
        u32 cache = mesh_cache(c, addr_of::rpPTankSkyInsSetup_Spr3dGen, g, 1);
        if (cache) ptank_pipe_swap_res_entries(c, p, cache, old, next);
    }
    if (iflags & ptankDirtyRenderStates)
        call(c, addr_of::rpPTankSkyInsSetup_Spr3dGen, addr_of::_rpPTankSkySetupRenderStateBlend, block);
    u32 cache = mesh_cache(c, addr_of::rpPTankSkyInsSetup_Spr3dGen, g, 1);
    if (cache == 0 || ld<u32>(c, cache + 4) == 0) {
        for (u32 i = 0; i < 48; i += 4) st<u32>(c, r + i, 0);
        return;
    }
    ptank_pipe_sprite_axes(c, addr_of::rpPTankSkyInsSetup_Spr3dGen, r, d);
    call(c, addr_of::rpPTankSkyInsSetup_Spr3dGen, addr_of::_rwDMAFreeSPR);
    fill_outputs(c, r, p, iflags);
}

GAME_FUNC(_rpPTankSkyspr3dgenBridgeCallBack, 0x164588, 1364) {
    enter(c, 0x164588);
    u32 st_ = arg(c, 0);
    u32 a = PS::object.get(c, st_), d = ptank_data(c, a), p = D::platformData.get(c, d);
    u32 cam = rwCurrentCamera.get(c), raster = RwCamera::frameBuffer.get(c, cam);
    u32 mp = PS::matNodeData.get(c, st_);
    u32 active = (u32)D::activeParticles.get(c, d);
    u32 n = 4 * active, b = ld<u32>(c, mp + PS2AllMatNodeData::listLayout + PS2AllMatBufferLayout::batchSize.off);
    u32 batches = divu_trap(c, addr_of::_rpPTankSkyspr3dgenBridgeCallBack, b + n - 1, b);
    u32 last = n - b * (batches - 1);
    u32 data = ld<u32>(c, PS::cacheSlot.get(c, st_)) + 24;
    bool active_count = S::useActiveCount.get(c, p) == 1;
    u32 tex =
        ptank_pipe_bridge_refresh(c, addr_of::_rpPTankSkyspr3dgenBridgeCallBack, st_, data, n, batches, active_count);
    if (call<s32>(c, addr_of::_rpPTankSkyspr3dgenBridgeCallBack, addr_of::_rwDMAOpenVIFPkt, 0u, 12u) == 0)
        return ret(c, 0);

    u32 q = dmaWritePtr.get(c);
    u8 trans = PS::transType.get(c, st_);
    ptank_pipe_qw(c, q, 0x1000000A, 0, 0x01000404, 0x6C0A03C6);
    float w = fpu_cvt_s(ld<s32>(c, raster + 12)), h = fpu_cvt_s(ld<s32>(c, raster + 16));
    float rx = RwCamera::recipViewWindow.get(c, cam, 0), ry = RwCamera::recipViewWindow.get(c, cam, 1);
    ptank_pipe_qw(c, q, float_bits(-fpu_mul(fpu_mul(w, rx), 0.5f)), float_bits(-fpu_mul(fpu_mul(h, ry), 0.5f)), batches, last);
    ptank_pipe_vu1_constants(c, q);
    u32 prim = SPR3D_PRIM | (tex ? 0x10u : 0u) | ((trans & 1) ? 0x20u : 0u) |
               (D::vertexAlphaEnable.get(c, d) == 1 ? 0x40u : 0u);
    ptank_pipe_qw(c, q, 0, (prim << 15) | 0x30004000u, 0x412, 0);
    ptank_pipe_gs_registers(c, q, p);
    dmaWritePtr.set(c, q);

    // The colour and the calls go in a second packet; without room for it
    // nothing more is written.
    ret(c, ptank_pipe_sprite_bridge_tail(c, addr_of::_rpPTankSkyspr3dgenBridgeCallBack, st_, data, active_count,
                                         SPR3D_SCALE_PLAIN, SPR3D_SCALE_TEXTURED, SPR3D_SCALE_ALPHA));
}
