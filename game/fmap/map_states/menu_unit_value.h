// A unit number as the hangar's states hold it: a character number selects
// the character's unit record, a negative number n the stocked unit record
// -1 - n. The town rules take the same unit as a record index and a stock
// flag.
#pragma once
#include "game/guest.h"
#include "game/main/core/glb_data.h"

struct MnmfUnit {
    u32 index;  // the record index
    u32 stock;  // 1 for a stocked unit
    u32 rec;    // the record's guest address
};

inline MnmfUnit mnmf_unit(s16 u) {
    if (u >= 0) return {(u32)u, 0, GlbVrekRec::at((u32)u)};
    u32 i = (u32)(-1 - u);
    return {i, 1, GlbStockVrekRec::at(i)};
}
