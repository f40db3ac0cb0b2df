// MC_: the game's memory-card layer over the console's card library.
#pragma once
#include "game/guest.h"

constexpr Global<u32> MC_WriteChunk{0x3CAB94};
constexpr Global<u32> MC_ReadChunk{0x3CAB98};
constexpr Global<s32> MC_Port{0x3CAB9C};
constexpr Global<s32> MC_Slot{0x3CABA0};
constexpr Global<s32> MC_Fd{0x3CABA4};
constexpr Global<u32> MC_DoneSize{0x3CABA8};
constexpr Global<u32> MC_SLSize{0x3CABAC};

// One state word an operation.
constexpr Global<s32> MC_GetInfoState{0x285BE8};
constexpr Global<s32> MC_CheckConnectState{0x285BEC};
constexpr Global<s32> MC_GetDirState{0x285BF0};
constexpr Global<s32> MC_FormatState{0x285BF4};
constexpr Global<s32> MC_MkDirState{0x285BF8};
constexpr Global<s32> MC_DeleteState{0x285BFC};
constexpr Global<s32> MC_SetFileInfoState{0x285C00};
constexpr Global<s32> MC_WriteState{0x285C04};
constexpr Global<s32> MC_ReadState{0x285C08};

void MC_Init(EeCtx* c);
void MC_SetPort(EeCtx* c);        // (port)
void MC_SetSlot(EeCtx* c);        // (slot)
void MC_GetPort(EeCtx* c);
void MC_GetSlot(EeCtx* c);
void MC_InitSLSize(EeCtx* c);
void MC_GetSLSize(EeCtx* c);
// Polled operations: 0 not finished, 1 (or a count) done, negative failed.
void MC_GetInfo(EeCtx* c);        // (type*, free clusters*, format*)
void MC_CheckConnect(EeCtx* c);
void MC_GetDir(EeCtx* c);         // (path, maximum entries, entry table)
void MC_Format(EeCtx* c);
void MC_MkDir(EeCtx* c);          // (path)
void MC_Delete(EeCtx* c);         // (path)
void MC_SetFileInfo(EeCtx* c);    // (path, information, flags)
void MC_Write(EeCtx* c);          // (path, buffer, size)
void MC_Read(EeCtx* c);           // (path, buffer, size)
