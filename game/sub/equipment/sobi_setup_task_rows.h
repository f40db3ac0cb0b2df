// The rows of the equipment set-up window's task and drawing: its module data, tables, texts and call
// words (no offsets known).
#pragma once
#include "game/guest.h"

struct SubSobiSetUpTaskRows {
    // u32 [11]: the task's state table, one label word per state 0-10.
    Off sobi_task_states{"equipment set-up task state table"};
    // WINFrame: the window's plain frame, filled at open, drawn every frame.
    Off SobiSetUpWinFrame{"equipment set-up window frame"};
    // The decoration's part tables and part-type list (the ones given at open).
    Off sobi_decor_f4{"equipment set-up decoration flat parts"};
    Off sobi_decor_g4{"equipment set-up decoration gouraud parts"};
    Off sobi_decor_ft4{"equipment set-up decoration flat textured parts"};
    Off sobi_decor_gt4{"equipment set-up decoration gouraud textured parts"};
    Off sobi_decor_uv{"equipment set-up decoration UV table"};
    Off sobi_decor_kinds{"equipment set-up decoration part kinds"};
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
