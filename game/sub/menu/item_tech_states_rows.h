// The rows of the item and technique states: its module data, tables and call words
// (no offsets known).
#pragma once
#include "game/guest.h"

struct SubItemTechStateRows {};
