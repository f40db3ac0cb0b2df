// The rows of the item sort window: its module data, tables and call words
// (no offsets known), and its task's work record.
#pragma once
#include "game/guest.h"

struct SubItemSortWindowRows {
    // u32: the task record of the window, 0 when there is no window.
    Off ItemSort_TaskHandle{"item sort window task pointer"};
    // The frame description (WINFrame) and its two part tables.
    Off ItemSort_Frame{"item sort window frame record"};
    Off ItemSort_FrameF4{"item sort window frame F4 parts"};
    Off ItemSort_FrameG4{"item sort window frame G4 parts"};
    // The cursor: its part-type list (one gouraud quad), its gouraud-quad
    // part table and the part record WIN_DrawCursor1 animates.
    Off ItemSort_CursorKinds{"item sort window cursor part kinds"};
    Off ItemSort_CursorG4{"item sort window cursor G4 parts"};
    Off ItemSort_CursorPart{"item sort window cursor part record"};
    // u32[9]: the guest address of each row's zero-terminated label, in the
    // order of the sort kinds.
    Off ItemSort_Labels{"item sort window label texts"};
    // The print format of a label (one %s).
    Off ItemSort_LabelFmt{"item sort window print format"};
};

// The window task's work record.
struct ItemSortWinWork {
    static constexpr u32 SIZE = 28;
    static constexpr Field<u8> state{0};  // 0 new, 1 input, 2 decided or cancelled, 4 closing
    static constexpr Field<s8> fade{1};   // 0-4
    static constexpr Field<s8> anim{2};   // the cursor's animation counter, 0-63
    static constexpr u32 list = 4;        // WINList: rows, count, previous top, top, previous cursor, cursor
    static constexpr Field<s16> top{10}, cursor{14};
    static constexpr Field<u32> suspended{16};
    static constexpr Field<s32> decision{20};
    static constexpr Field<u32> camera{24};
};
