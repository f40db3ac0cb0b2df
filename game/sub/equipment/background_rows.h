// The rows of the sub-menu background: its module data, tables, texts and call
// words (no offsets known).
#pragma once
#include "game/guest.h"

struct SubBackgroundRows {
    // The background task's record (0 while no background exists).
    Off SubBGHandle{"sub-menu background task pointer"};
    // The two parts covering the screen: the part-type list, the texture
    // rectangles and the flat and gouraud textured part tables.
    Off bg_kinds{"sub-menu background part kinds"};
    Off bg_uv{"sub-menu background UV table"};
    Off bg_f4{"sub-menu background F4 parts"};
    Off bg_gt4{"sub-menu background GT4 parts"};
    // The stop's message when no task can be registered.
    Off bg_error{"sub-menu background task error text"};
};

// The background task's work record.
struct SubBGWork {
    static constexpr u32 SIZE = 8;
    static constexpr Field<u8> state{0};  // 0 to be drawn, 2 drawn, 4 close requested
    static constexpr Field<s32> camera{4};
};
