// The rows of the play-time and money panel: its module data, tables, texts and call
// words (no offsets known).
#pragma once
#include "game/guest.h"

struct SubTimePanelRows {};
