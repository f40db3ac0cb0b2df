// The rows of the special-ability information window: its module data, tables, texts and call
// words (no offsets known).
#pragma once
#include "game/guest.h"

struct SubTokushuWindowRows {};
