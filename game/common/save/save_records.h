// The records of the save and load code: the save image, the save files'
// header, the slot records of the card directory scan and the work records
// of the save, load and confirmation tasks and of the card windows.
#pragma once
#include "game/guest.h"

// A slot directory record (72 bytes; a table of 16): the directory's path,
// its last modification and its slot number (0xFF none).
struct SL_SlotDirRecF {
    static constexpr u32 path = 0;
    static constexpr Field<u16> year{64};
    static constexpr Field<u8> month{66}, day{67}, hour{68}, minute{69}, second{70}, slot{71};
    static constexpr u32 SIZE = 72;
};

// The packing's work record: the current element's offset, the current
// top-level entry's index in words and the bit position in the stream.
struct CE_WorkF {
    static constexpr Field<u32> offset{0}, entry{4}, bit{8};
    static constexpr u32 SIZE = 12;
};
