// Main-executable functions the map screens call by their guest address.
#pragma once
#include "game/guest.h"

namespace map_screen_ext {
constexpr u32 B3D_GetCamera = 0x119CD0;
constexpr u32 B3D_GetModel = 0x1178E0;
constexpr u32 B3D_ModelSetMaterialAlpha = 0x118598;
constexpr u32 B3D_TransformGeometryTextureUV = 0x118470;
}  // namespace map_screen_ext
