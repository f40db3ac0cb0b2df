// The rows of the choice window: its functions, and its module data, tables
// and texts (no offsets known).
#pragma once
#include "game/common/choice_window/choice_func_rows.h"
#include "game/common/choice_window/yes_no_rows.h"

struct ChoiceWinDataRows {
    Off kakunin_task{"choice window task pointer"};
    // s32 [4] by the number of choice lines: the first line's (and the
    // cursor row 0's) offset from the top of the text area.
    Off kakunin_first_line{"choice window first-line offset table"};
    // u32 [8]: the texts of the eight tags a message may hold (tag 6 a
    // unit's name, tag 7 a pilot's, the others an item's).
    Off kakunin_tags{"choice window tag table"};
    Off kakunin_message_format{"choice window message format"};
    Off kakunin_choice_format{"choice window choice format"};
    // The frame record (WINFrame) WIN_NormalDraw draws from, and the part
    // tables the toolkit fills for it (four F4 borders, one G4 body).
    Off kakunin_frame{"choice window frame record"};
    Off kakunin_frame_f4{"choice window frame F4 parts"};
    Off kakunin_frame_g4{"choice window frame G4 parts"};
    // The cursor: its one-entry part-kind list and its gouraud part, whose
    // y the window sets to the first line's offset.
    Off kakunin_cursor_kinds{"choice window cursor part kinds"};
    Off kakunin_cursor_g4{"choice window cursor G4 part"};
};

struct ChoiceWinRows : ChoiceWinFuncRows, ChoiceWinDataRows, YesNoDataRows {};
