// The rows of the light-filter list and the filter file save: its module data, tables, texts and
// call words.
#pragma once
#include "game/guest.h"

struct HaichiLfilterListRows {
};
