// The map screens' layouts in the seven images that carry them.
#include "game/bmap/bmap_offsets.h"
#include "game/fmap/fmap_offsets.h"
#include "game/fmap/map_screens/map_screen_rows.h"
#include "game/haichi/haichi_offsets.h"
#include "game/sento/sento_offsets.h"
#include "game/stest/stest_offsets.h"
#include "game/sub/sub_offsets.h"
#include "game/tmap/tmap_offsets.h"

// Builds one map screen layout per image, with the name, base and table all taken from a single
// macro argument so that they cannot disagree. The table is given six times, once for each
// successive part of the layout.
#define MAP_SCREEN_LAYOUT(image) \
    {{#image, &dll_##image##_base}, image##_offsets, image##_offsets, image##_offsets, \
     image##_offsets, image##_offsets, image##_offsets}

constinit MapScreenLayout fmap_map_screen MAP_SCREEN_LAYOUT(fmap);
constinit MapScreenLayout tmap_map_screen MAP_SCREEN_LAYOUT(tmap);
// The constexpr layouts are read-only, while the constinit ones are fixed at compile time but stay
// writable.
constexpr MapScreenLayout bmap_map_screen MAP_SCREEN_LAYOUT(bmap);
constexpr MapScreenLayout haichi_map_screen MAP_SCREEN_LAYOUT(haichi);
constinit MapScreenLayout sento_map_screen MAP_SCREEN_LAYOUT(sento);
constexpr MapScreenLayout stest_map_screen MAP_SCREEN_LAYOUT(stest);
constinit MapScreenLayout sub_map_screen MAP_SCREEN_LAYOUT(sub);
