// The rows of target selection: its module data, tables and strings (no
// offsets known).
#pragma once
#include "game/guest.h"

struct BwinTargetSelectRows {
};
