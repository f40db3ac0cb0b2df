// The rows of the selection list engine: its module data, tables and strings
// (no offsets known). It reads only the selection lists' shared tables
// (BattleWinSharedRows) and the global game data, so it has no rows of its own.
#pragma once
#include "game/guest.h"

struct BwinSelectListRows {
};
