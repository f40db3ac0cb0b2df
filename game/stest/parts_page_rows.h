// The rows of the unit parts page: its module data and texts. Its working
// part and option values are the shared rows the row drawer prints.
#pragma once
#include "game/guest.h"

struct StestPartsPageRows {
    Off PartsPageState{"parts page state"};  // u32: 0-12
    Off PartsPageRow{"parts page cursor row"};  // s8: 0-10
    Off PartsPageCursor{"parts page cursor mark"};
    Off PartsPageHelp[3]{{"parts page help line 1"}, {"parts page help line 2"}, {"parts page help line 3"}};
    // The 4-byte text at which a unit name taken from its body part is cut.
    Off PartsPageNameCut{"parts page name cut marker"};
};
