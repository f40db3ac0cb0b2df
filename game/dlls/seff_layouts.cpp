// The screen effects' and light filters' layouts in the seven images
// that carry them, built from their offsets tables, and the registration of
// their function rows.
#include "game/bmap/bmap_offsets.h"
#include "game/fmap/fmap_offsets.h"
#include "game/fmap/screen_effects/seff.h"
#include "game/haichi/haichi_offsets.h"
#include "game/sento/sento_offsets.h"
#include "game/stest/stest_offsets.h"
#include "game/sub/sub_offsets.h"
#include "game/tmap/tmap_offsets.h"

// The field-map image's copy is a variable, constant-initialised from the
// image's table, as the image's other areas are: the offsets its table does
// not give (ESEF_ScreenEffectStop's among them) are a layout's to give, and
// the bodies of those rows enter the image's table once they have them.
constinit SeffLayout fmap_seff{{"fmap", &dll_fmap_base}, fmap_offsets, fmap_offsets};
constinit SeffLayout tmap_seff{{"tmap", &dll_tmap_base}, tmap_offsets, tmap_offsets};
constexpr SeffLayout bmap_seff{{"bmap", &dll_bmap_base}, bmap_offsets, bmap_offsets};
constexpr SeffLayout haichi_seff{{"haichi", &dll_haichi_base}, haichi_offsets, haichi_offsets};
constinit SeffLayout sento_seff{{"sento", &dll_sento_base}, sento_offsets, sento_offsets};
constexpr SeffLayout stest_seff{{"stest", &dll_stest_base}, stest_offsets, stest_offsets};
constinit SeffLayout sub_seff{{"sub", &dll_sub_base}, sub_offsets, sub_offsets};

MAP_IMAGES_REGISTER(seff, "the screen effects and light filters", seff_funcs, seff);
