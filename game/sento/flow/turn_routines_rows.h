// The rows of the battle turn routines: its module data, tables and call words (no
// offsets known).
#pragma once
#include "game/guest.h"

struct SflowTurnRoutineRows {};
