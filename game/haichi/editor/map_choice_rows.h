// The rows of the map choice and the map change: the map panel and the
// value that puts its cursor on a row.
#pragma once
#include "game/guest.h"

struct HaichiMapChoiceRows {
    Off mappanel{"map panel"};        // EditPanel over the name table; value the chosen map number
    Off mappos{"map position value"};  // s16: the map panel's row of the edited map, minus one
};
