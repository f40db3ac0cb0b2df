// Main-executable functions the map event system calls by their guest
// address (those without a known address go through `dll_main_calls`).
#pragma once
#include "game/fmap/map_screens/map_screen_ext.h"

namespace event_ext {
// The ones the map screens call too.
using namespace map_screen_ext;
}  // namespace event_ext
