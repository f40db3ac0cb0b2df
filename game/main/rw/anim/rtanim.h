// The keyframe-animation toolkit, the quaternion operations and the matrix
// slerp: their records, globals and the guest addresses they call.
#pragma once
#include <algorithm>
#include "game/guest.h"
#include "game/main/rw/core/rwcore.h"

// ---- Plug-in ids and hints ----------------------------------------------------------

constexpr s32 RTANIM_PLUGIN = 0x1B7;
// Passed with the error code when RtQuatRotate or RtQuatQueryRotate rejects its arguments.
constexpr s32 RTQUAT_PLUGIN = 0x195;
constexpr s32 RTSLERP_PLUGIN = 0x183;
// The low half of a hint repeats an id: 0x0183 is RTSLERP_PLUGIN, while 0x001B is RTANIM_CHUNK and
// not RTANIM_PLUGIN.
constexpr u32 RTANIM_HINT = 0x3001B, RTANIM_FREELIST_HINT = 0x4001B, RTSLERP_HINT = 0x30183;
// Must agree with the 16 entries reserved at RtAnimSchemeTable, a fixed block of 16 x 48 = 768
// bytes in guest memory.
constexpr s32 RTANIM_MAX_SCHEMES = 16;
constexpr s32 RTANIM_STREAM_VERSION = 0x100;
constexpr u32 RTANIM_CHUNK = 0x1B;

// ---- Records ------------------------------------------------------------------------

// One scheme of the table (48 bytes).
struct RtAnimInterpolatorInfo {
    // Fields in these records are typed byte offsets applied to a guest address, as in get(c, p).
    // The structs hold no data of their own, so sizeof says nothing about a record and the sizes
    // are separate constants.
    static constexpr Field<s32> typeID{0};
    static constexpr Field<s32> interpKeyFrameSize{4};
    static constexpr Field<s32> animKeyFrameSize{8};
    // The callback fields are 32-bit guest addresses, not host function pointers.
    static constexpr Field<u32> keyFrameApplyCB{12};
    static constexpr Field<u32> keyFrameBlendCB{16};
    static constexpr Field<u32> keyFrameInterpolateCB{20};
    static constexpr Field<u32> keyFrameAddCB{24};
    static constexpr Field<u32> keyFrameMulRecipCB{28};
    static constexpr Field<u32> keyFrameStreamReadCB{32};
    static constexpr Field<u32> keyFrameStreamWriteCB{36};
    static constexpr Field<u32> keyFrameStreamGetSizeCB{40};
    static constexpr Field<s32> customDataSize{44};
};
// The last field starts at 44 and takes 4 bytes, which gives the 48-byte step between table
// entries.
constexpr u32 RTANIM_INFO_SIZE = 48;

// The animation block: a 24-byte header, the keyframes, the custom data.
struct RtAnimAnimation {
    static constexpr Field<u32> interpInfo{0};
    static constexpr Field<s32> numFrames{4};
    static constexpr Field<s32> flags{8};
    static constexpr Field<float> duration{12};
    static constexpr Field<u32> pFrames{16};
    static constexpr Field<u32> customData{20};
};
// Equals the end of customData, 20 + 4.
constexpr u32 RTANIM_ANIMATION_HEADER = 24;

// The header every keyframe starts with.
struct RtAnimKeyFrameHeader {
    static constexpr Field<u32> prevFrame{0};
    static constexpr Field<float> time{4};
};
// The header every interpolated keyframe starts with.
struct RtAnimInterpFrameHeader {
    static constexpr Field<u32> keyFrame1{0};
    static constexpr Field<u32> keyFrame2{4};
};

// The interpolator: a 76-byte header, then the node array.
struct RtAnimInterpolator {
    static constexpr Field<u32> pCurrentAnim{0};
    static constexpr Field<float> currentTime{4};
    static constexpr Field<u32> pNextFrame{8};
    static constexpr Field<u32> pAnimCallBack{12};
    static constexpr Field<u32> pAnimCallBackData{16};
    static constexpr Field<float> animCallBackTime{20};
    static constexpr Field<u32> pAnimLoopCallBack{24};
    static constexpr Field<u32> pAnimLoopCallBackData{28};
    static constexpr Field<s32> maxInterpKeyFrameSize{32};
    static constexpr Field<s32> currentInterpKeyFrameSize{36};
    static constexpr Field<s32> currentAnimKeyFrameSize{40};
    static constexpr Field<s32> numNodes{44};
    static constexpr Field<s32> isSubInterpolator{48};
    static constexpr Field<s32> offsetInParent{52};
    static constexpr Field<u32> parentAnimation{56};
    // These four offsets keep the order of the first four callbacks of RtAnimInterpolatorInfo, 12
    // to 24 there and 60 to 72 here.
    static constexpr Field<u32> keyFrameApplyCB{60};
    static constexpr Field<u32> keyFrameBlendCB{64};
    static constexpr Field<u32> keyFrameInterpolateCB{68};
    static constexpr Field<u32> keyFrameAddCB{72};
};
// Equals the end of keyFrameAddCB, 72 + 4, where the node array begins.
constexpr u32 RTANIM_INTERPOLATOR_HEADER = 76;

