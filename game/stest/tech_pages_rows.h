// The rows of the technique and charge-attack pages: the module data and
// texts of each.
#pragma once
#include "game/guest.h"

// Names the guest data that one shared page body works on, once for the technique page and once
// for the charge page. Mode, marks, count, list position and message persist between frames, while
// the other rows are texts. The two halves match row for row, so a table of member pointers can
// select either.
struct StestTechPagesRows {
    Off TechPageMode{"technique page mode"};        // s32: 0-2
    // One word per list entry, indexed by the entry's number and not by slot: 1 is marked, 0 is
    // not.
    Off TechPageMarks{"technique page mark flags"};  // u32[70]
    Off TechPageCount{"technique page marked count"};  // u8
    Off TechPageTop{"technique page list top"};     // s32: 0-58
    Off TechPageRow{"technique page cursor row"};   // s8: 0-11
    Off TechPageMessage{"technique page message flag"};  // u8
    Off TechPageTitleFormat{"technique page title format"};
    Off TechPageFixedLine{"technique page fixed line"};
    Off TechPageFull{"technique page full-list message"};
    Off TechPageCursor{"technique page cursor mark"};
    Off TechPageHelp[5]{{"technique page help line 1"}, {"technique page help line 2"}, {"technique page help line 3"},
                        {"technique page help line 4"}, {"technique page help line 5"}};
    Off ChargePageMode{"charge page mode"};         // s32: 0-2
    Off ChargePageMarks{"charge page mark flags"};   // u32[49]
    Off ChargePageCount{"charge page marked count"};  // u8
    // The greatest top leaves a full window: 49 entries less 12 rows is 37.
    Off ChargePageTop{"charge page list top"};      // s32: 0-37
    Off ChargePageRow{"charge page cursor row"};    // s8: 0-11
    Off ChargePageMessage{"charge page message flag"};  // u32
    Off ChargePageTitleFormat{"charge page title format"};
    Off ChargePageFixedLine{"charge page fixed line"};
    Off ChargePageFull{"charge page full-list message"};
    Off ChargePageCursor{"charge page cursor mark"};
    Off ChargePageHelp[5]{{"charge page help line 1"}, {"charge page help line 2"}, {"charge page help line 3"},
                          {"charge page help line 4"}, {"charge page help line 5"}};
};
