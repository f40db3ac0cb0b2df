// The generic particle-tank pipe: a tank drawn as an ordinary geometry of
// one quad (four vertices, two triangles) per particle, its instancing
// set-up record and instancers, the PS2All object pipeline that draws it,
// the fast pipeline of chain-mode tanks and the 3-D sprite pipe.
#pragma once
#include "game/main/rw/ptank/ptank_sky.h"

// ---- Records ------------------------------------------------------------------

// An output pair of the instancing set-up: attribute of particle k, vertex j
// at pointer + (4k + j) x stride; a 0 pointer means "not written".
struct RpPTankGENOutput {
    static constexpr Field<u32> pointer{0};
    static constexpr Field<s32> stride{4};
};

// The instancing set-up record (72 bytes, on the instance step's stack).
struct RpPTankGENInstanceSetup {
    static constexpr Field<u32> instancePositions{0};
    static constexpr Field<u32> instanceTexCoords{4};
    static constexpr Field<u32> instanceColors{8};
    static constexpr Field<u32> instanceNormals{12};
    static constexpr u32 positions = 16, texCoords = 24, colors = 32, normals = 40;  // RpPTankGENOutput
    static constexpr Field<u32> vertexPositions{16};
    static constexpr Field<s32> vertexStride{20};
    static constexpr Field<u32> vertexTexCoords{24};
    static constexpr Field<s32> texCoordStride{28};
    static constexpr Field<u32> vertexColors{32};
    static constexpr Field<s32> colorStride{36};
    static constexpr Field<u32> vertexNormals{40};
    static constexpr Field<s32> normalStride{44};
    static constexpr Field<float> axisA{48};  // [3]
    static constexpr Field<float> axisB{60};  // [3]
    static constexpr u32 SIZE = 72;
};

// The instancer set (24 bytes) at tank record +36.
struct RpPTankInstancerSet {
    static constexpr Field<u32> insSetUpCallBack{0};
    static constexpr Field<u32> insPositionCallBack{4};
    static constexpr Field<u32> insUVCallBack{8};
    static constexpr Field<u32> insColorCallBack{12};
    static constexpr Field<u32> insSizeNormalCallBack{16};
    static constexpr Field<u32> insEndCallBack{20};
};

// Instance-flag masks of the generic pipe.
constexpr u32 ptankGENInstanceAll = 0x1E8000, ptankGENTexCoordBits = 0x180180, ptankGENColorBits = 0x42042,
              ptankGENPrelitBits = 0x40042;

// Game data.
constexpr u32 rpPTankGENKillPosition = 0x3BA960, rpPTankGENMaterialAmbient = 0x3C8B30;

// The fields of a chain-mode buffer header past its use counts.
struct RpPTankSkyBufferChain {
    static constexpr u32 callTag = 0;  // quadword: call tag, vifBase, vifOffsetCode
    static constexpr Field<u32> endTag{24};
    static constexpr Field<u32> firstBatchTag{28};
};

// ---- Guest addresses ------------------------------------------------------------

constexpr u32 RPPTANK_GEN_CREATE = 0x17A958, RPPTANK_GEN_INSTANCE_SELECT = 0x17AD70, RPPTANK_GEN_INS_SETUP = 0x17C840,
              RPPTANK_GEN_INSTANCE = 0x17CE60, RPPTANK_GEN_KILL = 0x17CFC0, RPPTANK_GEN_INS_ENDING = 0x17DF48,
              RPPTANK_GEN_RENDERCB = 0x17DF68;
constexpr u32 RPPTANK_GEN_INS_POS_NCCSNR = 0x17AF68, RPPTANK_GEN_INS_POS_CCCSNR = 0x17B148,
              RPPTANK_GEN_INS_POS_NCCSPR = 0x17B388, RPPTANK_GEN_INS_POS_NCPSNR = 0x17B640,
              RPPTANK_GEN_INS_POS_NCPSPR = 0x17B830, RPPTANK_GEN_INS_POS_CCCSPR = 0x17BB30,
              RPPTANK_GEN_INS_POS_CCPSNR = 0x17BE88, RPPTANK_GEN_INS_POS_CCPSPR = 0x17C128,
              RPPTANK_GEN_INS_POS_NCPM = 0x17C4C8, RPPTANK_GEN_INS_POS_CCPM = 0x17C658;
