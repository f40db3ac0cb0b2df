// The rows of the equipment set-up window's task and drawing: its module
// data, tables, texts and call words (no offsets known).
#pragma once
#include "game/guest.h"

struct SubSobiSetUpTaskRows {
    // u32 [11]: the task's state table, one label word per state 0-10.
    Off sobi_task_states{"equipment set-up task state table"};
    // (The window's frame and its decoration's part tables, which DrawInit
    // fills and the drawing updates, are the window's rows.)
    // The button highlight's colour table and the grid outline's four RGBA colours.
    Off sobi_highlight_colours{"equipment set-up highlight colours"};
    Off sobi_outline_colours{"equipment set-up outline colours"};
    // The texts: the instruction line (A, B, C0/C1, D, E), the auto button
    // (F, G) and the add button (H, I, J).
    Off sobi_text_a{"equipment set-up text A"};
    Off sobi_text_b{"equipment set-up text B"};
    Off sobi_text_c0{"equipment set-up text C free"};
    Off sobi_text_c1{"equipment set-up text C held"};
    Off sobi_text_d{"equipment set-up text D"};
    Off sobi_text_e{"equipment set-up text E"};
    Off sobi_text_f{"equipment set-up text F"};
    Off sobi_text_g{"equipment set-up text G"};
    Off sobi_text_h{"equipment set-up text H"};
    Off sobi_text_i{"equipment set-up text I"};
    Off sobi_text_j{"equipment set-up text J"};
};
