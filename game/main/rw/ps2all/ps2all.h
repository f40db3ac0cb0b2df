// The driver's object pipelines: the PS2All node that renders one atomic,
// world sector or immediate-mode primitive per execution, the PS2AllMat
// material node and its VU1 buffer layout, the instanced DMA data of each
// mesh, the mesh caches and the world device plugin, the standard object
// and mesh callbacks, the instancers and the platform default pipelines.
// Every function is a translated game function registered at its guest
// address; records are guest records read through Field<T>.
#pragma once
#include "game/guest.h"
#include "game/main/rw/core/rwcore.h"
#include "game/main/rw/engine/rwengine.h"
#include "game/main/rw/geometry/rpgeometry.h"
#include "game/main/rw/pipe/rwpipe.h"
#include "game/main/rw/ps2/rwsky.h"
#include "game/main/rw/ps2/skytexcache.h"
#include "game/main/rw/raster/rwraster.h"
#include "game/main/rw/world/rpworld.h"

// ---- Records of this area --------------------------------------------------------------

// Private data of a PS2All node (88 bytes at least).
struct PS2AllNodeData {
    static constexpr Field<u8> byteTable{0};  // [16]
    static constexpr Field<u32> objectSetupCB{16};
    static constexpr Field<u32> objectFinalizeCB{20};
    static constexpr Field<u32> groupMatPipeline{24};
    static constexpr Field<u32> lightBufferOffset{28};
    static constexpr Field<u32> lightBufferRoom{32};
    static constexpr Field<u32> noLightsBlock{36};
};

// The per-object state the node builds in its frame and hands to every callback.
struct PS2AllPipeState {
    static constexpr Field<u32> nodeData{0};
    static constexpr Field<u32> matNodeData{4};
    static constexpr Field<u32> object{8};
    static constexpr Field<u32> meshHeader{12};
    static constexpr Field<u32> meshCache{16};
    static constexpr Field<u32> objInstance{20};
    static constexpr Field<u32> objIdentifier{24};
    static constexpr Field<u32> morphWeight{28};
    static constexpr Field<u32> numMorphTargets{32};
    static constexpr Field<u32> extraClusters{36};
    static constexpr Field<u8> transType{40};
    static constexpr Field<u8> primType{41};
    static constexpr Field<u8> matModulate{42};
    static constexpr Field<u8> vu1CodeIndex{43};
    static constexpr Field<u32> mesh{44};
    static constexpr Field<u32> cacheSlot{48};
    static constexpr Field<u32> meshInstance{52};
    static constexpr Field<u32> meshType{56};
    static constexpr Field<u32> surfaceProps{60};
    static constexpr Field<u32> texture{64};
    static constexpr Field<u8> colour{68};  // [4] RGBA
    static constexpr u32 localTransform = 80;
    static constexpr Field<u32> transform{160};
    static constexpr Field<u32> defaultMatPipeline{164};
};
constexpr u32 PS2ALL_STATE_SIZE = 168, PS2ALL_NODE_FRAME = 336;

// Instance flags (objInstance, meshInstance).
enum : u32 {
    PS2ALL_KEEP = 0x1,
    PS2ALL_IN_PLACE = 0x2,
    PS2ALL_CONGRUENT = 0x4,
    PS2ALL_FULL = 0x8,
    PS2ALL_CLUSTER_BITS = 0x7FFF0,
};

// One cluster slot's layout in a batch (24 bytes).
struct PS2AllClusterLayout {
    static constexpr Field<u32> batchCount{0};
    static constexpr Field<u32> batchCountMorph{4};
    static constexpr Field<u32> offsetQW{8};
    static constexpr Field<u32> offsetQWMorph{12};
    static constexpr Field<s16> stepQW{16};
    static constexpr Field<s16> stepQWMorph{18};
    static constexpr Field<s16> lastBackoffQW{20};
    static constexpr Field<u8> vuAddr{22};
};
constexpr u32 PS2ALL_LAYOUT_SIZE = 24, PS2ALL_SLOTS = 12;

