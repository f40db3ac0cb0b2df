// The rows of the automatic equipment: its module data, tables, texts and call
// words (no offsets known).
#pragma once
#include "game/guest.h"

struct SubAutoEquipRows {};
