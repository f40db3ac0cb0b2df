// The 2-D sprite pipe of the particle tank: every particle drawn as one
// screen-aligned GS sprite. Its two pipelines (a PS2All object pipeline
// grouping the atomic's one point-list mesh with a PS2AllMat material
// pipeline of four clusters), the per-tank geometry, the PS2All callbacks,
// the set-up instancers that rotate a double-buffered tank's instance data,
// the seven attribute instancers and the bridge that emits a draw's VU1
// constants, GS registers and DMA calls.
#pragma once
#include "game/main/rw/ptank/ptank_sky_data.h"

// The instancing set-up record (72 bytes) the instance step clears and the
// set-up instancers fill: what to instance and where, as output pairs
// {pointer, stride}. The 2-D sprite pipe carries sizes in the normal pair.
namespace rw_ptank_spr2d_ext {
struct RpPTankGENInstanceSetup {
    static constexpr Field<u32> instancePositions{0};
    static constexpr Field<u32> instanceTexCoords{4};
    static constexpr Field<u32> instanceColors{8};
    static constexpr Field<u32> instanceNormals{12};
    static constexpr Field<u32> vertexPositions{16};
    static constexpr Field<s32> vertexStride{20};
    static constexpr Field<u32> vertexTexCoords{24};
    static constexpr Field<s32> texCoordStride{28};
    static constexpr Field<u32> vertexColors{32};
    static constexpr Field<s32> colorStride{36};
    static constexpr Field<u32> vertexNormals{40};
    static constexpr Field<s32> normalStride{44};
    static constexpr u32 SIZE = 72;
};
// The per-draw record of the PS2All and PS2AllMat nodes (fields used here).
struct RxPS2AllPipeState {
    static constexpr Field<u32> matPvtData{4};
    static constexpr Field<u32> sourceObject{8};
    static constexpr Field<u32> meshHeader{12};
    static constexpr Field<u32> meshCache{16};
    static constexpr Field<u32> objInstance{20};
    static constexpr Field<u8> transType{40};
    static constexpr Field<u8> primType{41};
    static constexpr Field<u8> matModulate{42};
    static constexpr Field<u8> vu1CodeIndex{43};
    static constexpr Field<u32> mesh{44};
    static constexpr Field<u32> cacheEntryRef{48};
    static constexpr Field<u32> texture{64};
    static constexpr Field<u8> matCol{68};  // [4] R, G, B, A
};
// The PS2AllMat node's private data.
struct RxPipelineNodePS2AllMatData {
    static constexpr Field<u32> vifOffset{20};
    static constexpr Field<u32> vu1CodeArray{24};
    static constexpr Field<u32> vuBatchSize{504};
};
struct RwCamera {
    static constexpr Field<u32> viewMatrix{32};
    static constexpr Field<u32> frameBuffer{96};
    static constexpr Field<float> recipViewWindowX{112};
    static constexpr Field<float> recipViewWindowY{116};
};
constexpr u32 RW_ENGINE_CURRENT_CAMERA = 0x4F1050;
constexpr u32 MESH_MODULE_OFFSET = 0x3C96E0, SKY_GEOMETRY_EXT_OFFSET = 0x3C9708, SKY_CAMERA_EXT_OFFSET = 0x3C9814,
              SKY_TRANS_TYPE = 0x3C9510, SKY_LAST_VU1_CODE = 0x3C9514, SKY_ZBUF = 0x3C9470,
              SKY_DMA_WRITE_PTR = 0x3C9778;
constexpr u32 RX_PIPELINE_CREATE = 0x1E30F8, RX_PIPELINE_LOCK = 0x1E5840, RX_LOCKED_PIPE_ADD_FRAGMENT = 0x1E59D0,
              RX_PIPELINE_FIND_NODE_BY_NAME = 0x1E6DD0, RX_LOCKED_PIPE_UNLOCK = 0x1E4E18;
constexpr u32 RX_NODE_DEF_GET_PS2ALL = 0x1A59E0, RX_PS2ALL_SET_CALLBACK = 0x1A59F0,
              RX_PS2ALL_GROUP_MESHES = 0x1A5A48, RX_NODE_DEF_GET_PS2ALLMAT = 0x1A9830,
              RX_PS2ALLMAT_GENERATE_CLUSTER = 0x1A95B0, RX_PS2ALLMAT_SET_POINTLIST_VU_BUFFER_SIZE = 0x1A9A98,
              RX_PS2ALLMAT_SET_VIF_OFFSET = 0x1A9BB8, RX_PS2ALLMAT_SET_VU1_CODE_ARRAY = 0x1A9BE8,
              RX_PS2ALLMAT_SET_CALLBACK = 0x1A9C68, RP_MESH_PS2ALL_RESENTRY_ALLOC_CB = 0x1A6730,
              RP_OBJECT_GET_MESH_CACHE_RESIZE = 0x1A3E70, DMA_DATA_FILL_TAGS = 0x1A35F0;
constexpr u32 RW_DMA_OPEN_VIF_PKT = 0x1C6368, RW_DMA_ADD_PU_REF = 0x1C7468, RW_DMA_FREE_SPR = 0x1C6820;
constexpr u32 RP_ATOMIC_GET_WORLD_BOUNDING_SPHERE = 0x18C378, RP_MESH_HEADER_CREATE = 0x1946F0,
              RP_MESH_GET_NEXT_SERIAL_NUMBER = 0x194278;
constexpr u32 PTANK_GEN_INSTANCE = 0x17CE60;
}  // namespace rw_ptank_spr2d_ext

