// The rows of the map environment page: its panels, their row table and
// the record index of the page.
#pragma once
#include "game/guest.h"

struct HaichiEnvironmentRows {
    Off envpanel{"environment page panel"};        // EditPanel: 18 rows, title, 14 values, 3 commands
    Off envrows{"environment page rows"};          // the page's row table
    Off envvaluepanel{"environment value panel"};  // EditPanel: the number entry of a page value
    Off envrecidx{"environment record index"};     // s32: the position of the page's record in maptbl
};
