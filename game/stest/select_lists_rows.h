// The rows of the selection lists: the parts and piece lists' state (filled
// by the list set-up), and each list's texts and name tables.
#pragma once
#include "game/guest.h"

struct StestSelectListsRows {
    // The parts list and the piece list: u16 entries[100] (0xFFFF none),
    // s8 count, s16 top, s16 row.
    Off StstPartsListEntries{"parts list entries"};
    Off StstPartsListCount{"parts list count"};
    Off StstPartsListTop{"parts list top"};
    Off StstPartsListRow{"parts list row"};
    Off StstSobiListEntries{"piece list entries"};
    Off StstSobiListCount{"piece list count"};
    Off StstSobiListTop{"piece list top"};
    Off StstSobiListRow{"piece list row"};
    // The parts list: cursor mark, entry format, four help lines.
    Off StstPartsListCursor{"parts list cursor mark"};
    Off StstPartsListFormat{"parts list entry format"};
    Off StstPartsListHelp[4]{{"parts list help line 0"}, {"parts list help line 1"}, {"parts list help line 2"},
                             {"parts list help line 3"}};
    // The piece list: the same.
    Off StstSobiListCursor{"piece list cursor mark"};
    Off StstSobiListFormat{"piece list entry format"};
    Off StstSobiListHelp[4]{{"piece list help line 0"}, {"piece list help line 1"}, {"piece list help line 2"},
                            {"piece list help line 3"}};
    // The stage list: title, the current value's format, the fixed line,
    // cursor mark, entry format, three help lines, and one text address per
    // stage 0-54.
    Off StstStageListTitle{"stage list title"};
    Off StstStageListCurrent{"stage list current value format"};
    Off StstStageListFixed{"stage list fixed line"};
    Off StstStageListCursor{"stage list cursor mark"};
    Off StstStageListFormat{"stage list entry format"};
    Off StstStageListHelp[3]{{"stage list help line 0"}, {"stage list help line 1"}, {"stage list help line 2"}};
    // The enemy list: cursor mark, entry format, four help lines.
    Off StstTekiListCursor{"enemy list cursor mark"};
    Off StstTekiListFormat{"enemy list entry format"};
    Off StstTekiListHelp[4]{{"enemy list help line 0"}, {"enemy list help line 1"}, {"enemy list help line 2"},
                            {"enemy list help line 3"}};
    // The option list: as the stage list, one text address per option 0-7.
    Off StstOptionListTitle{"option list title"};
    Off StstOptionListCurrent{"option list current value format"};
    Off StstOptionListFixed{"option list fixed line"};
    Off StstOptionListCursor{"option list cursor mark"};
    Off StstOptionListFormat{"option list entry format"};
    Off StstOptionListHelp[3]{{"option list help line 0"}, {"option list help line 1"}, {"option list help line 2"}};
};
