// The rows of the equipment set-up window: its module data, tables, texts and call
// words (no offsets known).
#pragma once
#include "game/guest.h"

struct SubSobiSetUpWindowRows {};
