// The records of the map event system: the wait tasks' work, the message
// archives, the event scene block, the face-animation tables. Each lists
// the fields its users read, in offset order.
#pragma once
#include "game/guest.h"

// The work of an event wait task, 32 bytes: the command, its wait-table
// entry, then the handler's values.
struct EVENT_WaitWork {
    static constexpr u32 SIZE = 32;
    static constexpr Field<s32> command{0};
    static constexpr Field<s32> slot{4};
    static constexpr Field<u32> w8{8}, w12{12}, w16{16}, w20{20}, w24{24}, w28{28};
};

// A Vrek template of the overlay's table, 76 bytes: what a character's new
// Vrek is built from.
struct EVENT_VrekTemplate {
    static constexpr u32 SIZE = 76;
    static constexpr Field<u16> pieces{22};  // [6] the equipment pieces' items
    static constexpr Field<u16> body{34};
    static constexpr Field<u16> parts{36};  // [5] part slots 4..8
    static constexpr Field<u16> equip{46};  // [4] equipment indices 0..3
};
