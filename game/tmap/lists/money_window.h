// The money window's task work.
#pragma once
#include "game/guest.h"

// 12 bytes.
struct CreditWindowWork {
    static constexpr u32 SIZE = 12;
    static constexpr Field<s32> instance{0};  // the window number given to Open
    static constexpr Field<s32> value{4};     // the number shown
    static constexpr Field<u32> frame{8};     // the frame's task record
};