// A quaternion: the imaginary part x, y, z, then the real part w.
struct RtQuat {
    // With x, y and z at the front, a quaternion's address also serves as that of a 3-vector.
    // RtQuatRotate relies on this when it normalises the axis into it, and the loops that step by
    // 4 bytes rely on the order.
    static constexpr Field<float> x{0};
    static constexpr Field<float> y{4};
    static constexpr Field<float> z{8};
    static constexpr Field<float> w{12};
};

// Filled by RtQuatSetupSlerpCache. Unless nearlyEqual is 1, raFrom and raTo have been divided by
// sin(omega) and are no longer unit quaternions. raTo may also be the negated target.
struct RtQuatSlerpCache {
    static constexpr Field<float> raFrom{0};   // x, y, z, w by index
    static constexpr Field<float> raTo{16};
    // The angle between the two quaternions, which for unit ones is half the angle of the rotation
    // between them. It is stored for a nearly equal pair too.
    static constexpr Field<float> omega{32};
    static constexpr Field<s32> nearlyEqual{36};
};
// Filled by RtQuatSetupSlerpArgandCache. logTo is the logarithm of the target, negated first if it
// lay on the far hemisphere, and logBetween is that minus the source's logarithm.
struct RtQuatSlerpArgandCache {
    static constexpr Field<float> logTo{0};       // x, y, z, w by index
    static constexpr Field<float> logBetween{16}; // x, y, z, then a copy of logTo w
};

// A slerp between two matrices. RtSlerpCreate sets the mask and matrices, RtSlerpInitialize must
// then fill in the axis, angle and blend mode, and RtSlerpGetMatrix reads them without changing
// the record.
struct RtSlerp {
    // Bit 0 covers startMat and bit 1 endMat; a set bit means a reference that RtSlerpDestroy
    // leaves alone. Changing the mask after creation would upset that ownership.
    static constexpr Field<s32> matRefMask{0};
    static constexpr Field<u32> startMat{4};
    static constexpr Field<u32> endMat{8};
    static constexpr Field<float> axis{12};  // x, y, z by index
    // The whole turn from start to end, in the unit RwMatrixQueryRotate delivers and
    // RwMatrixRotate takes back.
    static constexpr Field<float> angle{24};
    // Zero selects the partial rotation; a nonzero value selects the element blend.
    static constexpr Field<s32> useLerp{28};
};
// Covers useLerp at 28 plus its 4 bytes. RtSlerpCreate allocates this much, so a new field means
// raising it.
constexpr u32 RTSLERP_SIZE = 32;

// ---- Globals ------------------------------------------------------------------------

constexpr u32 RtAnimSchemeTable = 0x4F0C88;  // [16] x 48 bytes
// A Global is read from guest memory through get, whereas the plain u32 names here are bare
// addresses.
constexpr Global<s32> RtAnimSchemeCount{0x3C934C};
constexpr Global<s32> RtAnimFreeListEntriesPerBlock{0x3C9350};
constexpr Global<s32> RtAnimFreeListPreallocBlocks{0x3C9354};
constexpr Global<u32> RtAnimFreeList{0x3C9714};
// Lies 40 bytes below the scheme table, so a record placed here must not grow past that.
constexpr u32 RtAnimFreeListRecord = 0x4F0C60;

// Literal words of the quaternion routines.
constexpr Global<float> rtQuatHalfAngle0{0x3C8C28}, rtQuatHalfAngle1{0x3C8C2C}, rtQuatHalfAngle2{0x3C8C30};
// Used by RtQuatQueryRotate: the half angle beyond which the axis is reversed, the value the half
// angle is then subtracted from, and the scale for that case. The last one scales the ordinary
// case.
constexpr Global<float> rtQuatQueryReverse{0x3C8C34}, rtQuatQueryFrom{0x3C8C38}, rtQuatQueryReverseScale{0x3C8C3C},
    rtQuatQueryScale{0x3C8C40};
