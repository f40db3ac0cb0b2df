// The engine core: errors, memory functions and free lists, streams and the
// chunk format, the plugin registry, matrices and vectors, the resource
// arena, strings, the file and string tables and chunk groups. Every
// function is a translated game function on the guest ABI; those without a
// guest address of their own are ordinary functions that later code calls
// directly.
#pragma once
#include "game/guest.h"

// ---- The engine globals block and its fixed slots ------------------------------

constexpr u32 RW_ENGINE = 0x4F1050;                       // RwEngineGlobals
constexpr u32 RW_FILE_TABLE = 0x4F1114;                   // 11 file functions (+196)
constexpr u32 RW_STRING_TABLE = 0x4F1140;                 // 17 string functions (+240)
constexpr Global<u32> rwFileSlot{RW_FILE_TABLE};          // [11]
constexpr Global<u32> rwStringSlot{RW_STRING_TABLE};      // [17]
constexpr u32 RW_MEMORY_TABLE = 0x4F1184;                 // RwMemoryFuncTable (+308)
constexpr Global<u32> rwAllocFn{0x4F1184};
constexpr Global<u32> rwFreeFn{0x4F1188};
constexpr Global<u32> rwReallocFn{0x4F118C};
constexpr Global<u32> rwCallocFn{0x4F1190};
constexpr Global<u32> rwFreeListAllocFn{0x4F1194};        // (+324)
constexpr Global<u32> rwFreeListFreeFn{0x4F1198};         // (+328)
constexpr Global<u32> rwEngineState{0x4F11A0};            // (+336)
constexpr Global<s32> rwResArenaSizeNext{0x4F11A4};       // (+340) the arena size for the next open

// File table slots.
enum : u32 {
    RW_FILE_EXISTS = 0, RW_FILE_OPEN, RW_FILE_CLOSE, RW_FILE_READ, RW_FILE_WRITE, RW_FILE_GETS,
    RW_FILE_PUTS, RW_FILE_EOF, RW_FILE_SEEK, RW_FILE_FLUSH, RW_FILE_TELL
};
// String table slots.
enum : u32 {
    RW_STR_SPRINTF = 0, RW_STR_CPY = 2, RW_STR_NCPY = 3, RW_STR_CAT = 4, RW_STR_RCHR = 6, RW_STR_CHR = 7,
    RW_STR_CMP = 9, RW_STR_LEN = 12, RW_STR_UPPER = 13, RW_STR_LOWER = 14
};

// A core module's two-word record {globals offset, open count}.
struct RwCoreModuleRec {
    static constexpr Field<s32> globalsOffset{0x0};
    static constexpr Field<s32> numInstances{0x4};
};
constexpr u32 rwErrorModule = 0x3C9718;
constexpr u32 rwMatrixModule = 0x3C9720;
constexpr u32 rwResourcesModule = 0x3C9730;
constexpr u32 rwStreamModule = 0x3C9738;
constexpr u32 rwVectorModule = 0x3C9748;
constexpr u32 rwChunkGroupModule = 0x3C9888;
constexpr Global<s32> rwColorOpenCount{0x3C9884};

// The address of a module's globals: the engine block plus its offset.
inline u32 rw_module_globals(EeCtx* c, u32 module) {
    return RW_ENGINE + (u32)RwCoreModuleRec::globalsOffset.get(c, module);
}

// ---- Errors ------------------------------------------------------------------------

struct RwErrorRec {
    static constexpr Field<s32> pluginId{0x0};
    static constexpr Field<s32> code{0x4};
};
constexpr s32 RW_ERROR_NONE = (s32)0x80000000u;

// Raises {plugin, code} as every raiser does: the code through _rwerror
// (with one message argument), then RwErrorSet. rw_raise is the core's
// own, plugin 1.
void rw_raise_for(EeCtx* c, u32 from, s32 plugin, u32 code, u32 arg = 0);
void rw_raise(EeCtx* c, u32 from, u32 code, u32 arg = 0);

void _rwerror(EeCtx* c);
void RwErrorSet(EeCtx* c);
void RwErrorGet(EeCtx* c);
void _rwErrorOpen(EeCtx* c);
void _rwErrorClose(EeCtx* c);

// ---- Memory module and free lists -------------------------------------------------