// The data of one mesh's resource entry (entry + 24).
struct PS2AllInstanceData {
    static constexpr Field<u32> dmaRefCount{0};
    static constexpr Field<u32> puRefCount{4};
    static constexpr Field<u32> dmaData{8};
    static constexpr Field<u32> numVerts{12};
    static constexpr Field<u32> objIdentifier{16};
    static constexpr Field<u32> meshType{20};
    static constexpr Field<u32> batchSize{24};
    static constexpr Field<u32> numBatches{28};
    static constexpr Field<u32> batchesPerBlock{32};
    static constexpr Field<u32> morphStart{36};
    static constexpr Field<u32> morphEnd{40};
    static constexpr Field<u32> numMorphTargetsInst{44};
    static constexpr Field<u32> clusterRef{48};  // [12] pairs {array address, bytes per vertex}
    static constexpr u32 clusterLayout = 144;    // [12] PS2AllClusterLayout
};
constexpr u32 PS2ALL_INSTANCE_HEADER = 432;

// The init data of a PS2AllMat node (64 bytes).
struct PS2AllMatInitData {
    static constexpr Field<u32> clusterDefs{0x00};  // [10]
    static constexpr Field<u32> stripBufferSizeQW{0x30};
    static constexpr Field<u32> listBufferSizeQW{0x34};
    static constexpr Field<u32> vertexStrideQW{0x38};
    static constexpr Field<u32> primTypeMask{0x3C};
};
constexpr u32 PS2ALLMAT_INIT_SIZE = 64;

// A VU1 input-buffer layout (0x138 bytes).
struct PS2AllMatBufferLayout {
    static constexpr Field<u8> batchGranularity{0x00};
    static constexpr Field<u8> batchOverlap{0x01};
    static constexpr Field<u32> bufferSizeQW{0x04};
    static constexpr Field<u32> batchSize{0x08};
    static constexpr Field<u32> batchesPerBlock{0x0C};
    static constexpr Field<u32> batchSizeMorph{0x10};
    static constexpr Field<u32> batchesPerBlockMorph{0x14};
    static constexpr u32 clusterLayout = 0x18;  // [12] PS2AllClusterLayout
};

// Private data of a PS2AllMat node (0x32C bytes at least).
struct PS2AllMatNodeData {
    static constexpr Field<u32> meshInstanceTestCB{0x000};
    static constexpr Field<u32> resEntryAllocCB{0x004};
    static constexpr Field<u32> instanceCB{0x008};
    static constexpr Field<u32> bridgeCB{0x00C};
    static constexpr Field<u32> postMeshCB{0x010};
    static constexpr Field<u32> vifOffset{0x014};
    static constexpr Field<u32> vu1CodeArray{0x018};
    static constexpr Field<u32> vu1CodeArrayLength{0x01C};
    static constexpr Field<u32> attributes{0x020};     // slot k at + 8k
    static constexpr Field<u32> wordsPerVertex{0x024}; // slot k at + 8k
    static constexpr Field<u32> filledClusterWords{0x080};
    static constexpr Field<u32> primTypeMask{0x0B0};
    static constexpr Field<u8> noOpenClusters{0x0B4};
    static constexpr Field<u8> numFilledClusters{0x0B5};
    static constexpr Field<u8> vertexStrideQW{0x0B6};
    static constexpr u32 stripLayout = 0x0B8, listLayout = 0x1F0;
    static constexpr Field<u32> initStamp{0x328};
    static u32 slot_attr(EeCtx* c, u32 d, u32 k) { return ld<u32>(c, d + 0x20 + 8 * k); }
    static u32 slot_wpv(EeCtx* c, u32 d, u32 k) { return ld<u32>(c, d + 0x24 + 8 * k); }
};
constexpr u32 PS2ALLMAT_DATA_SIZE = 0x32C;

// Cluster attribute bits.
enum : u32 {
    CL_ATTRIB_REQUIRED = 0x1,
    CL_ATTRIB_FILLED_A = 0x2,
    CL_ATTRIB_FILLED_B = 0x4,
    CL_ATTRIB_DONT_FILL = 0x8,
    CL_ATTRIB_PLACEHOLDER = 0x10,
    CL_ATTRIB_STATIC = 0x2000,
    CL_ATTRIB_USN = 0x4000,
};

// An object's mesh cache: a count and one resource-entry word per mesh.
struct PS2AllMeshCache {
    static constexpr Field<u32> count{0};
    static constexpr Field<u32> slots{4};
};

// The atomic lighting record.
struct PS2AllLightingData {
    static constexpr u32 invMatrix = 16;
    static constexpr Field<float> invScale{80};
    static constexpr Field<float> recipInvScale{84};
};

