// The confirmation window's task work.
#pragma once
#include "game/guest.h"

// 24 bytes; the task registration leaves them as they were.
struct Kakunin2Work {
    static constexpr u32 SIZE = 24;
    static constexpr Field<u32> frame{0};    // the frame's task record
    static constexpr Field<s32> kind{4};     // row of the per-kind tables
    static constexpr Field<s32> cursor{8};   // 0 the first choice, 1 the second
    static constexpr Field<s32> state{12};   // 3 opened, 1 waiting, 2 answered, 0 closing
    static constexpr Field<s32> pressed{16}; // 1 decided, 0 cancelled
    static constexpr Field<s32> rising{20};  // the cursor bar's blink direction
};
