// The records of the equipment grid and its placement rules.
#pragma once
#include "game/main/core/glb_data.h"

// The 8-byte placement record the equipment grid passes to the equipment
// change rules; a preview reserves four s32 words after it (+8) for the
// melee, shooting, armour and speed after the change.
struct SobiPlaceRec {
    static constexpr u32 SIZE = 8;
    static constexpr Field<u8> slot{0};    // battle slot
    static constexpr Field<u8> entry{1};   // 0-5, 255 to be chosen
    static constexpr Field<u8> col{2}, row{3};
    static constexpr Field<u16> item{4};   // 0xFFFF: keep the entry's piece and move it
    static constexpr Field<u16> pos{6};    // position word
};
