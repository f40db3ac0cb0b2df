// The map main state machine's layouts in the images that carry it.
#include "game/bmap/bmap_offsets.h"
#include "game/fmap/fmap_offsets.h"
#include "game/sento/sento_offsets.h"
#include "game/tmap/tmap_offsets.h"
#include "game/fmap/map_states/map_state_layout.h"

// Builds the map state layouts: the image's name and base come first, then its offsets table
// twelve times, once for each successive part. All four are constinit, so they are ready before
// any dynamic initialiser runs yet remain writable.
#define MAP_STATE_LAYOUT(image) {{#image, &dll_##image##_base}, image##_offsets, image##_offsets, image##_offsets, \
    image##_offsets, image##_offsets, image##_offsets, image##_offsets, image##_offsets, image##_offsets,        \
    image##_offsets, image##_offsets, image##_offsets}

constinit MapStateLayout fmap_map_state MAP_STATE_LAYOUT(fmap);
constinit MapStateLayout tmap_map_state MAP_STATE_LAYOUT(tmap);
constinit MapStateLayout bmap_map_state MAP_STATE_LAYOUT(bmap);
constinit MapStateLayout sento_map_state MAP_STATE_LAYOUT(sento);
