// The rows of the weapon selection window: its module data (task pointer,
// hide flag, weapon ranges, list and free counts), its frame record and
// part tables, icon tables, texts and cursor part (no offsets known); and
// its work record.
#pragma once
#include "game/guest.h"

struct SubBusoWindowRows {
    Off buso_task{"weapon selection window task pointer"};
    // u8: not 0 while the window is hidden.
    Off buso_disp_off{"weapon selection window hide flag"};
    // u16[9] each: the first and the last (inclusive) item number of the
    // nine weapon ranges.
    Off buso_range_top{"weapon selection window range tops"};
    Off buso_range_end{"weapon selection window range ends"};
    // u16[983]: the listed items in list order, 0xFFFF after the last; and
    // u8[983]: each entry's free copies, 0 after the last.
    Off buso_items{"weapon selection window item list"};
    Off buso_free{"weapon selection window free counts"};
    // The frame record (WINFrame) and its two part tables.
    Off buso_frame{"weapon selection window frame record"};
    Off buso_frame_f4{"weapon selection window frame F4 parts"};
    Off buso_frame_g4{"weapon selection window frame G4 parts"};
    // The 13 list parts (1431-1443: 1433 the cursor, 1434-1443 the row
    // icons): the part-type list, three part tables and the UV table.
    Off buso_kinds{"weapon selection window part kinds"};
    Off buso_f4{"weapon selection window F4 parts"};
    Off buso_g4{"weapon selection window G4 parts"};
    Off buso_ft4{"weapon selection window FT4 parts"};
    Off buso_uv{"weapon selection window UV table"};
    // u32 per icon byte + 12: an entry of the icon texture table, whose
    // 4-byte entries hold the texture slot in their low u16.
    Off buso_icon_index{"weapon selection window icon index table"};
    Off buso_icon_tex{"weapon selection window icon textures"};
    Off buso_title{"weapon selection window title"};
    Off buso_heading{"weapon selection window heading"};
    Off buso_name_fmt{"weapon selection window name format"};
    // The cursor's part record (a G4 part).
    Off buso_cursor{"weapon selection window cursor part"};
};

// The window task's work record.
struct SelectBusoWinWork {
    static constexpr u32 SIZE = 32;
    static constexpr Field<u8> state{0};  // 0 new, 1 input, 2 drawn without input, 4 closing
    static constexpr Field<s8> fade{1};
    static constexpr Field<s8> suspended{2};
    static constexpr Field<s8> anim{3};
    static constexpr Field<s16> x{4}, y{6};
    static constexpr Field<s32> load_wait{8};
    static constexpr u32 list = 12;  // WINList
    static constexpr Field<s16> rows{12}, count{14}, prev_top{16}, top{18}, prev_cursor{20}, cursor{22};
    static constexpr Field<s32> decision{24};
    static constexpr Field<u32> camera{28};
};
