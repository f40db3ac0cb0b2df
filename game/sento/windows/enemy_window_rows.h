// The rows of the enemy window: its module data, tables and strings (no
// offsets known).
#pragma once
#include "game/guest.h"

struct BwinEnemyWindowRows {
};
