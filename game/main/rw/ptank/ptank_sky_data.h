// The PS2 tank's life: the plugin's open and close with its six pipelines,
// the allocation and creation callbacks of the PS2 callback set, the data
// layout over the tank's block with the instance buffers' prebuilt DMA
// chains, the size and capacity operations, the release of the buffers and
// the atomic extension's destructor. Also the tank's material replacement.
#pragma once
#include "game/main/rw/ptank/ptank_sky.h"

// The instance buffer header's words besides the DMA counts (RpPTankSkyBufferHeader).
namespace rw_ptank_skydata {
struct RpPTankSkyBufferHeader {
    static constexpr Field<u32> callTag{0};        // w0 0x50000000 (call), w1 the chain
    static constexpr Field<u32> callAddress{4};
    static constexpr Field<u32> vifBase{8};
    static constexpr Field<u32> vifOffsetCode{12};
    static constexpr Field<u32> endTag{24};
    static constexpr Field<u32> firstBatchTag{28};
};
}  // namespace rw_ptank_skydata

// The tank record's instancer set (RpPTankInstancerSet, record +36).
namespace rw_ptank_skydata_ext {
struct RpPTankInstancerSet {
    static constexpr Field<u32> insSetUpCallBack{0};
    static constexpr Field<u32> insPositionCallBack{4};
    static constexpr Field<u32> insUVCallBack{8};
    static constexpr Field<u32> insColorCallBack{12};
    static constexpr Field<u32> insSizeNormalCallBack{16};
    static constexpr Field<u32> insEndCallBack{20};
};
constexpr u32 RW_ENGINE_ALLOC_FN = 0x4F1184, RW_ENGINE_FREE_FN = 0x4F1188;
constexpr u32 LIBC_MEMSET = 0x26D084;
constexpr u32 RX_PIPELINE_DESTROY = 0x1E3188;
constexpr u32 RP_ATOMIC_SET_GEOMETRY = 0x18E330;
constexpr u32 RP_GEOMETRY_CREATE = 0x18F948, RP_GEOMETRY_UNLOCK = 0x18F678, RP_GEOMETRY_DESTROY = 0x191320,
              RP_GEOMETRY_LOCK = 0x191288, RP_GEOMETRY_TRIANGLE_SET_MATERIAL = 0x191040;
constexpr u32 RP_MATERIAL_CREATE = 0x192918, RP_MATERIAL_DESTROY = 0x1929D0,
              RP_MATERIAL_LIST_APPEND = 0x192F10;
constexpr u32 RW_RESOURCES_FREE_RES_ENTRY = 0x1B3330;
constexpr u32 PTANK_SKY_INSTANCE_SELECT_CB = 0x166EC0;
constexpr u32 PTANK_SKY_SPR2D_CREATE_PIPES = 0x163390, PTANK_SKY_SPR2D_CREATE = 0x1631F0,
              PTANK_SKY_SPR3D_CREATE_PIPES = 0x1650A8, PTANK_SKY_SPR3D_CREATE = 0x164F08,
              PTANK_SKY_CREATE_FAST_PIPELINE = 0x165928, PTANK_SKY_GEN_CREATE_OBJ_PIPELINE = 0x165F28,
              PTANK_GEN_CREATE = 0x17A958;
constexpr u32 PTANK_SKY_FAST_INSTANCE = 0x165268, PTANK_GEN_RENDER_CALLBACK = 0x17DF68,
              PTANK_SKY_INS_SETUP_SPR3D = 0x163F60;
struct RpAtomic {
    static constexpr Field<u32> geometry{24};
    static constexpr Field<u32> pipeline{108};
};
struct RpGeometry {
    static constexpr Field<s32> numTriangles{16};
    static constexpr Field<u32> materials{32};
    static constexpr Field<s32> numMaterials{36};
    static constexpr Field<u32> triangles{44};
    static constexpr Field<u32> mesh{84};
    static constexpr Field<u32> morphTarget{92};
};
struct RpMaterial {
    static constexpr Field<u32> pipeline{8};
    static constexpr Field<u16> refCount{24};
};
}  // namespace rw_ptank_skydata_ext

// The tank plugin's globals record of the engine instance (0 before open).
inline u32 ptank_sky_globals(EeCtx* c) { return ld<u32>(c, 0x4F1050 + (u32)ptankEngineOffset.get(c)); }

constexpr u32 RPPTANK_SKY_ALLOC = 0x15F3D8, RPPTANK_SKY_CREATE = 0x15FC28, RPPTANK_SKY_GET_ARRAYS_SIZE = 0x15F278,
              RPPTANK_SKY_GET_SIZE = 0x1621D8, RPPTANK_SKY_SET_MAX_PARTICLES = 0x162268,
              RPPTANK_SKY_DESTROY = 0x162548, RPPTANK_SKY_SET_DATA = 0x15EE18,
              RPPTANK_SKY_BUILD_BUFFER_CHAIN = 0x15EB38, RPPTANK_ATOMIC_SET_MATERIAL = 0x15E6D8;

// The PS2 instancers the creation callback installs for the 2-D sprite pipe.
constexpr u32 PTANK_SKY_INS_SETUP_SPR2D = 0x1625D0, PTANK_SKY_INS_POS_SPR2D = 0x1634B0,
              PTANK_SKY_INS_UV2_SPR2D = 0x1639D0, PTANK_SKY_INS_UV2C_SPR2D = 0x163830,
              PTANK_SKY_INS_COLOR_PP_SPR2D = 0x163708, PTANK_SKY_INS_COLOR_PPC_SPR2D = 0x163600,
              PTANK_SKY_INS_SIZE_PP_SPR2D = 0x163C90, PTANK_SKY_INS_SIZE_PC_SPR2D = 0x163B70;

void PTankOpen(EeCtx* c);
void PTankClose(EeCtx* c);
void _rpPTankSkyAlloc(EeCtx* c);
void _rpPTankSkyCreate(EeCtx* c);
void _rpPTankSkyGetArraysSize(EeCtx* c);
void _rpPTankSkyGetSize(EeCtx* c);
void _rpPTankSkySetMaxParticles(EeCtx* c);
void _rpPTankSkyDestroy(EeCtx* c);
void _rpPTankAtomicDestructor(EeCtx* c);
void _rpPTankSkySetData(EeCtx* c);
void _rpPTankSkyBuildBufferChain(EeCtx* c);
void RpPTankAtomicSetMaterial(EeCtx* c);
u32 ptank_sky_arrays_size(EeCtx* c, u32 n, u32 flags);  // the separate-array data size
