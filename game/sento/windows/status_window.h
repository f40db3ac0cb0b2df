// The status window's work record and fixed resources.
#pragma once
#include "game/guest.h"

namespace sntstw {
// The task's 32-byte work area.
struct Work {
    static constexpr Field<u8> state{0};
    static constexpr Field<s8> count{1};
    static constexpr Field<s16> openLevel{2}, brightStep{4};
    static constexpr u32 codes = 6;  // u8 [3][6], slot s at +6 + 6 s, 0xFF none
    static constexpr Field<s32> suspended{24}, camera{28};
    static constexpr u32 SIZE = 32;
};
enum : u8 { ST_NEW = 0, ST_SHOWN = 1, ST_CLOSING = 2, ST_ENDED = 3 };

constexpr u32 PRIORITY = 254, SLOTS = 3, CODES = 6;
// Slot s, mark position k: prim 1019 + 6 s + k; entry s stands at
// x 86 + 167 s, y 323.
constexpr s32 FIRST_PRIM = 1019, ENTRY_X = 86, ENTRY_STEP = 167, ENTRY_Y = 323;
}  // namespace sntstw
