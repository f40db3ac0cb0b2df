// The rows of the item sort window: its module data, tables and call words
// (no offsets known).
#pragma once
#include "game/guest.h"

struct SubItemSortWindowRows {};
