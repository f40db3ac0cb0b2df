// Visibility sets: the per-world and per-sector records, the plugin's
// global record, the polygon records and vertex chains of construction,
// and the guest addresses the visibility-set files call each other by.
#pragma once
#include "game/guest.h"
#include "game/main/rw/geometry/rpgeometry.h"
#include "game/main/rw/raster/rwraster.h"
#include "game/main/rw/world/rpworld.h"

constexpr s32 rpPVS_PLUGIN_ID = 0x12A;
constexpr u32 rpPVS_HINT = 0x3012A;

// The world part: 44 bytes in every world.
struct RpPVSWorldExt {
    static constexpr Field<s32> pvsData{0};
    static constexpr Field<s32> polyListFlag{4};
    static constexpr Field<s32> numSectors{8};
    static constexpr Field<u32> statAll{12};
    static constexpr Field<u32> statVisible{16};
    static constexpr Field<s32> hooked{20};
    static constexpr Field<s32> nextIndex{24};
    static constexpr Field<s32> samplesPerSector{28};
    static constexpr Field<u32> progressCallBack{32};
    static constexpr Field<u32> polyList{36};
    static constexpr Field<u32> savedRenderCallBack{40};
};
constexpr u32 RP_PVS_WORLD_EXT_SIZE = 44;

// The sector part: 104 bytes in every world sector.
struct RpPVSSectorExt {
    static constexpr Field<s32> index{0};
    static constexpr Field<s32> mapBytes{4};
    static constexpr Field<u32> progress{8};
    static constexpr Field<u32> map{12};
    static constexpr Field<u32> runLast{16};
    static constexpr Field<s32> occClass{20};
    static constexpr Field<s32> numPolys{24};
    static constexpr Field<float> boxSup{28};  // [3] the sector box
    static constexpr Field<float> boxInf{40};  // [3]
    static constexpr Field<float> bbSup{52};   // [3] copy of the sector's bounding box
    static constexpr Field<float> bbInf{64};   // [3]
    static constexpr Field<float> diagonal{76};
    static constexpr Field<float> centre{80};  // [3]
    static constexpr Field<s32> gridOffset{92};  // [3]
};
constexpr u32 RP_PVS_SECTOR_EXT_SIZE = 104;

// The plugin's global record at 0x4F02D8.
struct RpPVSPluginGlobals {
    static constexpr u32 addr = 0x4F02D8;
    static constexpr Global<u32> world{0x4F02D8};
    static constexpr Global<s32> worldOffset{0x4F02DC};
    static constexpr Global<s32> sectorOffset{0x4F02E0};
    static constexpr Global<s32> collisionDetection{0x4F02E4};
    static constexpr Global<s32> backFaceCulling{0x4F02E8};
    static constexpr Global<s32> sampleCount{0x4F02EC};
    static constexpr Global<float> worldDiagonal{0x4F02F0};
    static constexpr Global<float> density{0x4F02F4};
    static constexpr Global<s32> viewSectorIndex{0x4F02F8};
    static constexpr Global<float> viewPos{0x4F02FC};  // [3]
    static constexpr Global<u32> viewSector{0x4F0308};
};
using PG = RpPVSPluginGlobals;

// A vertex node of a polygon's vertex chain (48 bytes).
struct _rpPVSPoly {
    static constexpr Field<float> pos{0};  // [3]
    static constexpr Field<u32> next{12};
    static constexpr Field<s32> side{16};
    static constexpr Field<float> dist{20};
    static constexpr Field<float> edgeNormal{24};  // [3]
    static constexpr Field<float> edgeConst{36};
    static constexpr Field<float> edgeRecip{40};
    static constexpr Field<s32> sphereClass{44};
};
constexpr u32 RP_PVS_POLY_SIZE = 48;

