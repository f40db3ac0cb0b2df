// The rows of the item sort orders: its module data, tables and call words
// (no offsets known).
#pragma once
#include "game/guest.h"

struct SubItemSortOrderRows {};
