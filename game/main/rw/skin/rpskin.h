// The skin plug-in: the skin record of a geometry, its extensions, its
// creation and weight preparation, its split data, its stream forms and
// the choice of the skin pipe.
#pragma once
#include "game/guest.h"
#include "game/main/rw/anim/rtanim.h"
#include "game/main/rw/geometry/rpgeometry.h"
#include "game/main/rw/hanim/rphanim.h"
#include "game/main/rw/pipe/rwpipe.h"
#include "game/main/rw/ps2/rwsky.h"
#include "game/main/rw/ps2all/ps2all.h"
#include "game/main/rw/world/rpworld.h"

constexpr s32 RPSKIN_PLUGIN = 0x116;
constexpr u32 RPSKIN_HINT = 0x30116, RPSKIN_FREELIST_HINT = 0x40116;
constexpr u32 RPSKIN_SIZE = 72;
constexpr u32 RPSKIN_MATRIX_CACHE_BYTES = 16399;  // 256 matrices and the alignment slack
constexpr u32 RPSKIN_GEOMETRY_NATIVE = 0x01000000;
constexpr u32 RPSKIN_NATIVE_PLATFORM = 4;

struct RpSkin {
    static constexpr Field<s32> numBones{0};
    static constexpr Field<s32> numBoneIds{4};
    static constexpr Field<u32> boneIndices{8};       // the used-bone list
    static constexpr Field<u32> skinToBoneMatrices{12};
    static constexpr Field<s32> maxNumWeightsForVertex{16};
    static constexpr Field<u32> vertexBoneIndices{20};
    static constexpr Field<u32> vertexBoneWeights{24};
    static constexpr Field<s32> vertexMaps{28};        // [4]: vertices with 1..4 weights
    static constexpr Field<s32> boneLimit{44};
    static constexpr Field<s32> numMeshes{48};
    static constexpr Field<s32> numRLE{52};
    static constexpr Field<u32> meshBoneRemapIndices{56};
    static constexpr Field<u32> meshBoneRLECount{60};
    static constexpr Field<u32> meshBoneRLE{64};
    static constexpr Field<u32> unaligned{68};
};

constexpr Global<s32> SkinEngineOffset{0x354358};
constexpr Global<s32> SkinAtomicOffset{0x35435C};
constexpr Global<s32> SkinGeometryOffset{0x354360};
constexpr Global<u32> SkinMatrixCache{0x354364};
constexpr Global<u32> SkinMatrixCacheBlock{0x354368};
constexpr Global<u32> SkinFreeList{0x354370};
constexpr Global<s32> SkinOpenCount{0x354378};
constexpr Global<u32> SkinLightingHook{0x35437C};
constexpr Global<s32> SkinFreeListBlockEntries{0x3C9170};
constexpr Global<s32> SkinFreeListPreallocBlocks{0x3C9174};
constexpr u32 SkinFreeListRecord = 0x4F0310;


// The skin of a geometry (its extension word).
u32 rpskin_geometry_skin(EeCtx* c, u32 geometry);
// The maximum weights per vertex into +16 and the used-bone list, as
// creation works them out (also used after reading the plain and atomic
// forms). The list goes to `list` with at most `room` entries; returns the
// used-bone count.
void rpskin_find_max_weights(EeCtx* c, u32 skin, s32 n, u32 weights);
s32 rpskin_find_used_bones(EeCtx* c, u32 skin, s32 n, u32 weights, u32 indices, u32 list, u32 room);

// Reads the split data's stream form into the skin; `left` is the data
// the extension still holds and comes back lowered by what was read.
// False on a failed read or counts that do not fit.
bool rpskin_split_read(EeCtx* c, u32 from, u32 stream, u32 skin, u64& left);

void RpSkinPluginAttach(EeCtx* c);
void RpSkinSetFreeListCreateParams(EeCtx* c);
void _rpSkinPluginOpen(EeCtx* c);
void _rpSkinPluginClose(EeCtx* c);
void _rpSkinGeometryConstructor(EeCtx* c);
void _rpSkinGeometryDestructor(EeCtx* c);
void _rpSkinGeometryCopy(EeCtx* c);
void _rpSkinAtomicConstructor(EeCtx* c);
void _rpSkinAtomicDestructor(EeCtx* c);
void _rpSkinAtomicCopy(EeCtx* c);
void _rpSkinAtomicStreamWriteCB(EeCtx* c);
void _rpSkinAtomicStreamSizeCB(EeCtx* c);
void RpSkinAtomicSetHAnimHierarchy(EeCtx* c);
void RpSkinAtomicGetHAnimHierarchy(EeCtx* c);
void RpSkinGeometrySetSkin(EeCtx* c);
void RpSkinGeometryGetSkin(EeCtx* c);
void RpSkinDestroy(EeCtx* c);
void RpSkinGetNumBones(EeCtx* c);
void RpSkinGetVertexBoneWeights(EeCtx* c);
void RpSkinGetVertexBoneIndices(EeCtx* c);
void RpSkinGetSkinToBoneMatrices(EeCtx* c);
void RpSkinIsSplit(EeCtx* c);
void _rpSkinGetAlignedMatrixCache(EeCtx* c);
void _rpSkinDeinitialize(EeCtx* c);

void RpSkinCreate(EeCtx* c);
void _rpSkinCreateWithCounts(EeCtx* c);
void _rpSkinInitialize(EeCtx* c);

void _rpSkinSplitDataCreate(EeCtx* c);
void _rpSkinSplitDataDestroy(EeCtx* c);
void _rpSkinSplitDataStreamRead(EeCtx* c);
void _rpSkinSplitDataStreamWrite(EeCtx* c);
void _rpSkinSplitDataStreamGetSize(EeCtx* c);
void _rpSkinGetMeshBoneRemapIndices(EeCtx* c);
void _rpSkinGetMeshBoneRLECount(EeCtx* c);
void _rpSkinGetMeshBoneRLE(EeCtx* c);

void _rpSkinGeometryStreamReadCB(EeCtx* c);
void _rpSkinGeometryStreamWriteCB(EeCtx* c);
void _rpSkinGeometryStreamSizeCB(EeCtx* c);
void _rpSkinGeometryNativeRead(EeCtx* c);
void _rpSkinGeometryNativeWrite(EeCtx* c);
void _rpSkinGeometryNativeSize(EeCtx* c);
void _rpSkinAtomicStreamReadCB(EeCtx* c);

void _rpSkinMatrixUpdating(EeCtx* c);
void RpPDS_G3_Skin_PS2AllObjectSetupCallBack(EeCtx* c);
void RpPDS_G3_Skin_PS2AllInstanceCallBack(EeCtx* c);
void _rpSkinWeightsInstancing(EeCtx* c);

void RpSkinAtomicSetType(EeCtx* c);
void RpSkinAtomicGetType(EeCtx* c);
void _rpSkinPipelinesAttach(EeCtx* c);
void _rpSkinPipelinesCreate(EeCtx* c);
void _rpSkinPipelinesDestroy(EeCtx* c);
void _rpSkinAtomicAlwaysCB(EeCtx* c);
void _rpSkinAtomicRightsCB(EeCtx* c);
