// The rows of the town selection window: its module data, tables and call words
// (no offsets known).
#pragma once
#include "game/guest.h"

struct SubTownWindowRows {};
