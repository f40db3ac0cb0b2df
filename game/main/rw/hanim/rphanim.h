// Bone hierarchies: the hierarchy record with its node records and matrix
// array, the frame extension that carries node ids and the hierarchy a
// frame holds, the matrix update and the standard keyframes of
// interpolation scheme 1. Every function is a translated game function on
// the guest ABI, registered at its guest address.
#pragma once
#include "game/main/rw/anim/rtanim.h"
#include "game/main/rw/core/rwcore.h"
#include "game/main/rw/engine/rwengine.h"

struct RpHAnimHierarchy {
    static constexpr Field<u32> flags{0};
    static constexpr Field<s32> numNodes{4};
    static constexpr Field<u32> pMatrixArray{8};
    static constexpr Field<u32> pMatrixArrayUnaligned{12};
    static constexpr Field<u32> pNodeInfo{16};
    static constexpr Field<u32> parentFrame{20};
    static constexpr Field<u32> parentHierarchy{24};
    static constexpr Field<s32> rootParentOffset{28};
    static constexpr Field<u32> currentAnim{32};  // the interpolator
};
constexpr u32 RP_HANIM_HIERARCHY_SIZE = 36;
enum : u32 {
    rpHANIMHIERARCHYSUBHIERARCHY = 0x1, rpHANIMHIERARCHYNOMATRICES = 0x2,
    rpHANIMHIERARCHYUPDATEMODELLINGMATRICES = 0x1000, rpHANIMHIERARCHYUPDATELTMS = 0x2000,
    rpHANIMHIERARCHYLOCALSPACEMATRICES = 0x4000
};

struct RpHAnimNodeInfo {
    static constexpr Field<s32> nodeID{0};
    static constexpr Field<s32> nodeIndex{4};
    static constexpr Field<u32> flags{8};
    static constexpr Field<u32> pFrame{12};
};
constexpr u32 RP_HANIM_NODE_SIZE = 16;
enum : u32 { rpHANIMPOPPARENTMATRIX = 0x1, rpHANIMPUSHPARENTMATRIX = 0x2 };

// The frame extension.
struct RpHAnimFrameExtension {
    static constexpr Field<s32> id{0};
    static constexpr Field<u32> hierarchy{4};
};
constexpr u32 RP_HANIM_FRAME_EXT_SIZE = 8;
constexpr u32 rpHANIMPLUGIN = 0x11E;
constexpr s32 RP_HANIM_STREAM_VERSION = 0x100;

constexpr Global<s32> rpHAnimFreeListParams{0x3C8EE8};  // {entries per block, blocks}
constexpr Global<s32> rpHAnimFrameExtOffset{0x3C9680};
constexpr Global<u32> rpHAnimHierarchyFreeList{0x3C9684};
constexpr u32 rpHAnimHierarchyFreeListStatic = 0x4F00D8;
inline u32 rp_hanim_ext(EeCtx* c, u32 frame) { return frame + (u32)rpHAnimFrameExtOffset.get(c); }

// The interpolator header fields read here.

// The node matrix of an interpolated keyframe (RpHAnimKeyFrameApply's body).
void rp_hanim_quat_matrix(EeCtx* c, u32 matrix, u32 keyframe);

// A new hierarchy record with its arrays and interpolator, or 0 with
// everything released when an allocation fails; node fields are not set.
u32 rp_hanim_hierarchy_new(EeCtx* c, u32 from, s32 n, u32 flags, s32 max_key);

void RpHAnimHierarchyCreate(EeCtx* c);
void RpHAnimHierarchyCreateFromHierarchy(EeCtx* c);
void RpHAnimHierarchyCreateSubHierarchy(EeCtx* c);
void RpHAnimHierarchyDestroy(EeCtx* c);
void RpHAnimHierarchyGetMatrixArray(EeCtx* c);
void RpHAnimHierarchySetFreeListCreateParams(EeCtx* c);

void RpHAnimFrameSetID(EeCtx* c);
void RpHAnimFrameGetID(EeCtx* c);
void RpHAnimFrameSetHierarchy(EeCtx* c);
void RpHAnimFrameGetHierarchy(EeCtx* c);
void RpHAnimIDGetIndex(EeCtx* c);
void RpHAnimHierarchyAttach(EeCtx* c);
void RpHAnimHierarchyAttachFrameIndex(EeCtx* c);
void RpHAnimHierarchyDetach(EeCtx* c);
void RpHAnimHierarchyDetachFrameIndex(EeCtx* c);
void RpHAnimPluginAttach(EeCtx* c);
void _rpHAnimEngineOpen(EeCtx* c);
void _rpHAnimEngineClose(EeCtx* c);
void _rpHAnimFrameExtConstruct(EeCtx* c);
void _rpHAnimFrameExtDestruct(EeCtx* c);
void _rpHAnimFrameExtCopy(EeCtx* c);
void _rpHAnimFrameExtStreamRead(EeCtx* c);
void _rpHAnimFrameExtStreamWrite(EeCtx* c);
void _rpHAnimFrameExtStreamGetSize(EeCtx* c);
void _rpHAnimAttachFrameSubtree(EeCtx* c);
void _rpHAnimAttachFrameIndexSubtree(EeCtx* c);

void RpHAnimHierarchyUpdateMatrices(EeCtx* c);
void _rpHAnimHierarchyUpdateFrames(EeCtx* c);
void RpHAnimKeyFrameApply(EeCtx* c);
void RpHAnimKeyFrameInterpolate(EeCtx* c);
void RpHAnimKeyFrameBlend(EeCtx* c);
void RpHAnimKeyFrameMulRecip(EeCtx* c);
void RpHAnimKeyFrameAdd(EeCtx* c);
void RpHAnimKeyFrameStreamRead(EeCtx* c);
void RpHAnimKeyFrameStreamWrite(EeCtx* c);
void RpHAnimKeyFrameStreamGetSize(EeCtx* c);
