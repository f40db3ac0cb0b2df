// The rows of the item list: its module data, tables and strings (no offsets
// known).
#pragma once
#include "game/guest.h"

struct BwinItemListRows {
    // The item list's heading (text).
    Off SELLIST_ItemHead{"item list heading"};
};
