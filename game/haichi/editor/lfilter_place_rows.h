// The rows of the light-filter placement with markers: its module data, tables, texts and
// call words.
#pragma once
#include "game/guest.h"

struct HaichiLfilterPlaceRows {
};
