// The layouts of these rows in the three map images that carry them.
#include "game/dlls/dll_offsets.h"
#include "game/fmap/map_screens/map_screen_rows.h"

constinit MapScreenLayout fmap_map_screen{{"fmap", &dll_fmap_base}, fmap_offsets, fmap_offsets, fmap_offsets,
                                          fmap_offsets, fmap_offsets, fmap_offsets};
constexpr MapScreenLayout tmap_map_screen{{"tmap", &dll_tmap_base}, tmap_offsets, tmap_offsets, tmap_offsets,
                                          tmap_offsets, tmap_offsets, tmap_offsets};
constexpr MapScreenLayout bmap_map_screen{{"bmap", &dll_bmap_base}, bmap_offsets, bmap_offsets, bmap_offsets,
                                          bmap_offsets, bmap_offsets, bmap_offsets};
