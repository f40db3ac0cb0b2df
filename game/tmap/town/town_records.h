// The records of the town image's code: the works of its windows and of the
// name-entry keyboard, the requests of the town rules and the rows of the
// facility tables, as `Field<T>` sets over guest memory.
#pragma once
#include "game/guest.h"

// The modification-level window's 12-byte task work.
struct TMENU_KaiLvWinWork {
    static constexpr u32 SIZE = 12;
    static constexpr Field<u8> state{0};     // 0 new, 2 running, 4 closing (1 and 3 run as 2)
    static constexpr Field<u8> row{1};       // the number table's row shown
    static constexpr Field<s8> step{2};      // brightness step 0-4
    static constexpr Field<u32> suspend{4};  // 1 dims the window
    static constexpr Field<u32> camera{8};   // the text camera
};

// The fields of the window-frame record that the modification-level
// window sets; the others keep the image's values.
struct TMENU_KaiLvWinFrameRec {
    static constexpr Field<s32> prim{4};  // the first of its five 2-D draw prims
    static constexpr Field<s32> left{8}, top{12}, width{16}, height{20};
    static constexpr Field<s32> bright{24};
    static constexpr Field<s32> word28{28};  // set to 255
    static constexpr Field<s32> prio{32};
    static constexpr Field<s32> zero{36};  // [5], cleared
    static constexpr Field<u32> addr1{56}, addr2{60};
};
