// The collision plugin: collision trees on world sectors and geometries,
// their stream form, the build parameters, and the intersection queries of
// lines, points, spheres, boxes and atomics against world sectors, atomics
// and triangles. The tree builder and the sphere and box triangle queries
// live beside these in the collision-tree files and share this header.
#pragma once
#include "game/guest.h"
#include "game/main/rw/geometry/rpgeometry.h"
#include "game/main/rw/world/rpworld.h"

constexpr s32 rpCOLLISION_PLUGIN_ID = 0x11D;
constexpr u32 rpCOLLISION_TREE_HINT = 0x3002C;   // trees
constexpr u32 rpCOLLISION_BUILD_HINT = 0x1011D;  // the build's work block

// ---- The plugin's offset globals --------------------------------------------------

constexpr Global<s32> rpCollisionEngineOffset{0x3C8E8C};    // in RwEngineGlobals: the query tag counter
constexpr Global<s32> rpCollisionAtomicOffset{0x3C8E90};    // in RpAtomic: the query tag
constexpr Global<s32> rpCollisionGeometryOffset{0x3C8E94};  // in RpGeometry: the tree pointer
constexpr Global<s32> rpCollisionSectorOffset{0x3C8E98};    // in RpWorldSector: the tree pointer

// ---- Records -----------------------------------------------------------------------

// A collision tree: header, split array (16-byte aligned) and polygon map.
struct RpCollTree {
    static constexpr Field<u32> flags{0};
    static constexpr Field<float> bboxSup{4};   // [3] maximum corner
    static constexpr Field<float> bboxInf{16};  // [3] minimum corner
    static constexpr Field<u16> numPolygons{28};
    static constexpr Field<u16> numSplits{30};
    static constexpr Field<u32> splits{32};
    static constexpr Field<u32> map{36};
};
constexpr u32 rpCOLLTREE_MAP = 0x1;

// One split: the left child's group at +0, the right child's at +8.
struct RpCollSplit {
    static constexpr Field<u8> leftType{0};
    static constexpr Field<u8> leftCount{1};
    static constexpr Field<u16> leftIndex{2};
    static constexpr Field<float> leftValue{4};
    static constexpr Field<u8> rightType{8};
    static constexpr Field<u8> rightCount{9};
    static constexpr Field<u16> rightIndex{10};
    static constexpr Field<float> rightValue{12};
};
constexpr u32 RP_COLL_SPLIT_SIZE = 16;
constexpr u8 rpCOLLSPLIT_IS_SPLIT = 0xFF;

struct RpCollisionBuildParam {
    static constexpr Field<u32> flags{0};
    static constexpr Field<u32> sortCallBack{4};
    static constexpr Field<u32> sortData{8};
};
constexpr u32 rpCOLLISIONBUILD_SORTTRIANGLES = 0x1;

// The primitive of every query: 24 bytes of data read by its type.
struct RpIntersection {
    static constexpr Field<float> v{0};  // [6] line start/end, point, sphere centre+radius, box sup/inf
    static constexpr Field<u32> atomic{0};
    static constexpr Field<s32> type{24};
};
enum : s32 {
    rpINTERSECTLINE = 1,
    rpINTERSECTPOINT = 2,
    rpINTERSECTSPHERE = 3,
    rpINTERSECTBOX = 4,
    rpINTERSECTATOMIC = 5,
};

// The triangle handed to a triangle callback (valid during the call only).
struct RpCollisionTriangle {
    static constexpr Field<float> normal{0};  // [3]
    static constexpr Field<float> point{12};  // [3]
    static constexpr Field<s32> index{24};
    static constexpr Field<u32> vertices{28};  // [3]
};
constexpr u32 RP_COLLISION_TRIANGLE_SIZE = 40;

