// The rows of the map main state machine's code: its own, the map menu's
// it reaches, the town routines it calls (town_call_rows.h) and the save
// and load code's. The three map images carry it, and the battle image its
// sub-menu and ending picture loaders; each image's offsets table, in its
// module's folder, names the offsets it knows of them.
#pragma once
#include "game/common/save/save_rows.h"
#include "game/fmap/map_menu/map_menu_rows.h"
#include "game/fmap/map_states/map_state_rows.h"
#include "game/fmap/map_states/town_call_rows.h"

struct MapStateModuleRows : MapStateRows, MapMenuRows, TownCallRows, SaveRows {};

// The map menu's code lies in the three map images at one layout: the town
// image holds it 0xE4D8 bytes below the field-map image's offsets, the
// third map image 0x7988 bytes above them (map_menu_offsets). The town
// image's own code has its offsets there (town_offsets), and the third map
// image carries the town's menu window 0x28E88 bytes below them.
constexpr s32 TMAP_MAP_MENU_DELTA = -0xE4D8, BMAP_MAP_MENU_DELTA = 0x7988;
