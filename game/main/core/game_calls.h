// The calls that the boot, the frame loop, the pad reading, the top-level
// game task and the overlay manager make into other areas whose functions
// have no known guest address: the console libraries, the disc layer, the
// block memory, the sound driver, movies, the 3-D layer, the text layer,
// the loaders and the SN overlay loader. They are reached through this one
// table so that a test can put fakes in their place. An entry of an area
// that is not translated yet stops the program with that function's name
// ("SNDDRV_Init is not translated yet"); when the area lands its entry
// points at the real function.
#pragma once
#include "game/guest.h"

// Entries whose function exists: X(name, default function).
#define SYS_CORE_CALLS_BUILT(X)                     \
    X(sceSifInitRpc, ::sceSifInitRpc)               \
    X(sceSifRebootIop, ::sceSifRebootIop)           \
    X(sceSifSyncIop, ::sceSifSyncIop)               \
    X(sceFsReset, ::sceFsReset)                     \
    X(sceSifLoadFileReset, ::sceSifLoadFileReset)   \
    X(sceSifInitIopHeap, ::sceSifInitIopHeap)       \
    X(sceSifLoadModule, ::sceSifLoadModule)         \
    X(sceCdInit, hle_sceCdInit)                     \
    X(sceCdMmode, hle_sceCdMmode)                   \
    X(sceCdReadClock, ::sceCdReadClock)             \
    X(scePadInit, ::scePadInit)                     \
    X(scePadPortOpen, ::scePadPortOpen)             \
    X(scePadRead, ::scePadRead)                     \
    X(scePadInfoMode, ::scePadInfoMode)             \
    X(scePadSetMainMode, ::scePadSetMainMode)       \
    X(scePadGetReqState, ::scePadGetReqState)       \
    X(AddIntcHandler, ::AddIntcHandler)             \
    X(EnableIntc, ::EnableIntc)                     \
    X(SYS_InitTask, ::SYS_InitTask)                 \
    X(SYS_TaskExec, ::SYS_TaskExec)                 \
    X(FIFO_Init, ::FIFO_Init)                       \
    X(FIFO_GetHandle, ::FIFO_GetHandle)             \
    X(FIFO_OpenMemory, ::FIFO_OpenMemory)           \
    X(FIFO_FreeMemory, ::FIFO_FreeMemory)           \
    X(FIFO_LockMemory, ::FIFO_LockMemory)           \
    X(FIFO_UnLockMemory, ::FIFO_UnLockMemory)       \
    X(FIFO_GetAddress, ::FIFO_GetAddress)           \
    X(SYS_ThreadTblInit, ::SYS_ThreadTblInit)       \
    X(SYS_ThreadVsyncTick, ::SYS_ThreadVsyncTick)   \
    X(SYS_ThreadFrameWake, ::SYS_ThreadFrameWake)   \
    X(MC_Init, ::MC_Init)                           \
    X(DISC_SysInit, ::DISC_SysInit)                 \
    X(DISC_SoundInit, ::DISC_SoundInit)             \
    X(DISC_SetChannel, ::DISC_SetChannel)           \
    X(_DISC_RegistReadFile, ::_DISC_RegistReadFile) \
    X(DISC_ReadEndChk, ::DISC_ReadEndChk)           \
    X(DISC_ReadCancel, ::DISC_ReadCancel)           \
    X(DISC_GetFifoId, ::DISC_GetFifoId)             \
    X(DISC_Main, ::DISC_Main)                       \
    X(DISC_Reset, ::DISC_Reset)                     \
    X(SYS_InitDLL, ::SYS_InitDLL)                   \
    X(snDllLoaded, ::snDllLoaded)                   \
    X(snDllUnload, ::snDllUnload)                   \
    X(SYS_AllocDLLBuf, ::SYS_AllocDLLBuf)           \
    X(SYS_FreeDLLBuf, ::SYS_FreeDLLBuf)             \
    X(SYS_GetDLLFileSize, ::SYS_GetDLLFileSize)     \
    X(SYS_MakeDLLFileInfo, ::SYS_MakeDLLFileInfo)   \
    X(GAME_PlayTimeCountStop, ::GAME_PlayTimeCountStop) \
    X(EvtInit, ::EvtInit)                           \
    X(RND_Randomize, ::RND_Randomize)               \
    X(ADXM_ExecMain, ::ADXM_ExecMain)               \
    X(SNDDRV_Init, ::SNDDRV_Init) \
    X(SNDDRV_Main, ::SNDDRV_Main) \
    X(SNDDRVN_Reset, ::SNDDRVN_Reset) \
    X(SNDDRV_RegistSndData_SYS, ::SNDDRV_RegistSndData_SYS) \
    X(SNDDRV_RegistEndChk, ::SNDDRV_RegistEndChk) \
    X(SND_Reset, ::SND_Reset) \
    X(MOVIE_InitSystem, ::MOVIE_InitSystem) \
    X(MOVIE_Main, ::MOVIE_Main) \
    X(MOVIE_VSyncWait, ::MOVIE_VSyncWait) \
    X(MOVIE_TermSystem, ::MOVIE_TermSystem) \
    X(FSF_Init, ::FSF_Init) \
    X(FSF_Man, ::FSF_Man) \
    X(FSF_Exit, ::FSF_Exit) \
    X(FONT_LoadStart, ::FONT_LoadStart) \
    X(FONT_IsEndLoad, ::FONT_IsEndLoad) \
    X(SWEF_SwEffectReset, ::SWEF_SwEffectReset) \
    X(LDBN_TaskStart, ::LDBN_TaskStart) \
    X(LDBN_SetBone, ::LDBN_SetBone) \
    X(LDBN_IsEnd, ::LDBN_IsEnd) \
    X(LDBN_TaskClose, ::LDBN_TaskClose) \
    X(LDMS_Init, ::LDMS_Init) \
    X(LDBA_Init, ::LDBA_Init) \
    X(LDBE_Init, ::LDBE_Init) \
    X(B3D_InitSystem, ::B3D_InitSystem) \
    X(B3D_Main, ::B3D_Main) \
    X(B3D_ShowRaster, ::B3D_ShowRaster) \
    X(B3D_TermSystem, ::B3D_TermSystem) \
    X(B3D_VsyncCntSet, ::B3D_VsyncCntSet) \
    X(B3D_DelTexture, ::B3D_DelTexture)

// Entries of areas not translated yet: X(name).
#define SYS_CORE_CALLS_LATER(X)

struct SysCoreCalls {
#define SYS_CORE_FIELD_BUILT(name, fn) GuestFn name;
#define SYS_CORE_FIELD_LATER(name) GuestFn name;
    SYS_CORE_CALLS_BUILT(SYS_CORE_FIELD_BUILT)
    SYS_CORE_CALLS_LATER(SYS_CORE_FIELD_LATER)
#undef SYS_CORE_FIELD_BUILT
#undef SYS_CORE_FIELD_LATER
};

extern SysCoreCalls sys_core_calls;
extern const SysCoreCalls sys_core_defaults;

// Every entry by name, in table order (tests put fakes in their place).
struct SysCoreCallName {
    const char* name;
    GuestFn SysCoreCalls::*slot;
};
extern const SysCoreCallName sys_core_call_names[];
extern const int sys_core_call_count;
