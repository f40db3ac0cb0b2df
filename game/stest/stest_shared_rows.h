// The test-mode variables that more than one file of the battle test mode
// reads: the page byte of the test menu (the title lines print the page's
// name from it), the enemy array of the enemy pages and their row drawer,
// the selected party slot, the editing pages' working values that the row
// drawers show, and the positions of the lists that a page sets before it
// opens them.
#pragma once
#include "game/guest.h"

struct StestSharedRows {
    Off StstPageByte{"test menu page byte"};  // s8: the slot-menu row last chosen, 0-3
    Off StstEnemyArray{"test enemy array"};   // u32[5]: enemy numbers 0-269, 0xFFFF none
    Off StstSlotCursor{"test menu slot cursor"};        // s8: the selected party slot, 0-5
    Off StstPartsValues{"parts page part values"};      // u32[6]: part slots 0-5, 0xFFFF none
    Off StstPartsOptions{"parts page option values"};   // u32[4]: part slots 6-9, 0xFFFF none
    Off StstSobiValues{"piece page piece values"};      // u32[6]: 0xFFFF none
    Off StstStageListTop{"stage list top"};             // s32
    Off StstStageListRow{"stage list row"};             // s16
    Off StstTekiListTop{"enemy list top"};              // s32
    Off StstTekiListRow{"enemy list row"};              // s16
    Off StstOptionListRow{"option list row"};           // s16
};
