// The rows of the technique selection list window: its module data, tables, texts and call
// words (no offsets known).
#pragma once
#include "game/guest.h"

struct SubTechListRows {};
