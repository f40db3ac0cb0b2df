// The rows of the marker walk and the placement entry: its module data, tables, texts and
// call words.
#pragma once
#include "game/guest.h"

struct HaichiMarkerWalkRows {
};