// Fixed results of arc_cosine, the first for inputs within 2^-57 of zero, the second for -1 and
// below.
constexpr Global<float> rtSlerpOmegaTiny{0x3C8C44}, rtSlerpOmegaMinusOne{0x3C8C48};
// The first ten floats feed ratio, and arc_cosine adds indices 10 and 11 itself. The B group is
// laid out the same way.
constexpr Global<float> rtSlerpA{0x3C8C4C};   // A1..A12 from index 0
constexpr Global<float> rtSlerpB{0x3C8C7C};   // B1..B12
// Ten floats with no extra pair, since the branch for inputs of 0.5 and above has no constant to
// add. Index 10 would already read rtSlerpNear.
constexpr Global<float> rtSlerpC{0x3C8CAC};   // C1..C10
// Cosine at or above which RtQuatSetupSlerpCache treats the pair as nearly equal.
constexpr Global<float> rtSlerpNear{0x3C8CD4};
constexpr Global<float> rtSlerpS{0x3C8CD8};   // S1..S6
// Guest address passed as the extra error argument when RtQuatRotate gets an op other than 0, 1 or
// 2.
constexpr u32 RTQUAT_OP_ERROR_TEXT = 0x3BB810;

// ---- The morph plug-in and the delta-morph atomic type -------------------------------

constexpr s32 RPMORPH_PLUGIN = 0x105;
constexpr u32 RPMORPH_HINT = 0x30105;
struct RpMorphInterpolator {
    static constexpr Field<s32> flags{0};
    // The two targets are 16-bit values sharing one word, so a 32-bit access at 4 would take in
    // both.
    static constexpr Field<s16> startMorphTarget{4};
    static constexpr Field<s16> endMorphTarget{6};
    static constexpr Field<float> time{8};
    static constexpr Field<float> recipTime{12};
    static constexpr Field<u32> next{16};
};
struct RpMorphGeometryExt {
    static constexpr Field<s32> numInterpolators{0};
    static constexpr Field<u32> callBack{4};
    static constexpr Field<u32> interpolators{8};
};
struct RpMorphAtomicExt {
    static constexpr Field<u32> interp{0};
    static constexpr Field<float> time{4};
    static constexpr Field<u32> geometry{8};
};
// These are the addresses of two words, so their contents have to be loaded before use.
constexpr u32 RpMorphAtomicOffset = 0x3C8F2C, RpMorphGeometryOffset = 0x3C8F30;  // s32 words
constexpr u32 RpMorphOpenCount = 0x3C968C;
constexpr u32 PDS_PIPE_DMORPH_MATERIAL = 0x1002E, PDS_PIPE_DMORPH_ATOMIC = 2;

void RpMorphPluginAttach(EeCtx* c);
void RpMorphGeometryCreateInterpolators(EeCtx* c);
void RpMorphGeometrySetInterpolator(EeCtx* c);
void RpMorphGeometrySetNextInterpolator(EeCtx* c);
void RpMorphGeometrySetCallBack(EeCtx* c);
void RpMorphGeometryGetCallBack(EeCtx* c);
void RpMorphGeometryGetInterpolator(EeCtx* c);
void _rpMorphAtomicGetInterpolator(EeCtx* c);
void RpMorphAtomicSetCurrentInterpolator(EeCtx* c);
void RpMorphAtomicGetCurrentInterpolator(EeCtx* c);
void RpMorphAtomicSetTime(EeCtx* c);
void RpMorphAtomicAddTime(EeCtx* c);
void _rpMorphModuleOpen(EeCtx* c);
void _rpMorphModuleClose(EeCtx* c);
void _rpMorphAtomicDataInit(EeCtx* c);
void _rpMorphAtomicDataCopy(EeCtx* c);
void _rpMorphGeometryDataInit(EeCtx* c);
void _rpMorphGeometryDataDestroy(EeCtx* c);
void _rpMorphGeometryDataCopy(EeCtx* c);
void _rpMorphGeometryDataWrite(EeCtx* c);
void _rpMorphGeometryDataRead(EeCtx* c);
void _rpMorphGeometryDataGetSize(EeCtx* c);
void _rpMorphNextInterpolatorCallBack(EeCtx* c);
void _rpDMorphAtomicRightsCallBack(EeCtx* c);
void RpDMorphAtomicSetType(EeCtx* c);
void _rpDMorphPipelinesAttach(EeCtx* c);

