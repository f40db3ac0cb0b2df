// The rows of the town image's own code: the town rules, the town's windows,
// the unit-model part steps and the unit model builder, each area's rows and town-image offsets in
// a header of its own. The third map image carries the menu window's code
// (GMENU_) too, at the town image's offsets less 0x28E88.
#pragma once
#include "game/guest.h"
#include "game/tmap/town/town_gsys_rows.h"
#include "game/tmap/town/town_input_rows.h"
#include "game/tmap/town/town_kaizo_rows.h"
#include "game/tmap/town/town_parts_rows.h"
#include "game/tmap/town/town_rule_rows.h"
#include "game/tmap/town/town_window_rows.h"

struct TownRows : TownPriceRows, TownInnRows, TownTopMenuRows, TownKyokaRows, TownPartsRows, TownRideRows,
                  TownGeometryRows, KaizoWinRows, ItemNumWinRows, EcapWinRows, GmenuWinRows, FloorWinRows,
                  InputNameRows, UnitNameRows, InputNameDrawRows, TownWindowRows {};

// The town image's offsets.
constexpr TownRows town_offsets() {
    TownRows r;
    town_price_offsets(r, 0);
    town_inn_offsets(r, 0);
    town_top_menu_offsets(r, 0);
    town_kyoka_offsets(r, 0);
    town_parts_offsets(r, 0);
    town_ride_offsets(r, 0);
    town_geometry_offsets(r, 0);
    kaizo_win_offsets(r, 0);
    item_num_win_offsets(r, 0);
    ecap_win_offsets(r, 0);
    gmenu_win_offsets(r, 0);
    floor_win_offsets(r, 0);
    input_name_offsets(r, 0);
    unit_name_offsets(r, 0);
    input_name_draw_offsets(r, 0);
    town_window_offsets(r, 0);
    return r;
}

// The third map image's: the menu window's code alone.
constexpr s32 BMAP_GMENU_DELTA = -0x28E88;
constexpr TownRows bmap_town_offsets() {
    TownRows r;
    gmenu_win_offsets(r, BMAP_GMENU_DELTA);
    return r;
}
