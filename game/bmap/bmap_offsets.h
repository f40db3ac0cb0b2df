// The third map image's offsets table (see game/sento/sento_offsets.h for
// what a table holds). It carries the map images' code
// (game/fmap/fmap_offsets.h) at the map menu's distance, and the town's
// menu window (bmap_town_offsets), which the map menu's rows of the town
// routines it calls take too.
#pragma once
#include "game/fmap/map_module_rows.h"
#include "game/fmap/map_state_module_rows.h"
#include "game/tmap/town_module_rows.h"

struct BmapOffsets : MapModuleRows, MapStateModuleRows, TownRows {};

inline constexpr BmapOffsets bmap_offsets = [] {
    BmapOffsets t;
    static_cast<MapMenuRows&>(t) = map_menu_offsets(BMAP_MAP_MENU_DELTA);
    static_cast<TownRows&>(t) = bmap_town_offsets();
    town_call_offsets(t, static_cast<const TownRows&>(t));
    return t;
}();
