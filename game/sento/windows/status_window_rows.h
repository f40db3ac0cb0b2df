// The rows of the status window: its module data, tables and strings (no
// offsets known).
#pragma once
#include "game/guest.h"

struct BwinStatusWindowRows {
    // u32: the guest address of the window's task record, 0 = no window.
    Off SNTSTW_TaskHandle{"SNTSTW_TaskHandle"};
    // 6 flat textured parts of 16 bytes (WINFT4Part), by mark position
    // within a slot's entry.
    Off SNTSTW_PartTbl{"SNTSTW status part table"};
    // 10-byte UV entries (texture index, u, v, w, h) indexed by a part's UV
    // index: the picture a mark prim starts with.
    Off SNTSTW_PartUVTbl{"SNTSTW part UV table"};
    // 10-byte UV entries of the same form indexed by status code: the
    // picture of each code's mark.
    Off SNTSTW_MarkUVTbl{"SNTSTW mark UV table"};
};
