// The rows of the light-filter parameter pages and byte entry: its module data, tables, texts and
// call words.
#pragma once
#include "game/guest.h"

struct HaichiLfilterParamsRows {
};
