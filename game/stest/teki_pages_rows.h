// The rows of the enemy group pages: their module data, the enemy group
// table with its row labels, and their texts. The enemy array and the
// enemy list's window are shared rows.
#pragma once
#include "game/guest.h"

struct StestTekiPagesRows {
    // The enemy editor.
    Off TekiPageMode{"enemy page mode"};          // s8: 0-3
    Off TekiPageRow{"enemy page cursor row"};     // s8: 0-5
    Off TekiPageCopy{"enemy page copy source"};   // s8: -1 none
    Off TekiPageMessage{"enemy page message flag"};  // u8
    Off TekiPageTitle{"enemy page title"};
    Off TekiPageCursor{"enemy page cursor mark"};
    Off TekiPageRefusal{"enemy page refusal message"};
    Off TekiPageHelp[6]{{"enemy page help line 1"}, {"enemy page help line 2"}, {"enemy page help line 3"},
                        {"enemy page help line 4"}, {"enemy page help line 5"}, {"enemy page help line 6"}};
    // The group list.
    Off TekiGroupMode{"enemy group page mode"};         // s8: 0-2
    Off TekiGroupSelection{"enemy group selection"};    // s32: 0-997, kept between visits
    Off TekiGroupSaved{"enemy group saved selection"};  // s32
    Off TekiGroupTop{"enemy group list top"};           // s32: 0-986
    Off TekiGroupRow{"enemy group list row"};           // s32: 0-11
    Off TekiGroupTable{"enemy group table"};            // 998 records of five s32 enemies, -1 none
    Off TekiGroupLabels{"enemy group label table"};     // u32[998]: the row's print argument
    Off TekiGroupTitle{"enemy group page title"};
    Off TekiGroupCursor{"enemy group page cursor mark"};
    Off TekiGroupRowFormat{"enemy group row format"};
    Off TekiGroupHelp[3]{{"enemy group help line 1"}, {"enemy group help line 2"}, {"enemy group help line 3"}};
};
