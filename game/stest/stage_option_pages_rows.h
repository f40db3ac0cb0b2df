// The rows of the stage and option pages: the module data and texts of
// each. The lists' windows, the name tables and the option
// setting (the option page's value) are shared rows.
#pragma once
#include "game/guest.h"

struct StestStageOptionRows {
    Off StagePageState{"stage page state"};  // s8: 0-3
    Off StagePageRow{"stage page menu row"};  // s8: 0-1
    Off StagePageValue{"stage page value"};  // s32: 0-54
    Off StagePageTitle{"stage page title"};
    Off StagePageCursor{"stage page cursor mark"};
    Off StagePageFormat{"stage page value format"};
    Off StagePageAccept{"stage page accept line"};
    Off StagePageHelp[3]{{"stage page help line 1"}, {"stage page help line 2"}, {"stage page help line 3"}};
    Off OptionPageState{"option page state"};  // s8: 0-3
    Off OptionPageRow{"option page menu row"};  // s8: 0-1
    Off OptionPageTitle{"option page title"};
    Off OptionPageCursor{"option page cursor mark"};
    Off OptionPageFormat{"option page value format"};
    Off OptionPageAccept{"option page accept line"};
    Off OptionPageHelp[3]{{"option page help line 1"}, {"option page help line 2"}, {"option page help line 3"}};
};
