// The main executable's one table of calls into other areas whose
// functions have no known guest address: the console libraries, the disc
// layer, the block memory, the sound driver, movies and their player, the
// 3-D layer, the text layer, the loaders and the SN overlay loader, as the
// boot, the frame loop, the pad reading, the top-level game task, the
// overlay manager, the sound driver, the movie control and the 3-D layer's
// loaders call them (see game/call_tables.h). A test puts fakes in their
// place. An entry whose function is not translated yet stops the program
// with that function's name ("SNDDRV_Init is not translated yet"); when the
// function lands its entry's line points at it.
#pragma once
#include "game/call_tables.h"

// X(name, default function): one entry a line.
#define MAIN_CALLS(X) \
    X(sceSifInitRpc, ::sceSifInitRpc)                                   \
    X(sceSifRebootIop, ::sceSifRebootIop)                               \
    X(sceSifSyncIop, ::sceSifSyncIop)                                   \
    X(sceFsReset, ::sceFsReset)                                         \
    X(sceSifLoadFileReset, ::sceSifLoadFileReset)                       \
    X(sceSifInitIopHeap, ::sceSifInitIopHeap)                           \
    X(sceSifLoadModule, ::sceSifLoadModule)                             \
    X(sceCdInit, hle_sceCdInit)                                         \
    X(sceCdMmode, hle_sceCdMmode)                                       \
    X(sceCdReadClock, ::sceCdReadClock)                                 \
    X(scePadInit, ::scePadInit)                                         \
    X(scePadPortOpen, ::scePadPortOpen)                                 \
    X(scePadRead, ::scePadRead)                                         \
    X(scePadInfoMode, ::scePadInfoMode)                                 \
    X(scePadSetMainMode, ::scePadSetMainMode)                           \
    X(scePadGetReqState, ::scePadGetReqState)                           \
    X(AddIntcHandler, ::AddIntcHandler)                                 \
    X(EnableIntc, ::EnableIntc)                                         \
    X(SYS_InitTask, ::SYS_InitTask)                                     \
    X(SYS_TaskExec, ::SYS_TaskExec)                                     \
    X(FIFO_Init, ::FIFO_Init)                                           \
    X(FIFO_GetHandle, ::FIFO_GetHandle)                                 \
    X(FIFO_OpenMemory, ::FIFO_OpenMemory)                               \
    X(FIFO_FreeMemory, ::FIFO_FreeMemory)                               \
    X(FIFO_LockMemory, ::FIFO_LockMemory)                               \
    X(FIFO_UnLockMemory, ::FIFO_UnLockMemory)                           \
    X(FIFO_GetAddress, ::FIFO_GetAddress)                               \
    X(SYS_ThreadTblInit, ::SYS_ThreadTblInit)                           \
    X(SYS_ThreadVsyncTick, ::SYS_ThreadVsyncTick)                       \
    X(SYS_ThreadFrameWake, ::SYS_ThreadFrameWake)                       \
    X(MC_Init, ::MC_Init)                                               \
    X(DISC_SysInit, ::DISC_SysInit)                                     \
    X(DISC_SoundInit, ::DISC_SoundInit)                                 \
    X(DISC_SetChannel, ::DISC_SetChannel)                               \
    X(_DISC_RegistReadFile, ::_DISC_RegistReadFile)                     \
    X(DISC_ReadEndChk, ::DISC_ReadEndChk)                               \
    X(DISC_ReadCancel, ::DISC_ReadCancel)                               \
    X(DISC_GetFifoId, ::DISC_GetFifoId)                                 \
    X(DISC_Main, ::DISC_Main)                                           \
    X(DISC_Reset, ::DISC_Reset)                                         \
    X(SYS_InitDLL, ::SYS_InitDLL)                                       \
    X(SYS_AllocDLLBuf, ::SYS_AllocDLLBuf)                               \
    X(SYS_FreeDLLBuf, ::SYS_FreeDLLBuf)                                 \
    X(SYS_GetDLLFileSize, ::SYS_GetDLLFileSize)                         \
    X(SYS_MakeDLLFileInfo, ::SYS_MakeDLLFileInfo)                       \
    X(GAME_PlayTimeCountStop, ::GAME_PlayTimeCountStop)                 \
    X(EvtInit, ::EvtInit)                                               \
    X(RND_Randomize, ::RND_Randomize)                                   \
    X(ADXM_ExecMain, ::ADXM_ExecMain)                                   \
    X(SNDDRV_Init, ::SNDDRV_Init)                                       \
    X(SNDDRV_Main, ::SNDDRV_Main)                                       \
    X(SNDDRVN_Reset, ::SNDDRVN_Reset)                                   \
    X(SNDDRV_RegistSndData_SYS, ::SNDDRV_RegistSndData_SYS)             \
    X(SNDDRV_RegistEndChk, ::SNDDRV_RegistEndChk)                       \
    X(SND_Reset, ::SND_Reset)                                           \
    X(MOVIE_InitSystem, ::MOVIE_InitSystem)                             \
    X(MOVIE_Main, ::MOVIE_Main)                                         \
    X(MOVIE_VSyncWait, ::MOVIE_VSyncWait)                               \
    X(MOVIE_TermSystem, ::MOVIE_TermSystem)                             \
    X(FSF_Init, ::FSF_Init)                                             \
    X(FSF_Man, ::FSF_Man)                                               \
    X(FSF_Exit, ::FSF_Exit)                                             \
    X(FONT_LoadStart, ::FONT_LoadStart)                                 \
    X(FONT_IsEndLoad, ::FONT_IsEndLoad)                                 \
    X(SWEF_SwEffectReset, ::SWEF_SwEffectReset)                         \
    X(LDBN_TaskStart, ::LDBN_TaskStart)                                 \
    X(LDBN_SetBone, ::LDBN_SetBone)                                     \
    X(LDBN_IsEnd, ::LDBN_IsEnd)                                         \
    X(LDBN_TaskClose, ::LDBN_TaskClose)                                 \
    X(LDBA_Init, ::LDBA_Init)                                           \
    X(LDBE_Init, ::LDBE_Init)                                           \
    X(B3D_InitSystem, ::B3D_InitSystem)                                 \
    X(B3D_Main, ::B3D_Main)                                             \
    X(B3D_ShowRaster, ::B3D_ShowRaster)                                 \
    X(B3D_TermSystem, ::B3D_TermSystem)                                 \
    X(B3D_VsyncCntSet, ::B3D_VsyncCntSet)                               \
    X(B3D_DelTexture, ::B3D_DelTexture)                                 \
    X(LDVREK_Init, ::LDVREK_Init)                         \
    X(snDllLoaded, ::snDllLoaded)                         \
    X(snDllUnload, ::snDllUnload)                         \
    X(DISC_RegistBGM, ::DISC_RegistBGM)                                 \
    X(DISC_RegistSE, ::DISC_RegistSE)                                   \
    X(DISC_StreamStartBGM, ::DISC_StreamStartBGM)                       \
    X(DISC_GetStreamStat, ::DISC_GetStreamStat)                         \
    X(DISC_StreamFadeOut, ::DISC_StreamFadeOut)                         \
    X(DISC_StreamFadeIn, ::DISC_StreamFadeIn)                           \
    X(DISC_StreamEnd, ::DISC_StreamEnd)                                 \
    X(DISC_SetVol, ::DISC_SetVol)                                       \
    X(DISC_GetVol, ::DISC_GetVol)                                       \
    X(DISC_GetVolumeTbl, ::DISC_GetVolumeTbl)                           \
    X(DISC_SetPan, ::DISC_SetPan)                                       \
    X(DISC_DelSeData, ::DISC_DelSeData)                                 \
    X(DISC_StreamPause, ::DISC_StreamPause)                             \
    X(DISC_GetPlayTime, ::DISC_GetPlayTime)                             \
    X(DISC_IsReadyPlayStart, ::DISC_IsReadyPlayStart)                   \
    X(FIFO_CheckID, ::FIFO_CheckID)                                     \
    X(FIFO_CheckIDLock, ::FIFO_CheckIDLock)                             \
    X(FIFO_CheckIDClose, ::FIFO_CheckIDClose)                           \
    X(mwPlyInitSfdFx, ::mwPlyInitSfdFx)                   \
    X(mwPlyFinishSfdFx, ::mwPlyFinishSfdFx)               \
    X(mwPlyCalcWorkCprmSfd, ::mwPlyCalcWorkCprmSfd)       \
    X(mwPlyCreateSofdec, ::mwPlyCreateSofdec)             \
    X(mwPlyDestroy, ::mwPlyDestroy)                       \
    X(mwPlyGetCurFrm, ::mwPlyGetCurFrm)                   \
    X(mwPlyRelCurFrm, ::mwPlyRelCurFrm)                   \
    X(mwPlyFxCnvFrmMbARGB8888, ::mwPlyFxCnvFrmMbARGB8888) \
    X(mwPlyGetStat, ::mwPlyGetStat)                       \
    X(mwPlyPause, ::mwPlyPause)                           \
    X(mwPlySetOutVol, ::mwPlySetOutVol)                   \
    X(mwPlySetOutPan, ::mwPlySetOutPan)                   \
    X(mwPlySetAudioSw, ::mwPlySetAudioSw)                 \
    X(mwPlySetLimitTime, ::mwPlySetLimitTime)             \
    X(mwPlySetSpeed, ::mwPlySetSpeed)                     \
    X(mwPlySwitchToIdle, ::mwPlySwitchToIdle)             \
    X(mwPlyEntryAfs, ::mwPlyEntryAfs)                     \
    X(mwPlySetSeamlessLp, ::mwPlySetSeamlessLp)           \
    X(mwPlyStartSeamless, ::mwPlyStartSeamless)           \
    X(B3D_MakeNullTexture, ::B3D_MakeNullTexture)                       \
    X(B3D_GetTexture, ::B3D_GetTexture)                                 \
    X(B3D_UnlockTexture, ::B3D_UnlockTexture)                           \
    X(B3D_Get2DDrawPrim, ::B3D_Get2DDrawPrim)                           \
    X(B3D_Link2DDrawPrim, ::B3D_Link2DDrawPrim)                         \
    X(B3D_UnLink2DDrawPrim, ::B3D_UnLink2DDrawPrim)                     \
    X(B3D_GetDmaData, ::B3D_GetDmaData)                                 \
    X(B3D_LinkDmaData, ::B3D_LinkDmaData)                               \
    X(B3D_UnLinkDmaData, ::B3D_UnLinkDmaData)                           \
    X(B3D_SetModel, ::B3D_SetModel)                                     \
    X(B3D_SetAnimation, ::B3D_SetAnimation)                             \
    X(B3D_DelAnimation, ::B3D_DelAnimation)                             \
    X(B3D_CreateCamera, ::B3D_CreateCamera)                             \
    X(B3D_DelCamera, ::B3D_DelCamera)                                   \
    X(B3D_SetScene, ::B3D_SetScene)                                     \
    X(B3D_DelScene, ::B3D_DelScene)                                     \
    X(B3D_SetTextureDictionary, ::B3D_SetTextureDictionary)             \
    X(B3D_DelTextureDictionary, ::B3D_DelTextureDictionary)             \
    X(B3D_GetParticle, ::B3D_GetParticle)                               \
    X(B3D_JointModel, ::B3D_JointModel)                                 \
    X(B3D_RemoveChildModel, ::B3D_RemoveChildModel)                     \
    X(B3D_StreamGetType, ::B3D_StreamGetType)                           \
    X(B3D_AddGeometry, ::B3D_AddGeometry)                               \
    X(B3D_DelModel, ::B3D_DelModel)                                     \
    X(B3D_RemoveGeometry, ::B3D_RemoveGeometry)                         \
    X(B3D_CloneModel, ::B3D_CloneModel)                                 \
    X(B3D_DelLight, ::B3D_DelLight)                                     \
    X(B3D_DelParticle, ::B3D_DelParticle)                               \
    X(B3D_DelDMorphAnim, ::B3D_DelDMorphAnim)                           \
    X(B3D_ModelSetNodeDisp, ::B3D_ModelSetNodeDisp)                     \
    X(B3D_ModelSetNodeAlpha, ::B3D_ModelSetNodeAlpha)

