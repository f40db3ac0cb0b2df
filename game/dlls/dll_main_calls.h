// The main executable's functions that overlay code calls and whose guest
// addresses are not known: one table for every overlay, each entry the
// translated function called directly (see game/call_tables.h). A test puts
// the address of a fake, or a function of its own, in an entry's place.
#pragma once
#include "game/call_tables.h"

// X(name, default): one entry a line.
#define DLL_MAIN_CALLS(X)                                   \
    X(B3D_SetTextureDictionary, ::B3D_SetTextureDictionary) \
    X(B3D_DelTextureDictionary, ::B3D_DelTextureDictionary) \
    X(B3D_SetAnimation, ::B3D_SetAnimation)                 \
    X(B3D_DelAnimation, ::B3D_DelAnimation)                 \
    X(B3D_DelDMorphAnim, ::B3D_DelDMorphAnim)               \
    X(B3D_SetParticle, ::B3D_SetParticle)                   \
    X(B3D_DelParticle, ::B3D_DelParticle)                   \
    X(B3D_ParticleSetScale, ::B3D_ParticleSetScale)         \
    X(DISC_CancelChk, ::DISC_CancelChk)                     \
    X(FIFO_GetSize, ::FIFO_GetSize)                         \
    X(B3D_ParticleSetNodeDisp, ::B3D_ParticleSetNodeDisp)   \
    X(B3D_SetModel, ::B3D_SetModel)                         \
    X(B3D_DelModel, ::B3D_DelModel)                         \
    X(B3D_ModelSetNodeDisp, ::B3D_ModelSetNodeDisp)         \
    X(B3D_ModelGetLTM, ::B3D_ModelGetLTM)                   \
    X(RwMatrixCreate, ::RwMatrixCreate)                     \
    X(RwMatrixDestroy, ::RwMatrixDestroy)                   \
    X(B3D_CreateCamera, dll_main_create_camera)             \
    X(B3D_DelCamera, dll_main_del_camera)                   \
    X(B3D_MakeNullTexture, ::B3D_MakeNullTexture)           \
    X(SNDDRV_StopSound, ::SNDDRV_StopSound)                 \
    X(EvtGetHairetsu, ::EvtGetHairetsu)                     \
    X(EvtGetHensu, ::EvtGetHensu)

struct DllMainCalls {
#define DLL_MAIN_CALL_MEMBER(name, fn) Callee name;
    DLL_MAIN_CALLS(DLL_MAIN_CALL_MEMBER)
#undef DLL_MAIN_CALL_MEMBER
};
extern DllMainCalls dll_main_calls;
extern const DllMainCalls dll_main_call_defaults;
