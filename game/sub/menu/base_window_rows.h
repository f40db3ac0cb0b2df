// The rows of the base window: its module data, tables and call words (no
// offsets known), and its work record.
#pragma once
#include "game/guest.h"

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

// The work record of BaseWindowTask (80 bytes), filled by its owner.
struct BaseWindowWork {
    static constexpr u32 SIZE = 80, PARTS = 12;
    static constexpr Field<u8> state{0};  // 0 live, anything else closes the window
    static constexpr Field<u8> bright{1}, alpha{2};  // percent
    static constexpr Field<u8> visible{3};
    static constexpr Field<s16> x{4}, y{6}, w{8}, h{10};
    static constexpr Field<u8> bar_on{12};
    static constexpr Field<s16> bar_x{14}, bar_y{16}, bar_w{18}, bar_h{20};  // relative to the window
    static constexpr Field<u8> bar_bright{22};
    static constexpr Field<u8> scroll_on{23};
    static constexpr Field<float> thumb_len{24}, thumb_top{28};
    static constexpr Field<s16> scroll_y{32}, scroll_h{34};  // relative to the window
    static constexpr Field<u32> priority{36};  // low byte used
    static constexpr Field<u8> plain{40};      // no header bar and footer line
    static constexpr Field<u32> camera{44};    // low byte used
    static constexpr Field<u16> first_prim{48};
    static constexpr Field<u8> has_scroll{50}, has_bar{51}, build{52};
    static constexpr Field<s16> prims{54};  // [12], -1 for a part that does not exist
};
