// Main-executable functions the map main state machine calls by their
// guest address (those without a known address go through
// `dll_main_calls`).
#pragma once
#include "game/common/save/save_ext.h"
#include "game/fmap/events/event_ext.h"
#include "game/fmap/screen_effects/seff.h"

namespace map_state_ext {
// The ones the map event system calls too.
using namespace event_ext;
// The battle loaders the read-ahead jobs drive.
// The text layer's settings and number printing and the C library's
// bounded string routines, for the town's windows and the name entry.
}  // namespace map_state_ext
