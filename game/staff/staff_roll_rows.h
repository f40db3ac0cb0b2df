// The rows of the staff roll: its module data, tables, labels and call
// words.
#pragma once
#include "game/guest.h"

struct StaffStaffRollRows {};
