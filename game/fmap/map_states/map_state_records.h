// The records of the map main state machine: the map main task's work
// record, the location record, and the records the states share.
#pragma once
#include "game/guest.h"

// The map main task's work record (148 bytes, zeroed at boot); every state
// routine is given its address.
struct CMMF_MainWork {
    static constexpr Field<s16> state{0};
    static constexpr Field<u16> step{2};
    static constexpr Field<s16> exit_reason{14};
    static constexpr Field<u32> flags{16};
    static constexpr u32 SIZE = 148;
};

// Where a map is entered (32 bytes): kind, map number, entrance or -1, then
// the position and direction the player takes when the entrance is -1.
struct CMMF_LocationRec {
    static constexpr Field<s16> kind{0};
    static constexpr Field<u16> map_no{2};
    static constexpr Field<s16> entrance{4};
    static constexpr u32 pos = 8, dir = 20;
    static constexpr u32 SIZE = 32;
};
