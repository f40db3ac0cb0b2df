// The 2-D sprite pipe: its two pipelines, the tank's geometry with one
// hand-made point-list mesh, the PS2All object callback (mesh cache, view
// transform, frustum test), the material instance callback, and the set-up
// instancers that point the attribute instancers at the current buffer's
// cluster arrays and rotate a double-buffered tank's resource entries.
#include "game/main/rw/ptank/ptank_sprite2d.h"

using D = RpPTankData;
using S = RpPTankSkyData;
using G = RpPTankSkyGlobals;
using R = RpPTankGENInstanceSetup;
using I = RpPTankInstancerSet;

namespace {

constexpr u32 BLK = D::formatBlock;

// The four clusters, in the order they are generated: position, colour,
// size (from the position template) and texture coordinates.
constexpr PTankPipeCluster SPR2D_CLUSTERS[4] = {
    {8, ptankSpr2dClusterPosition, ptankSpr2dClusterTemplatePosition, ~0u, 0xD},
    {4, ptankSpr2dClusterColor, ptankSpr2dClusterTemplateColor, ~0x2000u, 0xD},
    {6, ptankSpr2dClusterSize, ptankSpr2dClusterTemplatePosition, 0, 0x6400000D},
    {7, ptankSpr2dClusterUV, ptankSpr2dClusterTemplateUV, 0, 0x6C00000D},
};
// Where the instance callback records the cluster arrays: position, colour,
// size and texture coordinates of the current buffer.
constexpr PTankPipeClusterSlot SPR2D_SLOTS[4] = {{0, 12}, {4, 0}, {3, 4}, {7, 8}};

// The output pairs of buffer i's cluster arrays, for what the flags name.
void fill_setup(EeCtx* c, u32 rec, u32 sky, u32 flags) {
    // The mask keeps the index within the two buffers. The array addresses come from the slots
    // that the instance callback recorded, so that callback's bookkeeping must precede this.
    u32 i = (u32)S::currentBuffer.get(c, sky) & 1;
    auto array = [&](u32 k) { return ld<u32>(c, S::attribute_slot(sky, (s32)i, k)); };
    // Constant attributes count as well as per-particle ones, since a constant is replicated into
    // each sprite's element of the cluster array.
    u32 uv = (flags & (ptankUV | ptankConstUV)) ? 1 : 0, col = (flags & (ptankColor | ptankConstColor)) ? 1 : 0,
        size = (flags & (ptankSize | ptankConstSize)) ? 1 : 0;
    R::instancePositions.set(c, rec, 1);
    R::instanceTexCoords.set(c, rec, uv);
    R::instanceColors.set(c, rec, col);
    // The record has no size output of its own here: sizes travel in the normal fields, with a
    // stride of 8 bytes.
    R::instanceNormals.set(c, rec, size);
    R::vertexPositions.set(c, rec, array(0));
    R::vertexStride.set(c, rec, 16);
    if (col) {
        R::vertexColors.set(c, rec, array(4));
        // Four bytes is the width of one colour, so the constant-colour instancer sees a packed
        // destination and can use its single 32-bit fill instead of writing particle by particle.
        R::colorStride.set(c, rec, 4);
    }
    if (uv) {
        R::vertexTexCoords.set(c, rec, array(7));
        R::texCoordStride.set(c, rec, 16);
    }
    if (size) {
        R::vertexNormals.set(c, rec, array(3));
        R::normalStride.set(c, rec, 8);
    }
}

// A locked pipeline of one node of the given definition, the definition's
// name and, when asked, the node in the locked pipeline.
u32 one_node_pipe(EeCtx* c, u32 from, u32 def_getter, u32* node, u32* name) {
    // On success the pipeline is returned still locked, and the caller has to unlock it before
    // use. After a failed lock, fragment or node search it is destroyed here and 0 is returned, so
    // the caller has nothing to release.
    u32 p = call<u32>(c, from, addr_of::RxPipelineCreate);
    if (p == 0) return 0;
    u32 def = call<u32>(c, from, def_getter);
    *name = ld<u32>(c, def);
    u32 lp = call<u32>(c, from, addr_of::RxPipelineLock, p);
    // The order matters: the short-circuit adds the fragment before the node is searched for by
    // name, and stops at the first step that fails.
    if (lp == 0 || call<u32>(c, from, addr_of::RxLockedPipeAddFragment, lp, 0u, def, 0u) == 0 ||
        (node && (*node = call<u32>(c, from, addr_of::RxPipelineFindNodeByName, lp, *name, 0u, 0u)) == 0)) {
        call(c, from, addr_of::_rxPipelineDestroy, p);
        return 0;
    }
    return lp;
}

}  // namespace

