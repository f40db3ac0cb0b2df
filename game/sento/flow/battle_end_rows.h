// The rows of the end of the battle: its module data, tables and call words (no
// offsets known).
#pragma once
#include "game/guest.h"

struct SflowBattleEndRows {};
