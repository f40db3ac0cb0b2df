// The rows of the base window: its module data, tables and call words (no
// offsets known), and its work record.
#pragma once
#include "game/guest.h"
#include "game/sub/menu/base_window_work.h"

struct SubBaseWindowRows {
    // u8 per part (12): the entry of the flag-bit table ORed into its prim.
    Off BaseWin_flag_index{"base window part flag indices"};
    // u16[]: prim flag bits.
    Off BaseWin_flags{"base window flag bits"};
    // u8 per part (12): added to the window's priority base.
    Off BaseWin_priority{"base window part priority offsets"};
    // u8 per part 0-10: the part's colour set.
    Off BaseWin_colour_index{"base window part colour sets"};
    // Colour sets of 16 bytes: four RGBA vertex colours.
    Off BaseWin_colours{"base window colour sets"};
    // u8: the highlight bar's colour set.
    Off BaseWin_highlight_colour{"base window highlight colour set"};
    // f32: the depth of every vertex.
    Off BaseWin_depth{"base window depth"};
};