// A polygon record of a polygon list (88 bytes of contents, then the link).
struct _rpPVSPolyRecord {
    static constexpr Field<s32> owner{0};
    static constexpr Field<float> key{4};
    static constexpr Field<u32> source{8};
    static constexpr Field<u32> chain{12};
    static constexpr Field<float> normal{16};  // [3]
    static constexpr Field<float> d{28};
    static constexpr Field<float> recip{32};
    static constexpr Field<s32> sphereClass{36};
    static constexpr Field<s32> sectorIndex{40};
    static constexpr Field<u32> sector{44};
    static constexpr Field<s32> nonOccluding{48};
    static constexpr Field<s32> occluderDone{52};
    static constexpr Field<float> centre{56};  // [3]
    static constexpr Field<float> radius{68};
    static constexpr Field<float> farthest{72};  // [3]
    static constexpr Field<float> angRadius{84};
    static constexpr Field<u32> link{88};
};
constexpr u32 RP_PVS_POLY_RECORD_CONTENTS = 88, RP_PVS_POLY_RECORD_SIZE = 92;

// The nearest-triangle record of the sample screening.
struct _rpPVSNearestTriangle {
    static constexpr Field<float> dist2{0};
    static constexpr Field<s32> facing{4};
};

// The working polygon list of one viewpoint.
constexpr Global<u32> rpPVSWorkingList{0x3C9140};
// The culling node's definition in the game's data.
constexpr u32 rpPVSNodeDefinition = 0x354318;

// ---- Guest addresses of the visibility-set functions ------------------------------

// ---- The translated functions --------------------------------------------------------

void RpPVSHook(EeCtx* c);
void RpPVSUnhook(EeCtx* c);
void RpPVSQuery(EeCtx* c);
void RpPVSSetViewPosition(EeCtx* c);
void RpPVSSetViewSector(EeCtx* c);
void RpPVSWorldSectorVisible(EeCtx* c);
void RpPVSAtomicVisible(EeCtx* c);
void RpPVSSetWorldSectorVisibility(EeCtx* c);
void RpPVSSetWorldSectorPairedVisibility(EeCtx* c);
void RpPVSStatisticsGet(EeCtx* c);
void RpPVSSetProgressCallBack(EeCtx* c);
void RpPVSGetProgressCallBack(EeCtx* c);
void RpPVSSetCollisionDetection(EeCtx* c);
void RpPVSSetBackFaceCulling(EeCtx* c);
void _rpPVSSectorRenderCallBack(EeCtx* c);
void _rpPVSFindViewSectorCallBack(EeCtx* c);
void _rpPVSAtomicSectorVisibleCallBack(EeCtx* c);
void RxNodeDefinitionGetPVSWorldSectorCSL(EeCtx* c);
void _rpPVSWorldSectorCSLNodeBody(EeCtx* c);
void RpPVSPluginAttach(EeCtx* c);
void _rpPVSWorldExtConstructor(EeCtx* c);
void _rpPVSWorldExtDestructor(EeCtx* c);
void _rpPVSWorldExtStreamRead(EeCtx* c);
void _rpPVSWorldExtStreamWrite(EeCtx* c);
void _rpPVSWorldExtStreamGetSize(EeCtx* c);
void _rpPVSSectorExtConstructor(EeCtx* c);
void _rpPVSSectorExtDestructor(EeCtx* c);
void _rpPVSSectorExtStreamRead(EeCtx* c);
void _rpPVSSectorExtStreamWrite(EeCtx* c);
void _rpPVSSectorExtStreamGetSize(EeCtx* c);
void RpPVSDestroy(EeCtx* c);
void _rpPVSSectorAllocVisMapCallBack(EeCtx* c);
void _rpPVSSectorConstructCallBack(EeCtx* c);
void _rpPVSSectorFreeVisMapCallBack(EeCtx* c);
void _rpPVSIntersectionHitCallBack(EeCtx* c);
void _rpPVSWorldGetNumWorldSectors(EeCtx* c);
void _rpPVSCountSectorCallBack(EeCtx* c);
void _rpPVSSetSectorBoxes(EeCtx* c);
void _rpPVSSectorGridCallBack(EeCtx* c);
void RpPVSConstruct(EeCtx* c);
void RpPVSConstructSector(EeCtx* c);
void RpPVSGeneric(EeCtx* c);
void RpPVSSamplePOV(EeCtx* c);
void _rpPVSNearestSurfaceFacing(EeCtx* c);
void _rpPVSaddendII(EeCtx* c);
void _rpPVSDestroyPoly(EeCtx* c);
void _rpPVSDestroyPolyList(EeCtx* c);
void _rpPVSPolyArea(EeCtx* c);
void _rpPVSPolyListSetKeys(EeCtx* c);
void _rpPVSPolyListSortSectorRuns(EeCtx* c);
void _rpPVSSampleViewpoint(EeCtx* c);
void _rpPVSOcclusionPass(EeCtx* c);
void _rpPVSOccluderEdgePlanes(EeCtx* c);
void _rpPVSaddendIIp(EeCtx* c);
void _rpPVScreateNode(EeCtx* c);
void _rpPVSPolySplit(EeCtx* c);
void _rpPVSOccluderClip(EeCtx* c);
void _rpPVSOccluderCull(EeCtx* c);
void _rpPVSClassifySectorCallBack(EeCtx* c);
void _rpPVSOccluderPlaneTest(EeCtx* c);
void _rpPVSOccluderShadowTest(EeCtx* c);
void _rpPVSNearestTriangleCallBack(EeCtx* c);
void _rpPVSTriangleClosestPoint(EeCtx* c);
void _rpPVSSectorCreatePolygonsCallBack(EeCtx* c);
void _rpPVSLinkCardinality(EeCtx* c);
void _rpPVSPolyMerge(EeCtx* c);
void _rpPVSPolyCoplanar(EeCtx* c);
void _rpPVSPolySimplify(EeCtx* c);
void _rpPVSLinkCardinality2(EeCtx* c);


