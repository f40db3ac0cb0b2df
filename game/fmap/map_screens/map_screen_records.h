// The records of the map screens: the work areas of their tasks and the
// rows of their tables, each listing the fields its users read and write,
// in offset order.
#pragma once
#include "game/guest.h"

// The work of the screen fade's task, 12 bytes.
struct GM_FadeWork {
    static constexpr u32 SIZE = 12;
    static constexpr s32 DARKEN = 0, BRIGHTEN = 1, FINISHED = 2;
    static constexpr Field<s32> state{0};
    static constexpr Field<s32> alpha{4};    // 0..255
    static constexpr Field<s32> endFlag{8};  // 1 once the fade has reached its end value
};

// A row of a field map's tile table: the tile's grid cell.
struct GM_FGMapTileRow {
    static constexpr u32 SIZE = 2;
    static constexpr Field<s8> col{0};
    static constexpr Field<s8> row{1};
};
// A row of a field map's marker table: where a marker stands.
struct GM_FGMapMarkPos {
    static constexpr u32 SIZE = 8;
    static constexpr Field<float> x{0};
    static constexpr Field<float> z{4};
};
// A row of the marker table whose markers may stand at a second place too
// (x2 = -1.0: no second place).
struct GM_FGMapMarkPair {
    static constexpr u32 SIZE = 16;
    static constexpr Field<float> x1{0};
    static constexpr Field<float> z1{4};
    static constexpr Field<float> x2{8};
    static constexpr Field<float> z2{12};
};
