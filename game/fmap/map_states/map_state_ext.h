// Main-executable functions the map main state machine calls by their
// guest address (those without a known address go through
// `dll_main_calls`).
#pragma once
#include "game/fmap/events/event_ext.h"

namespace map_state_ext {
// The ones the map event system calls too.
using namespace event_ext;
constexpr u32 SWEF_FadeIn = 0x100EB8;
constexpr u32 SWEF_FadeSync = 0x100F90;
constexpr u32 SWEF_BlurParam_GetBlend = 0x101758;
}  // namespace map_state_ext
