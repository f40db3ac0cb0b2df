// The test-mode variables that more than one file of the battle test mode
// reads: the page byte of the test menu (the title lines print the page's
// name from it), the menu's chosen party slot (the title lines print its
// unit's name), the enemy array of the enemy pages and their row drawer,
// the editors' working values that the row drawers print, the option
// setting the battle loading reads, the windows of the lists a page opens
// by setting them, and the name tables that both a page and its list
// print from.
#pragma once
#include "game/guest.h"

struct StestSharedRows {
    Off StstPageByte{"test menu page byte"};  // s8: the slot-menu row last chosen, 0-3
    Off StstEnemyArray{"test enemy array"};   // u32[5]: enemy numbers 0-269, 0xFFFF none
    Off StstSlotSel{"test menu slot cursor"}; // s8: the party slot list's row, the chosen slot `sel` 0-5
    // The parts page's working part values (u32 each, part slots 0-5) and
    // its option values (u32[4], part slots 6-9); 0xFFFF = empty.
    Off StstPartsValue[6]{{"parts page part value 0"}, {"parts page part value 1"}, {"parts page part value 2"},
                          {"parts page part value 3"}, {"parts page part value 4"}, {"parts page part value 5"}};
    Off StstPartsOptions{"parts page option values"};
    // The piece page's working piece values (u32 each): the kind-0 slot,
    // kind-1 slots A and B, the kind-2, kind-3 and kind-4 slots.
    Off StstSobiValue[6]{{"piece page kind-0 value"}, {"piece page kind-1 value A"}, {"piece page kind-1 value B"},
                         {"piece page kind-2 value"}, {"piece page kind-3 value"}, {"piece page kind-4 value"}};
    // The windows of the stage, enemy and option lists (top s32, row s16),
    // set by their pages when a list opens.
    Off StstStageListTop{"stage list top"};
    Off StstStageListRow{"stage list row"};
    Off StstTekiListTop{"enemy list top"};
    Off StstTekiListRow{"enemy list row"};
    Off StstOptionListRow{"option list row"};
    // The option page's value, 0-7, which the test battle's loading turns
    // into the battle music.
    Off StstOptionSetting{"option setting"};
    // Text pointer tables: the stage names (55), the option names (8) and
    // the test pages' names (by the page byte).
    Off StstStageNames{"stage name table"};
    Off StstOptionNames{"option name table"};
    Off StstPageNames{"test page name table"};
};
