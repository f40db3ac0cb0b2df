// The game's 3-D layer (second share): the atomic extension and its
// accessors, the debug print, the engine start-up and vblank count, and the
// battle data loaders. Functions of other areas are reached by their guest
// addresses, kept here in namespace b3d_ext.
#pragma once
#include "game/guest.h"

// B3DAtomicExt: 20 bytes inside every RpAtomic, at the offset the word
// B3DAtomicExtOffset holds (0 or less while the plugin is not attached).
struct B3DAtomicExt {
    static constexpr Field<u32> sortNext{0};
    static constexpr Field<u16> flags{4};
    static constexpr Field<u8> blend{6};
    static constexpr Field<float> radius{8};
    static constexpr Field<float> uOffset{12};
    static constexpr Field<float> vOffset{16};
};
constexpr Global<s32> B3DAtomicExtOffset{0x285E8C};

// Engine start-up.
constexpr Global<u32> B3DArenaSize{0x443124};
constexpr Global<u32> B3DDisplayRaster{0x285E6C};
constexpr Global<u32> B3DZRaster{0x285E70};
constexpr Global<u32> B3DVsyncCount{0x443130};
constexpr Global<u32> B3DField{0x3C98EC};
constexpr u32 B3D_ATTACH_MESSAGE = 0x3B6BA0;

// RpPDSPipeDescriptor, the record RpPDSRegisterPipe copies.
struct RpPDSPipeDescriptor {
    static constexpr Field<u32> pipeTemplate{0};
    static constexpr Field<u32> matPipeId{4};
    static constexpr Field<u32> pipeId{8};
    static constexpr Field<u32> kind{12};
    static constexpr Field<u32> pipeline{16};
};

// The battle data loaders' globals and work records.
constexpr Global<u32> LDBN_Task{0x286068};
constexpr Global<s32> LDBN_ModelSlot{0x3C98AC};
constexpr Global<u32> LDBA_Task{0x28606C};
constexpr Global<u8> LDBA_Loaded{0x286070};
constexpr Global<u32> LDBE_Task{0x286074};
constexpr Global<u8> LDBE_Loaded{0x286078};
constexpr u32 LDBA_REMOVE_MESSAGE = 0x3B8850;
constexpr u16 LDBN_FILE = 983, LDBA_FILE = 15959, LDBE_FILE = 16684;

struct LoaderWork {
    static constexpr Field<u8> state{0};
    static constexpr Field<u8> request{1};
    static constexpr Field<s8> readReq{2};
};
struct LDBNWork {
    static constexpr Field<u16> state{0};
    static constexpr Field<u8> mode{2};
    static constexpr Field<s8> readReq{3};
};

// Guest addresses of this share's functions.
constexpr u32 B3D_AtomicExtStreamRead_ADDR = 0x11FD48, B3D_Printf_ADDR = 0x121FE8,
              B3D_StartEngine_ADDR = 0x1216B8, B3D_AttachPlugins_ADDR = 0x1210C0,
              B3D_VblankHandler_ADDR = 0x120F10, B3D_CalcPow2Size_ADDR = 0x121F00,
              LDBN_LoadTask_ADDR = 0x1293F0, LDBA_LoadTask_ADDR = 0x129700, LDBE_LoadTask_ADDR = 0x129AD0;

// Functions of other areas, by guest address.
namespace b3d_ext {
constexpr u32 RwStreamRead = 0x1B3758;
constexpr u32 RwEngineInit = 0x1B9A40, RwEngineOpen = 0x1B98F0, RwEngineStart = 0x1B9758,
              RwEngineStop = 0x1B9690, RwEngineClose = 0x1B9868, RwEngineTerm = 0x1B9C00,
              RwEngineGetCurrentSubSystem = 0x1B93C0, RwEngineSetSubSystem = 0x1B9D08,
              RwEngineGetCurrentVideoMode = 0x1B9470, RwEngineGetVideoModeInfo = 0x1B9D90,
              RwEngineSetVideoMode = 0x1B94E0;
constexpr u32 RwRasterCreate = 0x1BDF38, RwRasterDestroy = 0x1BE038;
constexpr u32 _rwDMAPreAlloc = 0x1C77B0, RpSkySelectTrueTSClipper = 0x1D29D8;
constexpr u32 RpPDSPluginAttach = 0x146A10, RpPDSRegisterPipe = 0x146AF0;
constexpr u32 RpWorldPluginAttach = 0x19DDC0, RpMorphPluginAttach = 0x146128, RpMatFXPluginAttach = 0x144420,
              RpSkinPluginAttach = 0x186C48, RpDMorphPluginAttach = 0x140380, RpCollisionPluginAttach = 0x13BFC0,
              RtAnimInitialize = 0x1AC518, RpHAnimPluginAttach = 0x141EC8, RpPTankPluginAttach = 0x15E5B8,
              RpPrtStdPluginAttach = 0x14F868, RpPrtAdvPluginAttach = 0x215280,
              RpUserDataPluginAttach = 0x188AC0;
constexpr u32 B3D_AtomicExtRegister = 0x11FE48, B3D_AtomicSetFlags = 0x11FEC8;
constexpr u32 B3D_GetCamera = 0x119CD0, B3D_Get2DDrawPrim = 0x11A220, B3D_Link2DDrawPrim = 0x11A278,
              B3D_UnLink2DDrawPrim = 0x11A350, B3D_SetImageTexture = 0x1159F8, B3D_DelTexture = 0x1165C8;
}  // namespace b3d_ext

// The slot creators of the layer's first share whose guest addresses are
// not known, reached through one table so that tests can put fakes in
// their place. Until that share is translated, an entry stops the program
// with its name.
#define B3D_LOWER_CALLS(X) X(B3D_SetModel) X(B3D_SetAnimation) X(B3D_DelAnimation) X(B3D_CreateCamera) X(B3D_DelCamera)
struct B3DLowerCalls {
#define B3D_LOWER_FIELD(name) GuestFn name;
    B3D_LOWER_CALLS(B3D_LOWER_FIELD)
#undef B3D_LOWER_FIELD
};
extern B3DLowerCalls b3d_lower_calls;
extern const B3DLowerCalls b3d_lower_defaults;

void B3D_Printf(EeCtx* c);
void B3D_StartEngine(EeCtx* c);
void B3D_AttachPlugins(EeCtx* c);
void B3D_VblankHandler(EeCtx* c);
void B3D_CalcPow2Size(EeCtx* c);

void LDBN_TaskStart(EeCtx* c);
void LDBN_TaskClose(EeCtx* c);
void LDBN_SetBone(EeCtx* c);
void LDBN_IsEnd(EeCtx* c);
void LDBA_Init(EeCtx* c);
void LDBE_Init(EeCtx* c);