struct RwFreeList {
    static constexpr Field<s32> entrySize{0x0};
    static constexpr Field<s32> entriesPerBlock{0x4};
    static constexpr Field<s32> bitmapBytes{0x8};  // bitmap bytes per block
    static constexpr Field<s32> alignment{0xC};
    static constexpr Field<u32> blocks{0x10};     // circular {next, prev} head, newest block first
    static constexpr Field<u32> flags{0x18};
    static constexpr Field<u32> chainLink{0x1C};  // {next, prev} in rwFreeListChain
};
constexpr u32 RW_FREELIST_SIZE = 36;
constexpr u32 rwFREELIST_CALLERRECORD = 1, rwFREELIST_RELEASEEMPTY = 2;

constexpr Global<s32> rwFreeListPreallocSwitch{0x3C9370};
constexpr Global<s32> rwMemoryOpenWord{0x3C9374};
constexpr Global<u32> rwFreeListRecordList{0x3C9378};
constexpr u32 rwFreeListChain = 0x3C9728;  // {next, prev}
constexpr u32 rwFreeListRecordListStatic = 0x4F0FB0;

void _rwMemoryOpen(EeCtx* c);
void _rwMemoryClose(EeCtx* c);
void RwOsGetMemoryInterface(EeCtx* c);
void _rwMemoryFreeListCreate(EeCtx* c);
void _rwMemoryDefaultAlloc(EeCtx* c);
void _rwMemoryDefaultRealloc(EeCtx* c);
void _rwMemoryDefaultCalloc(EeCtx* c);
void RwResourcesGetArenaSize(EeCtx* c);
void RwResourcesGetArenaUsage(EeCtx* c);
void _rwResourcesPurge(EeCtx* c);

// The create steps of the create calls (the memory module's copy too).
u32 rw_freelist_create(EeCtx* c, u32 from, s32 size, s32 per_block, s32 align, s32 blocks, u32 record, u32 hint);
void RwFreeListCreate(EeCtx* c);
void RwFreeListCreateAndPreallocateSpace(EeCtx* c);
void _rwFreeListAllocReal(EeCtx* c);
void _rwFreeListFreeReal(EeCtx* c);
void RwFreeListDestroy(EeCtx* c);
void RwFreeListPurge(EeCtx* c);
void RwFreeListPurgeAllFreeLists(EeCtx* c);
void RwFreeListForAllUsed(EeCtx* c);
void RwFreeListSetFlags(EeCtx* c);
void RwFreeListGetFlags(EeCtx* c);
void _rwFreeListEnable(EeCtx* c);
void _rwFreeListDiscard(EeCtx* c);

// ---- Streams and chunks -------------------------------------------------------------

struct RwStream {
    static constexpr Field<u32> type{0x0};
    static constexpr Field<u32> accessType{0x4};
    static constexpr Field<u32> position{0xC};  // memory; fileHandle for files; closeFn for custom
    static constexpr Field<u32> fileHandle{0xC};
    static constexpr Field<u32> size{0x10};     // memory; readFn for custom
    static constexpr Field<u32> block{0x14};    // memory; writeFn for custom
    static constexpr Field<u32> closeFn{0xC};
    static constexpr Field<u32> readFn{0x10};
    static constexpr Field<u32> writeFn{0x14};
    static constexpr Field<u32> skipFn{0x18};
    static constexpr Field<u32> data{0x1C};
    static constexpr Field<u32> owned{0x20};
};
constexpr u32 RW_STREAM_SIZE = 36;
enum : u32 { rwSTREAMFILE = 1, rwSTREAMFILENAME = 2, rwSTREAMMEMORY = 3, rwSTREAMCUSTOM = 4 };
enum : u32 { rwSTREAMREAD = 1, rwSTREAMWRITE = 2, rwSTREAMAPPEND = 3 };

struct RwStreamMemory {
    static constexpr Field<u32> start{0x0};
    static constexpr Field<u32> length{0x4};
};
struct RwChunkHeaderInfo {
    static constexpr Field<u32> type{0x0};
    static constexpr Field<u32> length{0x4};
    static constexpr Field<u32> version{0x8};
    static constexpr Field<u32> build{0xC};
    static constexpr Field<u32> isComplex{0x10};
};

