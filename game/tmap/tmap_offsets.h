// The town image's offsets table (see game/sento/sento_offsets.h for what a
// table holds). It carries the map images' code (game/fmap/fmap_offsets.h)
// at the map menu's distance, and the town's own code: the town rules and
// windows, whose offsets town_offsets gives (and the map menu's rows of the
// town routines it calls the same), and the entries of the town image's
// map main task.
#pragma once
#include "game/fmap/map_module_rows.h"
#include "game/fmap/map_state_module_rows.h"
#include "game/tmap/town/town_rows.h"

struct TmapOffsets : MapModuleRows, MapStateModuleRows, TownRows {};

inline constexpr TmapOffsets tmap_offsets = [] {
    TmapOffsets t;
    static_cast<MapMenuRows&>(t) = map_menu_offsets(TMAP_MAP_MENU_DELTA);
    static_cast<TownRows&>(t) = town_offsets();
    town_call_offsets(t, static_cast<const TownRows&>(t));
    {
        // The town image's own entries and the task cell their pairs reach.
        MapStateRows& r = t;
        r.TMMF_TMapMainBoot.off = 0x04F528;
        r.TMMF_TMapMainQuery.off = 0x04F550;
        r.CMMF_MainTaskRec_boot_hi.off = 0x04F528;
        r.CMMF_MainTaskRec_boot_lo.off = 0x04F530;
        r.CMMF_MainTaskRec_query_hi.off = 0x04F550;
        r.CMMF_MainTaskRec_query_lo.off = 0x04F554;
    }
    return t;
}();
