// The engine proper: its lifecycle and the device requests it makes, frame
// hierarchies with their lazy synchronisation and cloning, and bounding
// boxes. Every function is a translated game function on the guest ABI,
// registered at its guest address.
#pragma once
#include "game/main/rw/core/rwcore.h"

// ---- Engine globals beyond the core's slots ---------------------------------------

constexpr Global<u32> rwCurrentCamera{RW_ENGINE + 0};
constexpr Global<u32> rwCurrentWorld{RW_ENGINE + 4};
constexpr Global<u16> rwRenderFrame{RW_ENGINE + 8};
constexpr Global<u16> rwLightCounter{RW_ENGINE + 10};  // 0x4F105A
// The record covers offsets 16 to 71 and ends where RW_STD_TABLE begins. The gamma, system
// function, clip distances and slots declared below are views into these same bytes, so copying a
// new device record over it replaces them all.
constexpr u32 RW_DEVICE_COPY = RW_ENGINE + 16;             // 56-byte device record copy
constexpr Global<float> rwDeviceGamma{RW_ENGINE + 16};
constexpr Global<u32> rwDeviceSystemFn{RW_ENGINE + 20};
constexpr Global<float> rwDeviceZNear{RW_ENGINE + 24};
constexpr Global<float> rwDeviceZFar{RW_ENGINE + 28};
// The slot constants are plain guest addresses of function pointers inside the device record. A
// caller has to load the word stored there to get the function.
constexpr u32 RW_DEVICE_SET_RENDER_STATE_SLOT = RW_ENGINE + 32;  // 0x4F1070
constexpr u32 RW_DEVICE_GET_RENDER_STATE_SLOT = RW_ENGINE + 36;  // 0x4F1074
constexpr u32 RW_DEVICE_IM2D_LINE_SLOT = RW_ENGINE + 40;         // 0x4F1078
constexpr u32 RW_DEVICE_IM2D_TRIANGLE_SLOT = RW_ENGINE + 44;     // 0x4F107C
constexpr u32 RW_DEVICE_IM2D_PRIMITIVE_SLOT = RW_ENGINE + 48;    // 0x4F1080
constexpr u32 RW_DEVICE_IM2D_INDEXED_SLOT = RW_ENGINE + 52;      // 0x4F1084
// 29 words of 4 bytes fill offsets 72 to 187, right up to RW_DIRTY_HEAD. A thirtieth entry would
// overwrite the head of the dirty list.
constexpr u32 RW_STD_TABLE = RW_ENGINE + 72;              // 29 standard functions
// Read by index, from 0 to 28. The texture streams use entries 25, 26 and 27 to size, read and
// write a native texture.
constexpr Global<u32> rwStdFn{RW_STD_TABLE};              // [29]
constexpr u32 RW_NUM_STD_FUNCS = 29;
constexpr u32 RW_DIRTY_HEAD = RW_ENGINE + 188;            // {next, prev}
constexpr Global<u32> rwEngineMetrics{RW_ENGINE + 332};
constexpr u32 RW_DEVICE_RECORD_SIZE = 56;

constexpr Global<s32> rwEngineInstances{0x3C93B8};
constexpr u32 rwDefaultSubSystemName = 0x3BBE08;
// The entries run in request order from 13, so request 15 uses the third one.
constexpr u32 rwDeviceDefaultTable = 0x3BBE30;            // 6 labels, requests 13 to 18

// Device requests.
enum : s32 {
    // The numbers are what the device's system function receives, so the order of the names
    // matters. Request 9 has no name: the explicit 10 keeps the later ones in place, which makes
    // the last one 19. An entry put in the middle would shift all those behind it up to the next
    // explicit value.
    rwDEVICESYSTEMOPEN = 0, rwDEVICESYSTEMCLOSE, rwDEVICESYSTEMSTART, rwDEVICESYSTEMSTOP,
    rwDEVICESYSTEMREGISTER, rwDEVICESYSTEMGETNUMMODES, rwDEVICESYSTEMGETMODEINFO, rwDEVICESYSTEMUSEMODE,
    rwDEVICESYSTEMFOCUS, rwDEVICESYSTEMGETMODE = 10, rwDEVICESYSTEMSTANDARDS, rwDEVICESYSTEMGETTEXMEMSIZE,
    rwDEVICESYSTEMGETNUMSUBSYSTEMS, rwDEVICESYSTEMGETSUBSYSTEMINFO, rwDEVICESYSTEMGETCURRENTSUBSYSTEM,
    rwDEVICESYSTEMSETSUBSYSTEM, rwDEVICESYSTEMFINALIZESTART, rwDEVICESYSTEMINITIATESTOP,
    rwDEVICESYSTEMGETMAXTEXTURESIZE
};
// The values rise with the lifecycle, from nothing at 0 to started at 3.
enum : s32 { rwENGINESTATENONE = 0, rwENGINESTATEINITED, rwENGINESTATEOPENED, rwENGINESTATESTARTED };

