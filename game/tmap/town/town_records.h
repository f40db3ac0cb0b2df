// The records of the town image's code: the works of its windows and of the
// name-entry keyboard, the requests of the town rules and the rows of the
// facility tables, as `Field<T>` sets over guest memory.
#pragma once
#include "game/guest.h"

// The item-count window's task work (12 bytes).
struct ITEMNUMW_Work {
    static constexpr u32 SIZE = 12;
    static constexpr Field<u8> state{0};   // 0 just opened, 2 running, 4 close requested
    static constexpr Field<s8> bright{1};  // brightness step 0..4
    static constexpr Field<u8> suspended{2};
    static constexpr Field<s16> count{4};  // 0xFFFF: no number
    static constexpr Field<u32> camera{8};
};

// The points window's task work (12 bytes).
struct ECAPW_Work {
    static constexpr u32 SIZE = 12;
    static constexpr Field<u8> state{0};
    static constexpr Field<s8> bright{1};
    static constexpr Field<u8> suspended{2};
    static constexpr Field<u16> item{4};
    static constexpr Field<s16> count{6};
    static constexpr Field<u32> camera{8};
};

// The game-system menu window's task work (28 bytes). +8..+19 is the list
// record of the toolkit's one-column list input.
struct GMENU_Work {
    static constexpr u32 SIZE = 28;
    static constexpr Field<u8> state{0};  // 0 just opened, 1 input, 2 decided or suspended, 4 closing
    static constexpr Field<u8> kind{1};   // 1 exchange list, 0 material list
    static constexpr Field<s8> bright{2};
    static constexpr Field<u8> suspended{3};
    static constexpr Field<s8> blink{4};
    static constexpr Field<s8> menuNo{5};
    static constexpr Field<u8> changed{6};
    static constexpr Field<u8> display{7};
    static constexpr u32 list = 8;
    static constexpr Field<s16> rows{8}, entries{10}, prevTop{12}, top{14}, prevCursor{16}, cursor{18};
    static constexpr Field<s32> result{20};
    static constexpr Field<s32> camera{24};
};