// Game data of the pipe.
constexpr u32 ptankSpr2dClusterPosition = 0x4F0268, ptankSpr2dClusterColor = 0x4F0278,
              ptankSpr2dClusterSize = 0x4F0288, ptankSpr2dClusterUV = 0x4F0298;
constexpr u32 ptankSpr2dClusterTemplateColor = 0x354708, ptankSpr2dClusterTemplatePosition = 0x354728,
              ptankSpr2dClusterTemplateUV = 0x354738;
constexpr u32 ptankSpr2dVU1CodeArray = 0x3517F0;
constexpr Global<float> ptankSpr2dMaterialAmbient{0x3C8A8C};
constexpr Global<float> ptankSpr2dColorScaleUntextured{0x3C8A80}, ptankSpr2dColorScaleTextured{0x3C8A84},
    ptankSpr2dAlphaScale{0x3C8A88};
constexpr u32 ptankSpr2dConstants = 0x355490;  // [2] quadwords, 0x355490 and 0x3554A0

constexpr u32 RPPTANK_SKY_SPR2D_CREATE_PIPES = 0x163390, RPPTANK_SKY_SPR2D_CREATE_MAT_PIPE = 0x162D70,
              RPPTANK_SKY_SPR2D_CREATE = 0x1631F0, RPPTANK_SKY_SPR2D_OBJECT_SETUP_CB = 0x162FF8,
              RPPTANK_SKY_SPR2D_INSTANCE_CB = 0x163DB8, RPPTANK_SKY_INS_SETUP_CLUSTERS_SPR2D = 0x163E60,
              RPPTANK_SKY_SPR2D_BRIDGE_CB = 0x162818;

void _rpPTankSkyspr2dgenCreatePipes(EeCtx* c);
void _rpPTankSkyspr2dgenCreateMatPipe(EeCtx* c);
void _rpPTankSkyspr2dgenCreate(EeCtx* c);
void _rpPTankSkyspr2dgenObjectSetupCallBack(EeCtx* c);
void _rpPTankSkyspr2dgenInstanceCallBack(EeCtx* c);
void rpPTankSkyInsSetupClusters_Spr2dGen(EeCtx* c);
void rpPTankSkyInsSetup_Spr2dGen(EeCtx* c);
void rpPTankSkyInsPos_Spr2dGen(EeCtx* c);
void rpPTankSkyInsColorPP_Spr2dGen(EeCtx* c);
void rpPTankSkyInsColorPPC_Spr2dGen(EeCtx* c);
void rpPTankSkyInsUV2_Spr2dGen(EeCtx* c);
void rpPTankSkyInsUV2C_Spr2dGen(EeCtx* c);
void rpPTankSkyInsSizePP_Spr2dGen(EeCtx* c);
void rpPTankSkyInsSizePC_Spr2dGen(EeCtx* c);
void _rpPTankSkyspr2dgenBridgeCallBack(EeCtx* c);