// One slot per entry of MAIN_CALLS, in list order. game_calls.cpp fills the struct by position
// from the same list, so a field and its default cannot drift apart as long as entries are added
// to the list alone. A field written here by hand would break that: placed first, it would take
// the default of sceSifInitRpc and push each later default one slot along, and the compiler would
// accept it because the slots all share the type GuestFn.
struct MainCalls {
// Only the first argument is used here; the default function matters to the initialiser in
// game_calls.cpp. The two may differ in name: X(sceCdInit, hle_sceCdInit) gives the field GuestFn
// sceCdInit, and callers write K().sceCdInit whichever function stands behind it.
#define MAIN_CALL_FIELD(name, fn) GuestFn name;
    // Expands to GuestFn sceSifInitRpc; GuestFn sceSifRebootIop; and so on, each entry bringing
    // its own semicolon, which is why none follows here. An entry listed twice fails to compile as
    // a repeated member. Inserting an entry in the middle moves the fields after it, so everything
    // that includes this header has to be rebuilt together.
    MAIN_CALLS(MAIN_CALL_FIELD)
#undef MAIN_CALL_FIELD
};

// The live table, which starts as a copy of main_call_defaults. game_boot.cpp looks its entry up
// through K() at each call, so a replaced slot takes effect from the next call, including those
// SYS_VsyncHandler makes in interrupt context. What a replacement answers steers the boot and the
// reset: sceSifRebootIop and sceSifSyncIop are retried while they give 0, sceSifLoadModule while
// it is negative, and the reset moves on only when SNDDRVN_Reset and DISC_Reset give exactly 1. A
// fake that keeps giving 0 for sceSifSyncIop holds SYS_BootInit in its loop for ever.
extern MainCalls main_calls;
// The untouched set of defaults. main_calls is a separate copy, so writing to a slot there leaves
// this one as it was: main_calls = main_call_defaults puts the whole table back, and copying a
// single field restores one entry. It is defined ahead of main_calls in game_calls.cpp because
// that copy needs it filled first; objects in one source file are initialised in the order they
// are defined. The extern matters too, since a const object at namespace scope is otherwise
// private to its source file.
extern const MainCalls main_call_defaults;

