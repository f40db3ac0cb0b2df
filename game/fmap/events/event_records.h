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

// A unit the script may give whole, 76 bytes: its name and levels, the
// items that come with it, its body, the parts of stock slots 4..8 and
// 0..3 (0xFFFF none), its colours and the bits added to the stock record.
struct EVENT_VrekTemplate {
    static constexpr u32 SIZE = 76;
    static constexpr Field<u8> name{0};      // char [18]
    static constexpr Field<u8> levels{18};   // [3]
    static constexpr Field<u16> items{22};   // [6]
    static constexpr Field<u16> body{34};
    static constexpr Field<u16> parts{36};   // [5]: stock slots 4..8
    static constexpr Field<u16> equip{46};   // [4]: stock slots 0..3
    static constexpr Field<u8> colours{54};  // [11]: 6 at +54, 2 at +60, 3 at +62
    static constexpr Field<u32> abilities{68}, unitWord{72};
    static constexpr u32 ITEMS = 6, PARTS = 5, EQUIP = 4;
};
