// The rows of the placement menu: its module data, tables, texts and
// call words.
#pragma once
#include "game/guest.h"

struct HaichiPlacementMenuRows {
};
