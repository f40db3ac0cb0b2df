// The rows of the options window: its module data, tables and call words (no
// offsets known), and its work record.
#pragma once
#include "game/guest.h"

struct SubConfigWindowRows {
    // u32: 1 from a successful open until the window has faded out and
    // written the settings back, else 0.
    Off Config_status{"options window status word"};
    // u32: the running window's task record.
    Off Config_task{"options window task record"};
    // Texts: the title; the formats printing one text argument at the focus
    // and in the region.
    Off Config_title{"options window title"};
    Off Config_print_format{"options window print format"};
    Off Config_region_format{"options window region format"};
    // 9 records of 5 text addresses: the row's label, then its values 0-3.
    Off Config_row_texts{"options window row table"};
    // u8[7]: the number of values of rows 0-6; u8[7]: their defaults.
    Off Config_counts{"options window value counts"};
    Off Config_defaults{"options window defaults"};
    // {s16 x, y, width, height}: the five parts of a row; the columns (0 the
    // cursor bar, 1-4 the boxes of values 0-3).
    Off Config_part_rects{"options window row-part rectangles"};
    Off Config_columns{"options window column rectangles"};
    // u8 per row part (5): the entry of the flag-bit table; u16[]: flag bits;
    // u16: the flags of the cursor bar and the value box.
    Off Config_part_flag_index{"options window part flag indices"};
    Off Config_flags{"options window flag bits"};
    Off Config_cursor_flags{"options window cursor flag bits"};
    // u8 per vertex, four per part (row parts 0-4, then the cursor bar, then
    // the value box): the colour entry; RGBA entries of 4 bytes.
    Off Config_colour_index{"options window vertex colour indices"};
    Off Config_colours{"options window colours"};
    // f32: the depth of every vertex.
    Off Config_depth{"options window depth"};
};

// The work record of ConfigWindowTask (40 bytes).
struct ConfigWindowWork {
    static constexpr u32 SIZE = 40, ROWS = 9, VALUE_ROWS = 7;
    static constexpr Field<s8> cursor{1};
    static constexpr Field<s8> selection{2};  // [9]
    static constexpr Field<u8> confirmed{11};  // [9]
    static constexpr Field<u8> fade{20};  // percent: alpha of the text and the row parts
    static constexpr Field<u8> bar_rising{21}, box_rising{22};
    static constexpr Field<u8> bar_level{23}, box_level{24};  // pulse levels 0-100
    static constexpr Field<u8> setup{25}, input{26};
    static constexpr Field<u8> phase{27};  // 1 fading in, 0 open, 2 fading out
    static constexpr Field<u32> camera{28}, priority{32};
    static constexpr Field<u32> base_task{36};
};
