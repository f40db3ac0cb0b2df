// The town status window's task work.
#pragma once
#include "game/guest.h"

// 12 bytes.
struct TMENU_StatusWinWork {
    static constexpr u32 SIZE = 12;
    static constexpr Field<u8> state{0};      // 0 opened, 1 active, 2 cancelled, 4 closing
    static constexpr Field<u8> page{1};       // 0 or 1
    static constexpr Field<u8> chara{2};      // the pilot of a character's unit
    static constexpr Field<u8> paramDisp{3};  // the parts panel's parameter display
    static constexpr Field<s32> result{4};    // -1 none, 2 cancelled
    static constexpr Field<s32> unit{8};      // a character, or ~k for stock unit k
};
