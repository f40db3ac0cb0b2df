// Delta morphing: targets that hold a geometry's shapes as differences
// from its base arrays, with run lists that say which vertices differ, the
// geometry's delta-morph data record and its extension in the geometry.
// Every function is a translated game function on the guest ABI,
// registered at its guest address.
#pragma once
#include "game/main/rw/geometry/rpgeometry.h"
#include "game/main/rw/world/rpworld.h"

// Holds no data itself: each field is an offset applied to a guest address. The record is reached
// through the geometry's extension slot, which is 0 when there is none.
struct RpDMorphGeometryExt {
    static constexpr Field<s32> numDMorphTargets{0};
    // Also the start of the block shared with currValues, so this is the address to free.
    static constexpr Field<u32> dmorphTargets{4};
    // Points just past the last target in the same block and must not be freed by itself.
    static constexpr Field<u32> currValues{8};
};
constexpr u32 RP_DMORPH_GEOMETRY_EXT_SIZE = 12;

// One target owns three blocks: name, rleArray and deltaBlock. The array pointers from vertices to
// texCoords lead into deltaBlock and are 0 for data the flags leave out. A removed target is all
// zeroes.
struct RpDMorphTarget {
    static constexpr Field<u32> geometry{0};
    // A null-terminated string in a block of its own, or 0.
    static constexpr Field<u32> name{4};
    static constexpr Field<u32> flags{8};
    // Built from the same choices as flags but with other bit values, so the two words cannot
    // stand in for each other.
    static constexpr Field<u32> lockFlags{12};
    // One byte per run: the top bit marks changed vertices and the low 7 bits hold the length, so
    // 0x83 means three changed vertices. _rpDMorphBuildRunList writes this field and the next two
    // through one address.
    static constexpr Field<u32> rleArray{16};
    static constexpr Field<s32> rleSize{20};
    // The sum of the lengths of the changed runs, and so the number of elements in each delta
    // array.
    static constexpr Field<s32> numDeltas{24};
    // One allocation for all the flagged arrays, in the order vertices, normals, preLightColors,
    // texCoords.
    static constexpr Field<u32> deltaBlock{28};
    static constexpr Field<u32> vertices{32};
    static constexpr Field<u32> normals{36};
    static constexpr Field<u32> preLightColors{40};
    static constexpr Field<u32> texCoords{44};
    static constexpr Field<float> boundingSphere{48};  // centre x, y, z, radius by index
};
// The stride of the target array: the sphere starts at 48 and takes 16 bytes.
constexpr u32 RP_DMORPH_TARGET_SIZE = 64;
// Chooses which arrays a target carries. The values are written to the stream as they stand, so
// changing one would misread existing data.
enum : u32 { rpDMORPHPOSITIONS = 0x02, rpDMORPHTEXCOORDS = 0x04, rpDMORPHPRELIT = 0x08, rpDMORPHNORMALS = 0x10 };
constexpr u32 rpDMORPHPLUGIN = 0x122;

// Added to a geometry's address to find its slot, the single word that holds the record's address.
constexpr Global<s32> rpDMorphGeometryExtOffset{0x3C8EB4};
// Multiplies the radius that _rpDMorphCalcVertexSphere stores, and through that radius also
// affects which vertices count as moved.
constexpr Global<float> rpDMorphSphereScale{0x3C8880};   // k0
// A fraction of the squared sphere radius. A vertex counts as moved when its squared distance from
// the base exceeds it.
constexpr Global<float> rpDMorphPositionTolerance{0x3C8884};  // k1
// An absolute squared distance, used for normals and texture coordinates alike.
constexpr Global<float> rpDMorphVectorTolerance{0x3C8888};    // k2
// The data record a geometry holds (its extension word).
inline u32 rp_dmorph_ext_slot(EeCtx* c, u32 g) { return g + (u32)rpDMorphGeometryExtOffset.get(c); }

// Has to come first, since adding, fetching and removing targets all reach through the record it
// creates. Each target is then filled by index.
void RpDMorphGeometryCreateDMorphTargets(EeCtx* c);
void RpDMorphGeometryDestroyDMorphTargets(EeCtx* c);
void RpDMorphGeometryAddDMorphTarget(EeCtx* c);
void RpDMorphGeometryRemoveDMorphTarget(EeCtx* c);
void RpDMorphGeometryGetDMorphTarget(EeCtx* c);
void RpDMorphGeometryGetNumDMorphTargets(EeCtx* c);
void RpDMorphGeometryTransformDMorphTargets(EeCtx* c);
// This and the three functions after it take the address of a target, as
// RpDMorphGeometryGetDMorphTarget returns it, not a geometry and an index.
void RpDMorphTargetGetBoundingSphere(EeCtx* c);
void RpDMorphTargetSetName(EeCtx* c);
void RpDMorphTargetGetName(EeCtx* c);
void RpDMorphTargetGetFlags(EeCtx* c);
// A step of RpDMorphGeometryAddDMorphTarget, as is the run list builder below, which needs the
// radius computed here.
void _rpDMorphCalcVertexSphere(EeCtx* c);
void _rpDMorphBuildRunList(EeCtx* c);

void _rpDMorphGeometryExtConstruct(EeCtx* c);
void _rpDMorphGeometryExtDestruct(EeCtx* c);
void _rpDMorphGeometryExtCopy(EeCtx* c);
void _rpDMorphGeometryExtRead(EeCtx* c);
void _rpDMorphGeometryExtWrite(EeCtx* c);
void _rpDMorphGeometryExtSize(EeCtx* c);
// The bytes of one delta of a target with these flags.
u32 rp_dmorph_point_size(u32 flags);

