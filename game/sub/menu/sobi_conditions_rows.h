// The rows of the equipment conditions: its module data, tables and call words (no
// offsets known).
#pragma once
#include "game/guest.h"

struct SubSobiConditionRows {
    // The 13 special lists of forbidden items, 52 u16 item numbers each
    // (SobiSpcList).
    Off spc_lists{"equipment special lists"};
};
