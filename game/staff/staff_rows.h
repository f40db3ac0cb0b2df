// The rows of the staff image's code built here: its functions, its
// neighbours and each file's own rows.
#pragma once
#include "game/staff/staff_func_rows.h"
#include "game/staff/staff_roll_rows.h"

struct StaffRows : StaffFuncRows, StaffStaffRollRows {};
