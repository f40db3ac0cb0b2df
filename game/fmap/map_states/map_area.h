// The bound of the area tables, which the per-area rows of the map's other
// tables share.
#pragma once
#include "game/fmap/map_states/map_state_layout.h"

// Stops the game when area index `index` (area number - 1) lies outside the
// area table of map kind `kind` (0 field, 1 town, any other dungeon): the
// rows beyond it are other data, and reading them as an area's misplaces
// every file and number the area chooses.
void cmmf_check_area_index(EeCtx* c, const MapStateLayout& L, s32 kind, s32 index);
