// The rows of the entry command menu: its panel and row table, the one-entry
// clipboard and the blank entry the cut, replace and remove commands use.
#pragma once
#include "game/guest.h"

struct HaichiEntryCommandsRows {
    Off cmdpanel{"entry command panel"};  // EditPanel: its value the command row, 1 to 7
    Off cmdpanelrows{"entry command panel rows"};
    Off clipboard{"entry clipboard"};  // a HaichiEntry
    Off blankentry{"blank entry"};     // a HaichiEntry, kept marked free
};
