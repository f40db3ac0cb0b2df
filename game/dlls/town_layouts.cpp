// The town code's layouts in the images that carry it.
#include "game/bmap/bmap_offsets.h"
#include "game/tmap/tmap_offsets.h"
#include "game/tmap/town/town_layout.h"

constinit TownLayout tmap_town{{"tmap", &dll_tmap_base}, tmap_offsets};
constinit TownLayout bmap_town{{"bmap", &dll_bmap_base}, bmap_offsets};
