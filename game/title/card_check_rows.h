// The rows of the memory-card check at start-up: its module data, tables, texts and
// call words.
#pragma once
#include "game/guest.h"

struct TitleCardCheckRows {
};