// Every entry by name, in table order (tests put fakes in their place).
struct MainCallName {
    // The entry's name as spelled in the list, made by the # operator, so it is the field's name
    // and not the default function's: the row for hle_sceCdInit reads "sceCdInit", and a leading
    // underscore is kept, as in "_DISC_RegistReadFile". It points at a string literal, which lasts
    // for the whole run and must not be freed or written to.
    const char* name;
    // A pointer to member: it says which field, not which function, and needs a table to act on.
    // With a row e, main_calls.*e.slot reads or replaces the live entry, while
    // main_call_defaults.*e.slot reads its default. Because it holds no function itself, a row
    // stays right after its slot has been replaced.
    GuestFn MainCalls::*slot;
};
// Built from MAIN_CALLS like the struct, so row i describes field i: row 0 is sceSifInitRpc, row 1
// sceSifRebootIop, row 2 sceSifSyncIop. No closing row marks the end, and the size is unknown to
// files that see only this declaration, so sizeof and a range-based for do not work on it there.
// Loop from 0 up to, but not including, main_call_count.
extern const MainCallName main_call_names[];
// Worked out in game_calls.cpp, where the array's full size is known, as the bytes of the whole
// array divided by the bytes of one row. A new line in MAIN_CALLS therefore raises it by one with
// no number to edit by hand. Its value is not visible through this declaration, so it can bound a
// loop but cannot serve as an array size or in a static_assert.
extern const int main_call_count;