// The vertex-walk table of an instancer (18 bytes of the executable's data).
struct PS2AllVertexWalkTable {
    static constexpr Field<u16> unindexedIndex{0};
    static constexpr u32 plainSet = 2, fanSet = 7;  // nextStates, startCounter, shiftA, shiftB, step
};

// ---- Globals ----------------------------------------------------------------------------

constexpr u32 ps2allLightBlockHeader = 0x4F0450;
constexpr u32 ps2allLightBlockData = 0x4F0460;
constexpr Global<u32> ps2allLightCursor{0x3C9700};
constexpr Global<s32> ps2allLightLength{0x3C9704};
constexpr Global<s32> ps2allGeometryCacheOffset{0x3C9708};
constexpr Global<s32> ps2allAtomicCacheOffset{0x3C970C};
constexpr Global<s32> ps2allSectorCacheOffset{0x3C9710};
constexpr Global<u32> ps2allDefaultColour{0x3C92B0};
constexpr Global<u32> ps2allCullWord{0x3C9518};
constexpr Global<u32> ps2allTransformW{0x3C951C};
constexpr Global<float> ps2allColourScaleUntex{0x3C8C08};
constexpr Global<float> ps2allColourScaleTex{0x3C8C0C};
constexpr Global<float> ps2allAlphaScale{0x3C8C10};
constexpr Global<float> ps2allSurfaceScale{0x3C8C14};
constexpr u32 ps2allNodeDefinition = 0x3544C8, ps2allMatNodeDefinition = 0x354558;
constexpr u32 ps2allDefaultVU1CodeArray = 0x355340, PS2ALL_DEFAULT_VU1_CODE_LENGTH = 32;
constexpr u32 ps2allAttributeSetName = 0x3C9340;
constexpr u32 ps2allSizeRecalcTable = 0x3BAFE0, ps2allFillTagsTable = 0x3BB000;
constexpr u32 ps2allAtomicWalkTable = 0x3BB288, ps2allIm3DWalkTable = 0x3BB2F0, ps2allSectorWalkTable = 0x3BB6D8;
constexpr u32 PS2ALL_PLUGIN_ID = 0x50F, PS2ALL_ALLOC_HINT = 0x3050D, PS2ALLMAT_INIT_STAMP = 0x34F9;

// ---- Guest addresses of this area's functions ------------------------------------------

// The PS2All node.
void _rpPS2AllNodeBody(EeCtx* c);
void _rpPS2AllMeshReInstance(EeCtx* c);
void RxNodeDefinitionGetPS2All(EeCtx* c);
void RxPipelineNodePS2AllSetCallBack(EeCtx* c);
void RxPipelineNodePS2AllGroupMeshes(EeCtx* c);
void RxPipelineNodePS2AllSetLightBufferOffset(EeCtx* c);
void _rpPS2AllPipelineNodeInit(EeCtx* c);
void RxPipelineNodePS2AllApplyLight(EeCtx* c);
// Instance data layout.
// The stop of a label that only its own function's dispatch enters: on its
// own it has no state to work on.
[[noreturn]] void ps2all_dispatch_only(EeCtx* c, u32 at);

void DMADataSizeRecalc(EeCtx* c);
void DMADataFillTags(EeCtx* c);
// Material node.
void RxNodeDefinitionGetPS2AllMat(EeCtx* c);
void RxPipelineNodePS2AllMatGenerateCluster(EeCtx* c);
void RxPipelineNodePS2AllMatSetTriangleVUBufferSizes(EeCtx* c);
void RxPipelineNodePS2AllMatSetLineVUBufferSizes(EeCtx* c);
void RxPipelineNodePS2AllMatSetPointListVUBufferSize(EeCtx* c);
void RxPipelineNodePS2AllMatGetVUBatchSize(EeCtx* c);
void RxPipelineNodePS2AllMatSetVIFOffset(EeCtx* c);
void RxPipelineNodePS2AllMatSetVU1CodeArray(EeCtx* c);
void RxPipelineNodePS2AllMatGetVU1CodeArray(EeCtx* c);
void RxPipelineNodePS2AllMatSetCallBack(EeCtx* c);
void _rpPS2AllMatPipelineNodeInit(EeCtx* c);
void _rpPS2AllMatNodeBody(EeCtx* c);
void _rpPS2AllMatSetupFromInitData(EeCtx* c);
void _rwPS2AllVellansConstructionTimeCode(EeCtx* c);

