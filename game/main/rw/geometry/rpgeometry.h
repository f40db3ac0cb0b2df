// Geometries, materials, material lists and mesh headers: the records the
// object pipelines, the world scene graph and the animation plugins share,
// the module statics of the game's data, and the translated functions that
// create, reference, lock, extend and destroy them. Every function is a
// translated game function on the guest ABI, registered at its guest address.
#pragma once
#include "game/main/rw/core/rwcore.h"
#include "game/main/rw/engine/rwengine.h"
#include "game/main/rw/raster/rwraster.h"

// ---- Geometries ----------------------------------------------------------------------

struct RpGeometry {
    static constexpr Field<u8> type{0};
    // +0: the RwObject header (type 8).
    static constexpr Field<u32> flags{8};
    static constexpr Field<u16> lockedSinceLastInst{12};
    static constexpr Field<s16> refCount{14};
    static constexpr Field<s32> numTriangles{16};
    static constexpr Field<s32> numVertices{20};
    static constexpr Field<s32> numMorphTargets{24};
    static constexpr Field<s32> numTexCoordSets{28};
    static constexpr u32 matList = 32;  // RpMaterialList
    static constexpr Field<u32> materials{32};
    static constexpr Field<s32> numMaterials{36};
    static constexpr Field<u32> triangles{44};
    static constexpr Field<u32> preLitLum{48};
    static constexpr Field<u32> texCoords{52};  // [8]
    static constexpr Field<u32> mesh{84};
    static constexpr Field<u32> repEntry{88};
    static constexpr Field<u32> morphTarget{92};
};
constexpr u32 RP_GEOMETRY_BASE_SIZE = 96;
constexpr u8 rpGEOMETRY = 8;
constexpr u32 RP_GEOMETRY_MAX_TEXCOORD_SETS = 8;

// Format flags.
enum : u32 {
    rpGEOMETRYTRISTRIP = 0x01, rpGEOMETRYTEXTURED = 0x04, rpGEOMETRYPRELIT = 0x08,
    rpGEOMETRYNORMALS = 0x10, rpGEOMETRYTEXTURED2 = 0x80, rpGEOMETRYNATIVE = 0x01000000,
    rpGEOMETRYNATIVEINSTANCE = 0x02000000, rpGEOMETRYFLAGSMASK = 0xFF, rpGEOMETRYNATIVEFLAGSMASK = 0x0F000000
};
// Lock modes.
enum : u32 {
    rpGEOMETRYLOCKPOLYGONS = 0x01, rpGEOMETRYLOCKVERTICES = 0x02, rpGEOMETRYLOCKNORMALS = 0x04,
    rpGEOMETRYLOCKPRELIGHT = 0x08, rpGEOMETRYLOCKTEXCOORDS = 0x10, rpGEOMETRYLOCKALL = 0xFFF
};

struct RpMorphTarget {
    static constexpr Field<u32> parentGeom{0};
    static constexpr Field<float> sphere{4};  // centre x, y, z, radius by index
    static constexpr Field<u32> verts{20};
    static constexpr Field<u32> normals{24};
};
constexpr u32 RP_MORPH_TARGET_SIZE = 28;

struct RpGeometryTriangle {
    static constexpr Field<u16> vertIndex{0};  // [3]
    static constexpr Field<u16> matIndex{6};
};
constexpr u32 RP_TRIANGLE_SIZE = 8;

constexpr u32 rpGeometryRegistry = 0x3543B8;
constexpr Global<u32> rpGeometryFirstRegEntry{0x3543C8};
constexpr Global<u32> rpGeometryModuleOffset{0x3C96C0};
constexpr Global<s32> rpGeometryModuleCount{0x3C96C4};
constexpr Global<float> rpRadiusScale{0x3C8B6C};  // K, the bounding-sphere radius scale

// ---- Materials ------------------------------------------------------------------------

