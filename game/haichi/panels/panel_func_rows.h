// The functions of the placement editor's panel toolkit, placement and
// per-map tables, text files, label list and markers that the editor's task
// calls, one row each.
#pragma once
#include "game/guest.h"

struct HaichiPanelFuncRows {
    Off openpanel{"openpanel"};
    Off closepanel{"closepanel"};
    Off deactivatepanel{"deactivatepanel"};  // the panel keeps no input focus and is drawn dimmed
    Off activatepanel{"activatepanel"};      // the panel takes the input focus
    Off setupmarkerprims{"setupmarkerprims"};
    Off dispmarkers{"dispmarkers"};
    Off clrhaichitbl{"clrhaichitbl"};
    Off readhaichitxt{"readhaichitxt"};
    Off writehaichitxt{"writehaichitxt"};
    Off readmaptbltxt{"readmaptbltxt"};
    Off writemaptbltxt{"writemaptbltxt"};
    Off makelabellist{"makelabellist"};
    Off calcmrefcenter{"calcmrefcenter"};
    Off delhaichientry{"delhaichientry"};
    Off inshaichientry{"inshaichientry"};
    // The panel toolkit's next 2-D prim number to give out (u16).
    Off panelprimnext{"panelprimnext"};
};
