// Main-executable functions the map main state machine calls by their
// guest address (those without a known address go through
// `dll_main_calls`).
#pragma once
#include "game/fmap/events/event_ext.h"

namespace map_state_ext {
// The ones the map event system calls too.
using namespace event_ext;
constexpr u32 LDBA_TaskClose = 0x129560;
constexpr u32 LDBA_TaskStart = 0x129518;
constexpr u32 LDBE_TaskClose = 0x129900;
constexpr u32 LDBE_TaskStart = 0x1298B8;
constexpr u32 LDVREK_TaskClose = 0x129E50;
constexpr u32 LDVREK_TaskStart = 0x129DE0;
constexpr u32 SLC_InitLoadBg = 0x12E2A0;
constexpr u32 SLC_InitLoadCamera = 0x12E708;
constexpr u32 SWEF_BlurRemove = 0x1011A8;
constexpr u32 SWEF_FadeCancel = 0x101038;
constexpr u32 SWEF_FadeSync = 0x100F90;
constexpr u32 SWEF_SwEffectBoot = 0x100B58;
constexpr u32 SWEF_SwEffectState = 0x100C10;
}  // namespace map_state_ext
