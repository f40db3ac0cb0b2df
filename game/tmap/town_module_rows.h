// The rows of the town's own code, which the town image carries whole and
// the third map image in part (the menu window, bmap_town_offsets): the
// town rules, the town's windows and lists, the unit-model part steps and
// the unit model builder. Each image's offsets table, in its module's
// folder, names the offsets it knows of them.
#pragma once
#include "game/tmap/town/town_rows.h"
