// The rows of the character selection window: its module data (task
// pointer), the per-mode position tables, the rows' part tables, digit and
// cursor colour tables and texts (no offsets known); its work record and
// the result record its GetInfo fills.
#pragma once
#include "game/guest.h"

struct SubCharaWindowRows {
    Off chara_task{"character selection window task pointer"};
    // 4-byte entries by mode, an s16 each: the first row's x and y, and the
    // use effect's base x.
    Off chara_row_x{"character selection window row x table"};
    Off chara_row_y{"character selection window row y table"};
    Off chara_effect_x{"character selection window effect x table"};
    // The 11 parts of a row (+7 the row number, +6 and +8 the highlight, +9
    // and +10 the use effect's quads): the part-type list and three part
    // tables; the digit table is their UV table.
    Off chara_kinds{"character selection window part kinds"};
    Off chara_f4{"character selection window F4 parts"};
    Off chara_g4{"character selection window G4 parts"};
    Off chara_ft4{"character selection window FT4 parts"};
    Off chara_digits{"character selection window digit table"};
    // Four RGBA vertex colours for the highlight's animation.
    Off chara_cursor_colours{"character selection window cursor colours"};
    Off chara_name_fmt{"character selection window name format"};
    // The unit's status: no ailment, ailment 0, any other; the pilot's: no
    // ailment, ailment 4, any other.
    Off chara_vrek_ok{"character selection window unit normal label"};
    Off chara_vrek_down{"character selection window unit ailment 0 label"};
    Off chara_vrek_bad{"character selection window unit ailment label"};
    Off chara_pilot_ok{"character selection window pilot normal label"};
    Off chara_pilot_down{"character selection window pilot ailment 4 label"};
    Off chara_pilot_bad{"character selection window pilot ailment label"};
    Off chara_separator{"character selection window separator"};
};

// The window task's work record.
struct SelectCharaWinWork {
    static constexpr u32 SIZE = 44;
    static constexpr Field<u8> state{0};  // 0 new, 1 input, 2 drawn without input, 4 closing
    static constexpr Field<u8> reserved{1};
    static constexpr Field<s8> fade{2}, anim{3}, effect_count{4}, front{5}, escort{6}, cursor{7};
    static constexpr Field<u8> mode{8}, user{9}, range{10};
    static constexpr Field<s8> check{11};  // [6]: 0 an accepted target
    static constexpr Field<s8> used{17};   // [6]: the rows of the last use
    static constexpr Field<u32> suspended{24};
    static constexpr Field<s32> effect{28};
    static constexpr Field<u16> number{32};
    static constexpr Field<s32> decision{36};
    static constexpr Field<u32> camera{40};
};

// GetInfo's record: the decision, then the chosen rows ended by -1.
struct SelectCharaWinInfo {
    static constexpr Field<s32> decision{0};
    static constexpr Field<s32> rows{4};  // [7]
    static constexpr u32 SIZE = 32;
};
