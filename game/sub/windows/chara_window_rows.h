// The rows of the character selection window: its module data, tables and call words
// (no offsets known).
#pragma once
#include "game/guest.h"

struct SubCharaWindowRows {};
