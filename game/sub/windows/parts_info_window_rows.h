// The rows of the parts information window: its module data, tables and call words
// (no offsets known), and its work record.
#pragma once
#include "game/guest.h"

struct SubPartsInfoWindowRows {
    // u32: the window's task record, 0 without a window.
    Off parts_task{"parts information window task pointer"};
    // The frame block (WINFrame) and its two part tables.
    Off parts_frame{"parts information window frame record"};
    Off parts_frame_f4{"parts information window frame F4 parts"};
    Off parts_frame_g4{"parts information window frame G4 parts"};
    // The 13 decoration parts on prims 688-700 (the separator lines 696-698
    // and the cursor quad 700 among them): part kinds, flat- and
    // gradient-quad part tables; the cursor's colour data.
    Off parts_kinds{"parts information window part kinds"};
    Off parts_f4{"parts information window F4 parts"};
    Off parts_g4{"parts information window G4 parts"};
    Off parts_cursor_colour{"parts information window cursor colours"};
    // Texts: the title with the parameter display on and off, the header
    // shown for entry 0 with the display on, the text at (10, 54); u32[5]:
    // the labels of the five fixed rows.
    Off parts_title_on{"parts information window parameter title"};
    Off parts_title_off{"parts information window name title"};
    Off parts_header{"parts information window parameter header"};
    Off parts_used_label{"parts information window option label"};
    Off parts_labels{"parts information window fixed-row labels"};
    // Formats: a part's name (the item record), its parameter text (the text
    // address) and the number of option rows used.
    Off parts_name_fmt{"parts information window name format"};
    Off parts_param_fmt{"parts information window parameter format"};
    Off parts_used_fmt{"parts information window used-count format"};
    // u32 per parameter text: its address, indexed by
    // SUBGAMEN_PartsInfoWinGetParamMesNo.
    Off parts_param_texts{"parts information window parameter text table"};
    // The formation check the loader links the module to: (battle slot) ->
    // 0 when the member's unit may not take part in the formation.
    Off parts_formation_jal{"jal PartsInfoWin formation check"};
};

// The window task's work record (56 bytes).
struct PartsInfoWinWork {
    static constexpr u32 SIZE = 56, ROWS = 10;
    static constexpr Field<u8> state{0};  // 0 new, 1 input, 2 idle, 4 closing
    static constexpr Field<s8> fade{1};   // 0-4
    static constexpr Field<s8> suspended{2};
    static constexpr Field<s8> phase{3};  // the cursor's colour cycle, 0-63
    static constexpr Field<s8> cursor{4};
    static constexpr Field<s8> interactive{5};
    static constexpr Field<u8> warning{6};  // 1 while this window's warning is up
    static constexpr Field<u8> refresh{7};  // the formation check is due
    static constexpr Field<s32> unit{8};    // a character, or ~stock record
    static constexpr Field<s32> x{12}, y{16}, camera{20}, priority{24};
    static constexpr Field<u16> kinds{28};  // [10]: 0-3 option slot, 4-8 fixed row, the empty row its slot
    static constexpr Field<s32> result{48};
    static constexpr Field<u8> param{52};  // 0 names, else parameter texts
};

// The record GetInfo fills: the decision, the kind of the cursor row, and
// the part item in the slot it names.
struct PartsInfoWinInfo {
    static constexpr Field<s32> decision{0};
    static constexpr Field<u32> kind{4}, item{8};
    static constexpr u32 SIZE = 12;
};