// Clusters are laid out while the pipeline is locked; the VU1 code and the callbacks are attached
// after unlocking. Returns the pipeline, or 0 when a step fails, with the partly built pipeline
// destroyed.
GAME_FUNC(_rpPTankSkyspr2dgenCreateMatPipe, 0x162D70, 648) {
    enter(c, 0x162D70);
    u32 node = 0, name = 0,
        p = one_node_pipe(c, addr_of::_rpPTankSkyspr2dgenCreateMatPipe, addr_of::RxNodeDefinitionGetPS2AllMat, &node,
                          &name);
    if (p == 0) return ret(c, 0u);
    // Four clusters make 4 quadwords a vertex, and 53 vertices fill a VU1 input buffer. The
    // product, 212, is the VIF offset given to the material node below, so these numbers must
    // change together.
    ptank_pipe_generate_clusters(c, addr_of::_rpPTankSkyspr2dgenCreateMatPipe, node, SPR2D_CLUSTERS, 4, 4, 53);
    if (call<u32>(c, addr_of::_rpPTankSkyspr2dgenCreateMatPipe, addr_of::RxLockedPipeUnlock, p) == 0) {
        call(c, addr_of::_rpPTankSkyspr2dgenCreateMatPipe, addr_of::_rxPipelineDestroy, p);
        return ret(c, 0u);
    }
    // The node is looked up again by name in the unlocked pipeline instead of reusing the pointer
    // found while it was locked.
    node = call<u32>(c, addr_of::_rpPTankSkyspr2dgenCreateMatPipe, addr_of::RxPipelineFindNodeByName, p, name, 0u, 0u);
    ptank_pipe_material_node(c, addr_of::_rpPTankSkyspr2dgenCreateMatPipe, node, 212, ptankSpr2dVU1CodeArray,
                             addr_of::_rpPTankSkyspr2dgenInstanceCallBack, addr_of::_rpPTankSkyspr2dgenBridgeCallBack);
    ret(c, p);
}

// Builds the material pipeline first because the object pipeline's node is told to group its
// meshes with it. If the object pipeline fails, its global is set to 0 and 0 is returned, while
// the material pipeline stays recorded.
GAME_FUNC(_rpPTankSkyspr2dgenCreatePipes, 0x163390, 284) {
    enter(c, 0x163390);
    u32 g = arg(c, 0);
    u32 mat = call<u32>(c, addr_of::_rpPTankSkyspr2dgenCreatePipes, addr_of::_rpPTankSkyspr2dgenCreateMatPipe);
    G::spr2dGenPipe.set(c, g, mat);
    if (mat == 0) return ret(c, 0);
    u32 name = 0, p = one_node_pipe(c, addr_of::_rpPTankSkyspr2dgenCreatePipes, addr_of::RxNodeDefinitionGetPS2All,
                                    nullptr, &name);
    if (p == 0 || call<u32>(c, addr_of::_rpPTankSkyspr2dgenCreatePipes, addr_of::RxLockedPipeUnlock, p) == 0) {
        // A nonzero p here means that unlocking failed, so the pipeline still has to be destroyed;
        // a failed build has already cleaned up after itself.
        if (p != 0) call(c, addr_of::_rpPTankSkyspr2dgenCreatePipes, addr_of::_rxPipelineDestroy, p);
        G::spr2dObjPipe.set(c, g, 0);
        return ret(c, 0);
    }
    u32 node =
        call<u32>(c, addr_of::_rpPTankSkyspr2dgenCreatePipes, addr_of::RxPipelineFindNodeByName, p, name, 0u, 0u);
    call(c, addr_of::_rpPTankSkyspr2dgenCreatePipes, addr_of::RxPipelineNodePS2AllSetCallBack, node, 1u,
         addr_of::_rpPTankSkyspr2dgenObjectSetupCallBack);
    call(c, addr_of::_rpPTankSkyspr2dgenCreatePipes, addr_of::RxPipelineNodePS2AllGroupMeshes, node, mat);
    G::spr2dObjPipe.set(c, g, p);
    ret(c, 1);
}

GAME_FUNC(_rpPTankSkyspr2dgenCreate, 0x1631F0, 412) {
    enter(c, 0x1631F0);
    // The particle count is passed on unscaled, since a GS sprite needs one vertex per particle,
    // where the quad pipe passes four times the count.
    ret(c, ptank_pipe_point_sprite_create(c, addr_of::_rpPTankSkyspr2dgenCreate, arg(c, 0), arg(c, 1),
                                          ptankSpr2dMaterialAmbient.addr, G::spr2dGenPipe, G::spr2dObjPipe));
}

