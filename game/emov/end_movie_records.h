// The ending task's work and the parameter block it starts the ending
// movie with.
#pragma once
#include "game/guest.h"

struct EndMovieWork {
    static constexpr Field<u8> state{0};  // 0..5; 6 and up do nothing
    static constexpr Field<s32> slot{4};  // the movie slot, read back as its low byte
    static constexpr u32 SIZE = 8;
};

// Built on the task's stack for MOVIE_PlayStart; the bytes after +24 and
// +36 are not written.
struct EndMovieParam {
    static constexpr Field<u32> word0{0}, word1{4}, word2{8};
    static constexpr Field<u16> width{12}, height{14};
    static constexpr Field<u32> word16{16}, word20{20};
    static constexpr Field<u8> byte24{24};
    static constexpr Field<u32> word28{28}, word32{32};
    static constexpr Field<u8> byte36{36};
    static constexpr u32 SIZE = 40;
};
