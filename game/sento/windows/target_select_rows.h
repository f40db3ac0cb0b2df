// The rows of target selection: its module data, tables and strings (no
// offsets known).
#pragma once
#include "game/guest.h"

struct BwinTargetSelectRows {
    // u32: the selection's task record, 0 = none.
    Off SNTTGTSEL_TaskHandle{"SNTTGTSEL_TaskHandle"};
};
