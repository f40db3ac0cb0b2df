// Main-executable functions the NPC, event and field-effect code calls by
// their guest address.
#pragma once
#include "game/guest.h"

namespace npc_ext {
}  // namespace npc_ext
