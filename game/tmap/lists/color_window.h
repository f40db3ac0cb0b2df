// The colour window: the eleven colour areas of one unit with the colour
// set for each, and a twelfth row for all areas at once.
#pragma once
#include "game/guest.h"

// The work of the colour window's task.
struct ColorWindowWork {
    static constexpr u32 SIZE = 20, AREAS = 11, ROWS = 12;
    static constexpr u8 NO_AREA = 0xFF;
    static constexpr Field<u8> colour{0};    // [12]: areas 0..10 (NO_AREA a missing one), the all-areas row 0
    static constexpr Field<u8> msgShown{12}; // 1 while the refusal message is up
    static constexpr Field<u8> checkReq{13}; // 1: the pilot's lock is checked on the next run
    static constexpr Field<s32> unit{16};    // 0..10 a party unit, ~k stock unit k
};
