// The rows of the map load steps: its module data, tables, texts and
// call words.
#pragma once
#include "game/guest.h"

struct HaichiMapLoadRows {
};