struct RpMaterial {
    static constexpr Field<u32> texture{0};
    static constexpr Field<u8> color{4};  // r, g, b, a by index
    static constexpr Field<u32> pipeline{8};
    static constexpr Field<float> surfaceProps{12};  // three coefficients by index
    static constexpr Field<s16> refCount{24};
};
constexpr u32 RP_MATERIAL_BASE_SIZE = 28;

constexpr u32 rpMaterialRegistry = 0x3543E8;
constexpr Global<u32> rpMaterialModuleOffset{0x3C96D0};
constexpr Global<s32> rpMaterialModuleCount{0x3C96D4};
constexpr Global<s32> rpMaterialFreeListParams{0x3C9218};  // {entries per block, blocks}
constexpr Global<float> rpMaterialDefaultSurfaceProps{0x354400};  // [3]
constexpr u32 rpMaterialFreeListStatic = 0x4F03B0;

// The material free list (the module data's one word).
inline u32 rp_material_free_list(EeCtx* c) { return ld<u32>(c, RW_ENGINE + rpMaterialModuleOffset.get(c)); }

// ---- Material lists -------------------------------------------------------------------

struct RpMaterialList {
    static constexpr Field<u32> materials{0};
    static constexpr Field<s32> numMaterials{4};
    static constexpr Field<s32> space{8};
};
constexpr u32 RP_MATERIAL_LIST_SIZE = 12;
constexpr u32 RP_MATERIAL_LIST_GROW = 20;

// ---- Mesh headers and build meshes ----------------------------------------------------

struct RpMeshHeader {
    static constexpr Field<u32> flags{0};
    static constexpr Field<u16> numMeshes{4};
    static constexpr Field<u16> serialNum{6};
    static constexpr Field<u32> totalIndicesInMesh{8};
    static constexpr Field<u32> firstMeshOffset{12};
};
constexpr u32 RP_MESH_HEADER_SIZE = 16;
struct RpMesh {
    static constexpr Field<u32> indices{0};
    static constexpr Field<u32> numIndices{4};
    static constexpr Field<u32> material{8};
};
constexpr u32 RP_MESH_SIZE = 12;
enum : u32 { rpMESHHEADERTRISTRIP = 0x1 };

struct RpBuildMesh {
    static constexpr Field<u32> triangleBufferSize{0};
    static constexpr Field<u32> numTriangles{4};
    static constexpr Field<u32> meshTriangles{8};
};
constexpr u32 RP_BUILD_MESH_SIZE = 12;
struct RpBuildMeshTriangle {
    static constexpr Field<u16> vertIndex{0};  // [3]
    static constexpr Field<u32> material{8};
    static constexpr Field<u16> matIndex{12};
    static constexpr Field<u16> textureIndex{14};
    static constexpr Field<u16> rasterIndex{16};
    static constexpr Field<u16> pipelineIndex{18};
};
constexpr u32 RP_BUILD_MESH_TRIANGLE_SIZE = 20;

// The mesh module's 48 bytes of data in the engine globals.
struct rpMeshGlobals {
    static constexpr Field<u16> nextSerialNum{0};
    static constexpr Field<u32> triStripListEntryFreeList{4};
    static constexpr Field<u8> meshFlagsToPrimType{8};  // [32]
    static constexpr Field<u8> primTypeToMeshFlags{40};  // [6], code 1 first
};
constexpr Global<u32> rpMeshModuleOffset{0x3C96E0};
constexpr Global<s32> rpMeshModuleCount{0x3C96E4};
constexpr Global<u32> rpBuildMeshFreeList{0x3C9230};
constexpr u32 rpMeshEmptyHeader = 0x354410;  // the shared empty mesh header, 16 zero bytes
// The strip builder's working records.
struct rpStripTriangle {
    static constexpr Field<u32> index{0};
    static constexpr Field<u32> edge{4};  // [3]
    static constexpr Field<u32> next{16};
    static constexpr Field<u32> prev{20};
    static constexpr Field<u32> taken{24};
    static constexpr Field<u32> trial{28};
    static constexpr Field<u8> count{32};
};
struct rpStripEdge {
    static constexpr Field<u16> a{0};
    static constexpr Field<u16> b{2};
    static constexpr Field<u32> first{4};
    static constexpr Field<u32> second{8};
    static constexpr Field<u32> next{12};
};
struct rpStripRecord {
    static constexpr Field<u32> buffer{0};
    static constexpr Field<u32> count{4};
    static constexpr Field<u32> capacity{8};
    static constexpr Field<u32> next{12};
};

