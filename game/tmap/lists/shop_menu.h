// The shop menu's task work: the rows it shows, their entries and whether
// each may be chosen, the cursor and the decision.
#pragma once
#include "game/guest.h"

struct ShopMenuWork {
    static constexpr u32 SIZE = 24, ROWS = 6;
    static constexpr u8 NO_ENTRY = 0xFF;
    static constexpr Field<u8> state{0};   // 3 opened, 1 active, 2 decided or suspended
    static constexpr Field<u8> kind{1};    // the menu kind picking the tables' rows
    static constexpr Field<u8> camera{2};  // a copy; the task uses the frame's
    static constexpr Field<s8> cursor{3};  // row 0 .. rows - 1
    static constexpr Field<u8> rows{4};    // 0 .. 6
    static constexpr Field<u8> entry{5};   // [6]: entry index shown in each row, NO_ENTRY past the rows
    static constexpr Field<u8> enabled{11};  // [6]: 1 the row may be chosen
    static constexpr Field<u8> button{17};   // 1 decide, 0 cancel
    static constexpr Field<s32> facility{20};  // the shop or inn number the town rules take
};
