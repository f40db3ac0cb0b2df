// The rows of the turn cycle of the battle main task: its module data, tables and call words (no
// offsets known).
#pragma once
#include "game/guest.h"

struct SflowTurnCycleRows {};
