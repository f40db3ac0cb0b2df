// The main executable's functions that overlay code calls and whose guest
// addresses are not known: one table for every overlay, each entry the
// translated function called directly (see game/call_tables.h). A test puts
// the address of a fake, or a function of its own, in an entry's place.
#pragma once
#include "game/call_tables.h"

// X(name, default): one entry a line.
#define DLL_MAIN_CALLS(X)                                           \
    X(B3D_SetTextureDictionary, ::B3D_SetTextureDictionary)         \
    X(B3D_DelTextureDictionary, ::B3D_DelTextureDictionary)         \
    X(B3D_SetAnimation, ::B3D_SetAnimation)                         \
    X(B3D_DelAnimation, ::B3D_DelAnimation)                         \
    X(B3D_DelDMorphAnim, ::B3D_DelDMorphAnim)                       \
    X(B3D_SetParticle, ::B3D_SetParticle)                           \
    X(B3D_DelParticle, ::B3D_DelParticle)                           \
    X(B3D_ParticleSetScale, ::B3D_ParticleSetScale)                 \
    X(DISC_CancelChk, ::DISC_CancelChk)                             \
    X(FIFO_GetSize, ::FIFO_GetSize)                                 \
    X(B3D_ParticleSetNodeDisp, ::B3D_ParticleSetNodeDisp)           \
    X(B3D_SetModel, ::B3D_SetModel)                                 \
    X(B3D_DelModel, ::B3D_DelModel)                                 \
    X(B3D_ModelSetNodeDisp, ::B3D_ModelSetNodeDisp)                 \
    X(B3D_AddGeometry, ::B3D_AddGeometry)                           \
    X(B3D_RemoveGeometry, ::B3D_RemoveGeometry)                     \
    X(B3D_RemoveChildModel, ::B3D_RemoveChildModel)                 \
    X(B3D_ModelGetLTM, ::B3D_ModelGetLTM)                           \
    X(RwMatrixCreate, ::RwMatrixCreate)                             \
    X(RwMatrixDestroy, ::RwMatrixDestroy)                           \
    X(B3D_CreateCamera, dll_main_create_camera)                     \
    X(B3D_DelCamera, dll_main_del_camera)                           \
    X(B3D_MakeNullTexture, ::B3D_MakeNullTexture)                   \
    X(SNDDRV_StopSound, ::SNDDRV_StopSound)                         \
    X(DISC_RegistBGM, ::DISC_RegistBGM)                             \
    X(DISC_RegistSE, ::DISC_RegistSE)                               \
    X(DISC_StreamStartBGM, ::DISC_StreamStartBGM)                   \
    X(DISC_StreamFadeOut, ::DISC_StreamFadeOut)                     \
    X(DISC_GetStreamStat, ::DISC_GetStreamStat)                     \
    X(DISC_SeReadMachi, ::DISC_SeReadMachi)                         \
    X(DISC_SetVol, ::DISC_SetVol)                                   \
    X(DISC_GetVolumeTbl, ::DISC_GetVolumeTbl)                       \
    X(DISC_SetVolumeTbl, ::DISC_SetVolumeTbl)                       \
    X(SND_StartSE, ::SND_StartSE)                                   \
    X(SND_StopSE, ::SND_StopSE)                                     \
    X(SND_SetVolume, ::SND_SetVolume)                               \
    X(SND_GetVolumeTbl, ::SND_GetVolumeTbl)                         \
    X(SND_SetVolumeTbl, ::SND_SetVolumeTbl)                         \
    X(EvtGetHairetsu, ::EvtGetHairetsu)                             \
    X(B3D_DelScene, ::B3D_DelScene)                                 \
    X(B3D_MakeSceneSpace, ::B3D_MakeSceneSpace)                     \
    X(FIFO_UnLockMemory, ::FIFO_UnLockMemory)                       \
    X(FIFO_CheckID, ::FIFO_CheckID)                                 \
    X(DISC_RegistTenkai, ::DISC_RegistTenkai)                       \
    X(SNDDRV_StartSound, ::SNDDRV_StartSound)                       \
    X(sceVu0UnitMatrix, ::sceVu0UnitMatrix)                         \
    X(sceVu0RotMatrixY, ::sceVu0RotMatrixY)                         \
    X(sceVu0ApplyMatrix, ::sceVu0ApplyMatrix)                       \
    X(B3D_SetScene, ::B3D_SetScene)                                 \
    X(B3D_MakeLight, ::B3D_MakeLight)                               \
    X(B3D_GetLight, ::B3D_GetLight)                                 \
    X(B3D_DelLight, ::B3D_DelLight)                                 \
    X(B3D_CloneModel, ::B3D_CloneModel)                             \
    X(B3D_JointModel, ::B3D_JointModel)                             \
    X(RwMatrixUpdate, ::RwMatrixUpdate)                             \
    X(B3D_StreamGetType, ::B3D_StreamGetType)                       \
    X(B3D_QuatConvertToMatrix, ::B3D_QuatConvertToMatrix)           \
    X(B3D_ModelSetNodeZMask, ::B3D_ModelSetNodeZMask)               \
    X(sceVu0RotMatrixX, ::sceVu0RotMatrixX)                         \
    X(sceVu0RotMatrixZ, ::sceVu0RotMatrixZ)                         \
    X(tan, libc::tan)                                               \
    X(EvtGetHensu, ::EvtGetHensu)                                   \
    X(EvtSetHensu, ::EvtSetHensu)                                   \
    X(FIFO_LockMemory, ::FIFO_LockMemory)                           \
    X(sceVu0MulMatrix, ::sceVu0MulMatrix)                           \
    X(SNDDRV_ReadAdxDataEndChk, ::SNDDRV_ReadAdxDataEndChk)         \
    X(SNDDRV_AllStopADXSE, ::SNDDRV_AllStopADXSE)                   \
    X(SNDDRV_EndChkAllStopADXSE, ::SNDDRV_EndChkAllStopADXSE)       \
    X(SNDDRV_DelAdxData_All, ::SNDDRV_DelAdxData_All)               \
    X(B3D_ScaleObject, ::B3D_ScaleObject)                           \
    X(sceVu0Normalize, ::sceVu0Normalize)                           \
    X(sceVu0CopyVector, ::sceVu0CopyVector)                         \
    X(FIFO_CloseMemory, ::FIFO_CloseMemory)                         \
    X(B3D_ModelSetNodeBlend, ::B3D_ModelSetNodeBlend)               \
    X(B3D_ModelGetMatrix, ::B3D_ModelGetMatrix)                     \
    X(B3D_ModelSetMatrix, ::B3D_ModelSetMatrix)                     \
    X(B3D_RotateObject, ::B3D_RotateObject)                         \
    X(B3D_TranslateObject, ::B3D_TranslateObject)                   \
    X(EvtSetHairetsu, ::EvtSetHairetsu)                             \
    X(EVTHI_SetSleepCnt, ::EVTHI_SetSleepCnt)                       \
    X(FIFO_GetMemory, ::FIFO_GetMemory)                             \
    X(PS_DecSlide, ::PS_DecSlide)                                   \
    X(SNDDRV_SetVolume, ::SNDDRV_SetVolume)                         \
    X(SNDDRV_GetVolume, ::SNDDRV_GetVolume)                         \
    X(SNDDRVN_GetPlayFml, ::SNDDRVN_GetPlayFml)                     \
    X(SNDDRV_RegistSndData_USR, ::SNDDRV_RegistSndData_USR)         \
    X(SNDDRV_ReadAdxData, ::SNDDRV_ReadAdxData)                     \
    X(SNDDRV_DelAdxData, ::SNDDRV_DelAdxData)                       \
    X(SNDDRV_EndSound, ::SNDDRV_EndSound)                           \
    X(SNDDRV_StreamFade, ::SNDDRV_StreamFade)                       \
    X(SNDDRVN_StreamPause, ::SNDDRVN_StreamPause)                   \
    X(SNDDRV_IsReadyPlayStart, ::SNDDRV_IsReadyPlayStart)           \
    X(SNDDRV_RegistSndData_SYS, ::SNDDRV_RegistSndData_SYS)         \
    X(RwFrameGetUserDataArrayCount, ::RwFrameGetUserDataArrayCount) \
    X(RwFrameGetUserDataArray, ::RwFrameGetUserDataArray)           \
    X(B3D_GetVSyncInterval, ::B3D_GetVSyncInterval)                 \
    X(B3D_MakeSubRaster, ::B3D_MakeSubRaster)                       \
    X(MC_GetDir, ::MC_GetDir)                                       \
    X(MC_MkDir, ::MC_MkDir)                                         \
    X(MC_Delete, ::MC_Delete)                                       \
    X(MC_Write, ::MC_Write)                                         \
    X(MC_Read, ::MC_Read)                                           \
    X(sceCdReadClock, ::sceCdReadClock)                             \
    X(SYS_SetValResetKyokaFlag, ::SYS_SetValResetKyokaFlag)         \
    X(GAME_PlayTimeCountStop, ::GAME_PlayTimeCountStop)             \
    X(GAME_PlayTimeCountStart, ::GAME_PlayTimeCountStart)           \
    X(MC_InitSLSize, ::MC_InitSLSize)                               \
    X(MC_GetInfo, ::MC_GetInfo)                                     \
    X(MC_CheckConnect, ::MC_CheckConnect)                           \
    X(MC_Format, ::MC_Format)                                       \
    X(MC_SetPort, ::MC_SetPort)                                     \
    X(MC_SetSlot, ::MC_SetSlot)                                     \
    X(MC_GetPort, ::MC_GetPort)                                     \
    X(MC_GetSLSize, ::MC_GetSLSize)                                 \
    X(SND_SetEffect, ::SND_SetEffect)                               \
    X(SND_StopAllSE, ::SND_StopAllSE)                               \
    X(SYS_RgstDLL, ::SYS_RgstDLL)                                   \
    X(SYS_IsReadyDLL, ::SYS_IsReadyDLL)                             \
    X(SYS_DelDLL, ::SYS_DelDLL)                                     \
    X(EvtSet_EvtFunc, ::EvtSet_EvtFunc)                             \
    X(B3D_CameraResetAnimPos, ::B3D_CameraResetAnimPos)             \
    X(B3D_WorldToScreenPos, ::B3D_WorldToScreenPos)                 \
    X(B3D_ModelSetNodeAlpha, ::B3D_ModelSetNodeAlpha)               \
    X(SNDDRV_GetFileId, ::SNDDRV_GetFileId)                         \
    X(SNDDRV_FadeOut, ::SNDDRV_FadeOut)                             \
    X(acosf, libc::acosf)                                           \
    X(SYS_GetVsyncCnt, ::SYS_GetVsyncCnt)                           \
    X(SND_AllStopChk, ::SND_AllStopChk)                             \
    X(DISC_SetChannel, ::DISC_SetChannel)                           \
    X(FIFO_Reset, ::FIFO_Reset)                                     \
    X(MOVIE_PlayStart, ::MOVIE_PlayStart)                           \
    X(MOVIE_GetStat, ::MOVIE_GetStat)                               \
    X(MOVIE_Stop, ::MOVIE_Stop)                                     \
    X(EVTHI_StartEvent, ::EVTHI_StartEvent)                         \
    X(EVTHI_RestartEvent, ::EVTHI_RestartEvent)                     \
    X(EVTHI_EventMain, ::EVTHI_EventMain)

