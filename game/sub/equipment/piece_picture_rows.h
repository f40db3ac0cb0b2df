// The rows of the piece picture display: its module data and tables (no
// offsets known), and its task's work record.
#pragma once
#include "game/guest.h"

struct SubPiecePictureRows {
    // SobiPieceDispHandle: the display task's record, 0 while none exists.
    Off piece_disp_task{"piece picture display task pointer"};
    // SobiPieceUVWHTable: one 10-byte entry per shape number
    // (SobiPieceUVWH); the equipment grid reads their sizes too.
    Off piece_uvwh{"piece picture rectangle table"};
};

// The display task's work (28 bytes).
struct SobiPieceDispWork {
    static constexpr Field<u8> state{0};     // 0 read to be queued, 1 reading, 2 shown
    static constexpr Field<u16> item{2};     // the piece shown
    static constexpr Field<s32> request{4};  // the picture file's read request, -1 none
    static constexpr Field<s32> texture{8};  // the slot holding the picture, -1 none
    static constexpr Field<s32> slot{12};    // the slot the picture is made in
    static constexpr Field<s32> prim{16};
    static constexpr Field<s32> x{20}, y{24};  // the centre on screen
    static constexpr u32 SIZE = 28;
};