// ---- Delta-morph animations ---------------------------------------------------------

struct RpDMorphAnimation {
    static constexpr Field<s32> numDMorphTargets{0};
    static constexpr Field<u32> frameLists{4};
};
struct RpDMorphAnimationTarget {
    static constexpr Field<s32> numFrames{0};
    static constexpr Field<u32> frames{4};
};
struct RpDMorphAnimationFrame {
    static constexpr Field<float> startValue{0};
    static constexpr Field<float> endValue{4};
    static constexpr Field<float> duration{8};
    static constexpr Field<float> recipDuration{12};
    static constexpr Field<s32> nextFrame{16};
};
// Five fields of 4 bytes, the last at offset 16.
constexpr u32 RP_DMORPH_ANIM_FRAME_SIZE = 20;
constexpr u32 RP_CHUNK_DMORPHANIMATION = 0x1E;

void RpDMorphAnimationCreate(EeCtx* c);
void RpDMorphAnimationDestroy(EeCtx* c);
void RpDMorphAnimationGetNumDMorphTargets(EeCtx* c);
void RpDMorphAnimationCreateFrames(EeCtx* c);
void RpDMorphAnimationDestroyFrames(EeCtx* c);
void RpDMorphAnimationGetNumFrames(EeCtx* c);
void RpDMorphAnimationFrameSet(EeCtx* c);
void RpDMorphAnimationFrameSetNext(EeCtx* c);
void RpDMorphAnimationFrameGetNext(EeCtx* c);
void RpDMorphAnimationFrameSetStartValue(EeCtx* c);
void RpDMorphAnimationFrameGetStartValue(EeCtx* c);
void RpDMorphAnimationFrameSetEndValue(EeCtx* c);
void RpDMorphAnimationFrameGetEndValue(EeCtx* c);
void RpDMorphAnimationFrameSetDuration(EeCtx* c);
void RpDMorphAnimationFrameGetDuration(EeCtx* c);
void RpDMorphAnimationStreamRead(EeCtx* c);
void RpDMorphAnimationStreamWrite(EeCtx* c);
void RpDMorphAnimationStreamGetSize(EeCtx* c);
void RpDMorphAnimationRead(EeCtx* c);
void RpDMorphAnimationWrite(EeCtx* c);

// ---- Atomic playback ------------------------------------------------------------------

struct RpDMorphAtomicExt {
    static constexpr Field<u32> values{0};
    static constexpr Field<u32> playState{4};
    static constexpr Field<u32> renderCallBack{8};
};
// Three words, matching the fields of RpDMorphAtomicExt; a new field needs a larger size here.
constexpr u32 RP_DMORPH_ATOMIC_EXT_SIZE = 12;
struct RpDMorphPlayState {
    static constexpr Field<u32> animation{0};
    static constexpr Field<float> time{4};
    static constexpr Field<u32> currentFrames{8};
    static constexpr Field<u32> frameTimes{12};
    static constexpr Field<u32> loopCallBack{16};
    static constexpr Field<u32> loopCallBackData{20};
};
constexpr Global<s32> rpDMorphAtomicExtOffset{0x3C8EC0};
constexpr Global<s32> rpDMorphOpenCount{0x3C8ED4};
// Only adds the offset and loads nothing, so the result is an address within the atomic itself.
inline u32 rp_dmorph_atomic_ext(EeCtx* c, u32 atomic) { return atomic + (u32)rpDMorphAtomicExtOffset.get(c); }

// The atomic fields read here, and the functions of the world and
// animation areas reached by address.

void RpDMorphAtomicInitialize(EeCtx* c);
void RpDMorphAtomicGetType(EeCtx* c);
void RpDMorphAtomicGetDMorphValues(EeCtx* c);
void RpDMorphAtomicSetAnimation(EeCtx* c);
void RpDMorphAtomicGetAnimation(EeCtx* c);
void RpDMorphAtomicAddTime(EeCtx* c);
void RpDMorphAtomicGetAnimTime(EeCtx* c);
void RpDMorphAtomicSetAnimLoopCallBack(EeCtx* c);
void RpDMorphAtomicGetAnimLoopCallBack(EeCtx* c);
void RpDMorphAtomicSetAnimFrame(EeCtx* c);
void RpDMorphAtomicGetAnimFrame(EeCtx* c);
void RpDMorphAtomicSetAnimFrameTime(EeCtx* c);
void RpDMorphAtomicGetAnimFrameTime(EeCtx* c);
void _rpDMorphAtomicRender(EeCtx* c);
void _rpDMorphAtomicExtConstruct(EeCtx* c);
void _rpDMorphAtomicExtDestruct(EeCtx* c);
void _rpDMorphAtomicExtCopy(EeCtx* c);
void _rpDMorphAtomicExtAlways(EeCtx* c);

void RpDMorphPluginAttach(EeCtx* c);
void _rpDMorphGeometryPluginAttach(EeCtx* c);
void _rpDMorphAtomicPluginAttach(EeCtx* c);
void _rpDMorphEngineOpen(EeCtx* c);
void _rpDMorphEngineClose(EeCtx* c);
void _rpDMorphPipelinesCreate(EeCtx* c);
void _rpDMorphPipelinesDestroy(EeCtx* c);
void _rpDMorphMaterialSetPipeline(EeCtx* c);
