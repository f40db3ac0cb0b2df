// The rows of the light-filter placement with markers: the page panels,
// the marker colours and the view backup.
#pragma once
#include "game/guest.h"

struct HaichiLfilterPlaceRows {
    Off lfpagepanel{"filter page panel"};            // EditPanel: the placed filter's page
    Off lfscreenpanel{"screen-filter page panel"};   // EditPanel: the screen filter's page
    Off lfmarkcolour1{"first marker colour"};        // 4 bytes RGBA
    Off lfmarkcolour2{"second marker colour"};       // 4 bytes RGBA
    Off lfviewbackup{"light-filter view backup"};    // 9 floats
};
