// The rows of the equipment conditions: its module data, tables and call words (no
// offsets known).
#pragma once
#include "game/guest.h"

struct SubSobiConditionRows {};
