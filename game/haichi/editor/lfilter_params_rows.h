// The rows of the light-filter parameter pages and byte entry: the value
// panels and the settings they are opened with.
#pragma once
#include "game/guest.h"

struct HaichiLfilterParamsRows {
    Off lfvaluepanel{"filter value panel"};          // EditPanel: the byte entry of the placed filter's page
    Off lfscreenvaluepanel{"screen-filter value panel"};  // EditPanel: the screen filter's byte entry
    Off lfpagesettings{"filter page entry settings"};     // u32[3]: colour rows, row 14, row 15
    Off lfscreensettings{"screen-filter page entry settings"};  // u32[2]: colour rows, row 16
    Off lfentrysetting{"light-filter entry setting"};                  // u32: the setting the value panel opens with
};
