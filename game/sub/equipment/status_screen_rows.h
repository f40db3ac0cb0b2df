// The rows of the status screen: its task pointer (no offsets known); and
// its work and result records.
#pragma once
#include "game/guest.h"

struct SubStatusScreenRows {
    // The screen's task record, 0 while no screen exists.
    Off StatusWinHandle{"status screen task pointer"};
};

// The screen task's work record.
struct StatusWinWork {
    static constexpr u32 SIZE = 8;
    static constexpr Field<u8> state{0};  // 0 opened, 1 input, 2 stopped, 4 closing
    static constexpr Field<u8> slot{1};   // battle slot shown, 0-5
    static constexpr Field<u8> page{2};   // 0-3
    static constexpr Field<u8> paramDisp{3};  // the parts window's parameter display, 0 or 1
    static constexpr Field<s32> result{4};    // -1 none, 2 left, 5 previous member, 6 next member
};

// What GetInfo fills.
struct StatusWinInfo {
    static constexpr u32 SIZE = 12;
    static constexpr Field<s32> result{0}, page{4}, slot{8};
};