// ---- Helpers shared by the visibility-set files ----------------------------------

inline u32 pvs_world_ext(EeCtx* c, u32 world) { return world + (u32)PG::worldOffset.get(c); }
inline u32 pvs_sector_ext(EeCtx* c, u32 sector) { return sector + (u32)PG::sectorOffset.get(c); }

inline u32 pvs_alloc(EeCtx* c, u32 at, u32 size) {
    return call<u32>(c, at, rwAllocFn.get(c), size, rpPVS_HINT);
}
inline void pvs_free(EeCtx* c, u32 at, u32 block) { call(c, at, rwFreeFn.get(c), block); }

// Reports {plugin 0x12A, _rwerror(code)}.
void pvs_error(EeCtx* c, u32 at, u32 code);

// The visibility bit of sector index i in the map of the extension `ext`:
// -1 when the extension is 0, the index is negative, or its byte lies past
// the map's byte count (no access is made then).
int pvs_map_bit(EeCtx* c, u32 ext, s32 i);
// Sets or clears that bit; does nothing where pvs_map_bit gives -1.
void pvs_map_set(EeCtx* c, u32 ext, s32 i, bool on);

// The world preparation of the current world.
void pvs_prepare_world(EeCtx* c, u32 at, u32 world);

// Vectors of three guest floats, with the console's arithmetic.
struct PV {
    float x, y, z;
};
inline PV pv_ld(EeCtx* c, u32 a) { return {ld<float>(c, a), ld<float>(c, a + 4), ld<float>(c, a + 8)}; }
inline void pv_st(EeCtx* c, u32 a, PV v) {
    st<float>(c, a, v.x);
    st<float>(c, a + 4, v.y);
    st<float>(c, a + 8, v.z);
}
inline PV pv_sub(PV a, PV b) { return {fpu_sub(a.x, b.x), fpu_sub(a.y, b.y), fpu_sub(a.z, b.z)}; }
inline PV pv_add(PV a, PV b) { return {fpu_add(a.x, b.x), fpu_add(a.y, b.y), fpu_add(a.z, b.z)}; }
inline PV pv_scale(PV a, float s) { return {fpu_mul(a.x, s), fpu_mul(a.y, s), fpu_mul(a.z, s)}; }
// ((a.x b.x + a.y b.y) + a.z b.z)
inline float pv_dot(PV a, PV b) { return fpu_add(fpu_add(fpu_mul(a.x, b.x), fpu_mul(a.y, b.y)), fpu_mul(a.z, b.z)); }
// The length through RwV3dLength on a scratch vector of the guest stack.
float pv_length(EeCtx* c, u32 at, PV v);
