// The rows of one of the town's windows: its functions, labels, module
// variables, tables, texts, relocated pairs and call words. No image knows
// their offsets yet, so they stay out of the town image's table and a test
// bench gives them offsets of its own.
#pragma once
#include "game/guest.h"

// The town status window.
struct StatusWinRows {
    Off TMENU_StatusWinInit{"TMENU_StatusWinInit"};
    Off TMENU_StatusWinOpen{"TMENU_StatusWinOpen"};
    Off TMENU_StatusWinTask{"TMENU_StatusWinTask"};
    Off TMENU_StatusWinChangeChara{"TMENU_StatusWinChangeChara"};
    Off TMENU_StatusWinChangePage{"TMENU_StatusWinChangePage"};
    Off TMENU_StatusWinGetInfo{"TMENU_StatusWinGetInfo"};
    Off TMENU_StatusWinIsEnd{"TMENU_StatusWinIsEnd"};
    Off TMENU_StatusWinClose{"TMENU_StatusWinClose"};
    Off TMENU_StatusWinReset{"TMENU_StatusWinReset"};
};