constexpr u32 RPPTANK_GEN_INS_COLOR_PP = 0x17D348, RPPTANK_GEN_INS_COLOR_PV = 0x17D498,
              RPPTANK_GEN_INS_COLOR_PVC = 0x17D630, RPPTANK_GEN_INS_COLOR_PPC = 0x17D7D0,
              RPPTANK_GEN_INS_UV2 = 0x17D8E8, RPPTANK_GEN_INS_UV4 = 0x17DA20, RPPTANK_GEN_INS_UV2C = 0x17DB58,
              RPPTANK_GEN_INS_UV4C = 0x17DC80, RPPTANK_GEN_INS_NORMALS = 0x17DDB0;
constexpr u32 RPSKY_GEN_CREATE_PS2ALL_OBJ_PIPELINE = 0x165F28, RPSKY_GEN_PS2ALL_OBJECT_SETUPCB = 0x165998;
constexpr u32 RPPTANK_SKY_CREATE_FAST_PIPELINE = 0x165928, RPPTANK_SKY_FAST_NODE_BODY = 0x165498,
              RPPTANK_SKY_FAST_INSTANCE = 0x165268;
constexpr u32 ptankSkyFastNodeDefinition = 0x351820;
constexpr u32 RPPTANK_SKY_SPR3D_CREATE_PIPES = 0x1650A8, RPPTANK_SKY_SPR3D_CREATE_MAT_PIPE = 0x164AE0,
              RPPTANK_SKY_SPR3D_CREATE = 0x164F08, RPPTANK_SKY_SPR3D_OBJECT_SETUPCB = 0x164D10,
              RPPTANK_SKY_SPR3D_INSTANCECB = 0x1651C8, RPPTANK_SKY_INS_SETUP_CLUSTERS_SPR3D = 0x164318,
              RPPTANK_SKY_INS_SETUP_SPR3D = 0x163F60, RPPTANK_SKY_SPR3D_BRIDGECB = 0x164588;
// The 3-D sprite pipe's game data: cluster definitions and their templates,
// the VU1 code array, the material ambient and the colour scales.
constexpr u32 ptankSpr3dClusterPosition = 0x4F02A8, ptankSpr3dClusterColor = 0x4F02B8,
              ptankSpr3dClusterUV = 0x4F02C8, ptankSpr3dVU1CodeArray = 0x351800,
              ptankSpr3dMaterialAmbient = 0x3C8A9C;

