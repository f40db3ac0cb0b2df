// The registry of pre-built PS2 pipes and its plug-in, the pipeline
// builders of its templates, and the material-effects plug-in.
#pragma once
#include "game/guest.h"
#include "game/main/rw/anim/rtanim.h"

constexpr s32 RPPDS_PLUGIN = 0x131;
constexpr u32 RPPDS_REGISTRY_HINT = 0x1040131;
constexpr s32 RPPDS_DEFAULT_CAPACITY = 9;

struct PDSRegistry {
    static constexpr Field<u32> entries{0};
    static constexpr Field<s32> count{4};
    static constexpr Field<s32> capacity{8};
    static constexpr Field<s32> created{12};
};
struct PDSRegistryEntry {
    static constexpr Field<u32> pipeTemplate{0};
    static constexpr Field<u32> matPipeID{4};
    static constexpr Field<u32> pipeID{8};
    static constexpr Field<u32> kind{12};
    static constexpr Field<u32> pipeline{16};
};
constexpr u32 PDS_ENTRY_SIZE = 20;
enum : u32 { PDS_KIND_MATERIAL = 1, PDS_KIND_OBJECT = 2 };

struct RpPDSMatPipeTemplate {
    static constexpr Field<u32> pluginId{0};
    static constexpr Field<u32> pluginData{4};
    static constexpr Field<u32> cluster{8};      // [10], 8 bytes apart
    static constexpr Field<u32> clusterKind{12};  // [10], 8 bytes apart
    static constexpr Field<u32> primType{88};
    static constexpr Field<u32> vuBuf0{92};
    static constexpr Field<u32> vuBuf1{96};
    static constexpr Field<u32> vuBuf2{100};
    static constexpr Field<u32> vifOffset{104};
    static constexpr Field<u32> vu1Code{108};     // {code array, entry count}
    static constexpr Field<u32> callBack{112};    // [5]: kinds 1 to 5
};
struct RpPDSObjPipeTemplate {
    static constexpr Field<u32> pluginId{0};
    static constexpr Field<u32> pluginData{4};
    static constexpr Field<u32> callBack1{8};
    static constexpr Field<u32> callBack2{12};
    static constexpr Field<u32> matPipe{16};
};
// The words of an RxPipeline the builders and the registry write.
struct RxPipelinePDS {
    static constexpr Field<u32> pluginId{44};
    static constexpr Field<u32> pluginData{48};
};

constexpr u32 PDSPipeRegistry = 0x28C994;
constexpr Global<s32> PDSEngineOffset{0x28C988};
constexpr Global<s32> PDSOpenCount{0x28C990};
constexpr Global<s32> PDSRegistryInitSize{0x28C9A4};
constexpr u32 PDS_PRIM_JUMP_TABLE = 0x3BA430;  // 7 words

// Guest addresses of the plug-in's callbacks.
constexpr u32 PDS_MAT_CREATE_LINE = 0x1472E8, PDS_MAT_CREATE_TRI = 0x147304, PDS_MAT_CREATE_POINT = 0x147320,
              PDS_MAT_CREATE_ERROR = 0x147338;

void PDSRegistrySetup(EeCtx* c);
void PDSRegistryAddPipe(EeCtx* c);
void PDSRegistryGetPipe(EeCtx* c);
void PDSRegistryCreatePipes(EeCtx* c);
void PDSRegistryEmpty(EeCtx* c);
void RpPDSRegisterPipe(EeCtx* c);
void RpPDSGetPipe(EeCtx* c);
void RpPDSPluginAttach(EeCtx* c);
void PDSPluginOpen(EeCtx* c);
void PDSPluginClose(EeCtx* c);
void PDSMaterialRightsCallBack(EeCtx* c);
void PDSAtomicRightsCallBack(EeCtx* c);
void PDSWorldSectorRightsCallBack(EeCtx* c);
void RpPDSSkyMatPipeCreate(EeCtx* c);
void RpPDSSkyObjPipeCreate(EeCtx* c);

// ---- Material effects ------------------------------------------------------------

constexpr s32 RPMATFX_PLUGIN = 0x120;
constexpr u32 RPMATFX_HINT = 0x30120, RPMATFX_FREELIST_HINT = 0x40120;
constexpr u32 RPMATFX_RECORD_SIZE = 144;

// One effect pass (64 bytes); the words +0..+19 by pass type.
struct MatFXEffectPass {
    static constexpr Field<u32> w0{0};
    static constexpr Field<u32> w4{4};
    static constexpr Field<u32> w8{8};
    static constexpr Field<u32> w12{12};
    static constexpr Field<float> invWidth{16};
    static constexpr Field<s32> type{32};
    static constexpr Field<u64> alphaBlend{40};
    static constexpr Field<u64> fogColour{48};
    static constexpr Field<u64> test{56};
};
struct RpMatFXMaterialData {
    static constexpr u32 pass0 = 0, pass1 = 64;
    static constexpr Field<s32> effects{128};
};
enum : s32 { MATFX_NONE = 0, MATFX_BUMP = 1, MATFX_ENV = 2, MATFX_BUMPENV = 3, MATFX_DUAL = 4, MATFX_UV = 5,
             MATFX_UVDUAL = 6 };

