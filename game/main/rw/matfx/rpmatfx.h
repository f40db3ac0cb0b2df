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

namespace rw_matfx_ext {
constexpr u32 RX_PIPELINE_CREATE = 0x1E30F8, RX_PIPELINE_LOCK = 0x1E5840, RX_LOCKED_PIPE_ADD_FRAGMENT = 0x1E59D0,
              RX_PIPELINE_FIND_NODE_BY_NAME = 0x1E6DD0, RX_LOCKED_PIPE_UNLOCK = 0x1E4E18,
              RX_PIPELINE_DESTROY = 0x1E3188;
constexpr u32 RX_NODE_DEF_PS2ALLMAT = 0x1A9830, RX_NODE_DEF_PS2ALL = 0x1A59E0;
constexpr u32 PS2ALLMAT_GENERATE_CLUSTER = 0x1A95B0, PS2ALLMAT_SET_LINE_BUFS = 0x1A9970,
              PS2ALLMAT_SET_TRI_BUFS = 0x1A9840, PS2ALLMAT_SET_POINT_BUF = 0x1A9A98, PS2ALLMAT_SET_VIF_OFFSET = 0x1A9BB8,
              PS2ALLMAT_SET_VU1_CODE = 0x1A9BE8, PS2ALLMAT_SET_CALLBACK = 0x1A9C68;
constexpr u32 PS2ALL_SET_CALLBACK = 0x1A59F0, PS2ALL_GROUP_MESHES = 0x1A5A48;
constexpr u32 RP_MATERIAL_REGISTER_PLUGIN = 0x192AA8, RP_WORLD_SECTOR_REGISTER_PLUGIN = 0x19D148,
              RP_MATERIAL_SET_STREAM_RIGHTS_CB = 0x192B50, RP_WORLD_SECTOR_SET_STREAM_RIGHTS_CB = 0x19D1F0;
}  // namespace rw_matfx_ext

// Guest addresses of the plug-in's callbacks.
constexpr u32 PDS_PLUGIN_OPEN = 0x146B78, PDS_PLUGIN_CLOSE = 0x146BC8, PDS_MATERIAL_RIGHTS = 0x146C10,
              PDS_ATOMIC_RIGHTS = 0x146C40, PDS_SECTOR_RIGHTS = 0x146C70;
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

namespace rw_matfx_ext {
constexpr u32 RW_TEXTURE_DESTROY = 0x1C1638, RW_TEXTURE_STREAM_WRITE = 0x1B69A0, RW_TEXTURE_STREAM_READ = 0x1B6AE8,
              RW_TEXTURE_STREAM_GET_SIZE = 0x1B71D8, RW_TEXDICT_GET_CURRENT = 0x1C18B0,
              RW_TEXDICT_FIND_NAMED = 0x1C17C0, RW_TEXDICT_ADD = 0x1C1738, RW_TEXTURE_SET_NAME = 0x1C12F8,
              RW_TEXTURE_CREATE = 0x1C15B0, RW_RASTER_CREATE = 0x1BDF38, RW_RASTER_SET_FROM_IMAGE = 0x1BDB80,
              RW_IMAGE_CREATE = 0x1BCD38, RW_IMAGE_ALLOCATE_PIXELS = 0x1BCE48, RW_IMAGE_SET_FROM_RASTER = 0x1BDB18,
              RW_IMAGE_RESAMPLE = 0x1BEBE8, RW_IMAGE_DESTROY = 0x1BCDD8, RW_IMAGE_MAKE_MASK = 0x1BB668,
              RW_IMAGE_APPLY_MASK = 0x1BB890, RW_IMAGE_FIND_RASTER_FORMAT = 0x1BDDA8;
constexpr u32 RP_WORLD_SECTOR_GET_WORLD = 0x19EA50, RP_MATERIAL_REGISTER_PLUGIN_STREAM = 0x192AF0,
              RP_WORLD_SECTOR_REGISTER_PLUGIN_STREAM = 0x19D190;
constexpr u32 RW_ERROR_GET = 0x1AF4D8;
}  // namespace rw_matfx_ext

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
        c->r[R_SP].d[0] = sext32(c->r[R_SP].w[0] - 32);
        for (int r = 0; r < 4; r++) st<u64>(c, c->r[R_SP].w[0] + 8 * (u32)r, c->r[R_S0 + r].d[0]);
    }
    void close() const {
        for (int r = 0; r < 4; r++) c->r[R_S0 + r].d[0] = ld<u64>(c, c->r[R_SP].w[0] + 8 * (u32)r);
        c->r[R_SP].d[0] = sext32(c->r[R_SP].w[0] + 32);
    }
};
