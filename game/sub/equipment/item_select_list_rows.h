// The rows of the item selection list window: its task pointer, hide flag
// and row arrays, its frame record, part tables, icon tables and texts (no
// offsets known); and its work and result records.
#pragma once
#include "game/guest.h"

struct SubItemSelectListRows {
    Off SelectItemWinHandle{"item selection list task pointer"};
    // u8: not 0 while the window is hidden.
    Off SelectItemWinDispOffFlag{"item selection list hide flag"};
    // One entry per list cell, 983 each: u16 item (0xFFFF after the last),
    // u8 free count shown (0 after the last), s8 use check (0 usable now,
    // -1 not, also after the last).
    Off SelectItemList{"item selection list items"};
    Off SelectItemCount{"item selection list counts"};
    Off SelectItemUse{"item selection list use checks"};
    // The title-and-scroll-bar frame (WINFrame) and its two part tables.
    Off sitem_frame{"item selection list frame record"};
    Off sitem_frame_f4{"item selection list frame F4 parts"};
    Off sitem_frame_g4{"item selection list frame G4 parts"};
    // The 27 parts from prim 1062: the part-type list, the cursor bar's G4
    // part, the 26 cell icons' FT4 parts and their UV table.
    Off sitem_kinds{"item selection list part kinds"};
    Off sitem_cursor_g4{"item selection list cursor G4 part"};
    Off sitem_icon_parts{"item selection list cell icon parts"};
    Off sitem_uv{"item selection list UV table"};
    // u32 per icon byte + 12: an entry of the icon texture table, whose
    // 4-byte entries hold the texture slot in their first u16.
    Off sitem_icon_index{"item selection list icon index table"};
    Off sitem_icon_tex{"item selection list icon textures"};
    Off sitem_header1{"item selection list header 1"};
    Off sitem_header2{"item selection list header 2"};
    Off sitem_header3{"item selection list header 3"};
    Off sitem_name_fmt{"item selection list name format"};
};

// The list task's work record; +4..+15 is the toolkit's two-column list
// record (WINList).
struct SelectItemWinWork {
    static constexpr u32 SIZE = 32;
    static constexpr Field<u8> state{0};  // 0 opened, 1 input, 2 stopped or hidden, 4 closing
    static constexpr Field<s8> fade{1};   // 0-4
    static constexpr Field<s8> suspended{2};
    static constexpr Field<s8> anim{3};   // cursor pulse 0-63, 32 while suspended
    static constexpr u32 list = 4;
    static constexpr Field<s16> rows{4}, total{6}, prevTop{8}, top{10}, prevCursor{12}, cursor{14};
    static constexpr Field<s32> entries{16};
    static constexpr Field<s32> result{20};  // -1 none, 1 picked, 2 cancelled, 3 sort asked
    static constexpr Field<s32> camera{24};
    static constexpr Field<u32> refresh{28};  // bit 0 rebuild after a sort, bit 1 recheck after a use
};

// What GetInfo fills.
struct SelectItemWinInfo {
    static constexpr u32 SIZE = 12;
    static constexpr Field<s32> result{0}, item{4}, column{8};
};
