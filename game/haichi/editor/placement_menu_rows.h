// The rows of the placement menu: the selected entry index every placement
// step works on, the menu's panel and the placement list panel, with their
// row tables.
#pragma once
#include "game/guest.h"

struct HaichiPlacementMenuRows {
    // u32: the haichitbl entry (0 to 255) the placement steps, the camera
    // view and the command menu act on.
    Off haichisel{"selected entry index"};
    Off menupanel{"placement menu panel"};  // EditPanel
    Off menupanelrows{"placement menu panel rows"};
    // EditPanel: the list of the placement table's entries, which takes the
    // input while the menu waits.
    Off listpanel{"placement list panel"};
    Off listpanelrows{"placement list panel rows"};
};
