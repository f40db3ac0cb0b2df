// The rows of one of the town's windows: its functions, labels, module
// variables, tables, texts, relocated pairs and call words. No image knows
// their offsets yet, so they stay out of the town image's table and a test
// bench gives them offsets of its own.
#pragma once
#include "game/guest.h"

// The shop menu.
struct ShopMenuRows {
    Off ShopMenu_Open{"ShopMenu_Open"};
    Off ShopMenu_Task{"ShopMenu_Task"};
    Off ShopMenu_GetSata{"ShopMenu_GetSata"};
    Off ShopMenu_GetPressButton{"ShopMenu_GetPressButton"};
    Off ShopMenu_GetCurosrPos{"ShopMenu_GetCurosrPos"};
    Off ShopMenu_SetCursorPos{"ShopMenu_SetCursorPos"};
    Off ShopMenu_Suspend{"ShopMenu_Suspend"};
    Off ShopMenu_Disp{"ShopMenu_Disp"};
    Off ShopMenu_Bright{"ShopMenu_Bright"};
    Off ShopMenu_Refresh{"ShopMenu_Refresh"};
    Off ShopMenu_Close{"ShopMenu_Close"};
};
