// The rows of the town selection window: its module data, tables and call words
// (no offsets known), and its work record.
#pragma once
#include "game/guest.h"

struct SubTownWindowRows {
    // u32: the window's task record, 0 without a window.
    Off town_task{"town selection window task pointer"};
    // u8[14]: the listed towns in ascending order, 255 after the last; u8[14]:
    // 1 where the town can be chosen, 0 where it is greyed out (and after the
    // last town).
    Off town_list{"town selection window town list"};
    Off town_selectable{"town selection window selectable flags"};
    // The frame description (WINFrame: a title bar and a scroll bar on prims
    // 1410-1420) and the two part-table work areas its set-up fills.
    Off town_frame{"town selection window frame record"};
    Off town_frame_f4{"town selection window frame F4 parts"};
    Off town_frame_g4{"town selection window frame G4 parts"};
    // The two-part window on prims 1421 (the cursor bar) and 1422 (the
    // picture): its part kinds, part tables and UV table; the cursor's part.
    Off town_kinds{"town selection window part kinds"};
    Off town_g4{"town selection window G4 parts"};
    Off town_ft4{"town selection window FT4 parts"};
    Off town_gt4{"town selection window GT4 parts"};
    Off town_uv{"town selection window UV table"};
    Off town_cursor_part{"town selection window cursor part"};
    // Texts: the title, the format printing a town's name, the message of the
    // stop when no town is listed; the names, 24 bytes per town number.
    Off town_title{"town selection window title"};
    Off town_name_fmt{"town selection window name format"};
    Off town_empty_msg{"town selection window empty-list message"};
    Off town_names{"town selection window town-name table"};
};

// The window task's work record (36 bytes).
struct SelectTownWinWork {
    static constexpr u32 SIZE = 36;
    static constexpr Field<u8> state{0};    // 0 new, 1 input, 2 decided or cancelled, 4 closing
    static constexpr Field<u8> picture{1};  // 0 to request, 1 read pending, 2 nothing to do
    static constexpr Field<s8> fade{2};     // 0-4
    static constexpr Field<s8> suspend{3};
    static constexpr Field<s32> counter{4};  // the cursor's colour cycle, 0-63
    static constexpr u32 list = 8;           // WINList
    static constexpr Field<s32> result{20};
    static constexpr Field<s32> request{24};  // the pending picture read, -1 none
    static constexpr Field<s32> texture{28};  // the picture's texture slot, -1 none
    static constexpr Field<s32> camera{32};
};
