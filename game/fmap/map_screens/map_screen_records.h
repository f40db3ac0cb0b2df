// The records of the map screens, the encounter radar and the cockpit
// screen: their task works and the rows of their tables in the image's
// data. Each lists the fields its users read, in offset order.
#pragma once
#include "game/guest.h"

// A row of the radar's sprite table, one per sprite (prims 1722..1725).
struct ENCRADAR_PartRow {
    static constexpr u32 SIZE = 32;
    static constexpr Field<s32> x{0}, y{4}, width{8}, height{12}, pivotX{16}, pivotY{20};
    static constexpr Field<s32> priority{24};  // the low byte is the sort priority
    static constexpr Field<s32> kind{28};      // the low 16 bits go into the prim's flags
};
// A row of a radar pulse curve, one per frame of the cycle.
struct ENCRADAR_CurveRow {
    static constexpr u32 SIZE = 8;
    static constexpr Field<float> scale{0}, alpha{4};
};
// The radar loader task's work (the display task's is the same size and
// unused).
struct ENCRADAR_LoadWork {
    static constexpr u32 SIZE = 64;
    static constexpr Field<u8> state{0};  // 0 issue the read, other: wait for it
};