// The fourteen core modules in registration order.
struct RwCoreModuleDesc {
    // The bytes of the module's own data block, 0 for a module that keeps none. The open and close
    // members are guest addresses, to be run through a guest call and not as host function
    // pointers.
    s32 size;
    u32 id, open, close;
};
// The length is spelled out, so an entry too many does not compile, but one too few leaves a
// zeroed descriptor at the end whose open and close addresses are 0. Change the number together
// with the list.
constexpr RwCoreModuleDesc rwCoreModules[14] = {
    {8, 0x40F, addr_of::_rwErrorOpen, addr_of::_rwErrorClose},
    {24, 0x401, addr_of::_rwVectorOpen, addr_of::_rwVectorClose},
    {0, 0x40D, addr_of::_rwColorOpen, addr_of::_rwColorClose},
    {24, 0x402, addr_of::_rwMatrixOpen, addr_of::_rwMatrixClose},
    {4, 0x403, addr_of::_rwFrameOpen, addr_of::_rwFrameClose},
    {4, 0x404, addr_of::_rwStreamModuleOpen, addr_of::_rwStreamModuleClose},
    {4, 0x405, addr_of::_rwCameraOpen, addr_of::_rwCameraClose},
    {544, 0x406, addr_of::_rwImageOpen, addr_of::_rwImageClose},
    {100, 0x407, addr_of::_rwRasterOpen, addr_of::_rwRasterClose},
    {52, 0x408, addr_of::_rwTextureOpen, addr_of::_rwTextureClose},
    {96, 0x409, addr_of::_rwRenderPipelineOpen, addr_of::_rwRenderPipelineClose},
    {4, 0x412, addr_of::_rwChunkGroupOpen, addr_of::_rwChunkGroupClose},
    {124, 0x40A, addr_of::_rwIm3DOpen, addr_of::_rwIm3DClose},
    {40, 0x40B, addr_of::_rwResourcesOpen, addr_of::_rwResourcesClose},
};

// The engine is brought up by init, open and start, and taken down in reverse by stop, close and
// term. These functions take their arguments from the guest registers in the context and leave
// their result there, which is why they share one signature.
void RwEngineInit(EeCtx* c);
void RwEngineOpen(EeCtx* c);
void RwEngineStart(EeCtx* c);
void RwEngineStop(EeCtx* c);
void RwEngineClose(EeCtx* c);
void RwEngineTerm(EeCtx* c);
void RwEngineGetNumSubSystems(EeCtx* c);
void RwEngineGetCurrentSubSystem(EeCtx* c);
void RwEngineGetSubSystemInfo(EeCtx* c);
void RwEngineSetSubSystem(EeCtx* c);
void RwEngineGetNumVideoModes(EeCtx* c);
void RwEngineGetCurrentVideoMode(EeCtx* c);
void RwEngineGetVideoModeInfo(EeCtx* c);
void RwEngineSetVideoMode(EeCtx* c);
void RwEngineGetTextureMemorySize(EeCtx* c);
void RwEngineGetMaxTextureSize(EeCtx* c);
void RwEngineSetFocus(EeCtx* c);
void RwEngineGetMetrics(EeCtx* c);
void RwEngineGetVersion(EeCtx* c);
void _rwGetNumEngineInstances(EeCtx* c);
// The guest arguments are the device record, the request number, two guest addresses and a number.
// The texture-dictionary stream passes RW_DEVICE_COPY, 22, a result slot, 0 and 0.
void _rwDeviceSystemRequest(EeCtx* c);
void _rwEngineRegisterCoreModules(EeCtx* c);
void _rwEnginePlainAlloc(EeCtx* c);
void _rwEnginePlainFree(EeCtx* c);