// Atomic object callbacks.
void RpAtomicPS2AllObjectSetupCallBack(EeCtx* c);
void RpAtomicPS2AllObjInstanceTestFunc(EeCtx* c);
void RpAtomicPS2AllLightingSetupFunc(EeCtx* c);
void RpAtomicPS2AllLightingPersistFunc(EeCtx* c);
void _rpAtomicPS2AllDoApplyLight(EeCtx* c);
void _rpAtomicPS2AllDoApplyLightFrame(EeCtx* c);
void RpAtomicPS2AllGetMeshHeaderMeshCacheFunc(EeCtx* c);
void RpAtomicPS2AllGatherObjMetricsFunc(EeCtx* c);
void RpAtomicPS2AllMorphSetupFunc(EeCtx* c);
void RpAtomicPS2AllClearFunc(EeCtx* c);
void RpAtomicPS2AllTransformSetupFunc(EeCtx* c);
void RpAtomicPS2AllFrustumTestFunc(EeCtx* c);
void RpAtomicPS2AllPrimTypeTransTypeSetupFunc(EeCtx* c);
void RpAtomicPS2AllMatModulateSetupFunc(EeCtx* c);
void RpAtomicPS2AllResEntryAllocFunc(EeCtx* c);
// Mesh callbacks.
void RpMeshPS2AllMeshInstanceTestCallBack(EeCtx* c);
void RpMeshPS2AllResEntryAllocCallBack(EeCtx* c);
void RpMeshPS2AllInstanceCallBack(EeCtx* c);
void RpMeshPS2AllBridgeCallBack(EeCtx* c);
void RpMeshPS2AllPostMeshCallBack(EeCtx* c);
void RpMeshPS2AllGatherMeshMetricsFunc(EeCtx* c);
// Instancers.
void RpAtomicPS2AllInstance(EeCtx* c);
void RpWorldSectorPS2AllInstance(EeCtx* c);
void RwIm3DPS2AllInstance(EeCtx* c);
// Mesh caches and the world device plugin.
void RpMeshPS2AllTestNumVertsFunc(EeCtx* c);
void RpMeshPS2AllTestMeshIDFunc(EeCtx* c);
void reDestroyCallBack(EeCtx* c);
void rpObjectGetMeshCacheResize(EeCtx* c);
void rpObjectDestroyMeshCache(EeCtx* c);
void _rxWorldDevicePluginAttach(EeCtx* c);
void _rxWorldDeviceMeshCacheConstructor(EeCtx* c);
void _rxWorldDeviceMeshCacheDestructor(EeCtx* c);
void _rxWorldDeviceGeometryMeshCacheCopy(EeCtx* c);
void _rxWorldDeviceAtomicMeshCacheCopy(EeCtx* c);
void _rxWorldDeviceSectorMeshCacheCopy(EeCtx* c);
void _rxWorldDeviceAtomicAlwaysCallBack(EeCtx* c);
void _rxWorldDeviceSectorAlwaysCallBack(EeCtx* c);
// World-sector object callbacks.
void RpWorldSectorPS2AllObjectSetupCallBack(EeCtx* c);
void _rpWorldSectorPS2AllDoApplyLight(EeCtx* c);
void RpWorldSectorPS2AllGetMeshHeaderMeshCacheFunc(EeCtx* c);
void RpWorldSectorPS2AllGatherObjMetricsFunc(EeCtx* c);
void RpWorldSectorPS2AllObjInstanceTestFunc(EeCtx* c);
void RpWorldSectorPS2AllTransformSetupFunc(EeCtx* c);
void RpWorldSectorPS2AllFrustumTestFunc(EeCtx* c);
void RpWorldSectorPS2AllMatModulateSetupFunc(EeCtx* c);
void RpWorldSectorPS2AllLightingSetupFunc(EeCtx* c);
void RpWorldSectorPS2AllResEntryAllocFunc(EeCtx* c);
// Platform default pipelines.
void RpMaterialSkyGetPS2AllMatPipeline(EeCtx* c);
void RpAtomicSkyGetPS2AllPipeline(EeCtx* c);
void RpWorldSectorSkyGetPS2AllPipeline(EeCtx* c);
void _rpCreatePlatformMaterialPipelines(EeCtx* c);
void _rpCreatePlatformWorldSectorPipelines(EeCtx* c);
void _rpCreatePlatformAtomicPipelines(EeCtx* c);
void _rpDestroyPlatformMaterialPipelines(EeCtx* c);
void _rpDestroyPlatformAtomicPipelines(EeCtx* c);
void _rpDestroyPlatformWorldSectorPipelines(EeCtx* c);
// Im3D pipes and callbacks.
void _rwfastIm3DPipesOpen(EeCtx* c);
void _rwfastIm3DPipesClose(EeCtx* c);
void RwIm3DSkyGetPS2AllRenderPipeline(EeCtx* c);
void RwIm3DSkyGetPS2AllMatPipeline(EeCtx* c);
void RwIm3DSkyGetPS2AllTransformPipeline(EeCtx* c);
void _rwIm3DSkyTransformNodeBody(EeCtx* c);
void RwIm3DPS2AllObjectSetupCallBack(EeCtx* c);
void RwIm3DPS2AllBridgeCallBack(EeCtx* c);
void RwIm3DPS2AllResEntryAllocCallBack(EeCtx* c);
void RwIm3DPS2AllResEntryAllocFunc(EeCtx* c);
void RwIm3DPS2AllInstanceCallBack(EeCtx* c);
void RwIm3DPS2AllPostMeshCallBack(EeCtx* c);
void RwIm3DPS2AllGetMeshHeaderMeshCacheFunc(EeCtx* c);
void RwIm3DPS2AllGatherObjMetricsFunc(EeCtx* c);
void RwIm3DPS2AllObjInstanceTestFunc(EeCtx* c);
void RwIm3DPS2AllTransformSetupFunc(EeCtx* c);
void RwIm3DPS2AllFrustumTestFunc(EeCtx* c);
void RwIm3DPS2AllGatherMeshMetricsFunc(EeCtx* c);
// Native instance-data streams.
void _rpGeometryNativeWrite(EeCtx* c);
void _rpGeometryNativeRead(EeCtx* c);
void _rpWorldSectorNativeWrite(EeCtx* c);
void _rpWorldSectorNativeRead(EeCtx* c);
void _rpGeometryNativeSize(EeCtx* c);
void _rpWorldSectorNativeSize(EeCtx* c);
void _rpGeometrySkyFreeResEntry(EeCtx* c);
void _rpWorldSectorSkyFreeResEntry(EeCtx* c);
// Clone pipes.
void RpPDS_G3x_Clone_MeshPS2AllBridgeCallBack(EeCtx* c);
void RpPDS_G3x_Clone_AtomicPS2AllSetupCallBack(EeCtx* c);
void RpPDS_G3x_CloneUpload(EeCtx* c);
void RpPDS_G3x_ADLCloneRender(EeCtx* c);
void RpPDS_G3x_ADLClone_LightingUpload(EeCtx* c);

