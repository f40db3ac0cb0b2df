// The rows of the equipment change rules: its module data, tables and call words (no
// offsets known).
#pragma once
#include "game/guest.h"

struct SubSobiRulesRows {};
