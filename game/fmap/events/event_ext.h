// Main-executable functions the map event system calls by their guest
// address (those without a known address go through `dll_main_calls`).
#pragma once
#include "game/fmap/map_screens/map_screen_ext.h"

namespace event_ext {
// The ones the map screens call too.
using namespace map_screen_ext;
constexpr u32 B3D_AngleToViewWindow = 0x11BDD8;
constexpr u32 B3D_GetAnimationDuration = 0x119490;
constexpr u32 B3D_GetParticle = 0x11A858;
constexpr u32 B3D_ModelGetFrame = 0x1188D8;
constexpr u32 DISC_ReadCancel = 0x109B18;
constexpr u32 FIFO_FreeMemory = 0x126508;
constexpr u32 FSF_BSearchSJ_asm = 0x122020;
constexpr u32 FSF_FlagOn = 0x124080;
constexpr u32 LDVREK_GetVREKStat = 0x12B9A0;
constexpr u32 LDVREK_SceneSetModel = 0x12BA48;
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
constexpr u32 SNDDRV_StopSound = 0x110460;
constexpr u32 SYS_GetVsyncVal = 0x10F168;
constexpr u32 cosf = 0x135608;
constexpr u32 memset = 0x26D084;
constexpr u32 strcpy = 0x26D3B8;
}  // namespace event_ext
