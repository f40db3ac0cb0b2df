// Main-executable functions the map event system calls by their guest
// address (those without a known address go through `dll_main_calls`).
#pragma once
#include "game/guest.h"

namespace event_ext {
constexpr u32 B3D_AngleToViewWindow = 0x11BDD8;
constexpr u32 B3D_DelTexture = 0x1165C8;
constexpr u32 B3D_Get2DDrawPrim = 0x11A220;
constexpr u32 B3D_GetAnimationDuration = 0x119490;
constexpr u32 B3D_GetCamera = 0x119CD0;
constexpr u32 B3D_GetModel = 0x1178E0;
constexpr u32 B3D_GetParticle = 0x11A858;
constexpr u32 B3D_Link2DDrawPrim = 0x11A278;
constexpr u32 B3D_MatrixUpdate = 0x11B278;
constexpr u32 B3D_ModelGetFrame = 0x1188D8;
constexpr u32 B3D_SetImageTexture = 0x1159F8;
constexpr u32 B3D_UnLink2DDrawPrim = 0x11A350;
constexpr u32 DISC_GetFifoId = 0x109DD8;
constexpr u32 DISC_ReadCancel = 0x109B18;
constexpr u32 DISC_ReadEndChk = 0x1098F0;
constexpr u32 DISC_RegistReadFile = 0x1094F8;
constexpr u32 FIFO_FreeMemory = 0x126508;
constexpr u32 FIFO_GetAddress = 0x126430;
constexpr u32 FIFO_GetHandle = 0x1264B0;
constexpr u32 FIFO_OpenMemory = 0x126750;
constexpr u32 FSF_BSearchSJ_asm = 0x122020;
constexpr u32 FSF_ChangeCamera = 0x122358;
constexpr u32 FSF_FlagOn = 0x124080;
constexpr u32 FSF_Print = 0x122688;
constexpr u32 FSF_SetDispArea = 0x122C60;
constexpr u32 FSF_SetFont = 0x122BE0;
constexpr u32 FSF_SetPriority = 0x123318;
constexpr u32 LDVREK_GetVREKStat = 0x12B9A0;
constexpr u32 LDVREK_SceneSetModel = 0x12BA48;
constexpr u32 RND_Godo0 = 0x10DF40;
constexpr u32 RpHAnimIDGetIndex = 0x141E70;
constexpr u32 RpUserDataArrayGetName = 0x189838;
constexpr u32 RpUserDataArrayGetReal = 0x189868;
constexpr u32 RtQuatQueryRotate = 0x1AD978;
constexpr u32 RtQuatSetupSlerpCache = 0x1AE008;
constexpr u32 RwFrameGetLTM = 0x1BA9D8;
constexpr u32 RwFrameRotate = 0x1BA2A8;
constexpr u32 RwFrameTranslate = 0x1BA228;
constexpr u32 RwFrameUpdateObjects = 0x1BAA18;
constexpr u32 SNDDRV_GetStat = 0x1103A0;
constexpr u32 SNDDRV_StartSound = 0x110200;
constexpr u32 SNDDRV_StopSound = 0x110460;
constexpr u32 SYS_DelTask = 0x10F468;
constexpr u32 SYS_GetVsyncVal = 0x10F168;
constexpr u32 SYS_RgstTask = 0x10F330;
constexpr u32 cosf = 0x135608;
constexpr u32 memset = 0x26D084;
constexpr u32 strcmp = 0x26D26C;
constexpr u32 strcpy = 0x26D3B8;
}  // namespace event_ext