constexpr Global<s32> rwStreamFreeListParams{0x3C9380};  // [2]
constexpr u32 rwStreamFreeListStatic = 0x4F0FD8;
constexpr u32 rwStreamModeRead = 0x3C9388, rwStreamModeWrite = 0x3C9390, rwStreamModeAppend = 0x3C9398;
constexpr u32 rwChunkTypeComplexTable = 0x3BB8D0;  // 26 words
constexpr u32 RW_CHUNK_COMPLEX_EXIT = 0x1AE91C, RW_CHUNK_PLAIN_EXIT_A = 0x1AE914, RW_CHUNK_PLAIN_EXIT_B = 0x1AE924;

constexpr u32 RW_VERSION = 0x36003, RW_BUILD = 0xFFFF;
constexpr u32 RW_VERSION_MIN = 0x34000, RW_VERSION_MAX = 0x36003;
enum : u32 {
    rwID_STRUCT = 0x01, rwID_STRING = 0x02, rwID_EXTENSION = 0x03, rwID_MATRIX = 0x0D,
    rwID_UNICODESTRING = 0x13, rwID_CHUNKGROUPSTART = 0x29, rwID_CHUNKGROUPEND = 0x2A
};
// The library stamp of a version and build, and back.
constexpr u32 rw_stamp(u32 version, u32 build) {
    return ((version - 0x30000u) & 0x3FF00u) << 14 | (version & 0x3Fu) << 16 | (build & 0xFFFFu);
}

void RwStreamOpen(EeCtx* c);
void _rwStreamInitialize(EeCtx* c);
void RwStreamRead(EeCtx* c);
void RwStreamWrite(EeCtx* c);
void RwStreamSkip(EeCtx* c);
void RwStreamClose(EeCtx* c);
void RwStreamSetFreeListCreateParams(EeCtx* c);
void _rwStreamModuleOpen(EeCtx* c);
void _rwStreamModuleClose(EeCtx* c);

void _rwStreamWriteVersionedChunkHeader(EeCtx* c);
void _rwStreamReadChunkHeader(EeCtx* c);
void RwStreamReadChunkHeaderInfo(EeCtx* c);
void RwStreamFindChunk(EeCtx* c);
void _rwStreamChunkTypeIsComplex(EeCtx* c);
void RwStreamWriteReal(EeCtx* c);
void RwStreamWriteInt32(EeCtx* c);
void RwStreamWriteInt16(EeCtx* c);
void RwStreamReadReal(EeCtx* c);
void RwStreamReadInt32(EeCtx* c);
void RwStreamReadInt16(EeCtx* c);

// ---- Plugin registry ----------------------------------------------------------------

struct RwPluginRegistry {
    static constexpr Field<s32> currentSize{0x0};   // an object with every plugin
    static constexpr Field<s32> originalSize{0x4};  // an object without plugins
    static constexpr Field<s32> maxSize{0x8};       // 0 = no limit
    static constexpr Field<s32> staticAlloc{0xC};
    static constexpr Field<u32> firstEntry{0x10};
    static constexpr Field<u32> lastEntry{0x14};
};
struct RwPluginRegistryEntry {
    static constexpr Field<s32> offset{0x00};
    static constexpr Field<s32> size{0x04};
    static constexpr Field<u32> pluginId{0x08};
    static constexpr Field<u32> readCB{0x0C};
    static constexpr Field<u32> writeCB{0x10};
    static constexpr Field<u32> getSizeCB{0x14};
    static constexpr Field<u32> alwaysCB{0x18};
    static constexpr Field<u32> rightsCB{0x1C};
    static constexpr Field<u32> constructCB{0x20};
    static constexpr Field<u32> destructCB{0x24};
    static constexpr Field<u32> copyCB{0x28};
    static constexpr Field<u32> reserved{0x2C};  // cleared at registration, never read
    static constexpr Field<u32> next{0x30};
    static constexpr Field<u32> prev{0x34};
    static constexpr Field<u32> parentRegistry{0x38};
};
constexpr u32 RW_PLUGIN_ENTRY_SIZE = 60;

