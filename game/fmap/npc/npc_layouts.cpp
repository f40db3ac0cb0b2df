// The layouts of these rows in the three map images that carry them.
#include "game/dlls/dll_offsets.h"
#include "game/fmap/npc/npc_rows.h"

constinit NpcLayout fmap_npc{{"fmap", &dll_fmap_base}, fmap_offsets, fmap_offsets, fmap_offsets, fmap_offsets, fmap_offsets};
constexpr NpcLayout tmap_npc{{"tmap", &dll_tmap_base}, tmap_offsets, tmap_offsets, tmap_offsets, tmap_offsets, tmap_offsets};
constexpr NpcLayout bmap_npc{{"bmap", &dll_bmap_base}, bmap_offsets, bmap_offsets, bmap_offsets, bmap_offsets, bmap_offsets};
