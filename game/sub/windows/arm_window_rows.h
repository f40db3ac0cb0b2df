// The rows of the arm choice: its module data, tables and call words
// (no offsets known).
#pragma once
#include "game/guest.h"

struct SubArmWindowRows {
    Off arm_question{"arm choice question text"};
    // u32 [3]: the texts of the three choices (the third one backs out).
    Off arm_entries{"arm choice entry table"};
};
