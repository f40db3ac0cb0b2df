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
