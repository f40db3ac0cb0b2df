// Main-executable functions the map screens call by their guest address.
#pragma once
#include "game/guest.h"

namespace map_screen_ext {
}  // namespace map_screen_ext
