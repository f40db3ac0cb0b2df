// The map-effect module's layouts in the seven images that carry it,
// built from their offsets tables, and the registration of their function
// rows.
#include "game/bmap/bmap_offsets.h"
#include "game/fmap/fmap_offsets.h"
#include "game/fmap/map_effects/meffect.h"
#include "game/haichi/haichi_offsets.h"
#include "game/sento/sento_offsets.h"
#include "game/stest/stest_offsets.h"
#include "game/sub/sub_offsets.h"
#include "game/tmap/tmap_offsets.h"

// The field-map image's copy is a variable, constant-initialised from the
// image's table, as the image's other areas are: the offsets its table does
// not give (MEFFECT_Term's among them) are a layout's to give, and the
// bodies of those rows enter the image's table once they have them.
constinit MeffectLayout fmap_meffect{{"fmap", &dll_fmap_base}, fmap_offsets};
constinit MeffectLayout tmap_meffect{{"tmap", &dll_tmap_base}, tmap_offsets};
constexpr MeffectLayout bmap_meffect{{"bmap", &dll_bmap_base}, bmap_offsets};
constexpr MeffectLayout haichi_meffect{{"haichi", &dll_haichi_base}, haichi_offsets};
constinit MeffectLayout sento_meffect{{"sento", &dll_sento_base}, sento_offsets};
constexpr MeffectLayout stest_meffect{{"stest", &dll_stest_base}, stest_offsets};
constinit MeffectLayout sub_meffect{{"sub", &dll_sub_base}, sub_offsets};

MAP_IMAGES_REGISTER(meffect, "the map effects", meffect_funcs, meffect);
