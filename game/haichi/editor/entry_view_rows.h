// The rows of the entry camera view: its module data, tables, texts and
// call words.
#pragma once
#include "game/guest.h"

struct HaichiEntryViewRows {
};
