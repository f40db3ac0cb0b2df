// The rows of the battle results drawing: its module data, tables and call words (no
// offsets known).
#pragma once
#include "game/guest.h"

struct SflowResultsDrawRows {};
