// The rows of the equipment grid engine: its module data, tables, texts and call
// words (no offsets known).
#pragma once
#include "game/guest.h"

struct SubGridEngineRows {
    // The piece shapes, 8 row bytes per shape number (SobiShapeTable).
    Off SobiShapeTable{"equipment piece shape table"};
};
