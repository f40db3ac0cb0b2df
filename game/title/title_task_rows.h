// The rows of the title screen task: its module data, tables, texts and
// call words.
#pragma once
#include "game/guest.h"

struct TitleTaskRows {
    Off TitleTaskHandle{"title task pointer"};  // 0 while no title task exists
};

// The title task's work area.
struct TitleTaskWork {
    static constexpr u32 SIZE = 40;
    static constexpr Field<u32> step{0};      // 0..24, and the new game's data wait
    static constexpr Field<u32> after{4};     // the step entered once the awaited fade has ended
    static constexpr Field<u32> request{8};   // the picture file's read request, read back as its low byte
    static constexpr Field<s32> frames{12};   // frame counter of the timed steps
    static constexpr Field<u32> cursor{16};   // menu line: 0 load a saved game, 1 new game
    static constexpr Field<u32> slot{20};     // movie slot
    static constexpr Field<u8> quick{36};     // non-zero: no card check and no logos
    static constexpr Field<s8> newGame{37};   // 1 once the hero's name has been decided
};

