// The rows of the play-time and money panel: its module data, tables, texts and call
// words (no offsets known).
#pragma once
#include "game/guest.h"

struct SubTimePanelRows {
    // The panel task's record (0 while no panel exists).
    Off TimePanelHandle{"play-time panel task pointer"};
    // The 18 parts: the part-type list, the texture rectangles (10-byte
    // entries; entry d + 1 is the picture of digit d) and the flat, flat
    // textured and gouraud textured part tables.
    Off time_kinds{"play-time panel part kinds"};
    Off time_uv{"play-time panel UV table"};
    Off time_f4{"play-time panel F4 parts"};
    Off time_ft4{"play-time panel FT4 parts"};
    Off time_gt4{"play-time panel GT4 parts"};
    Off time_label{"play-time panel label text"};
    // The stop's message when no task can be registered.
    Off time_error{"play-time panel task error text"};
};

// The panel task's work record.
struct TimePanelWork {
    static constexpr u32 SIZE = 12;
    static constexpr Field<u8> state{0};  // 0 to be laid out, 2 running, 4 close requested
    static constexpr Field<s8> fade{1};   // 4 at open; the panel is always drawn at full brightness
    static constexpr Field<u8> spare{2};  // 0 at open
    static constexpr Field<s32> suspend{4};
    static constexpr Field<s32> camera{8};
};
