// Main-executable functions the map main state machine calls by their
// guest address (those without a known address go through
// `dll_main_calls`).
#pragma once
#include "game/fmap/events/event_ext.h"
#include "game/fmap/screen_effects/seff.h"

namespace map_state_ext {
// The ones the map event system calls too.
using namespace event_ext;
constexpr u32 SWEF_FadeIn = 0x100EB8;
constexpr u32 SWEF_FadeOut = 0x100F28;
constexpr u32 SWEF_FadeSync = 0x100F90;
using rw_seff_ext::SWEF_BlurMake;
using rw_seff_ext::SWEF_BlurStart;
using rw_seff_ext::SWEF_BlurStop;
}  // namespace map_state_ext
