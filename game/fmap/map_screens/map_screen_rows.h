// The rows of the map screens (field and dungeon map) that other areas of
// the map modules call. Their offsets are not known yet.
#pragma once
#include "game/guest.h"

struct MapScreenRows {
    Off GM_EndDGMap{"GM_EndDGMap"};
    Off GM_EndFGMap{"GM_EndFGMap"};
    Off GM_SetDGMap{"GM_SetDGMap"};
    Off GM_SetFGMap{"GM_SetFGMap"};
};
struct MapScreenLayout : DllLayout, MapScreenRows {};
extern const MapScreenLayout fmap_map_screen, tmap_map_screen, bmap_map_screen;