GAME_FUNC(_rpPTankSkyspr2dgenObjectSetupCallBack, 0x162FF8, 500) {
    enter(c, 0x162FF8);
    ptank_pipe_sprite_object_setup(c, addr_of::_rpPTankSkyspr2dgenObjectSetupCallBack, arg(c, 0), arg(c, 1));
    ret(c, 1);
}

GAME_FUNC(_rpPTankSkyspr2dgenInstanceCallBack, 0x163DB8, 168) {
    enter(c, 0x163DB8);
    // Hands over both set-up instancers: one fills the record from the current buffer as it
    // stands, the other first rotates a double-buffered tank.
    ptank_pipe_sprite_instance(c, addr_of::_rpPTankSkyspr2dgenInstanceCallBack, arg(c, 0), arg(c, 1), SPR2D_SLOTS, 4, 0,
                               addr_of::rpPTankSkyInsSetupClusters_Spr2dGen, addr_of::rpPTankSkyInsSetup_Spr2dGen);
    ret(c, 1);
}

// Leaves currentBuffer alone and does not look at the mesh cache, so the record describes the
// buffer that is already current.
GAME_FUNC(rpPTankSkyInsSetupClusters_Spr2dGen, 0x163E60, 252) {
    enter(c, 0x163E60);
    u32 rec = arg(c, 0), block = arg(c, 2), flags = arg(c, 4);
    u32 sky = D::platformData.get(c, block - BLK);
    if (flags & ptankDirtyRenderStates)
        call(c, addr_of::rpPTankSkyInsSetupClusters_Spr2dGen, addr_of::_rpPTankSkySetupRenderStateBlend, block);
    // The attribute instancers do their block copies and fills through the scratchpad, so it is
    // released from DMA use before they get the record.
    call(c, addr_of::rpPTankSkyInsSetupClusters_Spr2dGen, addr_of::_rwDMAFreeSPR);
    fill_setup(c, rec, sky, flags);
}

// Moves a double-buffered tank to its next buffer, refreshes the blend value if flagged, then
// describes that buffer's arrays in the record. The cache is fetched before currentBuffer changes,
// so a failure leaves the index and the resource entries in step.
GAME_FUNC(rpPTankSkyInsSetup_Spr2dGen, 0x1625D0, 584) {
    enter(c, 0x1625D0);
    u32 rec = arg(c, 0), a = arg(c, 1), block = arg(c, 2), flags = arg(c, 4);
    u32 sky = D::platformData.get(c, block - BLK), slot = ptank_pipe_cache_slot(c, RpAtomic::geometry.get(c, a));
    auto nothing = [&] {
        // Clearing all 48 bytes zeroes the instance switches too, so the record asks for no
        // attribute and holds no stale array address.
        for (u32 w = 0; w < 48; w += 4) st<u32>(c, rec + w, 0);
    };
    if (S::doubleBuffered.get(c, sky) == 1) {
        // Without a cache there is nowhere to rotate to: no buffer moves.
        u32 cache = ptank_pipe_mesh_cache(c, addr_of::rpPTankSkyInsSetup_Spr2dGen, slot, 1);
        if (cache == 0) return nothing();
        s32 old = S::currentBuffer.get(c, sky) & 1, last = S::lastBuffer.get(c, sky);
        // Wraps after the last buffer: with last = 1 the index goes 0, 1, 0; with last = 0 it
        // stays at 0.
        s32 now = old + 1 > last ? 0 : old + 1;
        S::currentBuffer.set(c, sky, now);
        ptank_pipe_swap_res_entries(c, sky, cache, (u32)old, (u32)now);
    }
    if (flags & ptankDirtyRenderStates)
        call(c, addr_of::rpPTankSkyInsSetup_Spr2dGen, addr_of::_rpPTankSkySetupRenderStateBlend, block);
    u32 cache = ptank_pipe_mesh_cache(c, addr_of::rpPTankSkyInsSetup_Spr2dGen, slot, 1);
    // Single-buffered tanks reach the cache here for the first time. After a swap, the entered
    // buffer may have no resource entry yet; the record is then cleared, although the blend value
    // has already been refreshed.
    if (cache == 0 || ld<u32>(c, cache + 4) == 0) return nothing();
    call(c, addr_of::rpPTankSkyInsSetup_Spr2dGen, addr_of::_rwDMAFreeSPR);
    fill_setup(c, rec, sky, flags);
}