// The working record of a tree build: one run of polygon entries.
struct RpCollBuildData {
    static constexpr Field<u32> numVertices{0};
    static constexpr Field<u32> vertices{4};   // RpCollBuildVertex [numVertices]
    static constexpr Field<u32> polygons{8};   // RpCollBuildPolygon [numTriangles], tree order
    static constexpr Field<u32> triangles{12};  // base of the input triangles
    static constexpr Field<u32> depth{16};
    static constexpr Field<float> bboxSup{20};  // [3]
    static constexpr Field<float> bboxInf{32};  // [3]
    static constexpr Field<u32> numPolygons{44};
    static constexpr Field<u32> firstPolygon{48};
    static constexpr Field<u32> numUsed{52};
    static constexpr Field<u32> used{56};  // [numVertices] vertex entry addresses
};
constexpr u32 RP_COLL_BUILD_DATA_SIZE = 60;
struct RpCollBuildVertex {
    static constexpr Field<u32> vertex{0};
    static constexpr Field<u32> flags{4};  // use count while gathering, then side flags
    static constexpr Field<float> key{8};
};
struct RpCollBuildPolygon {
    static constexpr Field<u32> triangle{0};
    static constexpr Field<u32> side{4};  // 1 left, 2 right
};
// A temporary node: a split (20 bytes) or a leaf (8 bytes, type -1).
struct RpCollBuildNode {
    static constexpr Field<s32> type{0};  // axis byte offset, or -1 for a leaf
    static constexpr Field<u32> left{4};
    static constexpr Field<u32> right{8};
    static constexpr Field<float> leftValue{12};
    static constexpr Field<float> rightValue{16};
    static constexpr Field<u16> leafCount{4};
    static constexpr Field<u16> leafFirst{6};
};
constexpr u32 RP_COLL_BUILD_HINT = 0x1011D;   // the sort buffer
constexpr u32 RP_COLL_LEAF_LIMIT = 240;        // a leaf holds fewer polygons
constexpr u32 RP_COLL_MAX_DEPTH = 32;
constexpr Global<float> rpCollBuildCostCeiling{0x3C95EC};
constexpr Global<float> rpCollBuildSpreadFraction{0x3C8DEC};

// ---- Guest addresses ---------------------------------------------------------------

// The type-dispatch tables of the two world-level queries (game data).
constexpr u32 rpCollisionSectorDispatch = 0x3C7420;  // [5]
constexpr u32 rpCollisionAtomicDispatch = 0x3C7440;  // [5]

// Walk stack capacities.
constexpr u32 RP_SECTOR_WALK_DEPTH = 65;
constexpr u32 RP_COLL_TREE_WALK_DEPTH = 33;

// ---- Records of other subsystems, the fields read here ----------------------------


// ---- The translated functions --------------------------------------------------------

void RpCollisionPluginAttach(EeCtx* c);
void RpCollisionWorldQueryData(EeCtx* c);
void RpCollisionWorldDestroyData(EeCtx* c);
void RpCollisionWorldSectorQueryData(EeCtx* c);
void _rpCollisionWorldSectorSetCollTree(EeCtx* c);
void RpCollisionWorldSectorDestroyData(EeCtx* c);
void RpCollisionGeometryQueryData(EeCtx* c);
void _rpCollisionGeometrySetCollTree(EeCtx* c);
void RpCollisionGeometryDestroyData(EeCtx* c);
void _rpCollTreeCreate(EeCtx* c);
void _rpCollTreeDestroy(EeCtx* c);
void _rpCollisionOpen(EeCtx* c);
void _rpCollisionClose(EeCtx* c);
void _rpCollisionAtomicConstructor(EeCtx* c);
void _rpCollisionDataConstructor(EeCtx* c);
void _rpCollisionDataDestructor(EeCtx* c);
void _rpCollisionWorldSectorQueryCB(EeCtx* c);
void _rpCollisionWorldSectorDestroyCB(EeCtx* c);
void _rpCollisionDataStreamRead(EeCtx* c);
void _rpCollisionDataStreamWrite(EeCtx* c);
void _rpCollisionDataStreamGetSize(EeCtx* c);
void _rpCollTreeStreamWrite(EeCtx* c);
void _rpCollTreeStreamRead(EeCtx* c);
void _rpCollTreeStreamReadPre36001(EeCtx* c);
void _rpCollTreeStreamGetSize(EeCtx* c);
void RpCollisionBuildParamInitDefaults(EeCtx* c);
void RpCollisionWorldBuildData(EeCtx* c);
void RpWorldForAllWorldSectorIntersections(EeCtx* c);
void _rpWorldForAllWorldSectorLineIntersections(EeCtx* c);
void _rpWorldForAllWorldSectorSphereIntersections(EeCtx* c);
void RpWorldForAllAtomicIntersections(EeCtx* c);
void _rpWorldForAllAtomicLineIntersections(EeCtx* c);
void _rpWorldForAllAtomicBoxIntersections(EeCtx* c);
void _rpWorldForAllAtomicSphereIntersections(EeCtx* c);
void _rpCollisionWorldForAllLineIntersections(EeCtx* c);
void _rpCollisionGeometryForAllLineIntersections(EeCtx* c);
void _rpCollisionGeometryForAllLineIntersectionsNoTree(EeCtx* c);
void _rpCollTreeBuild(EeCtx* c);
void _rpCollTreeBuildDataCreate(EeCtx* c);
void _rpCollTreeBuildGatherVertices(EeCtx* c);
void _rpCollTreeBuildFindSplit(EeCtx* c);
void _rpCollTreeBuildNode(EeCtx* c);
void _rpCollTreeCreateFromNodes(EeCtx* c);
void _rpCollTreeBuildNodeDestroy(EeCtx* c);
void _rpCollTreeBuildSortCompare(EeCtx* c);
void RpCollisionGeometryBuildData(EeCtx* c);
void RpCollisionWorldSectorBuildData(EeCtx* c);
void _rpCollisionWorldSectorBuildCB(EeCtx* c);
void RpCollisionWorldForAllIntersections(EeCtx* c);
void _rpCollisionWorldSphereIntersections(EeCtx* c);
void _rpCollisionWorldBoxIntersections(EeCtx* c);
void RpCollisionGeometryForAllIntersections(EeCtx* c);
void RpAtomicForAllIntersections(EeCtx* c);
void _rpCollisionGeometrySphereIntersections(EeCtx* c);
void _rpCollisionGeometryBoxIntersections(EeCtx* c);
void _rpCollisionGeometryBoxIntersectionsNoTree(EeCtx* c);
void _rpCollisionMorphSphereIntersections(EeCtx* c);
void _rpCollisionMorphLineIntersections(EeCtx* c);
void RtIntersectionLineTriangle(EeCtx* c);
void RtIntersectionSphereTriangle(EeCtx* c);
void RtIntersectionBBoxTriangle(EeCtx* c);