// Fields and functions of other areas that the pipes use.
namespace rw_ptank_gen_ext {
constexpr u32 RW_ENGINE_GLOBALS = 0x4F1050;
constexpr u32 RW_ENGINE_RENDERSTATE_SET = RW_ENGINE_GLOBALS + 32, RW_ENGINE_RENDERSTATE_GET = RW_ENGINE_GLOBALS + 36;
constexpr u32 LIBC_MEMSET = 0x26D084;
constexpr u32 RP_GEOMETRY_CREATE = 0x18F948, RP_GEOMETRY_DESTROY = 0x191320, RP_GEOMETRY_LOCK = 0x191288,
              RP_GEOMETRY_UNLOCK = 0x18F678, RP_GEOMETRY_TRIANGLE_SET_VERTEX_INDICES = 0x191028,
              RP_GEOMETRY_TRIANGLE_SET_MATERIAL = 0x191040, RP_MORPH_TARGET_CALC_BOUNDING_SPHERE = 0x18ED18,
              RP_MATERIAL_CREATE = 0x192918, RP_MATERIAL_DESTROY = 0x1929D0, RP_ATOMIC_SET_GEOMETRY = 0x18E330,
              RW_FRAME_GET_LTM = 0x1BA9D8, RP_WORLD_FOR_ALL_GLOBAL_LIGHTS = 0x19E218,
              RP_ATOMIC_GET_WORLD_BOUNDING_SPHERE = 0x18C378;
constexpr u32 RX_PIPELINE_CREATE = 0x1E30F8, RX_PIPELINE_LOCK = 0x1E5840, RX_LOCKED_PIPE_ADD_FRAGMENT = 0x1E59D0,
              RX_PIPELINE_FIND_NODE_BY_NAME = 0x1E6DD0, RX_LOCKED_PIPE_UNLOCK = 0x1E4E18,
              RX_PIPELINE_DESTROY = 0x1E3188;
constexpr u32 RX_NODE_DEFINITION_GET_PS2ALL = 0x1A59E0, RX_PIPELINE_NODE_PS2ALL_SET_CALLBACK = 0x1A59F0,
              RX_PIPELINE_NODE_PS2ALL_GROUP_MESHES = 0x1A5A48, RP_OBJECT_GET_MESH_CACHE_RESIZE = 0x1A3E70,
              RP_ATOMIC_PS2ALL_DO_APPLY_LIGHT = 0x1A7FD0, DMA_DATA_FILL_TAGS = 0x1A35F0;
constexpr u32 RX_NODE_DEFINITION_GET_PS2ALLMAT = 0x1A9830, RX_PS2ALLMAT_GENERATE_CLUSTER = 0x1A95B0,
              RX_PS2ALLMAT_SET_POINT_LIST_VU_BUFFER_SIZE = 0x1A9A98, RX_PS2ALLMAT_SET_VIF_OFFSET = 0x1A9BB8,
              RX_PS2ALLMAT_SET_VU1_CODE_ARRAY = 0x1A9BE8, RX_PS2ALLMAT_SET_CALLBACK = 0x1A9C68,
              RP_MESH_PS2ALL_RES_ENTRY_ALLOC_CALLBACK = 0x1A6730;
constexpr u32 RP_MESH_HEADER_CREATE = 0x1946F0, RP_MESH_GET_NEXT_SERIAL_NUMBER = 0x194278,
              RP_MATERIAL_LIST_APPEND_MATERIAL = 0x192F10;
constexpr u32 RW_DMA_FREE_SPR = 0x1C6820;
constexpr u32 MESH_MODULE_OFFSET = 0x3C96E0, CAMERA_EXT_OFFSET = 0x3C9814;
constexpr u32 RW_DMA_OPEN_VIF_PKT = 0x1C6368, RW_DMA_ADD_PU_REF = 0x1C7468, OPEN_VU1_SETUP_PKT_NEW = 0x1DB8D8;
// Driver globals.
constexpr u32 DMA_PKT_PTR = 0x3C9778, DRIVER_ZBUF = 0x3C9470, DRIVER_PRIM_ATTR = 0x3C94B8,
              DRIVER_TRANSFORM_TYPE = 0x3C9510, DRIVER_LAST_VU1_CODE = 0x3C9514, DRIVER_GEOMETRY_CACHE_OFFSET = 0x3C9708;

struct RpAtomic {
    static constexpr Field<u32> frame{4};
    static constexpr Field<u32> geometry{24};
    static constexpr Field<u32> interpolationFlags{76};
    static constexpr Field<u16> startMorphTarget{80};
    static constexpr Field<u16> endMorphTarget{82};
    static constexpr Field<u32> sectorTies{100};
    static constexpr Field<u32> pipeline{108};
};
struct RpGeometry {
    static constexpr Field<u32> flags{8};
    static constexpr Field<u16> lockedSinceLastInst{12};
    static constexpr Field<s32> numMorphTargets{24};
    static constexpr Field<u32> materials{32};
    static constexpr Field<u32> triangles{44};
    static constexpr Field<u32> preLitLum{48};
    static constexpr Field<u32> texCoords{52};
    static constexpr Field<u32> mesh{84};
    static constexpr Field<u32> morphTarget{92};
};
struct RpMorphTarget {
    static constexpr u32 boundingSphere = 4;
    static constexpr Field<u32> verts{20};
    static constexpr Field<u32> normals{24};
};
struct RpMaterial {
    static constexpr Field<u32> texture{0};
    static constexpr Field<u8> color{4};  // [4]
    static constexpr Field<u32> pipeline{8};
    static constexpr u32 surfaceProps = 12;
    static constexpr Field<float> ambient{12};
    static constexpr Field<float> specular{16};
    static constexpr Field<float> diffuse{20};
};
struct RpMeshHeader {
    static constexpr Field<u32> flags{0};
    static constexpr Field<u16> numMeshes{4};
    static constexpr Field<u16> serialNum{6};
    static constexpr Field<u32> firstMeshOffset{12};
};
struct RwCamera {
    static constexpr Field<u32> frame{4};
    static constexpr u32 viewMatrix = 32;
    static constexpr Field<u32> frameBuffer{96};
    static constexpr Field<float> recipViewWindow{112};  // [2]
};
struct RpLight {
    static constexpr Field<u8> flags{2};
    static constexpr Field<u32> frame{4};
    static constexpr Field<float> radius{20};
    static constexpr Field<u16> lightFrame{60};
};
struct RxPS2AllPipeState {
    static constexpr Field<u32> matPvtData{4};
    static constexpr Field<u32> sourceObject{8};
    static constexpr Field<u32> meshHeader{12};
    static constexpr Field<u32> meshCache{16};
    static constexpr Field<u32> objInstance{20};
    static constexpr Field<u32> objIdentifier{24};
    static constexpr Field<u8> transType{40};
    static constexpr Field<u8> primType{41};
    static constexpr Field<u8> matModulate{42};
    static constexpr Field<u8> vu1CodeIndex{43};
    static constexpr Field<u32> mesh{44};
    static constexpr Field<u32> cacheEntryRef{48};
    static constexpr Field<u32> texture{64};
    static constexpr Field<u8> matCol{68};  // [4]
};
// The material node's private data, as the pipes read it.
struct RxPS2AllMatPvtData {
    static constexpr Field<u32> vifOffset{20};
    static constexpr Field<u32> vu1CodeArray{24};
    static constexpr Field<u32> vuBatchSize{504};
};
}  // namespace rw_ptank_gen_ext

