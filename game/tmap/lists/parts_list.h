// The parts list's rows: each is an entry of its entry table (a u16: an
// item number, or one of the two entries that head a list) and the count
// shown beside it in its count table (a u8).
#pragma once
#include "game/guest.h"

namespace parts_list {
constexpr u16 ENTRY_REMOVE = 0xFFFF, ENTRY_NONE = 0xFFFE;
constexpr u32 VISIBLE_ROWS = 14, ICON_PRIMS = 14;
}  // namespace parts_list
