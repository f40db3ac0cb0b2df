// The rows of the map choice and the map change: its module data, tables, texts and
// call words.
#pragma once
#include "game/guest.h"

struct HaichiMapChoiceRows {
};
