// The rows of the equipment set-up window: its module data, tables, texts and call
// words (no offsets known).
#pragma once
#include "game/guest.h"

struct SubSobiSetUpWindowRows {
    // u32: the window's task record, 0 while there is no window. Every
    // function of the window reaches the work record through it afresh.
    Off SobiSetUpWinHandle{"equipment set-up window task pointer"};
    // WINFrameInfo: the window's plain frame, filled at open.
    Off SobiSetUpWinFrame{"equipment set-up window frame"};
    // The frame's two part buffers.
    Off sobi_frame_f4{"equipment set-up frame flat parts"};
    Off sobi_frame_g4{"equipment set-up frame shaded parts"};
    // The decoration's part-type list and part tables (160 parts).
    Off sobi_decor_kinds{"equipment set-up decoration part kinds"};
    Off sobi_decor_uv{"equipment set-up decoration picture rectangles"};
    Off sobi_decor_f4{"equipment set-up decoration flat parts"};
    Off sobi_decor_g4{"equipment set-up decoration shaded parts"};
    Off sobi_decor_ft4{"equipment set-up decoration flat textured parts"};
    Off sobi_decor_gt4{"equipment set-up decoration shaded textured parts"};
};
