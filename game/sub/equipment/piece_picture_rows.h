// The rows of the piece picture display: its module data, tables, texts and call
// words (no offsets known).
#pragma once
#include "game/guest.h"

struct SubPiecePictureRows {
    // The piece pictures' rectangles, one 10-byte entry per shape number
    // (SobiPieceUVWH); the equipment grid reads their sizes too.
    Off SobiPieceUVWHTable{"equipment piece picture rectangles"};
};
