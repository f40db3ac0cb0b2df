// The PS2 tank's life: the plugin's open and close with its six pipelines,
// the allocation and creation callbacks of the PS2 callback set, the data
// layout over the tank's block with the instance buffers' prebuilt DMA
// chains, the size and capacity operations, the release of the buffers and
// the atomic extension's destructor. Also the tank's material replacement.
#pragma once
#include "game/main/rw/ptank/ptank_pipe_common.h"

// Fields and functions of other areas that the data layer uses.
namespace rw_ptank_skydata_ext {
using namespace rw_ptank_pipe_ext;
constexpr u32 RW_ENGINE_ALLOC_FN = 0x4F1184, RW_ENGINE_FREE_FN = 0x4F1188;
constexpr u32 RP_MATERIAL_LIST_APPEND = RP_MATERIAL_LIST_APPEND_MATERIAL;
constexpr u32 RW_RESOURCES_FREE_RES_ENTRY = 0x1B3330;
constexpr u32 PTANK_SKY_INSTANCE_SELECT_CB = 0x166EC0;
// The pipes' entry points under the names the data layer uses.
constexpr u32 PTANK_SKY_SPR2D_CREATE_PIPES = RPPTANK_SKY_SPR2D_CREATE_PIPES, PTANK_SKY_SPR2D_CREATE = RPPTANK_SKY_SPR2D_CREATE,
              PTANK_SKY_SPR3D_CREATE_PIPES = RPPTANK_SKY_SPR3D_CREATE_PIPES, PTANK_SKY_SPR3D_CREATE = RPPTANK_SKY_SPR3D_CREATE,
              PTANK_SKY_CREATE_FAST_PIPELINE = RPPTANK_SKY_CREATE_FAST_PIPELINE,
              PTANK_SKY_GEN_CREATE_OBJ_PIPELINE = RPSKY_GEN_CREATE_PS2ALL_OBJ_PIPELINE, PTANK_GEN_CREATE = RPPTANK_GEN_CREATE;
constexpr u32 PTANK_SKY_FAST_INSTANCE = RPPTANK_SKY_FAST_INSTANCE, PTANK_GEN_RENDER_CALLBACK = RPPTANK_GEN_RENDERCB,
              PTANK_SKY_INS_SETUP_SPR3D = RPPTANK_SKY_INS_SETUP_SPR3D;
}  // namespace rw_ptank_skydata_ext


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
