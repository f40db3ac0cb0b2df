// Main-executable functions the map screens call by their guest address.
#pragma once
#include "game/guest.h"

namespace map_screen_ext {
constexpr u32 SYS_RgstTask = 0x10F330, SYS_DelTask = 0x10F468;
constexpr u32 B3D_GetModel = 0x1178E0, B3D_GetCamera = 0x119CD0, B3D_UnLink2DDrawPrim = 0x11A350;
constexpr u32 B3D_DelTexture = 0x1165C8, B3D_ModelSetMaterialAlpha = 0x118598, B3D_MatrixUpdate = 0x11B278;
}  // namespace map_screen_ext
