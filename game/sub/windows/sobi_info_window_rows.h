// The rows of the equipment information window: its task handle, frame
// record and part tables, its icon tables and texts (no offsets known); and
// its work record.
#pragma once
#include "game/guest.h"

struct SubSobiInfoWindowRows {
    Off sobi_info_task{"equipment information window task pointer"};
    // The plain frame's record (WINFrame) and its two part templates.
    Off sobi_info_frame{"equipment information window frame record"};
    Off sobi_info_frame_f4{"equipment information window frame F4 parts"};
    Off sobi_info_frame_g4{"equipment information window frame G4 parts"};
    // The 9-part decoration: part kinds, texture rectangles and the flat,
    // gradient and textured part tables (parts 2-7 the row icons, part 8
    // the row cursor, the gradient table's second record).
    Off sobi_info_kinds{"equipment information window part kinds"};
    Off sobi_info_uv{"equipment information window texture rectangles"};
    Off sobi_info_f4{"equipment information window F4 parts"};
    Off sobi_info_g4{"equipment information window G4 parts"};
    Off sobi_info_ft4{"equipment information window FT4 parts"};
    // u16[3]: the icon indices of the built-in pieces of part slots 3, 4, 0.
    Off sobi_info_builtin_icons{"equipment information window built-in icons"};
    // u32 per icon index: a row of the texture-slot table (4 bytes, its
    // first u16 a texture slot).
    Off sobi_info_icons{"equipment information window icon table"};
    Off sobi_info_tex_slots{"equipment information window texture slots"};
    Off sobi_info_heading0{"equipment information window name heading"};
    Off sobi_info_heading1{"equipment information window attack heading"};
    Off sobi_info_heading2{"equipment information window figure heading"};
    Off sobi_info_row_fmt{"equipment information window row format"};
    Off sobi_info_no_name{"equipment information window name placeholder"};
    Off sobi_info_no_value{"equipment information window value placeholder"};
    Off sobi_info_no_figure{"equipment information window figure placeholder"};
};

// The window task's work record.
struct SobiInfoWinWork {
    static constexpr u32 SIZE = 12;
    static constexpr Field<u8> state{0};   // 0 new, 2 shown, 4 closing
    static constexpr Field<u8> cursor{1};  // the row under the cursor, 255 none
    static constexpr Field<s8> fade{2};    // 0-4
    static constexpr Field<u8> suspended{3};
    static constexpr Field<s32> unit{4};   // a character, or ~stock unit
    static constexpr Field<s32> layer{8};  // the camera of its prims and texts
};
