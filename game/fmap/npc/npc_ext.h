// Main-executable functions the NPC code calls by their guest address.
#pragma once
#include "game/guest.h"

namespace npc_ext {
constexpr u32 sinf = 0x1356F0;
constexpr u32 B3D_GetAnimationDuration = 0x119490;
}  // namespace npc_ext
