// The rows of the equipment state: its module data, tables and call words
// (no offsets known).
#pragma once
#include "game/guest.h"

struct SubSobiStateRows {};
