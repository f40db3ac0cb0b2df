// The dungeon map scene's per-dungeon tables, as the scene and its windows
// read them.
#pragma once
#include "game/fmap/map_screens/map_screen_rows.h"

// The tables hold 47 dungeons of at most 36 rooms; the slot plan leaves
// room for 45 X-row and 30 Z-row grid models.
constexpr s32 GM_DG_DUNGEONS = 47, GM_DG_ROOMS = 36, GM_DG_GRID_X_MAX = 45, GM_DG_GRID_Z_MAX = 30;
// The first model slot of room 0, of the X-row and of the Z-row grid models.
constexpr s32 GM_DG_ROOM_MODEL = 172, GM_DG_GRID_X_MODEL = 80, GM_DG_GRID_Z_MODEL = 125;

// The room count of dungeon n: the words of its row before the first -1,
// at most 36. An index that names no row (-1 for a map number no row holds)
// has no rooms.
s32 gm_dg_room_count(EeCtx* c, const MapScreenLayout& L, s32 n);

// The grid row of dungeon n: the first X-row and Z-row positions and the
// counts, each count clamped to what the slot plan holds (0 for none, and
// for an index that names no row).
struct GmDgGrid {
    float x0 = 0, z0 = 0;
    s32 x = 0, z = 0;
};
GmDgGrid gm_dg_grid(EeCtx* c, const MapScreenLayout& L, s32 n);