// ---- Objects and frames --------------------------------------------------------------

struct RwObject {
    // The members of these structs are offsets into guest memory, used with a context and an
    // object address. The structs hold no data on the host and their sizeof says nothing about the
    // guest object.
    static constexpr Field<u8> type{0x0};
    static constexpr Field<u8> subType{0x1};
    static constexpr Field<u8> flags{0x2};
    // For a frame this byte holds the rwFRAMEPRIVATE bits, through which the lazy synchronisation
    // is driven.
    static constexpr Field<u8> privateFlags{0x3};
    static constexpr Field<u32> parent{0x4};
};
struct RwObjectHasFrame {
    // The link follows the 8-byte object header directly, so the offsets here continue those of
    // RwObject.
    static constexpr Field<u32> linkNext{0x8};
    static constexpr Field<u32> linkPrev{0xC};
    static constexpr Field<u32> sync{0x10};
};
// Lists thread through the link and not through the start of the object. Subtract this to get from
// a link to its owner: a link at 0x1008 belongs to the object at 0x1000.
constexpr u32 RW_OBJECT_LINK = 8;

struct RwFrame {
    // The dirty link also sits at offset 8, so the same subtraction leads from a dirty-list entry
    // to its frame.
    static constexpr Field<u32> dirtyNext{0x08};
    static constexpr Field<u32> dirtyPrev{0x0C};
    // The two matrices take 64 bytes each, 0x10 to 0x4F and 0x50 to 0x8F. They are bare offsets to
    // add to the frame's address, as the matrix functions work on addresses.
    static constexpr u32 modelling = 0x10;  // RwMatrix
    static constexpr u32 ltm = 0x50;        // RwMatrix
    static constexpr u32 objectList = 0x90; // {next, prev}
    // A hierarchy is kept as first child and next sibling: a frame's children are found by taking
    // child once and then following next.
    static constexpr Field<u32> child{0x98};
    static constexpr Field<u32> next{0x9C};
    // The root is stored in each frame so it can be reached without climbing. The price is that
    // moving a subtree means rewriting this word throughout it, which is the job of
    // rw_frame_set_subtree_root.
    static constexpr Field<u32> root{0xA0};
};
// This is the end of the root word, 0xA0 + 4. Plugin data starts behind it.
constexpr u32 RW_FRAME_BASE_SIZE = 164;
// Private flags.
enum : u8 {
    // The two hierarchy bits are looked up on the root and speak for the whole tree; the subtree
    // bits belong to the single frame and what hangs below it. Mask 3 in rw_frame_dirty_body picks
    // out exactly the hierarchy pair.
    rwFRAMEPRIVATEHIERARCHYSYNCLTM = 0x01, rwFRAMEPRIVATEHIERARCHYSYNCOBJ = 0x02,
    rwFRAMEPRIVATESUBTREESYNCLTM = 0x04, rwFRAMEPRIVATESUBTREESYNCOBJ = 0x08, rwFRAMEPRIVATESTATIC = 0x10
};
constexpr u32 RW_FRAME_HINT = 0x3000E, RW_FRAME_LIST_HINT = 0x4000E;

struct RwFrameModule {
    static constexpr Field<u32> freeList{0x0};
};
constexpr u32 rwFrameModule = 0x3C9758;  // {offset, open count}
constexpr Global<s32> rwFrameFreeListParams{0x3C93BC};  // [2]
constexpr u32 rwFrameFreeListStatic = 0x4F5050;

