// The rows of the modification-level window: its module data, tables and call words
// (no offsets known).
#pragma once
#include "game/guest.h"

struct SubKaizoLvWindowRows {
    Off kaizo_task{"modification-level window task pointer"};
    // The frame description record (WINFrame) and its two part tables,
    // which the frame's set-up fills.
    Off kaizo_frame{"modification-level window frame record"};
    Off kaizo_frame_f4{"modification-level window frame F4 parts"};
    Off kaizo_frame_g4{"modification-level window frame G4 parts"};
    // The 49 panel parts: the part-type list, the UV table and the flat and
    // flat textured part tables. Parts 25-48 (prims 651-674) are the pips,
    // three rows of eight.
    Off kaizo_kinds{"modification-level window panel part kinds"};
    Off kaizo_uv{"modification-level window panel UV table"};
    Off kaizo_f4{"modification-level window panel F4 parts"};
    Off kaizo_ft4{"modification-level window panel FT4 parts"};
    Off kaizo_title{"modification-level window title text"};
    // One label per level row, in the order of the level bytes.
    Off kaizo_label0{"modification-level window first row label"};
    Off kaizo_label1{"modification-level window second row label"};
    Off kaizo_label2{"modification-level window third row label"};
};

// The window task's work record.
struct KaizoLvInfoWinWork {
    static constexpr u32 SIZE = 24;
    static constexpr Field<u8> state{0};  // 0 new, 2 shown, 4 closing
    static constexpr Field<s8> fade{1};   // 0-4
    static constexpr Field<s8> suspend{2};
    static constexpr Field<s32> unit{4};  // 0+: a character's unit; below 0: stocked unit ~unit
    static constexpr Field<s32> x{8}, y{12};
    static constexpr Field<u32> camera{16};
    static constexpr Field<u32> pri{20};  // the prims'; the texts take one more
};
