// The rows of the light-filter file: its module data, tables, texts and
// call words.
#pragma once
#include "game/guest.h"

struct HaichiLfilterFileRows {
};
