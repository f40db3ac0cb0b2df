// The rows of the selection lists' pad input: its module data, tables and
// strings (no offsets known). It reads only the selection lists' shared tables
// (BattleWinSharedRows) and the global game data, so it has no rows of its own.
#pragma once
#include "game/guest.h"

struct BwinSelectListInputRows {
};
