// The top-level game task: the boot states that load what the whole game
// needs, then the mode switching, one overlay per mode, started and polled
// through the executable's call slots that the overlay linker patches; and
// the play-time count after every step.
#pragma once
#include "game/guest.h"
#include "game/main/core/glb_data.h"
#include "game/main/core/sys_dllbuf.h"

// GAME_MainWork, the task's 64-byte work area.
struct GAME_MainWork {
    static constexpr Field<u8> stat{0x0};
    static constexpr Field<s16> readId{0x2};
    static constexpr Field<u32> dllNo{0x4};
    static constexpr u32 fileInfo = 0x8;  // 56 bytes: the overlay file table from disc file 11
};
constexpr u32 GAME_MAIN_STATES = 27;

// GAME_ModeNow and GAME_ModeNext are fields of the global data (glb_data.h).
constexpr Global<u32> GAME_ModeDllTbl{0x285720};
constexpr Global<u8> GAME_ModeStatTbl{0x285740};
constexpr Global<u8> GAME_TitleFlag{0x285747};
constexpr Global<u32> GAME_HandleTbl{0x5167F0};  // [79]
constexpr u32 GAME_HANDLES = 79;
constexpr u32 GAME_TexPairSecond = 0x516808;     // the second handle of each of the six pairs

// Play time: GAME_PlayTimeFlag, GAME_PlayTimeStart (the mark) and
// GAME_PlayTimeLast are in sys_dllbuf.h, the count itself (GlbPlayHour,
// GlbPlayMin, GlbPlaySec) in the global data.
constexpr Global<u32> GAME_PlayTimeRest{0x3C9B10};

// The call slots into the overlays: jump-and-link words of the executable.
constexpr u32 GAME_SLOT_BOOT_1 = 0x1006E0, GAME_SLOT_BOOT_2 = 0x1006E8, GAME_SLOT_BOOT_END = 0x1006FC,
              GAME_SLOT_BOOT_CLOSE = 0x10070C, GAME_SLOT_BOOT_CLOSE_2 = 0x100718;
constexpr u32 GAME_SLOT_TITLE_START = 0x10078C, GAME_SLOT_TITLE_END = 0x1007A8;
// States 14 to 19: the start call; states 21 to 26: the end check.
constexpr u32 GAME_SLOT_START[6] = {0x10080C, 0x10084C, 0x10088C, 0x1008CC, 0x10090C, 0x100958};
constexpr u32 GAME_SLOT_END[6] = {0x100820, 0x100860, 0x1008A0, 0x1008E0, 0x100920, 0x10096C};

void GAME_Main(EeCtx* c);                 // (task record)
void GAME_PlayTimeCountStart(EeCtx* c);
