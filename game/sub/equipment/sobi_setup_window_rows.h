// The rows of the equipment set-up window: its module data, tables, texts and call
// words (no offsets known).
#pragma once
#include "game/guest.h"

struct SubSobiSetUpWindowRows {
    // u32: the window's task record, 0 while there is no window. Every
    // function of the window reaches the work record through it afresh.
    Off SobiSetUpWinHandle{"equipment set-up window task pointer"};
};
