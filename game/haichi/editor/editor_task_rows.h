// The rows of the placement editor task: its module data, tables, texts and
// call words.
#pragma once
#include "game/guest.h"

struct HaichiTaskRows {
};
