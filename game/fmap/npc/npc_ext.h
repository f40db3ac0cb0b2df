// Main-executable functions the NPC and object code calls by their guest
// address.
#pragma once
#include "game/guest.h"

namespace npc_ext {
constexpr u32 B3D_GetModel = 0x1178E0;
constexpr u32 B3D_GetParticle = 0x11A858;
constexpr u32 LDVREK_SceneSetModel = 0x12BA48;
}  // namespace npc_ext
