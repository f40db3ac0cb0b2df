// The 2-D sprite pipe: its two pipelines, the tank's geometry with one
// hand-made point-list mesh, the PS2All object callback (mesh cache, view
// transform, frustum test), the material instance callback, and the set-up
// instancers that point the attribute instancers at the current buffer's
// cluster arrays and rotate a double-buffered tank's resource entries.
#include "game/main/rw/ptank/ptank_sprite2d.h"

using D = RpPTankData;
using S = RpPTankSkyData;
using G = RpPTankSkyGlobals;
using namespace rw_ptank_skydata_ext;
using namespace rw_ptank_spr2d_ext;
using PS = RxPS2AllPipeState;
using R = RpPTankGENInstanceSetup;
using I = RpPTankInstancerSet;

namespace {

constexpr u32 BLK = D::formatBlock;

void copy16(EeCtx* c, u32 dst, u32 src) {
    for (u32 i = 0; i < 16; i += 4) st<u32>(c, dst + i, ld<u32>(c, src + i));
}
void set_attribute_word(EeCtx* c, u32 def, u32 v) { st<u32>(c, def + 8, v); }

// The geometry's mesh cache with exactly one entry per mesh, made when it
// is missing or of another size; 0 when it cannot be allocated.
u32 mesh_cache(EeCtx* c, u32 from, u32 slot, u32 count) {
    u32 cache = ld<u32>(c, slot);
    if (cache == 0 || ld<u32>(c, cache) != count) {
        call(c, from, RP_OBJECT_GET_MESH_CACHE_RESIZE, slot, count);
        cache = ld<u32>(c, slot);
    }
    return cache;
}
u32 cache_slot(EeCtx* c, u32 g) { return g + ld<u32>(c, SKY_GEOMETRY_EXT_OFFSET); }

// The output pairs of buffer i's cluster arrays, for what the flags name.
void fill_setup(EeCtx* c, u32 rec, u32 sky, u32 flags) {
    u32 i = (u32)S::currentBuffer.get(c, sky) & 1;
    auto array = [&](u32 k) { return ld<u32>(c, S::attribute_slot(sky, (s32)i, k)); };
    u32 uv = (flags & (ptankUV | ptankConstUV)) ? 1 : 0, col = (flags & (ptankColor | ptankConstColor)) ? 1 : 0,
        size = (flags & (ptankSize | ptankConstSize)) ? 1 : 0;
    R::instancePositions.set(c, rec, 1);
    R::instanceTexCoords.set(c, rec, uv);
    R::instanceColors.set(c, rec, col);
    R::instanceNormals.set(c, rec, size);
    R::vertexPositions.set(c, rec, array(0));
    R::vertexStride.set(c, rec, 16);
    if (col) {
        R::vertexColors.set(c, rec, array(4));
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
    u32 p = call<u32>(c, from, RX_PIPELINE_CREATE);
    if (p == 0) return 0;
    u32 def = call<u32>(c, from, def_getter);
    *name = ld<u32>(c, def);
    u32 lp = call<u32>(c, from, RX_PIPELINE_LOCK, p);
    if (lp == 0 || call<u32>(c, from, RX_LOCKED_PIPE_ADD_FRAGMENT, lp, 0u, def, 0u) == 0 ||
        (node && (*node = call<u32>(c, from, RX_PIPELINE_FIND_NODE_BY_NAME, lp, *name, 0u, 0u)) == 0)) {
        call(c, from, RX_PIPELINE_DESTROY, p);
        return 0;
    }
    return lp;
}

}  // namespace

GAME_FUNC(_rpPTankSkyspr2dgenCreateMatPipe, 0x162D70, 648) {
    enter(c, 0x162D70);
    constexpr u32 F = 0x162D70;
    u32 node = 0, name = 0, p = one_node_pipe(c, F, RX_NODE_DEF_GET_PS2ALLMAT, &node, &name);
    if (p == 0) return ret(c, 0u);
    copy16(c, ptankSpr2dClusterColor, ptankSpr2dClusterTemplateColor);
    copy16(c, ptankSpr2dClusterPosition, ptankSpr2dClusterTemplatePosition);
    copy16(c, ptankSpr2dClusterSize, ptankSpr2dClusterTemplatePosition);
    copy16(c, ptankSpr2dClusterUV, ptankSpr2dClusterTemplateUV);
    set_attribute_word(c, ptankSpr2dClusterColor, (ld<u32>(c, ptankSpr2dClusterColor + 8) & ~0x2000u) | 0xD);
    set_attribute_word(c, ptankSpr2dClusterSize, 0x64000000u | 0xD);
    set_attribute_word(c, ptankSpr2dClusterUV, 0x6C00000Du);
    set_attribute_word(c, ptankSpr2dClusterPosition, ld<u32>(c, ptankSpr2dClusterPosition + 8) | 0xD);
    call(c, F, RX_PS2ALLMAT_GENERATE_CLUSTER, node, ptankSpr2dClusterPosition, 8u);
    call(c, F, RX_PS2ALLMAT_GENERATE_CLUSTER, node, ptankSpr2dClusterColor, 4u);
    call(c, F, RX_PS2ALLMAT_GENERATE_CLUSTER, node, ptankSpr2dClusterSize, 6u);
    call(c, F, RX_PS2ALLMAT_GENERATE_CLUSTER, node, ptankSpr2dClusterUV, 7u);
    call(c, F, RX_PS2ALLMAT_SET_POINTLIST_VU_BUFFER_SIZE, node, 4u, 53u);
    if (call<u32>(c, F, RX_LOCKED_PIPE_UNLOCK, p) == 0) {
        call(c, F, RX_PIPELINE_DESTROY, p);
        return ret(c, 0u);
    }
    node = call<u32>(c, F, RX_PIPELINE_FIND_NODE_BY_NAME, p, name, 0u, 0u);
    call(c, F, RX_PS2ALLMAT_SET_VIF_OFFSET, node, 212u);
    call(c, F, RX_PS2ALLMAT_SET_VU1_CODE_ARRAY, node, ptankSpr2dVU1CodeArray, 4u);
    call(c, F, RX_PS2ALLMAT_SET_CALLBACK, node, 2u, RP_MESH_PS2ALL_RESENTRY_ALLOC_CB);
    call(c, F, RX_PS2ALLMAT_SET_CALLBACK, node, 3u, RPPTANK_SKY_SPR2D_INSTANCE_CB);
    call(c, F, RX_PS2ALLMAT_SET_CALLBACK, node, 4u, RPPTANK_SKY_SPR2D_BRIDGE_CB);
    ret(c, p);
}

GAME_FUNC(_rpPTankSkyspr2dgenCreatePipes, 0x163390, 284) {
    enter(c, 0x163390);
    constexpr u32 F = 0x163390;
    u32 g = arg(c, 0);
    u32 mat = call<u32>(c, F, RPPTANK_SKY_SPR2D_CREATE_MAT_PIPE);
    G::spr2dGenPipe.set(c, g, mat);
    if (mat == 0) return ret(c, 0);
    u32 name = 0, p = one_node_pipe(c, F, RX_NODE_DEF_GET_PS2ALL, nullptr, &name);
    if (p == 0 || call<u32>(c, F, RX_LOCKED_PIPE_UNLOCK, p) == 0) {
        if (p != 0) call(c, F, RX_PIPELINE_DESTROY, p);
        G::spr2dObjPipe.set(c, g, 0);
        return ret(c, 0);
    }
    u32 node = call<u32>(c, F, RX_PIPELINE_FIND_NODE_BY_NAME, p, name, 0u, 0u);
    call(c, F, RX_PS2ALL_SET_CALLBACK, node, 1u, RPPTANK_SKY_SPR2D_OBJECT_SETUP_CB);
    call(c, F, RX_PS2ALL_GROUP_MESHES, node, mat);
    G::spr2dObjPipe.set(c, g, p);
    ret(c, 1);
}

GAME_FUNC(_rpPTankSkyspr2dgenCreate, 0x1631F0, 412) {
    enter(c, 0x1631F0);
    constexpr u32 F = 0x1631F0;
    u32 a = arg(c, 0), n = arg(c, 1);
    u32 g = call<u32>(c, F, RP_GEOMETRY_CREATE, 0u, 0u, 0u);
    if (g == 0) return ret(c, 0);
    u32 mt = RpGeometry::morphTarget.get(c, g);
    for (u32 off : {4u, 8u, 12u}) st<float>(c, mt + off, 0.0f);
    st<float>(c, mt + 16, 1.0f);
    // A failed step releases what the creation made so far.
    if (call<u32>(c, F, RP_GEOMETRY_UNLOCK, g) == 0) {
        call(c, F, RP_GEOMETRY_DESTROY, g);
        return ret(c, 0);
    }
    u32 m = call<u32>(c, F, RP_MATERIAL_CREATE);
    if (m == 0) {
        call(c, F, RP_GEOMETRY_DESTROY, g);
        return ret(c, 0);
    }
    st<float>(c, m + 12, ptankSpr2dMaterialAmbient.get(c));
    st<float>(c, m + 16, 1.0f);
    st<float>(c, m + 20, 1.0f);
    u32 mh = call<u32>(c, F, RP_MESH_HEADER_CREATE, 28u);
    if (mh == 0) {
        call(c, F, RP_MATERIAL_DESTROY, m);
        call(c, F, RP_GEOMETRY_DESTROY, g);
        return ret(c, 0);
    }
    u32 point_list = ld<u8>(c, 0x4F1050 + ld<u32>(c, MESH_MODULE_OFFSET) + 45);
    st<u32>(c, mh, point_list | 0x100);
    st<u16>(c, mh + 4, 1);
    st<u16>(c, mh + 6, call<u16>(c, F, RP_MESH_GET_NEXT_SERIAL_NUMBER));
    st<u32>(c, mh + 8, 0);
    st<u32>(c, mh + 12, 0);
    st<u32>(c, mh + 16, 0);
    st<u32>(c, mh + 20, n);
    st<u32>(c, mh + 24, m);
    RpGeometry::mesh.set(c, g, mh);
    u32 globals = ptank_sky_globals(c);
    RpMaterial::pipeline.set(c, m, G::spr2dGenPipe.get(c, globals));
    call(c, F, RP_MATERIAL_LIST_APPEND, g + 32, m);
    call(c, F, RP_MATERIAL_DESTROY, m);
    call(c, F, RP_ATOMIC_SET_GEOMETRY, a, g, 0u);
    RpAtomic::pipeline.set(c, a, G::spr2dObjPipe.get(c, globals));
    call(c, F, RP_GEOMETRY_DESTROY, g);
    ret(c, 1);
}

GAME_FUNC(_rpPTankSkyspr2dgenObjectSetupCallBack, 0x162FF8, 500) {
    enter(c, 0x162FF8);
    constexpr u32 F = 0x162FF8;
    u32 state = arg(c, 0), transform = arg(c, 1);
    u32 a = PS::sourceObject.get(c, state), g = RpAtomic::geometry.get(c, a), mh = RpGeometry::mesh.get(c, g);
    PS::meshHeader.set(c, state, mh);
    PS::meshCache.set(c, state, mesh_cache(c, F, cache_slot(c, g), ld<u16>(c, mh + 4)));
    PS::objInstance.set(c, state, PS::objInstance.get(c, state) & ~1u);
    u32 cam = ld<u32>(c, RW_ENGINE_CURRENT_CAMERA), m = ld<u32>(c, transform), view = RwCamera::viewMatrix.at(cam);
    for (u32 i = 0; i < 64; i += 4) st<u32>(c, m + i, ld<u32>(c, view + i));
    u32 sphere = call<u32>(c, F, RP_ATOMIC_GET_WORLD_BOUNDING_SPHERE, a);
    float x = ld<float>(c, sphere), y = ld<float>(c, sphere + 4), z = ld<float>(c, sphere + 8),
          r = ld<float>(c, sphere + 12);
    u32 planes = cam + ld<u32>(c, SKY_CAMERA_EXT_OFFSET) + 96;
    bool stopped = false;
    for (u32 i = 0; i < 6 && !stopped; i++) {
        u32 pl = planes + 20 * i;
        float v = fpu_add(fpu_mul(x, ld<float>(c, pl)), fpu_mul(y, ld<float>(c, pl + 4)));
        v = fpu_sub(fpu_add(v, fpu_mul(z, ld<float>(c, pl + 8))), ld<float>(c, pl + 12));
        stopped = v > -r;
    }
    PS::primType.set(c, state, 4);
    PS::transType.set(c, state, (u8)(ld<u8>(c, SKY_TRANS_TYPE) | (stopped ? 2 : 0)));
    PS::matModulate.set(c, state, 1);
    ret(c, 1);
}

GAME_FUNC(_rpPTankSkyspr2dgenInstanceCallBack, 0x163DB8, 168) {
    enter(c, 0x163DB8);
    constexpr u32 F = 0x163DB8;
    u32 state = arg(c, 0), clusters = arg(c, 1);
    u32 a = PS::sourceObject.get(c, state), d = ptank_data(c, a), sky = D::platformData.get(c, d);
    s32 i = S::currentBuffer.get(c, sky) & 1;
    u32 ins = d + D::instancers;
    I::insSetUpCallBack.set(c, ins, RPPTANK_SKY_INS_SETUP_CLUSTERS_SPR2D);
    st<u32>(c, S::attribute_slot(sky, i, 0), ld<u32>(c, clusters + 12));
    st<u32>(c, S::attribute_slot(sky, i, 4), ld<u32>(c, clusters));
    st<u32>(c, S::attribute_slot(sky, i, 3), ld<u32>(c, clusters + 4));
    st<u32>(c, S::attribute_slot(sky, i, 7), ld<u32>(c, clusters + 8));
    u32 count = ld<u32>(c, PS::mesh.get(c, state) + 4);
    call(c, F, PTANK_GEN_INSTANCE, a, d + BLK, count, 0xEFFFFFFFu);
    I::insSetUpCallBack.set(c, ins, PTANK_SKY_INS_SETUP_SPR2D);
    ret(c, 1);
}

GAME_FUNC(rpPTankSkyInsSetupClusters_Spr2dGen, 0x163E60, 252) {
    enter(c, 0x163E60);
    constexpr u32 F = 0x163E60;
    u32 rec = arg(c, 0), block = arg(c, 2), flags = arg(c, 4);
    u32 sky = D::platformData.get(c, block - BLK);
    if (flags & ptankDirtyRenderStates) call(c, F, RPPTANK_SKY_SETUP_BLEND, block);
    call(c, F, RW_DMA_FREE_SPR);
    fill_setup(c, rec, sky, flags);
}

GAME_FUNC(rpPTankSkyInsSetup_Spr2dGen, 0x1625D0, 584) {
    enter(c, 0x1625D0);
    constexpr u32 F = 0x1625D0;
    u32 rec = arg(c, 0), a = arg(c, 1), block = arg(c, 2), flags = arg(c, 4);
    u32 sky = D::platformData.get(c, block - BLK), slot = cache_slot(c, RpAtomic::geometry.get(c, a));
    auto nothing = [&] {
        for (u32 w = 0; w < 48; w += 4) st<u32>(c, rec + w, 0);
    };
    if (S::doubleBuffered.get(c, sky) == 1) {
        // Without a cache there is nowhere to rotate to: no buffer moves.
        u32 cache = mesh_cache(c, F, slot, 1);
        if (cache == 0) return nothing();
        s32 old = S::currentBuffer.get(c, sky) & 1, last = S::lastBuffer.get(c, sky);
        s32 now = old + 1 > last ? 0 : old + 1;
        S::currentBuffer.set(c, sky, now);
        u32 held = ld<u32>(c, cache + 4), parked = S::bufferResEntry.get(c, sky, (u32)now);
        st<u32>(c, cache + 4, parked);
        S::bufferResEntry.set(c, sky, (u32)now, 0);
        S::bufferResEntry.set(c, sky, (u32)old, held);
        if (parked != 0) st<u32>(c, parked + 16, cache + 4);
        if (held != 0) st<u32>(c, held + 16, S::bufferResEntry.at(sky, (u32)old));
    }
    if (flags & ptankDirtyRenderStates) call(c, F, RPPTANK_SKY_SETUP_BLEND, block);
    u32 cache = mesh_cache(c, F, slot, 1);
    if (cache == 0 || ld<u32>(c, cache + 4) == 0) return nothing();
    call(c, F, RW_DMA_FREE_SPR);
    fill_setup(c, rec, sky, flags);
}
