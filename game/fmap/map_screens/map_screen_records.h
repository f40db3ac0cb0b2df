// The records of the map screens: the work areas of their tasks and the
// rows of their tables. Each lists its fields in offset order.
#pragma once
#include "game/guest.h"

// The full-screen field map task's work, 12 bytes (from the task heap,
// uncleared).
struct GM_BigFGMapWork {
    static constexpr u32 SIZE = 12;
    static constexpr Field<u8> state{0};       // 0 set-up .. 5 finished
    static constexpr Field<u8> blink{1};       // 1: the mark blinks
    static constexpr Field<s8> jotai{2};       // reported: 0 opened, 1 set up, 2 input on, 4 finished
    static constexpr Field<s8> blinkCount{3};  // 0..19
    static constexpr Field<s32> texture{4};    // the window's display rectangle
};

// The corner field map task's work, 12 bytes (from the task heap, uncleared).
struct GM_SmallFGMapWork {
    static constexpr u32 SIZE = 12;
    static constexpr Field<u8> state{0};  // 0 set-up, 1 running
    static constexpr Field<u8> kept{1};   // a copy of a module byte, never read
    static constexpr Field<u8> zero{2};
    static constexpr Field<s32> texture{4};
};

// A place marker row of the field map's layout A: its position and the
// position of its second copy (x2 = -1.0: none), 16 bytes.
struct GM_FGMapMarkRowA {
    static constexpr u32 SIZE = 16, COUNT = 27;
    static constexpr Field<float> x1{0}, z1{4}, x2{8}, z2{12};
};
// A place marker row of layout B, 8 bytes.
struct GM_FGMapMarkRowB {
    static constexpr u32 SIZE = 8, COUNT = 27;
    static constexpr Field<float> x{0}, z{4};
};