constexpr Global<u32> rwPluginEntryFreeList{0x3C9740};
constexpr u32 rwPluginEntryFreeListStatic = 0x4F1000;
constexpr Global<s32> rwPluginEntryFreeListParams{0x3C93A4};  // [2]
constexpr Global<u32> rwPluginRegistryList{0x3C939C};
constexpr Global<s32> rwPluginRegistryCount{0x3C93A0};

// The class registries.
constexpr u32 rwCameraRegistry = 0x354768, rwEngineRegistry = 0x354780, rwFrameRegistry = 0x354898,
              rwImageRegistry = 0x3548B0, rwRasterRegistry = 0x3548C8, rwTextureRegistry = 0x3548E0,
              rwTexDictionaryRegistry = 0x3548F8;

void _rwPluginRegistryOpen(EeCtx* c);
void _rwPluginRegistryClose(EeCtx* c);
void _rwPluginRegistryEntryReleaseCB(EeCtx* c);
void RwPluginRegistrySetFreeListCreateParams(EeCtx* c);
void _rwPluginRegistrySetStaticPluginsSize(EeCtx* c);
void _rwPluginRegistryGetPluginOffset(EeCtx* c);
void _rwPluginRegistryAddPluginStream(EeCtx* c);
void _rwPluginRegistryAddPlgnStrmlwysCB(EeCtx* c);
void _rwPluginRegistryAddPlgnStrmRightsCB(EeCtx* c);
void _rwPluginRegistryInitObject(EeCtx* c);
void _rwPluginRegistryDeInitObject(EeCtx* c);
void _rwPluginRegistryCopyObject(EeCtx* c);
void _rwPluginRegistryReadDataChunks(EeCtx* c);
void _rwPluginRegistryWriteDataChunks(EeCtx* c);
void _rwPluginRegistrySkipDataChunks(EeCtx* c);
void _rwPluginRegistryGetSize(EeCtx* c);
void _rwPluginRegistryInvokeRights(EeCtx* c);
void _rwPluginRegistryAddPlugin(EeCtx* c);
void _rwPluginDefaultConstructor(EeCtx* c);
void _rwPluginDefaultDestructor(EeCtx* c);
void _rwPluginDefaultCopy(EeCtx* c);

void RwEngineRegisterPlugin(EeCtx* c);
void RwEngineGetPluginOffset(EeCtx* c);
void RwCameraRegisterPlugin(EeCtx* c);
void RwCameraGetPluginOffset(EeCtx* c);
void RwCameraValidatePlugins(EeCtx* c);
void RwCameraRegisterPluginStream(EeCtx* c);
void RwCameraSetStreamAlwaysCallBack(EeCtx* c);
void RwFrameRegisterPlugin(EeCtx* c);
void RwFrameGetPluginOffset(EeCtx* c);
void RwFrameValidatePlugins(EeCtx* c);
void RwFrameRegisterPluginStream(EeCtx* c);
void RwFrameSetStreamAlwaysCallBack(EeCtx* c);
void RwImageRegisterPlugin(EeCtx* c);
void RwImageGetPluginOffset(EeCtx* c);
void RwImageValidatePlugins(EeCtx* c);
void RwRasterRegisterPlugin(EeCtx* c);
void RwRasterGetPluginOffset(EeCtx* c);
void RwRasterValidatePlugins(EeCtx* c);
void RwTextureRegisterPlugin(EeCtx* c);
void RwTextureGetPluginOffset(EeCtx* c);
void RwTextureValidatePlugins(EeCtx* c);
void RwTextureRegisterPluginStream(EeCtx* c);
void RwTextureSetStreamAlwaysCallBack(EeCtx* c);
void RwTexDictionaryRegisterPlugin(EeCtx* c);
void RwTexDictionaryGetPluginOffset(EeCtx* c);
void RwTexDictionaryValidatePlugins(EeCtx* c);
void RwTexDictionaryRegisterPluginStream(EeCtx* c);
void RwTexDictionarySetStreamAlwaysCallBack(EeCtx* c);
void RwFrameSetStaticPluginsSize(EeCtx* c);
void RwCameraSetFreeListCreateParams(EeCtx* c);
void RwFrameSetFreeListCreateParams(EeCtx* c);
void RwImageSetFreeListCreateParams(EeCtx* c);
void RwImageFormatSetFreeListCreateParams(EeCtx* c);
void RwRasterSetFreeListCreateParams(EeCtx* c);
void RwTextureSetFreeListCreateParams(EeCtx* c);
void RwTexDictionarySetFreeListCreateParams(EeCtx* c);
void RwChunkGroupSetFreeListCreateParams(EeCtx* c);