// Each row of DLL_MAIN_CALLS becomes one Callee member here, in the order of the rows, so a
// function is added to the table by adding a row and not by editing the struct. The row's first
// argument is the member's name, which callers write out: vsync_cnt in window_records.h reads the
// SYS_GetVsyncCnt member and sound reads SNDDRV_StartSound. Two rows with the same name would
// declare a member twice and fail to compile, and removing a row breaks the build of whatever
// still names it. The members have no initialisers, so the values must come from where the tables
// are defined.
struct DllMainCalls {
// This expansion uses only the name and drops the second argument, so the struct holds no trace of
// the defaults. The row for tan, whose default is libc::tan, becomes just a Callee member called
// tan, and the row for B3D_CreateCamera becomes a member of that name although its default is
// called dll_main_create_camera. The parameter must still be there, because every row passes two
// arguments and a macro taking one would not accept them. The semicolon belongs to the macro body,
// since the rows of the list have no separator between them.
#define DLL_MAIN_CALL_MEMBER(name, fn) Callee name;
    // The helper's name is passed without arguments, so it is not expanded until the list has put
    // it in place of X in each row. The first row then gives a member named
    // B3D_SetTextureDictionary and the last one named EVTHI_EventMain. No semicolon follows, as
    // each member brings its own. Each row of the list except the last has to end in a backslash;
    // a row added at the end needs one put on the row before it, or the list stops there. The
    // helper is undefined straight afterwards, so its name does not reach the files that include
    // this header.
    DLL_MAIN_CALLS(DLL_MAIN_CALL_MEMBER)
#undef DLL_MAIN_CALL_MEMBER
};
// This is the table that calls go through. The helpers in window_records.h name its member at the
// moment of the call, so an entry that has been replaced takes effect from the next call on, with
// no change to the callers. It is one object shared by the whole program: a replacement is seen by
// every overlay using that entry and stays until the entry is written again, so whoever swaps one
// for a while has to put the old value back. The line only declares the table; exactly one source
// file must define it.
extern DllMainCalls dll_main_calls;
// The second table has the same type, so every entry of the live table has a counterpart here
// under the same name, and a row added to the list appears in both. Being const, it cannot be
// changed by plain assignment, which keeps it apart from whatever is done to the live table. The
// extern matters: a const object at namespace scope is otherwise private to its source file. The
// file that defines it must see this declaration first or write extern itself, or else the other
// files will fail to link against it.
extern const DllMainCalls dll_main_call_defaults;