// Helpers shared by the object set-ups: the primitive and transform type of
// the state's mesh header (clip 2 = inside), and a resource entry of the
// engine's allocation outside the arena (0 when the allocation fails).
void ps2all_prim_trans_type(EeCtx* c, u32 state, s32 clip);
u32 ps2all_plain_entry(EeCtx* c, u32 at, u32 owner, u32 ref, u32 size, u32 destroy);
// The steps of the atomic set-up that the clone set-up shares.
void ps2all_atomic_mesh_cache(EeCtx* c, u32 at, u32 atomic, u32 state);
void ps2all_atomic_morph(EeCtx* c, u32 atomic, u32 state);
void ps2all_atomic_instance_test(EeCtx* c, u32 atomic, u32 state);
void ps2all_atomic_clear(EeCtx* c, u32 atomic);
// The mesh bridge over a set of four scale floats; `clone` picks the code
// block by the line bit alone.
void ps2all_mesh_bridge(EeCtx* c, u32 at, u32 state, u32 scales, bool clone);

// Words per vertex of an open cluster's UNPACK command (the top byte of its attributes).
inline u32 ps2all_words_per_vertex(u32 attributes) {
    switch (attributes >> 24) {
    case 0x60: return 1;
    case 0x64: return 2;
    case 0x65: return 1;
    case 0x68: return 3;
    case 0x6D: return 2;
    case 0x6E: return 1;
    default: return 4;
    }
}
// The DI loop of a count shared with interrupt-time DMA processing.
inline void ps2all_di(EeCtx* c) {
    do rt_di(c);
    while (rt_mfc0(c, 12) & 0x10000);
}
