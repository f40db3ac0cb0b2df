// The test-mode variables that more than one file of the battle test mode
// reads: the page byte of the test menu (the title lines print the page's
// name from it), the menu's chosen party slot (the title lines print its
// unit's name), the option page's setting (the battle loading plays its
// music) and the enemy array of the enemy pages and their row drawer.
#pragma once
#include "game/guest.h"

struct StestSharedRows {
    Off StstPageByte{"test menu page byte"};  // s8: the slot-menu row last chosen, 0-3
    Off StstEnemyArray{"test enemy array"};   // u32[5]: enemy numbers 0-269, 0xFFFF none
    Off StstSlotSel{"test menu slot cursor"}; // s8: the party slot list's row, the chosen slot `sel` 0-5
    Off StstOptionValue{"test option value"}; // s32: the option page's setting 0-7
};
