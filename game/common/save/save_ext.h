// Main-executable functions the save and load code calls by their guest
// address (those without a known address go through `dll_main_calls`).
#pragma once
#include "game/guest.h"

namespace save_ext {
constexpr u32 B3D_DelTexture = 0x1165C8;
constexpr u32 B3D_Get2DDrawPrim = 0x11A220;
constexpr u32 B3D_Link2DDrawPrim = 0x11A278;
constexpr u32 B3D_SetImageTexture = 0x1159F8;
constexpr u32 B3D_UnLink2DDrawPrim = 0x11A350;
constexpr u32 DISC_GetFifoId = 0x109DD8;
constexpr u32 DISC_ReadEndChk = 0x1098F0;
constexpr u32 DISC_RegistReadFile = 0x1094F8;
constexpr u32 FIFO_GetAddress = 0x126430;
constexpr u32 FIFO_GetHandle = 0x1264B0;
constexpr u32 FIFO_OpenMemory = 0x126750;
constexpr u32 FSF_FlagOn = 0x124080;
constexpr u32 FSF_MoveFocus = 0x122D40;
constexpr u32 FSF_Print = 0x122688;
constexpr u32 FSF_SetDispArea = 0x122C60;
constexpr u32 FSF_SetFont = 0x122BE0;
constexpr u32 FSF_SetFontColor = 0x123198;
constexpr u32 FSF_SetPriority = 0x123318;
constexpr u32 SNDDRV_StartSound = 0x110200;
constexpr u32 SYS_DelTask = 0x10F468;
constexpr u32 SYS_RgstTask = 0x10F330;
constexpr u32 memset = 0x26D084;
constexpr u32 strcpy = 0x26D3B8;
constexpr u32 strcat = 0x26D13C;
constexpr u32 strncmp = 0x26D7D0;
constexpr u32 sprintf = 0x26F108;
constexpr u32 FSF_FlagOff = 0x124098;
constexpr u32 FSF_SetLineSpace = 0x123288;
}  // namespace save_ext
