// The rows of the entry edit page: the page panel with its row table and
// value objects, the current row, the panel of each row, the three tables
// that give each row its action and its write-back and each character kind
// its default, and the eight direction angles.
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
    Off rowactions{"row action table"};     // u8[22] by row + 1: 0 none, 1 camera, 2 list choice, 3 value entry
    Off rowwritebacks{"row write-back table"};  // u8[20] by row - 1: what Circle writes back
    Off kinddefaults{"kind default table"};     // u8[10] by character kind: 0 none, 1 no label, 2 centre
};
