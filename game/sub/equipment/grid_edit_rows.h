// The rows of the equipment grid's editing operations: its module data, tables, texts and call
// words (no offsets known).
#pragma once
#include "game/guest.h"

struct SubGridEditRows {};
