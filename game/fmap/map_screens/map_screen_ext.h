// Main-executable functions the map screens call by their guest address.
#pragma once
#include "game/guest.h"

namespace map_screen_ext {
constexpr u32 B3D_DelTexture = 0x1165C8;
constexpr u32 B3D_Get2DDrawPrim = 0x11A220;
constexpr u32 B3D_GetCamera = 0x119CD0;
constexpr u32 B3D_GetModel = 0x1178E0;
constexpr u32 B3D_Link2DDrawPrim = 0x11A278;
constexpr u32 B3D_MatrixUpdate = 0x11B278;
constexpr u32 B3D_ModelSetMaterialAlpha = 0x118598;
constexpr u32 B3D_SetImageTexture = 0x1159F8;
constexpr u32 B3D_TransformGeometryTextureUV = 0x118470;
constexpr u32 B3D_UnLink2DDrawPrim = 0x11A350;
constexpr u32 DISC_GetFifoId = 0x109DD8;
constexpr u32 DISC_ReadEndChk = 0x1098F0;
constexpr u32 DISC_RegistReadFile = 0x1094F8;
constexpr u32 FIFO_GetAddress = 0x126430;
constexpr u32 FIFO_GetHandle = 0x1264B0;
constexpr u32 FIFO_OpenMemory = 0x126750;
constexpr u32 FSF_ChangeCamera = 0x122358;
constexpr u32 FSF_MoveFocus = 0x122D40;
constexpr u32 FSF_Print = 0x122688;
constexpr u32 FSF_SetDispArea = 0x122C60;
constexpr u32 FSF_SetFont = 0x122BE0;
constexpr u32 FSF_SetFontColor = 0x123198;
constexpr u32 FSF_SetPriority = 0x123318;
constexpr u32 RND_Godo0 = 0x10DF40;
constexpr u32 SNDDRV_StartSound = 0x110200;
constexpr u32 SYS_DelTask = 0x10F468;
constexpr u32 SYS_RgstTask = 0x10F330;
constexpr u32 strcmp = 0x26D26C;
constexpr u32 strlen = 0x26D4D0;
}  // namespace map_screen_ext
