// The rows of the equipment set-up window's task and drawing: its module data, tables, texts and call
// words (no offsets known).
#pragma once
#include "game/guest.h"

struct SubSobiSetUpTaskRows {};