void _rwFrameOpen(EeCtx* c);
void _rwFrameClose(EeCtx* c);
void _rwFrameInit(EeCtx* c);
void RwFrameCreate(EeCtx* c);
void RwFrameInit(EeCtx* c);
void RwFrameDestroy(EeCtx* c);
void RwFrameDeInit(EeCtx* c);
void _rwFrameDeInit(EeCtx* c);
void RwFrameDestroyHierarchy(EeCtx* c);
void _rwFrameDestroySubtree(EeCtx* c);
void RwFrameAddChild(EeCtx* c);
void RwFrameAddChildNoUpdate(EeCtx* c);
void RwFrameRemoveChild(EeCtx* c);
void _rwFrameSetSubtreeRoot(EeCtx* c);
void RwFrameGetRoot(EeCtx* c);
void RwFrameCount(EeCtx* c);
void RwFrameForAllChildren(EeCtx* c);
void RwFrameForAllObjects(EeCtx* c);
void RwFrameTranslate(EeCtx* c);
void RwFrameRotate(EeCtx* c);
void RwFrameScale(EeCtx* c);
void RwFrameTransform(EeCtx* c);
void RwFrameOrthoNormalize(EeCtx* c);
void RwFrameSetIdentity(EeCtx* c);
void RwFrameUpdateObjects(EeCtx* c);
void RwFrameDirty(EeCtx* c);
// RwFrameDirty's body, shared by its registered function and the callers
// that run it in place: the sync bits of the frame's root (0 when it has
// nothing to sync), put in v0 and returned.
[[gnu::always_inline]] inline s32 rw_frame_dirty_body(EeCtx* c, u32 frame) {
    enter(c, addr_of::RwFrameDirty);
    // This marks nothing, whatever the name suggests: it reads the bits of the root, not of the
    // frame passed in. The result is 0 to 3, with bit 0 for matrices and bit 1 for attached
    // objects.
    s32 r = (s32)(RwObject::privateFlags.get(c, RwFrame::root.get(c, frame)) & 3);
    ret(c, r);
    return r;
}

// The LTMs of the hierarchy under `root` made again where its flags ask
// (_rwFrameSyncHierarchyLTM's pass), its calls made from `from`.
void rw_frame_sync_hierarchy_ltm(EeCtx* c, u32 from, u32 root);
// RwFrameGetLTM's body, shared by its registered function and the callers
// that run it in place: the hierarchy's LTMs brought up to date when its
// root asks for it, then the frame's LTM address in v0 and returned.
[[gnu::always_inline]] inline u32 rw_frame_get_ltm_body(EeCtx* c, u32 frame) {
    enter(c, addr_of::RwFrameGetLTM);
    u32 root = RwFrame::root.get(c, frame);
    // A clear bit means the stored matrices are current and the call costs two loads. A set one
    // brings the whole hierarchy up to date, not just the path to this frame. Code that changes a
    // modelling matrix without marking the frame dirty will therefore get the old LTM here.
    if (RwObject::privateFlags.get(c, root) & rwFRAMEPRIVATEHIERARCHYSYNCLTM)
        rw_frame_sync_hierarchy_ltm(c, addr_of::RwFrameGetLTM, root);
    // The address points into the frame itself, so it lasts as long as the frame does, but the
    // matrix behind it can be out of date again after the next change to the hierarchy.
    const u32 ltm = frame + RwFrame::ltm;
    ret(c, ltm);
    return ltm;
}
// The call RwFrameGetLTM(frame) made from `from`, its body run in place
// with a0 and ra as the call leaves them.
[[gnu::always_inline]] inline u32 rw_frame_get_ltm_in(EeCtx* c, u32 from, u32 frame) {
    // The frame is passed twice: captured for the body, and as the trailing argument that puts it
    // in a0 as a real call would.
    return run_in_place<u32>(c, from, [&]() __attribute__((always_inline)) { return rw_frame_get_ltm_body(c, frame); }, frame);
}

// The frame free list (module block word 0) and the shared steps.
u32 rw_frame_free_list(EeCtx* c);
void rw_frame_mark_dirty(EeCtx* c, u32 frame);
// It has to run whenever a subtree changes hands, because the inline bodies above trust the stored
// root without checking it.
void rw_frame_set_subtree_root(EeCtx* c, u32 frame, u32 root);
void rw_frame_copy_matrix(EeCtx* c, u32 dst, u32 src);  // 64 bytes

// ---- Synchronisation and cloning ------------------------------------------------------

void _rwFrameSyncDirty(EeCtx* c);
void _rwFrameSyncDirtyRoot(EeCtx* c);
void _rwFrameSyncSubtreeLTMAndObjects(EeCtx* c);
void _rwFrameSyncSubtreeObjects(EeCtx* c);
void _rwFrameSyncHierarchyLTM(EeCtx* c);
void _rwFrameSyncSubtreeLTM(EeCtx* c);
void RwFrameGetLTM(EeCtx* c);
void _rwObjectHasFrameSetFrame(EeCtx* c);
void _rwObjectHasFrameReleaseFrame(EeCtx* c);
void RwFrameCloneHierarchy(EeCtx* c);
void _rwFrameCloneAndLinkClones(EeCtx* c);
void _rwFramePurgeClone(EeCtx* c);
void _rwFrameCloneSubtree(EeCtx* c);

