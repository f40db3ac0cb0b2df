// The rows of the title pictures and fades: its module data, tables, texts and
// call words.
#pragma once
#include "game/guest.h"

struct TitleImagesRows {
    Off TitleFadeHandle{"title fade task pointer"};    // 0 while no fade runs
    Off TitlePulseHandle{"title pulse task pointer"};  // 0 while the pictures are not set up
};

// The fade task's work.
struct TitleFadeWork {
    static constexpr u32 SIZE = 12;
    static constexpr Field<u32> mode{0};      // 0 alpha falling (fade in), 1 rising (fade out), 2 finished
    static constexpr Field<s32> alpha{4};     // 0..255, the fade prim's alpha
    static constexpr Field<u32> finished{8};  // 1 once the fade has run out
};

// The pulse task's work.
struct TitlePulseWork {
    static constexpr u32 SIZE = 6;
    static constexpr Field<s16> level{0};      // 64..320 in steps of 4
    static constexpr Field<s16> direction{2};  // 0 rising, 1 falling
    static constexpr Field<s16> spare{4};
};

// The title picture file (disc file 25752): ten picture offsets from +12.
struct TitlePictureFile {
    static constexpr u32 FILE = 25752;
    static constexpr u32 PICTURES = 10;
    static constexpr Field<u32> offset{12};  // [10], the two low bits not part of it
};
