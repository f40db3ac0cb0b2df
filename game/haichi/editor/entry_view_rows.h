// The rows of the entry camera view: its four camera values with their
// start-of-frame copies, the names of the Start value and the three print
// formats.
#pragma once
#include "game/guest.h"

struct HaichiEntryViewRows {
    Off camgrid{"camera grid value"};          // s16, 0 to 95: page, row, column
    Off camtriangle{"camera triangle value"};  // s16: the camera's fourth argument
    Off camsquare{"camera square value"};      // s16, at least 1: the zoom percentage
    Off camstart{"camera start value"};        // s16, 0 to 4
    Off camgridcopy{"camera grid value copy"};
    Off camtrianglecopy{"camera triangle value copy"};
    Off camsquarecopy{"camera square value copy"};
    Off camstartcopy{"camera start value copy"};
    Off camstartnames{"camera start names"};  // u32[5]: a text for each Start value
    Off camline1{"camera line 1 format"};     // the Start value's name and its number from 1
    Off camline2{"camera line 2 format"};     // the grid value
    Off camline3{"camera line 3 format"};     // the Square value
};