// ---- Matrices and vectors -------------------------------------------------------------

struct RwMatrix {
    static constexpr Field<float> right{0x00};  // x, y, z by index
    static constexpr Field<u32> flags{0x0C};
    static constexpr Field<float> up{0x10};
    static constexpr Field<float> at{0x20};
    static constexpr Field<float> pos{0x30};
};
constexpr u32 RW_MATRIX_SIZE = 64;
constexpr u32 rwMATRIXTYPENORMAL = 0x1, rwMATRIXTYPEORTHOGONAL = 0x2, rwMATRIXTYPEORTHONORMAL = 0x3,
              rwMATRIXINTERNALIDENTITY = 0x20000;
enum : s32 { rwCOMBINEREPLACE = 0, rwCOMBINEPRECONCAT = 1, rwCOMBINEPOSTCONCAT = 2 };

struct RwMatrixGlobals {
    static constexpr Field<u32> freeList{0x0};
    static constexpr Field<u32> optimizations{0x4};
    static constexpr Field<u32> multiplyFn{0x8};
    static constexpr Field<float> tolerances{0xC};  // normal, orthogonal, identity
};
constexpr Global<s32> rwMatrixFreeListParams{0x3C9368};  // [2]
constexpr u32 rwMatrixFreeListStatic = 0x4F0F88;
constexpr u32 rwMatrixDefaultTolerances = 0x3BBA08;
constexpr Global<float> rwRadToDeg{0x3C8CF0};
constexpr Global<float> rwHalfTurnTolerance{0x3C8CF4};
constexpr Global<float> rwDegToRad{0x3C8CF8};

void _rwMatrixOpen(EeCtx* c);
void _rwMatrixClose(EeCtx* c);
void RwMatrixSetFreeListCreateParams(EeCtx* c);
void RwEngineGetMatrixTolerances(EeCtx* c);
void RwEngineSetMatrixTolerances(EeCtx* c);
void _rwMatrixSetOptimizations(EeCtx* c);
void _rwMatrixSetMultFn(EeCtx* c);
void RwMatrixCreate(EeCtx* c);
void RwMatrixDestroy(EeCtx* c);
void RwMatrixUpdate(EeCtx* c);
void _rwMatrixDefaultMultiply(EeCtx* c);

void RwMatrixMultiply(EeCtx* c);
void RwMatrixTransform(EeCtx* c);
void RwMatrixRotate(EeCtx* c);
void RwMatrixRotateOneMinusCosineSine(EeCtx* c);
void RwMatrixScale(EeCtx* c);
void RwMatrixTranslate(EeCtx* c);

void RwMatrixStreamWrite(EeCtx* c);
void RwMatrixStreamRead(EeCtx* c);
void RwMatrixStreamGetSize(EeCtx* c);
void RwMatrixChunkInfoRead(EeCtx* c);

void _rwMatrixNormalError(EeCtx* c);
void _rwMatrixOrthogonalError(EeCtx* c);
void _rwMatrixIdentityError(EeCtx* c);
void _rwMatrixDeterminant(EeCtx* c);
void RwMatrixOptimize(EeCtx* c);
void RwMatrixInvert(EeCtx* c);
void _rwMatrixInvertGeneral(EeCtx* c);
void RwMatrixOrthoNormalize(EeCtx* c);
void _rwMatrixOrthoNormalizeRows(EeCtx* c);
void _rwMatrixHalfTurnAxis(EeCtx* c);
void RwV3dNormalize(EeCtx* c);

struct RwVectorGlobals {
    static constexpr Field<u32> multPoint{0x08};
    static constexpr Field<u32> multPoints{0x0C};
    static constexpr Field<u32> multVector{0x10};
    static constexpr Field<u32> multVectors{0x14};
};

