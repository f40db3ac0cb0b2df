// The rows of the modification-level window: its module data, tables and call words
// (no offsets known).
#pragma once
#include "game/guest.h"

struct SubKaizoLvWindowRows {};