// The strip mesh of one material run: polygons (one per triangle), the
// edges they share and the strip flags a strip finder sets. Its lists are
// circular and doubly linked through {next, prev} links; a head or link
// left empty points to itself, and a polygon taken out of a list holds 0
// in both words of that link.
struct RpTriStripMesh {
    static constexpr Field<u32> numPolygons{0};
    static constexpr u32 loneList = 4;       // strip ends and lone polygons, through polygon +0
    static constexpr u32 polygonList = 12;   // every polygon, through polygon +8
    static constexpr u32 unusedList1 = 20;
    static constexpr u32 edgeList = 28;      // every edge, through edge +0
    static constexpr u32 unusedList2 = 36;
    static constexpr u32 polygons = 44;      // 52 bytes each, then the edges, 32 bytes each
};
constexpr u32 RP_TRISTRIP_MESH_SIZE = 44, RP_TRISTRIP_POLYGON_SIZE = 52, RP_TRISTRIP_EDGE_SIZE = 32;
struct RpTriStripPolygon {
    static constexpr u32 stripEndLink = 0, polygonLink = 8, bucketLink = 16;
    static constexpr Field<u32> numSides{24};
    static constexpr Field<u32> edges{28};    // [3]: edge i joins vertex i and vertex i + 1
    static constexpr Field<u16> vertIndex{40};  // [3]
    static constexpr Field<u32> testFrame{48};  // the stamp
};
struct RpTriStripEdge {
    static constexpr u32 edgeLink = 0;
    static constexpr Field<u32> poly1{16};
    static constexpr Field<u32> poly2{20};
    static constexpr Field<u16> vert1{24};  // the smaller vertex index
    static constexpr Field<u16> vert2{26};  // the larger
    static constexpr Field<u32> strip{28};
};
// The settings of the strip-mesh tri-strip method.
struct RpTriStripGeneratorData {
    static constexpr Field<u32> ignoreWinding{0};
    static constexpr Field<u32> stripFinder{4};
    static constexpr Field<u32> data{8};
};
// The settings of the tunnelling strip finder, and its working path.
struct RpTriStripTunnelParams {
    static constexpr Field<float> quality{0};
    static constexpr Field<u32> lengthLimit{4};
    static constexpr Field<u32> costCB{8};
    static constexpr Field<u32> data{12};
};
struct RpTriStripTunnelPath {
    static constexpr Field<u32> length{0};
    static constexpr Field<u32> maxLength{4};
    static constexpr Field<u32> edges{8};
    static constexpr Field<u32> polygons{12};
};
constexpr Global<float> rpTriStripTunnelThresholdBase{0x3C8C04};
constexpr Global<u32> rpTriStripTunnelCostStamp{0x3C923C};

// The installed tri-strip method and its data word, behind the empty header.
constexpr Global<u32> rpMeshTriStripMethod{0x354420};
constexpr Global<u32> rpMeshTriStripData{0x354424};
inline u32 rp_mesh_globals(EeCtx* c) { return RW_ENGINE + rpMeshModuleOffset.get(c); }

// ---- Streams ---------------------------------------------------------------------------

enum : u32 { RP_CHUNK_MATERIAL = 0x07, RP_CHUNK_MATLIST = 0x08, RP_CHUNK_GEOMETRY = 0x0F };
constexpr u32 rpMATERIALRIGHTSPLUGIN = 0x1F;
constexpr Global<u32> rpMaterialRightsId{0x3C96D8};
constexpr Global<u32> rpMaterialRightsData{0x3C96DC};
constexpr u32 RP_MATERIAL_STRUCT_SIZE = 28;
constexpr u32 RP_MORPH_TARGET_STREAM_SIZE = 24;

