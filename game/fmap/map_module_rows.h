// The rows of the map modules' code, which seven images carry: the message
// windows, the map and screen effects, the field engine, the NPC and object
// code, the map screens, the map event system and the map main state
// machine's rows the others call (the field, town and third map images,
// the battle, sub-menu and battle-test images and the placement image).
// Each image's offsets table, in its module's folder, names the offsets it
// knows of them; the map main state machine's own rows are in
// map_state_module_rows.h.
#pragma once
#include "game/fmap/events/event_rows.h"
#include "game/fmap/field/field_rows.h"
#include "game/fmap/map_effects/meffect.h"
#include "game/fmap/map_main/map_main_rows.h"
#include "game/fmap/map_screens/map_screen_rows.h"
#include "game/fmap/messages/msf_rows.h"
#include "game/fmap/npc/npc_rows.h"
#include "game/fmap/screen_effects/seff.h"

struct MapModuleRows : MsfRows, MeffectRows, SeffRows, FieldRows, NpcRows, MapScreenRows, EventRows, MapMainRows {};
