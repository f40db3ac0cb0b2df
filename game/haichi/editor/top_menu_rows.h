// The rows of the editor top menu: its panel.
#pragma once
#include "game/guest.h"

struct HaichiTopMenuRows {
    Off toppanel{"top menu panel"};  // EditPanel: value 1-4, the chosen row
};