// ---- Bounding boxes -------------------------------------------------------------------

struct RwBBox {
    // Each corner is three floats, so the box is 24 bytes. The camera's frustumBox depends on that
    // size.
    static constexpr Field<float> sup{0x0};   // x, y, z by index
    static constexpr Field<float> inf{0xC};
};
void RwBBoxCalculate(EeCtx* c);
void RwBBoxInitialize(EeCtx* c);
void RwBBoxAddPoint(EeCtx* c);
void RwBBoxContainsPoint(EeCtx* c);

// ---- Cameras ---------------------------------------------------------------------------

struct RwCamera {
    // This is the same word as RwObject::parent: a camera's frame is its object parent. Offsets 8
    // to 19 are the link and sync fields of RwObjectHasFrame, and the camera's own fields start at
    // 20.
    static constexpr Field<u32> frame{4};
    static constexpr Field<u32> projection{20};
    static constexpr Field<u32> beginUpdate{24};
    static constexpr Field<u32> endUpdate{28};
    static constexpr u32 viewMatrix = 32;
    static constexpr Field<u32> frameBuffer{96};
    static constexpr Field<u32> zBuffer{100};
    // Two floats read by index, at 104 and 108. The reciprocals that follow have to be renewed
    // whenever the window changes.
    static constexpr Field<float> viewWindow{104};     // x, y
    static constexpr Field<float> recipViewWindow{112};
    static constexpr Field<float> viewOffset{120};
    static constexpr Field<float> nearPlane{128};
    static constexpr Field<float> farPlane{132};
    static constexpr Field<float> fogPlane{136};
    static constexpr Field<float> zScale{140};
    static constexpr Field<float> zShift{144};
    // The three frustum blocks are packed: 148 + 6 x 20 = 268 for the box, 268 + 24 = 292 for the
    // corners, and 292 + 8 x 12 = 388, which is RW_CAMERA_BASE_SIZE. Resizing one moves all that
    // follow.
    static constexpr u32 frustumPlanes = 148;  // 6 x 20
    static constexpr u32 frustumBox = 268;
    static constexpr u32 frustumCorners = 292; // 8 x 12
};
constexpr u32 RW_CAMERA_BASE_SIZE = 388;
struct RwCameraFrustumPlane {
    static constexpr Field<float> normal{0};
    static constexpr Field<float> distance{12};
    // One byte per axis, at 16 to 18. The plane still occupies 20 bytes, so step through the array
    // with RW_FRUSTUM_PLANE_SIZE.
    static constexpr Field<u8> closest{16};    // x, y, z
};
constexpr u32 RW_FRUSTUM_PLANE_SIZE = 20;
// Neither projection is 0, so a cleared word is not a valid one.
enum : u32 { rwPERSPECTIVE = 1, rwPARALLEL = 2 };
constexpr u8 rwCAMERA = 4;
constexpr u32 rwCameraModule = 0x3C9750;  // {offset, open count}
constexpr Global<s32> rwCameraFreeListParams{0x3C93B0};  // [2]
constexpr u32 rwCameraFreeListStatic = 0x4F1028;
constexpr Global<float> rwCameraDefaultNear{0x3C8D04};
constexpr Global<float> rwCameraCreateInset{0x3C8D08};
constexpr Global<float> rwCameraCreateD{0x3C8D0C};
constexpr Global<float> rwCameraCreateS{0x3C8D10};
constexpr Global<float> rwCameraCloneInset{0x3C8D14};
constexpr Global<float> rwCameraProjectionInset{0x3C8D18};
constexpr Global<float> rwCameraNearInset{0x3C8D1C};
constexpr Global<float> rwCameraFarInset{0x3C8D20};
constexpr u32 rwCameraProjectionMessage = 0x3BBD70;

