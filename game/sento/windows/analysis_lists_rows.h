// The rows of the enemy analysis lists: its module data, tables and strings
// (no offsets known).
#pragma once
#include "game/guest.h"

struct BwinAnalysisListRows {
};
