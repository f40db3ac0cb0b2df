// The rows of the item sort orders: its module data, tables and call words
// (no offsets known). The sort works on the global game data alone.
#pragma once
#include "game/guest.h"

struct SubItemSortOrderRows {};

// The groups the item-group orders put the inventory in: groups 0-6 as the
// sort window's rows name them, and last the items no group takes (a class
// above 2, a use-effect class of 8 or more, or an index naming no record).
constexpr u32 ITEMSORT_GROUPS = 7, ITEMSORT_UNGROUPED = 7;
// The sort kinds past the group orders 0-6.
constexpr s32 ITEMSORT_BY_NAME = 7, ITEMSORT_BY_COUNT = 8;