// ---- Shared by the collision files -------------------------------------------------

// The address of an object's tree pointer.
inline u32 coll_sector_tree_slot(EeCtx* c, u32 sector) { return sector + (u32)rpCollisionSectorOffset.get(c); }
inline u32 coll_geometry_tree_slot(EeCtx* c, u32 geometry) {
    return geometry + (u32)rpCollisionGeometryOffset.get(c);
}

// Allocates a tree block for the counts and flags and lays it out as
// _rpCollTreeCreate does (header, split array, map), the box copied from
// the 24 bytes at `bbox` (maximum corner first); out of memory it reports
// the error and gives 0.
u32 coll_tree_alloc(EeCtx* c, u32 at, u32 numPolygons, u32 numSplits, u32 bbox, u32 flags);

// Reports {plugin 0x11D, _rwerror(code, arg)} through RwErrorSet.
void coll_error(EeCtx* c, u32 at, u32 code, u32 arg = 0);

// The tree builder's limits on its inputs: at most 65535 triangles, each
// naming vertices below `numVertices`.
bool coll_build_inputs_ok(EeCtx* c, u32 numVertices, u32 numTriangles, u32 triangles);

// The split cost's depth estimate of a run of m > 0 polygons.
float coll_build_log_cost(u32 m);

// Squared distance from the point at `p` to the box {sup at `sup`, inf at `inf`}.
float coll_point_box_dist2(EeCtx* c, const float p[3], u32 sup, u32 inf);

// The sector walks of the world-level queries. The visit answers false to
// stop the walk. Both keep their stacks on the guest stack.
template <class Visit>
void coll_box_walk(EeCtx* c, u32 world, const float sup[3], const float inf[3], Visit visit);
template <class Visit>
void coll_line_walk(EeCtx* c, u32 world, u32 line, float T0, float T1, float C, Visit visit);

// The line state of a triangle query: start, delta, reciprocal.
struct CollLine {
    float s[3], d[3], r[3];
};
CollLine coll_line_state(EeCtx* c, u32 line);

// The front-face line-triangle test; on a hit gives true and the
// parameter t (distance) of the hit.
bool coll_line_triangle(const CollLine& L, const float v0[3], const float v1[3], const float v2[3], float E, float R,
                        float* dist);

// Fills the triangle record at `tri` and calls the callback; false when it
// answered 0. `args` is the argument order of the callback kind.
void coll_fill_triangle(EeCtx* c, u32 tri, u32 p0, u32 p1, u32 p2, s32 index);

// The walk through a collision tree along a line, over [t0, t1]; `leaf`
// gets (first entry, count) and answers false to stop. Gives false when
// stopped.
template <class Leaf>
bool coll_tree_line_walk(EeCtx* c, u32 tree, const CollLine& L, float t0, float t1, float M, Leaf leaf);

#include "game/main/rw/collision/coll_walk.inl"