void RwV3dLength(EeCtx* c);
void RwV2dLength(EeCtx* c);
void RwV2dNormalize(EeCtx* c);
void _rwV3dNormalize(EeCtx* c);
void RwV3dTransformPoint(EeCtx* c);
void RwV3dTransformPoints(EeCtx* c);
void RwV3dTransformVector(EeCtx* c);
void RwV3dTransformVectors(EeCtx* c);
void _rwVectorOpen(EeCtx* c);
void _rwVectorClose(EeCtx* c);
void _rwVectorSetMultFn(EeCtx* c);
void RwMatrixQueryRotate(EeCtx* c);
void _rwMatrixQueryRotate(EeCtx* c);
void _rwVectorMultPointSingle(EeCtx* c);
void _rwVectorMultPoints(EeCtx* c);
void _rwVectorMultVectorSingle(EeCtx* c);
void _rwVectorMultVectors(EeCtx* c);

// ((in.x R.c + in.y U.c) + in.z A.c) (+ P.c for a point) of the matrix at
// `m` into `out`: the work of the module's four transform routines.
void rw_vector_transform(EeCtx* c, u32 out, u32 in, u32 m, bool point);

// The bodies of RwV3dTransformPoint and of the module's own point routine,
// shared by their registered functions and the callers that run them in
// place (the world sphere of every atomic the tie walk re-ties).
// _rwVectorMultPointSingle(out, in, matrix): out in v0 and returned.
[[gnu::always_inline]] inline u32 rw_vector_mult_point_body(EeCtx* c, u32 out, u32 in, u32 m) {
    enter(c, addr_of::_rwVectorMultPointSingle);
    rw_vector_transform(c, out, in, m, true);
    ret(c, out);
    return out;
}
// RwV3dTransformPoint(out, in, matrix): the call of the routine in the
// module's multPoint word, its result in v0 and returned. While the table
// holds the module's own routine at that word's address, its body runs in
// place with a0..a2 and ra as the call leaves them.
[[gnu::always_inline]] inline u32 rw_v3d_transform_point_body(EeCtx* c, u32 out, u32 in, u32 m) {
    enter(c, addr_of::RwV3dTransformPoint);
    const u32 fn = RwVectorGlobals::multPoint.get(c, rw_module_globals(c, rwVectorModule));
    u32 r;
    if (__builtin_expect(fn == addr_of::_rwVectorMultPointSingle && rt_holds(fn, _rwVectorMultPointSingle), 1)) {
        r = run_in_place<u32>(
            c, addr_of::RwV3dTransformPoint,
            [&]() __attribute__((always_inline)) { return rw_vector_mult_point_body(c, out, in, m); }, out, in, m);
    } else {
        r = call<u32>(c, addr_of::RwV3dTransformPoint, fn, out, in, m);
    }
    ret(c, r);
    return r;
}
// The call RwV3dTransformPoint(out, in, matrix) made from `from`, its body
// run in place with a0..a2 and ra as the call leaves them.
[[gnu::always_inline]] inline u32 rw_v3d_transform_point_in(EeCtx* c, u32 from, u32 out, u32 in, u32 m) {
    return run_in_place<u32>(c, from, [&]() __attribute__((always_inline)) { return rw_v3d_transform_point_body(c, out, in, m); }, out, in, m);
}

// ---- Resource arena ---------------------------------------------------------------------

struct rwResHeap {
    static constexpr Field<u32> firstBlock{0x0};
    static constexpr Field<u32> firstFree{0x4};
};
struct rwResHeapBlock {
    static constexpr Field<u32> heap{0x00};
    static constexpr Field<u32> next{0x04};
    static constexpr Field<u32> prev{0x08};
    static constexpr Field<u32> size{0x0C};
    static constexpr Field<u32> state{0x10};
};
constexpr u32 RW_RES_BLOCK_HEADER = 32;
struct RwResEntry {
    static constexpr Field<u32> next{0x00};
    static constexpr Field<u32> prev{0x04};
    static constexpr Field<s32> size{0x08};
    static constexpr Field<u32> owner{0x0C};
    static constexpr Field<u32> ownerRef{0x10};
    static constexpr Field<u32> destroyNotify{0x14};
};
constexpr u32 RW_RES_ENTRY_HEADER = 24;
struct rwResourcesGlobals {
    static constexpr Field<u32> arenaSize{0x00};
    static constexpr Field<u32> currentSize{0x04};
    static constexpr Field<u32> reuseSize{0x08};
    static constexpr Field<u32> heapMemory{0x0C};
    static constexpr u32 headA = 0x10, headB = 0x18;
    static constexpr Field<u32> olderList{0x20};    // the head of earlier frames' entries
    static constexpr Field<u32> currentList{0x24};  // the head of this frame's entries
};

