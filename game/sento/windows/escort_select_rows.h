// The rows of the escort selection window: its module data, tables and
// strings (no offsets known).
#pragma once
#include "game/guest.h"

struct BwinEscortSelectRows {
    // u32: the window's task record, 0 when there is none (the battle start
    // leaves it).
    Off SNTKOEISELW_handle{"escort selection handle"};
    // u8[25]: the part kinds of the window's 25 prims (0 flat, 1 gouraud,
    // 2 flat textured), in prim order.
    Off SNTKOEISELW_kinds{"escort selection part kinds"};
    // WINUVRect[]: the texture rectangles, indexed by a flat textured
    // part's UV index.
    Off SNTKOEISELW_uv{"escort selection UV table"};
    // WINF4Part[], WING4Part[], WINFT4Part[]: the part tables, indexed by
    // the count of the parts of that kind so far.
    Off SNTKOEISELW_f4{"escort selection flat parts"};
    Off SNTKOEISELW_g4{"escort selection gouraud parts"};
    Off SNTKOEISELW_ft4{"escort selection flat textured parts"};
    // WING4Part: the cursor bar's colours (its four RGBA), y and height.
    Off SNTKOEISELW_bar{"escort selection cursor bar part"};
};