// Reports {plugin, code} as the pending error: _rwerror(code, extra), then
// RwErrorSet.
void rtanim_error(EeCtx* c, u32 from, s32 plugin, u32 code, u32 extra = 0);
// The engine's allocate and free functions.
u32 rtanim_alloc(EeCtx* c, u32 from, u32 size, u32 hint);
// Here and above, `from` is the guest address of the function making the call, as the slerp
// routines pass their own.
void rtanim_free(EeCtx* c, u32 from, u32 block);

// ---- The toolkit --------------------------------------------------------------------

void RtAnimInitialize(EeCtx* c);
void _rtAnimToolkitOpen(EeCtx* c);
void _rtAnimToolkitClose(EeCtx* c);
void RtAnimAnimationFreeListCreateParams(EeCtx* c);
void RtAnimRegisterInterpolationScheme(EeCtx* c);
void RtAnimGetInterpolatorInfo(EeCtx* c);
void RtAnimAnimationCreate(EeCtx* c);
void RtAnimAnimationDestroy(EeCtx* c);
void RtAnimAnimationGetNumNodes(EeCtx* c);
void RtAnimAnimationStreamGetSize(EeCtx* c);
void RtAnimAnimationStreamRead(EeCtx* c);
void RtAnimAnimationStreamWrite(EeCtx* c);
void RtAnimAnimationRead(EeCtx* c);
void RtAnimAnimationWrite(EeCtx* c);
// The scheme lookup every caller shares: the table entry, or 0 after
// reporting error 2 of the toolkit.
u32 rtanim_lookup(EeCtx* c, u32 from, s32 type_id);

void RtAnimInterpolatorCreate(EeCtx* c);
void RtAnimInterpolatorDestroy(EeCtx* c);
void RtAnimInterpolatorSetKeyFrameCallBacks(EeCtx* c);
void RtAnimInterpolatorSetAnimCallBack(EeCtx* c);
void RtAnimInterpolatorSetAnimLoopCallBack(EeCtx* c);
void RtAnimInterpolatorCopy(EeCtx* c);
void RtAnimInterpolatorSetCurrentAnim(EeCtx* c);
void RtAnimInterpolatorAddAnimTime(EeCtx* c);
void RtAnimInterpolatorSubAnimTime(EeCtx* c);
void RtAnimInterpolatorSetCurrentTime(EeCtx* c);

void RtAnimInterpolatorBlend(EeCtx* c);
void RtAnimInterpolatorAddTogether(EeCtx* c);
void RtAnimInterpolatorCreateSubInterpolator(EeCtx* c);
void RtAnimInterpolatorBlendSubInterpolator(EeCtx* c);
void RtAnimInterpolatorAddSubInterpolator(EeCtx* c);
void RtAnimAnimationMakeDelta(EeCtx* c);

// ---- Quaternions and slerps ---------------------------------------------------------------

void RtQuatRotate(EeCtx* c);
// The quaternion and slerp routines take guest arguments from c, so the C++ signature does not
// show them. This one takes out, in, count and quaternion, and returns out.
void RtQuatTransformVectors(EeCtx* c);
// Takes the quaternion, then the matrix.
void RtQuatConvertFromMatrix(EeCtx* c);
void RtQuatQueryRotate(EeCtx* c);
void RtQuatModulus(EeCtx* c);
// These three take the same arguments as RtQuatConvertFromMatrix, which picks one when the trace
// is not positive. Each assumes its diagonal element is the largest and does not check.
void _rtQuatFromMatrixLargestX(EeCtx* c);
void _rtQuatFromMatrixLargestY(EeCtx* c);
void _rtQuatFromMatrixLargestZ(EeCtx* c);
// Both setup routines take source, target and cache, in that order.
void RtQuatSetupSlerpCache(EeCtx* c);
void RtQuatSetupSlerpArgandCache(EeCtx* c);

void RtSlerpCreate(EeCtx* c);
// Takes the record and needs a valid one, as its mask is read without a null check.
void RtSlerpDestroy(EeCtx* c);
void RtSlerpInitialize(EeCtx* c);
void RtSlerpSetLerp(EeCtx* c);
// Takes the record, the output matrix and t as float argument 0, and returns the output.
void RtSlerpGetMatrix(EeCtx* c);
