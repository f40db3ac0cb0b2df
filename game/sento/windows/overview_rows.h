// The rows of the all-unit overview mode: its module data, tables and
// strings (no offsets known).
#pragma once
#include "game/guest.h"

struct BwinOverviewRows {
};
