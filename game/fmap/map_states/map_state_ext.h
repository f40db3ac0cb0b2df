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
constexpr u32 LDBA_SetBtlAnm = 0x129590;
constexpr u32 LDBA_LoadCancel = 0x1295E8;
constexpr u32 LDBA_IsEnd = 0x1296E0;
constexpr u32 LDBE_SetBtlEff = 0x129930;
constexpr u32 LDBE_LoadCancel = 0x129970;
constexpr u32 LDBE_IsEnd = 0x129AB0;
constexpr u32 LDVREK_SetModel = 0x129E78;
constexpr u32 LDVREK_LoadCancel = 0x12B8E8;
constexpr u32 SLC_StartLoadBg = 0x12E2D0;
constexpr u32 SLC_LoadIsEndBg = 0x12E508;
constexpr u32 SLC_CancelLoadBg = 0x12E518;
constexpr u32 SLC_StartLoadCamera = 0x12E738;
constexpr u32 SLC_LoadIsEndCamera = 0x12EA90;
constexpr u32 SLC_CancelLoadCamera = 0x12EAB0;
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
constexpr u32 SWEF_FadeIn = 0x100EB8;
constexpr u32 SWEF_BlurParam_GetBlend = 0x101758;
constexpr u32 SWEF_FadeOut = 0x100F28;
// The text layer's settings and number printing and the C library's
// bounded string routines, for the town's windows and the name entry.
constexpr u32 FSF_SetCanning = 0x1232A0;
constexpr u32 FSF_SetColor = 0x123458;
constexpr u32 FSF_PrintNum = 0x1229B0;
constexpr u32 FSF_SetRegion = 0x123268;
constexpr u32 FSF_SetTiming = 0x123330;
constexpr u32 strncmp = 0x26D7D0;
constexpr u32 strncpy = 0x26D998;
using rw_seff_ext::SWEF_BlurMake;
using rw_seff_ext::SWEF_BlurStart;
using rw_seff_ext::SWEF_BlurStop;
using save_ext::FSF_FlagOff;
}  // namespace map_state_ext
