// The ending task's work.
#pragma once
#include "game/guest.h"

struct EndMovieWork {
    static constexpr Field<u8> state{0};  // 0..5; 6 and up do nothing
    static constexpr Field<s32> slot{4};  // the movie slot, read back as its low byte
    static constexpr u32 SIZE = 8;
};

