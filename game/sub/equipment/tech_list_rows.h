// The rows of the technique selection list window: its module data, tables, texts and call
// words (no offsets known); and its task work record.
#pragma once
#include "game/guest.h"

struct SubTechListRows {
    Off techw_task{"technique list window task pointer"};
    // u16[28]: the listed technique numbers (0xFFFF an empty cell); s8[28]
    // beside it: 0 when the cell's technique can be used now, else -1.
    Off techw_list{"technique list window technique list"};
    Off techw_use{"technique list window use flags"};
    // The list frame's description (WINFrame) and its two part tables.
    Off techw_frame{"technique list window frame record"};
    Off techw_frame_f4{"technique list window frame F4 parts"};
    Off techw_frame_g4{"technique list window frame G4 parts"};
    // The five screen decoration parts (prims 1145-1149): the part-type
    // list, the part tables and the UV table.
    Off techw_deco_kinds{"technique list window decoration part kinds"};
    Off techw_deco_f4{"technique list window decoration F4 parts"};
    Off techw_deco_g4{"technique list window decoration G4 parts"};
    Off techw_deco_ft4{"technique list window decoration FT4 parts"};
    Off techw_deco_gt4{"technique list window decoration GT4 parts"};
    Off techw_deco_uv{"technique list window decoration UV table"};
    // The cursor's gouraud part (a WING4Part) and its part-type list.
    Off techw_cursor{"technique list window cursor part"};
    Off techw_cursor_kinds{"technique list window cursor part kinds"};
    Off techw_title{"technique list window title"};
    Off techw_name_fmt{"technique list window name format"};
};

// The window task's work record.
struct SelectTechWinWork {
    static constexpr u32 SIZE = 32;
    static constexpr Field<u8> state{0};  // 0 opened, 1 input, 2 decided, 4 closing
    static constexpr Field<s8> fade{1};   // 0-4
    static constexpr Field<s8> suspended{2};
    static constexpr Field<s8> anim{3};   // cursor pulse 0-63, held at 32 while suspended
    static constexpr Field<u8> slot{4};       // battle slot shown
    static constexpr Field<u8> requested{5};  // battle slot asked for by ChangeChara
    static constexpr Field<u8> spare{6};      // cleared at open
    static constexpr Field<u8> members{7};    // occupied front-line and escort slots at open
    static constexpr u32 list = 8;            // WINList
    static constexpr Field<s16> rows{8}, total{10}, prevTop{12}, top{14}, prevCursor{16}, cursor{18};
    static constexpr Field<s32> result{20};  // -1 none, 1 chosen, 2 cancelled, 5/6 previous/next member
    static constexpr Field<s32> count{24};   // list entries (20 at least)
    static constexpr Field<u32> camera{28};
};

// What SUBGAMEN_SelectTechWinGetInfo writes.
struct SelectTechWinInfo {
    static constexpr Field<s32> result{0};
    static constexpr Field<u32> tech{4};    // the cell's technique, 0xFFFF an empty one
    static constexpr Field<s32> column{8};  // 0 left, 1 right
    static constexpr u32 SIZE = 12;
};
