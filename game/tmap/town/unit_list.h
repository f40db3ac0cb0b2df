// The unit list's task work: the list built at its opening, as parallel
// arrays of one entry per listed unit (the party's six and the stock's 45
// fit in 52).
#pragma once
#include "game/guest.h"

struct VREKListWork {
    static constexpr u32 SIZE = 1300, ENTRIES = 52, NAME_BYTES = 18;
    // Party slot + 1 for a party unit, 0 for a stocked one, LACKING for a
    // stocked unit that lacks a part (in the change of ride).
    static constexpr Field<u8> source{0};
    static constexpr Field<u8> name{52};  // [52][18]
    static constexpr Field<u8> total{988};      // the first three enhancement levels summed
    static constexpr Field<u8> selectable{1040};  // 1: the service may use the unit
    static constexpr Field<s32> unit{1092};     // character number, or ~stock index
    static constexpr u8 LACKING = 0xFF;
    static constexpr u32 name_at(u32 w, u32 e) { return name.at(w) + e * NAME_BYTES; }
};
static_assert(VREKListWork::unit.at(0, VREKListWork::ENTRIES) == VREKListWork::SIZE);
