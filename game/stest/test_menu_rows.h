// The rows of the test menu: its module data, tables, texts and
// call words.
#pragma once
#include "game/guest.h"

struct StestMenuRows {
    // The menu variables (the slot cursor `sel` and the page byte are shared).
    Off StstMenuMode{"test menu mode"};                  // u32: the page showing, 0-14
    Off StstTopCursor{"test top menu cursor"};           // u8: 0-4
    Off StstSlotMenuCursor{"test slot menu cursor"};     // u8: 0-3
    Off StstEnemyMenuCursor{"test enemy menu cursor"};   // u8: 0-1
    Off StstLeaveCursor{"test leave prompt cursor"};     // u8: 0-1
    // The texts of the five small pages.
    Off StstCursorMark{"test menu cursor mark"};
    Off StstTopRow[5]{{"test top menu row 0"}, {"test top menu row 1"}, {"test top menu row 2"},
                      {"test top menu row 3"}, {"test top menu row 4"}};
    Off StstTopHelp[3]{{"test top menu help 0"}, {"test top menu help 1"}, {"test top menu help 2"}};
    Off StstSlotListTitle{"test slot list title"};
    Off StstSlotEmptyFormat{"test slot list empty-slot format"};     // (slot label)
    Off StstSlotUsedFormat{"test slot list occupied-slot format"};   // (slot label, unit name)
    Off StstSlotLabels{"test slot label table"};                     // u32[6]: text addresses
    Off StstSlotListHelp[4]{{"test slot list help 0"}, {"test slot list help 1"}, {"test slot list help 2"},
                            {"test slot list help 3"}};
    Off StstSlotMenuTitle{"test slot menu title format"};            // (slot label, unit name)
    Off StstSlotMenuRow[4]{{"test slot menu row 0"}, {"test slot menu row 1"}, {"test slot menu row 2"},
                           {"test slot menu row 3"}};
    Off StstSlotMenuHelp[3]{{"test slot menu help 0"}, {"test slot menu help 1"}, {"test slot menu help 2"}};
    Off StstEnemyMenuTitle{"test enemy menu title"};
    Off StstEnemyMenuRow[2]{{"test enemy menu row 0"}, {"test enemy menu row 1"}};
    Off StstEnemyMenuHelp[3]{{"test enemy menu help 0"}, {"test enemy menu help 1"}, {"test enemy menu help 2"}};
    Off StstLeaveTitle{"test leave prompt title"};
    Off StstLeaveRow[2]{{"test leave prompt row 0"}, {"test leave prompt row 1"}};
    Off StstLeaveHelp[3]{{"test leave prompt help 0"}, {"test leave prompt help 1"}, {"test leave prompt help 2"}};
};