// Raises {2, code} as the geometry, material and mesh functions do: the
// code through _rwerror with one argument, then RwErrorSet.
void rp_raise(EeCtx* c, u32 from, u32 code, u32 arg = 0);
// The engine's memory functions.
u32 rp_alloc(EeCtx* c, u32 from, u32 size, u32 hint);
u32 rp_realloc(EeCtx* c, u32 from, u32 block, u32 size, u32 hint);
void rp_free(EeCtx* c, u32 from, u32 block);
// Lays out the positions and normals pointers of every morph target.
void rp_geometry_layout_targets(EeCtx* c, u32 geometry);

void RpGeometryCreate(EeCtx* c);
void RpGeometryDestroy(EeCtx* c);
void _rpGeometryAddRef(EeCtx* c);
void RpGeometryAddMorphTargets(EeCtx* c);
void RpGeometryAddMorphTarget(EeCtx* c);
void RpGeometryLock(EeCtx* c);
void RpGeometryUnlock(EeCtx* c);
void RpGeometryTriangleSetVertexIndices(EeCtx* c);
void RpGeometryTriangleGetVertexIndices(EeCtx* c);
void RpGeometryTriangleSetMaterial(EeCtx* c);
void RpGeometryTriangleGetMaterial(EeCtx* c);
void RpGeometryForAllMaterials(EeCtx* c);
void RpGeometryForAllMeshes(EeCtx* c);
void RpGeometryRegisterPlugin(EeCtx* c);
void RpGeometryRegisterPluginStream(EeCtx* c);
void RpGeometrySetStreamAlwaysCallBack(EeCtx* c);
void RpGeometryGetPluginOffset(EeCtx* c);
void RpGeometryValidatePlugins(EeCtx* c);
void _rpGeometryOpen(EeCtx* c);
void _rpGeometryClose(EeCtx* c);
void _rpGeometryGetTKListFirstRegEntry(EeCtx* c);

void RpGeometryRemoveMorphTarget(EeCtx* c);
void RpMorphTargetCalcBoundingSphere(EeCtx* c);
void RpGeometryTransform(EeCtx* c);
void RpGeometryCreateSpace(EeCtx* c);

void RpMaterialCreate(EeCtx* c);
void RpMaterialClone(EeCtx* c);
void RpMaterialDestroy(EeCtx* c);
void RpMaterialSetTexture(EeCtx* c);
void _rpMaterialSetDefaultSurfaceProperties(EeCtx* c);
void RpMaterialSetFreeListCreateParams(EeCtx* c);
void _rpMaterialOpen(EeCtx* c);
void _rpMaterialClose(EeCtx* c);
void RpMaterialRegisterPlugin(EeCtx* c);
void RpMaterialRegisterPluginStream(EeCtx* c);
void RpMaterialSetStreamAlwaysCallBack(EeCtx* c);
void RpMaterialSetStreamRightsCallBack(EeCtx* c);
void RpMaterialGetPluginOffset(EeCtx* c);
void RpMaterialValidatePlugins(EeCtx* c);

void _rpMaterialListInitialize(EeCtx* c);
void _rpMaterialListDeinitialize(EeCtx* c);
void _rpMaterialListAlloc(EeCtx* c);
void _rpMaterialListGetMaterial(EeCtx* c);
void _rpMaterialListSetSize(EeCtx* c);
void _rpMaterialListFindMaterialIndex(EeCtx* c);
void _rpMaterialListAppendMaterial(EeCtx* c);
void _rpMaterialListCopy(EeCtx* c);

void _rpMeshHeaderCreate(EeCtx* c);
void _rpMeshHeaderDestroy(EeCtx* c);
void _rpMeshDestroy(EeCtx* c);
void _rpMeshHeaderForAllMeshes(EeCtx* c);
void _rpMeshGetNextSerialNumber(EeCtx* c);
void _rpMeshOpen(EeCtx* c);
void _rpMeshClose(EeCtx* c);
void _rpBuildMeshCreate(EeCtx* c);
void _rpBuildMeshAddTriangle(EeCtx* c);
void _rpBuildMeshDestroy(EeCtx* c);