constexpr Global<s32> MatFXMaterialExtOffset{0x3C8F00};
constexpr Global<s32> MatFXAtomicExtOffset{0x3C8F04};
constexpr Global<s32> MatFXSectorExtOffset{0x3C8F08};
constexpr Global<s32> MatFXFreeListBlockEntries{0x3C8F0C};
constexpr Global<s32> MatFXFreeListPreallocBlocks{0x3C8F10};
constexpr Global<s32> MatFXOpenCount{0x28C93C};
constexpr Global<u32> MatFXFreeList{0x28C940};
constexpr u32 MatFXFreeListSpace = 0x4F0100;
constexpr u32 MatFXSkyPipeIds = 0x28C970;
constexpr u32 MatFXDualBlendTable = 0x28C948;  // 6 x 6 selector bytes
constexpr u32 MATFX_RESET_TABLE = 0x3BA1A0, MATFX_CLONE_TABLE = 0x3BA1C0, MATFX_WRITE_TABLE = 0x3BA1E0,
              MATFX_READ_TABLE = 0x3BA200, MATFX_SIZE_TABLE = 0x3BA220, MATFX_SETEFFECTS_TABLE = 0x3BA240,
              MATFX_DUAL_SRC_TABLE = 0x3BA2C0, MATFX_DUAL_DST_TABLE = 0x3BA2E0, MATFX_SKYINIT_TABLE = 0x3BA300;
constexpr u32 PDS_PIPE_MATFX_ATOMIC = 0x1100D, PDS_PIPE_MATFX_ATOMIC_UV2 = 0x1100E, PDS_PIPE_MATFX_SECTOR = 0x1100F,
              PDS_PIPE_MATFX_SECTOR_UV2 = 0x11010;

// The record of a material (its slot), 0 when it has none.
u32 matfx_record(EeCtx* c, u32 material);
// The record's pass of `type`, pass 0 first; 0 when there is no record or
// no such pass.
u32 matfx_pass(EeCtx* c, u32 material, s32 type);
// Takes a zeroed record from the free list into the material's slot when it
// has none; the record, or 0.
u32 matfx_take_record(EeCtx* c, u32 from, u32 material);
// One texture reference more.
void matfx_add_ref(EeCtx* c, u32 texture);
// The bumped texture's name of two texture names, at most 30 characters
// interleaved, into the 32-byte buffer at `out`.
void matfx_bumped_name(EeCtx* c, u32 out, u32 name1, u32 name2);
// A texture field of the stream form: read into *texture; false on a
// failure (an error other than "not found" stays pending).
bool matfx_read_texture_field(EeCtx* c, u32 from, u32 stream, u32& texture);

