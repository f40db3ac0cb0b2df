// The pilot list's task work: one slot per listed pilot, in battle-slot
// order.
#pragma once
#include "game/guest.h"

struct PilotListWork {
    static constexpr u32 SIZE = 216, ENTRIES = 6, PILOT_NAME_BYTES = 14, UNIT_NAME_BYTES = 18;
    static constexpr Field<s16> pilot{0};     // [6]: character number
    static constexpr Field<u8> mayChange{12};  // [6]: 1 the pilot may change ride
    static constexpr Field<s8> slot{18};      // [6]: battle slot + 1
    static constexpr Field<u8> pilotName{24};  // [6][14]
    static constexpr Field<u8> unitName{108};  // [6][18]
    static constexpr u32 pilot_name_at(u32 w, u32 e) { return pilotName.at(w) + e * PILOT_NAME_BYTES; }
    static constexpr u32 unit_name_at(u32 w, u32 e) { return unitName.at(w) + e * UNIT_NAME_BYTES; }
};
static_assert(PilotListWork::unit_name_at(0, PilotListWork::ENTRIES) == PilotListWork::SIZE);
