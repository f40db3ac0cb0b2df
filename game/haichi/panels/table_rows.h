// The rows of the placement table, its operations, the label list and the full-width number text.
#pragma once
#include "game/guest.h"

struct HaichiTableRows {
    Off clrhaichihdr{"clrhaichihdr"};      // the placement table's header to its defaults
    Off clrhaichientry{"clrhaichientry"};  // one entry to its defaults (empty)
    Off num2zenkaku{"num2zenkaku"};        // a number as full-width digit text
    // EditPanel: the list panel over labeltbl; makelabellist sets its count
    // to the table's last filled row and keeps its cursor inside the list.
    Off labelpanel{"label list panel"};
};
