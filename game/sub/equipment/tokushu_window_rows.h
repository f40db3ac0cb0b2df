// The rows of the special-ability information window: its module data, tables, texts and call
// words (no offsets known).
#pragma once
#include "game/guest.h"

struct SubTokushuWindowRows {
    // The window task's record (0 while no window exists).
    Off tokushu_task{"special-ability window task pointer"};
    // The frame description record (WINFrame) and the frame's two part
    // tables.
    Off tokushu_frame{"special-ability window frame record"};
    Off tokushu_frame_f4{"special-ability window frame F4 parts"};
    Off tokushu_frame_g4{"special-ability window frame G4 parts"};
    // Prim 1156: its part-type list and its one gouraud part.
    Off tokushu_kinds{"special-ability window part kinds"};
    Off tokushu_g4{"special-ability window G4 part"};
    // Six text pointers each: the names of the mounting positions (by an
    // equipment entry's position) and of the mounting kinds (by the piece's
    // kind); the special-ability names (entry a - 1 for ability a).
    Off tokushu_pos_names{"special-ability window mounting-position names"};
    Off tokushu_kind_names{"special-ability window mounting-kind names"};
    Off tokushu_ability_names{"special-ability window ability names"};
    // The print format of a name (one %s), the texts shown for a value of 0
    // and a second number of 0, and the second line's label.
    Off tokushu_name_fmt{"special-ability window name format"};
    Off tokushu_zero_value{"special-ability window zero value text"};
    Off tokushu_zero_number{"special-ability window zero number text"};
    Off tokushu_label{"special-ability window second line label"};
    // The stop's message when no task can be registered.
    Off tokushu_error{"special-ability window task error text"};
};

// The window task's work record.
struct TokushuInfoWinWork {
    static constexpr u32 SIZE = 16;
    static constexpr Field<u8> state{0};  // 0 opened, 2 showing, 4 closing
    static constexpr Field<s8> fade{1};   // 0-4, 4 full brightness
    static constexpr Field<u8> slot{2};   // the battle slot whose unit is used
    static constexpr Field<u8> entry{3};  // the equipment entry shown, 0-5, or 255: an item is shown
    static constexpr Field<u16> item{4};  // the item shown when entry is 255; 0xFFFF nothing
    static constexpr Field<u32> suspend{8};
    static constexpr Field<u32> camera{12};
};
