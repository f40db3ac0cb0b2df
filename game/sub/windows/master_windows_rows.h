// The rows of the mastered technique and charge windows: its module data, tables and call words
// (no offsets known).
#pragma once
#include "game/guest.h"

struct SubMasterWindowRows {};
