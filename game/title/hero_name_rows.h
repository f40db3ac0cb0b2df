// The rows of the hero-name entry start: its module data, tables, labels and call
// words.
#pragma once
#include "game/guest.h"

struct TitleHeroNameRows {
    Off InputCharaNameHandle{"name entry task pointer"};  // 0 while no name entry runs
    Off InputCharaNameResult{"name entry result"};        // s32: 1 a name confirmed, 2 backed out
    Off InputCharaNameError{"name entry task error text"};
};

// The name-entry task's work area.
struct InputCharaNameWork {
    static constexpr u32 SIZE = 18;
    static constexpr Field<u8> state{0};  // 0 at start
    static constexpr Field<u8> arg{1};    // handed on to the name keyboard's open call
    static constexpr Field<u8> name{2};   // [16], the task's name buffer
};
