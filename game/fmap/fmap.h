// What the modules whose images carry the map modules' code reach of it:
// the town's states (run by the map main state machine), the placement
// editor (over a field map), the battle test's battle load and the title's
// party-unit routines. They include this header and no other of the map
// modules.
#pragma once
#include "game/fmap/field/field_records.h"
#include "game/fmap/map_screens/unit_status.h"
#include "game/fmap/screen_effects/seff.h"