void RpMaterialStreamWrite(EeCtx* c);
void RpMaterialStreamRead(EeCtx* c);
void RpMaterialStreamGetSize(EeCtx* c);
void _rpMaterialChunkInfoRead(EeCtx* c);
void _rpReadMaterialRights(EeCtx* c);
void _rpWriteMaterialRights(EeCtx* c);
void _rpSizeMaterialRights(EeCtx* c);

void _rpMaterialListStreamWrite(EeCtx* c);
void _rpMaterialListStreamRead(EeCtx* c);
void _rpMaterialListStreamGetSize(EeCtx* c);

void RpGeometryStreamRead(EeCtx* c);
void RpGeometryStreamWrite(EeCtx* c);
void RpGeometryStreamGetSize(EeCtx* c);
void _rpGeometryChunkInfoRead(EeCtx* c);

// The stream steps every reader and writer here shares.
bool rp_find_chunk(EeCtx* c, u32 from, u32 stream, u32 type, u32* length = nullptr, u32* version = nullptr);
bool rp_write_header(EeCtx* c, u32 from, u32 stream, u32 type, u32 size);

void _rpMeshWrite(EeCtx* c);
void _rpMeshRead(EeCtx* c);
void _rpMeshSize(EeCtx* c);

void _rpBuildMeshTriangleCompare(EeCtx* c);
void _rpTriListMeshSeparateSharedVertices(EeCtx* c);
void _rpTriListMeshGenerate(EeCtx* c);

void RpBuildMeshGenerateTrivialTriStrip(EeCtx* c);
void RpMeshSetTriStripMethod(EeCtx* c);
void RpMeshGetTriStripMethod(EeCtx* c);

void _rpTriStripAdjacencyCreate(EeCtx* c);
void _rpTriStripTriangleTake(EeCtx* c);
void _rpTriStripWalk(EeCtx* c);
void _rpTriStripListJoin(EeCtx* c);

void _rpTriStripBuildStrips(EeCtx* c);
void _rpBuildMeshGenerateMaterialTriStrips(EeCtx* c);
void RpBuildMeshGenerateDefaultTriStrip(EeCtx* c);
void RpBuildMeshGeneratePreprocessTriStrip(EeCtx* c);
void RpBuildMeshGenerateDefaultIgnoreWindingTriStrip(EeCtx* c);
void RpBuildMeshGeneratePreprocessIgnoreWindingTriStrip(EeCtx* c);
void _rpTriStripBuildStripsExhaustive(EeCtx* c);
void _rpBuildMeshGenerateExhaustiveMaterialTriStrips(EeCtx* c);
void RpBuildMeshGenerateExhaustiveTriStrip(EeCtx* c);
void RpBuildMeshGenerateExhaustiveIgnoreWindingTriStrip(EeCtx* c);

void RpBuildMeshGenerateTriStrip(EeCtx* c);
void _rpTriStripMeshCreate(EeCtx* c);
void _rpTriStripMeshWriteIndices(EeCtx* c);
void RpTriStripPolygonFollowStrip(EeCtx* c);
void _rpTriStripPolygonGetStripStart(EeCtx* c);
void RpTriStripDefaultCost(EeCtx* c);
void RpTriStripMeshQuick(EeCtx* c);
void RpTriStripMeshTunnel(EeCtx* c);
void _rpTriStripTunnelApply(EeCtx* c);
void _rpTriStripTunnelFind(EeCtx* c);
void _rpTriStripTunnelTest(EeCtx* c);

// The circular lists of the strip mesh: a head or a link is {next, prev}.
void rp_tristrip_list_init(EeCtx* c, u32 head);
void rp_tristrip_list_insert(EeCtx* c, u32 head, u32 link);  // at the head
void rp_tristrip_list_remove(EeCtx* c, u32 link);            // leaves {0, 0}
inline bool rp_tristrip_listed(EeCtx* c, u32 link) { return ld<u32>(c, link) != 0; }
