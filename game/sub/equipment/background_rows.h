// The rows of the sub-menu background: its module data, tables, texts and call
// words (no offsets known).
#pragma once
#include "game/guest.h"

struct SubBackgroundRows {};