void _rwResHeapInit(EeCtx* c);
void _rwResHeapAlloc(EeCtx* c);
void _rwResHeapFree(EeCtx* c);
void _rwResHeapRealloc(EeCtx* c);
void _rwResHeapCalloc(EeCtx* c);
void _rwResHeapGetStats(EeCtx* c);
void _rwResHeapClose(EeCtx* c);
void _rwResourcesOpen(EeCtx* c);
void _rwResourcesClose(EeCtx* c);
void RwResourcesAllocateResEntry(EeCtx* c);
void RwResourcesFreeResEntry(EeCtx* c);
void RwResourcesEmptyArena(EeCtx* c);
void RwResourcesSetArenaSize(EeCtx* c);

// ---- Colour, file system, strings and chunk groups -------------------------------------

constexpr u32 rwFileExistsMode = 0x3C9580;
constexpr u32 rwEmptyString = 0x3C9598;
constexpr u32 rwCharClassTable = 0x3C7571;
constexpr Global<s32> rwChunkGroupFreeListParams{0x3C958C};  // [2]
constexpr u32 rwChunkGroupFreeListStatic = 0x4F68C0;
constexpr u32 RW_CHUNK_GROUP_SIZE = 33;
constexpr u32 RW_CHUNK_GROUP_NAME_MAX = 32;

void _rwColorOpen(EeCtx* c);
void _rwColorClose(EeCtx* c);
void _rwFileSystemOpen(EeCtx* c);
void _rwFileSystemClose(EeCtx* c);
void RwOsGetFileInterface(EeCtx* c);
void _rwStringOpen(EeCtx* c);
void _rwStringClose(EeCtx* c);
void _rwStringDestroy(EeCtx* c);
void _rwgetcurrenttime(EeCtx* c);
void _rwFileSystemFileExists(EeCtx* c);
void _rwStringCaseCompare(EeCtx* c);
void _rwStringToUpper(EeCtx* c);
void _rwStringToLower(EeCtx* c);
void _rwStringFindChar(EeCtx* c);
void _rwStringFindLastChar(EeCtx* c);
void _rwpathisabsolute(EeCtx* c);
void _rwIm3DCreatePlatformTransformPipeline(EeCtx* c);
void _rwIm3DCreatePlatformRenderPipelines(EeCtx* c);
void _rwIm3DDestroyPlatformTransformPipeline(EeCtx* c);
void _rwIm3DDestroyPlatformRenderPipelines(EeCtx* c);

void _rwStringStreamGetSize(EeCtx* c);
void _rwStringStreamWrite(EeCtx* c);
// (buffer or 0 to allocate one, stream): the whole payload goes to the
// buffer.
void _rwStringStreamFindAndRead(EeCtx* c);
// The reader for the engine's own callers, which know their buffer's size:
// into a caller's buffer of `capacity` bytes, payload beyond it is read and
// dropped and the buffer always ends in a NUL; capacity 0xFFFFFFFF (and an
// allocated buffer) takes the whole payload as _rwStringStreamFindAndRead
// does. Returns the buffer or 0.
u32 rw_string_stream_find_and_read(EeCtx* c, u32 from, u32 buffer, u32 stream, u32 capacity);
constexpr u32 RW_TEXTURE_NAME_CAPACITY = 128;
void _rwChunkGroupOpen(EeCtx* c);
void _rwChunkGroupClose(EeCtx* c);
void RwChunkGroupCreate(EeCtx* c);
void RwChunkGroupDestroy(EeCtx* c);
void RwChunkGroupSetName(EeCtx* c);
void RwChunkGroupStreamGetSize(EeCtx* c);
void RwChunkGroupBeginStreamWrite(EeCtx* c);
void RwChunkGroupEndStreamWrite(EeCtx* c);
void RwChunkGroupBeginStreamRead(EeCtx* c);
void RwChunkGroupEndStreamRead(EeCtx* c);
