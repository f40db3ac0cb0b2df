// The rows of the equipment grid engine: its module data, tables, texts and call
// words (no offsets known).
#pragma once
#include "game/guest.h"

struct SubGridEngineRows {};