// ---- The functions (registered at their guest addresses) ----

void _rpPTankGenCreate(EeCtx* c);
void _rpPTankGENInstanceSelectCB(EeCtx* c);
void rpPTankGENInsSetup(EeCtx* c);
void _rpPTankGENInstance(EeCtx* c);
void _rpPTankGENKill(EeCtx* c);
void rpPTankGENInsEnding(EeCtx* c);
void _rpPTankGENRenderCallBack(EeCtx* c);

void rpPTankGENInsPosNCCSNR(EeCtx* c);
void rpPTankGENInsPosCCCSNR(EeCtx* c);
void rpPTankGENInsPosNCCSPR(EeCtx* c);
void rpPTankGENInsPosNCPSNR(EeCtx* c);
void rpPTankGENInsPosNCPSPR(EeCtx* c);
void rpPTankGENInsPosCCCSPR(EeCtx* c);
void rpPTankGENInsPosCCPSNR(EeCtx* c);
void rpPTankGENInsPosCCPSPR(EeCtx* c);
void rpPTankGENInsPosNCPM(EeCtx* c);
void rpPTankGENInsPosCCPM(EeCtx* c);

void rpPTankGENInsColorPP(EeCtx* c);
void rpPTankGENInsColorPV(EeCtx* c);
void rpPTankGENInsColorPVC(EeCtx* c);
void rpPTankGENInsColorPPC(EeCtx* c);
void rpPTankGENInsUV2(EeCtx* c);
void rpPTankGENInsUV4(EeCtx* c);
void rpPTankGENInsUV2C(EeCtx* c);
void rpPTankGENInsUV4C(EeCtx* c);
void rpPTankGENInsNormals(EeCtx* c);

void rpSkyGenCreatePS2AllObjPipeline(EeCtx* c);
void rpSkyGenPS2AllObjectSetupCallBack(EeCtx* c);

void _rpPTankSkyCreateFastPipeline(EeCtx* c);
void _rpPTankSkyFastNodeBody(EeCtx* c);
void _rpPTankSkyFastInstance(EeCtx* c);

void _rpPTankSkyspr3dgenCreatePipes(EeCtx* c);
void _rpPTankSkyspr3dgenCreateMatPipe(EeCtx* c);
void _rpPTankSkyspr3dgenCreate(EeCtx* c);
void _rpPTankSkyspr3dgenObjectSetupCallBack(EeCtx* c);
void _rpPTankSkyspr3dgenInstanceCallBack(EeCtx* c);
void rpPTankSkyInsSetupClusters_Spr3dGen(EeCtx* c);
void rpPTankSkyInsSetup_Spr3dGen(EeCtx* c);
void _rpPTankSkyspr3dgenBridgeCallBack(EeCtx* c);
