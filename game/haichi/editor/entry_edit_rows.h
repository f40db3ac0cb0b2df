// The rows of the entry edit page: the page panel with its row table and
// value objects, the current row and the panel of each row. The rows'
// actions and write-backs and the kinds' defaults are the task's inner jump
// tables (task_entries_rows.h).
#pragma once
#include "game/guest.h"

struct HaichiEntryEditRows {
    Off pagepanel{"entry edit page panel"};  // EditPanel: a list whose rows are numbered -1 to 20
    Off pagepanelrows{"entry edit page panel rows"};
    // 16 EditPanel records: object k (1 to 16) at +48 (k - 1), its value at
    // +40 (+16 for the second direction); the value panels of the rows.
    Off pagevalues{"entry edit page value objects"};
    Off currow{"current row"};              // s32, -1 to 20
    Off rowpanel{"row panels"};             // u32[21]: the panel of each row 0 to 20
};
