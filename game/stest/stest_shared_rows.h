// The test-mode variables that more than one file of the battle test mode
// reads: the page byte of the test menu (the title lines print the page's
// name from it) and the enemy array of the enemy pages and their row
// drawer.
#pragma once
#include "game/guest.h"

struct StestSharedRows {
    Off StstPageByte{"test menu page byte"};  // s8: the slot-menu row last chosen, 0-3
    Off StstEnemyArray{"test enemy array"};   // u32[5]: enemy numbers 0-269, 0xFFFF none
};
