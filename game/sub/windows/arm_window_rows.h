// The rows of the arm choice: its module data, tables and call words
// (no offsets known).
#pragma once
#include "game/guest.h"

struct SubArmWindowRows {};