void _rpMatFXSyncEffectMatrix(EeCtx* c);
void _rpPDS_G3_DMorph_ResEntryAlloc(EeCtx* c);
void _rpPDS_G3_DMorph_InstClusters(EeCtx* c);
void _rpPDS_G3_DMorph_InstBase(EeCtx* c);
void _rpPDS_G3_DMorph_InstDelta(EeCtx* c);
void RpPDS_G3_DMorph_PS2AllInstanceCallBack(EeCtx* c);
void RpPDS_G3_DMorph_PS2AllBridgeCallBack(EeCtx* c);
void RpPDS_G3_Matfx_PS2AllMatBridgeCallBack(EeCtx* c);
void RpPDS_G3_Gem_PS2AllMatBridgeCallBack(EeCtx* c);
void RpPDS_G3_Bem_PS2AllMatBridgeCallBack(EeCtx* c);
void RpPDS_G3_Emb_PS2AllMatBridgeCallBack(EeCtx* c);
void RpPDS_G3_Dup_PS2AllMatBridgeCallBack(EeCtx* c);
void RpPDS_G3_Uva_PS2AllMatBridgeCallBack(EeCtx* c);
void RpPDS_G3_DupUva_PS2AllMatBridgeCallBack(EeCtx* c);
void RpPDS_G3_DMorph_PS2AllResEntryAllocCallBack(EeCtx* c);
void RpPDS_G3_DMorph_PS2AllMeshInstanceTestCallBack(EeCtx* c);
void RpMatFXMaterialSetEffects(EeCtx* c);
void MatFXMaterialDataReset(EeCtx* c);
void MatFXMaterialExtClone(EeCtx* c);
void RpMatFXPluginAttach(EeCtx* c);
void MatFXModuleOpen(EeCtx* c);
void MatFXModuleClose(EeCtx* c);
void _rpMatFXPipelinesCreate(EeCtx* c);
void _rpMatFXPipelinesDestroy(EeCtx* c);
void MatFXMaterialExtInit(EeCtx* c);
void MatFXMaterialExtRelease(EeCtx* c);
void MatFXAtomicExtInit(EeCtx* c);
void MatFXAtomicExtRelease(EeCtx* c);
void MatFXAtomicExtClone(EeCtx* c);
void MatFXAtomicExtWrite(EeCtx* c);
void MatFXAtomicExtRead(EeCtx* c);
void MatFXAtomicExtSize(EeCtx* c);
void MatFXSectorExtInit(EeCtx* c);
void MatFXSectorExtRelease(EeCtx* c);
void MatFXSectorExtClone(EeCtx* c);
void MatFXSectorExtWrite(EeCtx* c);
void MatFXSectorExtRead(EeCtx* c);
void MatFXSectorExtSize(EeCtx* c);
void RpMatFXGetSkyPipeline(EeCtx* c);
void _rpMatFXPipelineAtomicSetup(EeCtx* c);
void _rpMatFXPipelineWorldSectorSetup(EeCtx* c);
void MatFXMaterialExtSize(EeCtx* c);
void MatFXMaterialExtWrite(EeCtx* c);
void MatFXMaterialExtRead(EeCtx* c);
void _rpMatFXStreamWriteTexture(EeCtx* c);
void _rpMatFXStreamReadTexture(EeCtx* c);
void _rpMatFXStreamSizeTexture(EeCtx* c);
void _rpMatFXTextureMaskCreate(EeCtx* c);
void _rpMatFXSetupBumpMapTexture(EeCtx* c);
void _rpMatFXMaterialSkyInitialize(EeCtx* c);
void _rpMatFXMaterialSkyDualSetBlend(EeCtx* c);
void _rpMatFXMaterialSkyEnvMapSetBlend(EeCtx* c);
void _rpMatFXSetupDualRenderState(EeCtx* c);
void RpMatFXMaterialSkyRenderStateSet(EeCtx* c);
void RpMatFXMaterialSkyRenderStateGet(EeCtx* c);
void RpMatFXMaterialDataSetFreeListCreateParams(EeCtx* c);
void RpMatFXAtomicEnableEffects(EeCtx* c);
void RpMatFXAtomicQueryEffects(EeCtx* c);
void RpMatFXWorldSectorEnableEffects(EeCtx* c);
void RpMatFXWorldSectorQueryEffects(EeCtx* c);
void RpMatFXMaterialGetEffects(EeCtx* c);
void RpMatFXMaterialSetBumpMapTexture(EeCtx* c);
void RpMatFXMaterialSetupBumpMap(EeCtx* c);
void RpMatFXMaterialSetBumpMapFrame(EeCtx* c);
void RpMatFXMaterialSetBumpMapCoefficient(EeCtx* c);
void RpMatFXMaterialGetBumpMapTexture(EeCtx* c);
void RpMatFXMaterialGetBumpMapBumpedTexture(EeCtx* c);
void RpMatFXMaterialGetBumpMapFrame(EeCtx* c);
void RpMatFXMaterialGetBumpMapCoefficient(EeCtx* c);
void RpMatFXMaterialSetupEnvMap(EeCtx* c);
void RpMatFXMaterialSetEnvMapTexture(EeCtx* c);
void RpMatFXMaterialSetEnvMapFrame(EeCtx* c);
void RpMatFXMaterialSetEnvMapFrameBufferAlpha(EeCtx* c);
void RpMatFXMaterialSetEnvMapCoefficient(EeCtx* c);
void RpMatFXMaterialGetEnvMapTexture(EeCtx* c);
void RpMatFXMaterialGetEnvMapFrame(EeCtx* c);
void RpMatFXMaterialGetEnvMapFrameBufferAlpha(EeCtx* c);
void RpMatFXMaterialGetEnvMapCoefficient(EeCtx* c);
void RpMatFXMaterialSetupDualTexture(EeCtx* c);
void RpMatFXMaterialSetDualTexture(EeCtx* c);
void RpMatFXMaterialSetDualBlendModes(EeCtx* c);
void RpMatFXMaterialGetDualTexture(EeCtx* c);
void RpMatFXMaterialGetDualBlendModes(EeCtx* c);
void RpMatFXMaterialSetUVTransformMatrices(EeCtx* c);
void RpMatFXMaterialGetUVTransformMatrices(EeCtx* c);

// A body with mid-body labels keeps what lives across them in s0..s3 and
// saves the caller's in a frame it opens by hand (the labels are entered
// with that frame in place).
struct MatFXRegs {
    EeCtx* c;
    u32 s(int r) const { return c->r[R_S0 + r].w[0]; }
    void set(int r, u32 v) const { c->r[R_S0 + r].d[0] = sext32(v); }
    void open() const {
        sp_lower(c, 32);
        for (int r = 0; r < 4; r++) st<u64>(c, c->r[R_SP].w[0] + 8 * (u32)r, c->r[R_S0 + r].d[0]);
    }
    void close() const {
        for (int r = 0; r < 4; r++) c->r[R_S0 + r].d[0] = ld<u64>(c, c->r[R_SP].w[0] + 8 * (u32)r);
        c->r[R_SP].d[0] = sext32(c->r[R_SP].w[0] + 32);
    }
};
