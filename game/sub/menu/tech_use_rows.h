// The rows of the technique use in the sub-menu: its module data, tables and call words (no
// offsets known).
#pragma once
#include "game/guest.h"

struct SubTechUseRows {};
