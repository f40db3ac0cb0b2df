// Main-executable functions the map screens call by their guest address.
#pragma once
#include "game/guest.h"

namespace map_screen_ext {
constexpr u32 B3D_GetCamera = 0x119CD0;
constexpr u32 B3D_Get2DDrawPrim = 0x11A220;
constexpr u32 B3D_Link2DDrawPrim = 0x11A278;
constexpr u32 B3D_UnLink2DDrawPrim = 0x11A350;
constexpr u32 B3D_DelTexture = 0x1165C8;
constexpr u32 SYS_RgstTask = 0x10F330;
constexpr u32 SYS_DelTask = 0x10F468;
constexpr u32 SNDDRV_StartSound = 0x110200;
}  // namespace map_screen_ext
