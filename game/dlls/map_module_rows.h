// The rows of the map modules' code, which several images carry: the
// message windows, the map and screen effects, the field engine, the NPC
// and object code, the map screens, the map event system and the map main
// state machine (MapModuleRows; the field, town and third map images, the
// battle, sub-menu and battle-test images and the placement image); the
// map main state machine's own, the map menu's it reaches, the town's it
// calls into and the save and load code's (MapStateModuleRows; the three
// map images, and the battle image's sub-menu and ending picture loaders).
// Each image's offsets table, in its module's folder, names the offsets it
// knows of them.
#pragma once
#include "game/common/save/save_rows.h"
#include "game/fmap/events/event_rows.h"
#include "game/fmap/field/field_rows.h"
#include "game/fmap/map_effects/meffect.h"
#include "game/fmap/map_main/map_main_rows.h"
#include "game/fmap/map_menu/map_menu_rows.h"
#include "game/fmap/map_screens/map_screen_rows.h"
#include "game/fmap/map_states/map_state_rows.h"
#include "game/fmap/messages/msf_rows.h"
#include "game/fmap/npc/npc_rows.h"
#include "game/fmap/screen_effects/seff.h"
#include "game/tmap/town/town_rows.h"

struct MapModuleRows : MsfRows, MeffectRows, SeffRows, FieldRows, NpcRows, MapScreenRows, EventRows, MapMainRows {};
struct MapStateModuleRows : MapStateRows, MapMenuRows, TownRows, SaveRows {};

// The map menu's code lies in the three map images at one layout: the town
// image holds it 0xE4D8 bytes below the field-map image's offsets, the
// third map image 0x7988 bytes above them (map_menu_offsets). The town
// image's own code has its offsets there (town_offsets), and the third map
// image carries the town's menu window 0x28E88 bytes below them.
constexpr s32 TMAP_MAP_MENU_DELTA = -0xE4D8, BMAP_MAP_MENU_DELTA = 0x7988;
