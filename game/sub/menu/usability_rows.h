// The rows of the item and technique usability: its module data, tables and call words (no
// offsets known).
#pragma once
#include "game/guest.h"

struct SubUsabilityRows {};