void _rwCameraOpen(EeCtx* c);
void _rwCameraClose(EeCtx* c);
void RwCameraCreate(EeCtx* c);
void RwCameraClone(EeCtx* c);
void RwCameraDestroy(EeCtx* c);
void RwCameraBeginUpdate(EeCtx* c);
void RwCameraEndUpdate(EeCtx* c);
void RwCameraClear(EeCtx* c);
void RwCameraShowRaster(EeCtx* c);
void RwCameraSetViewWindow(EeCtx* c);
void RwCameraSetViewOffset(EeCtx* c);
void RwCameraSetProjection(EeCtx* c);
void RwCameraSetNearClipPlane(EeCtx* c);
void RwCameraSetFarClipPlane(EeCtx* c);
void RwCameraFrustumTestSphere(EeCtx* c);
void _rwCameraSyncFromFrame(EeCtx* c);
void _rwCameraBeginUpdateDefault(EeCtx* c);
void _rwCameraEndUpdateDefault(EeCtx* c);

void _rwCameraUpdatePerspectiveViewMatrix(EeCtx* c);
void _rwCameraUpdatePerspectiveFrustum(EeCtx* c);
void _rwCameraUpdateParallelViewMatrix(EeCtx* c);
void _rwCameraUpdateParallelFrustum(EeCtx* c);

// ---- Camera and frame-list chunk streams ----------------------------------------------

enum : u32 { rwID_CAMERA = 0x05, rwID_TEXTURE = 0x06, rwID_FRAMELIST = 0x0E, rwID_TEXTURENATIVE = 0x15,
             rwID_TEXDICTIONARY = 0x16 };
struct RwCameraChunkInfo {
    // The record is packed differently from RwCamera and leaves out the reciprocal window, so it
    // cannot be copied over a camera as a block. The window and offset take two floats each, which
    // puts nearPlane at 16.
    static constexpr Field<float> viewWindow{0};
    static constexpr Field<float> viewOffset{8};
    static constexpr Field<float> nearPlane{16};
    static constexpr Field<float> farPlane{20};
    static constexpr Field<float> fogPlane{24};
    static constexpr Field<u32> projection{28};
};
constexpr u32 RW_CAMERA_CHUNK_INFO_SIZE = 32;
void RwCameraStreamGetSize(EeCtx* c);
void RwCameraStreamWrite(EeCtx* c);
void RwCameraStreamRead(EeCtx* c);
void RwCameraChunkInfoRead(EeCtx* c);

struct RwFrameList {
    // The guest address of the frame array, with numFrames giving its length.
    static constexpr Field<u32> frames{0};
    static constexpr Field<s32> numFrames{4};
};
constexpr u32 RW_FRAME_RECORD_SIZE = 56;
constexpr Global<s32> rwFrameListAutoUpdate{0x3C93AC};
constexpr Global<float> rwFrameListDeterminantMin{0x3C8CFC};
constexpr Global<float> rwFrameListTolerance{0x3C8D00};
void _rwFrameListInitialize(EeCtx* c);
void _rwFrameListAppendFrames(EeCtx* c);
void _rwFrameListDeinitialize(EeCtx* c);
void _rwFrameListFindFrame(EeCtx* c);
void _rwFrameListStreamGetSize(EeCtx* c);
void _rwFrameListStreamWrite(EeCtx* c);
void _rwFrameListStreamRead(EeCtx* c);
void RwFrameListSetAutoUpdate(EeCtx* c);

// ---- Texture and texture-dictionary chunk streams ----------------------------------------

void RwTextureStreamWrite(EeCtx* c);
void RwTextureStreamRead(EeCtx* c);
void RwTextureStreamGetSize(EeCtx* c);
// The guest arguments are the stream, the address of three result words, and the address of a word
// for the bytes consumed.
void _rwTextureChunkInfoRead(EeCtx* c);
void RwTexDictionaryStreamWrite(EeCtx* c);
void RwTexDictionaryStreamRead(EeCtx* c);
void RwTexDictionaryStreamGetSize(EeCtx* c);
// The four callbacks are registered guest functions because the dictionary walk takes a guest
// address. They get the texture and a record whose shape differs: size and flag here, a bare count
// for counting, stream and flag for writing, and nothing for destroying.
void _rwTexDictionaryStreamSizeTextureCB(EeCtx* c);
void _rwTexDictionaryCountTexturesCB(EeCtx* c);
void _rwTexDictionaryStreamWriteTextureCB(EeCtx* c);
void _rwTexDictionaryDestroyTextureCB(EeCtx* c);
