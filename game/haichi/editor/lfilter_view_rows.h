// The rows of the light-filter page values and view: its module data, tables, texts and
// call words.
#pragma once
#include "game/guest.h"

struct HaichiLfilterViewRows {
};
