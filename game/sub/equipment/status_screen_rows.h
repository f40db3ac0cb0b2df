// The rows of the status screen: its module data, tables, texts and call
// words (no offsets known).
#pragma once
#include "game/guest.h"

struct SubStatusScreenRows {};
