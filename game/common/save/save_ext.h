// Main-executable functions the save and load code calls by their guest
// address (those without a known address go through `dll_main_calls`).
#pragma once
#include "game/fmap/events/event_ext.h"

namespace save_ext {
// The ones the map modules call too.
using namespace event_ext;
constexpr u32 strcat = 0x26D13C;
constexpr u32 strncmp = 0x26D7D0;
constexpr u32 sprintf = 0x26F108;
constexpr u32 FSF_FlagOff = 0x124098;
constexpr u32 FSF_SetLineSpace = 0x123288;
}  // namespace save_ext
