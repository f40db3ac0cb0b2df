// The screen effects' and light filters' layouts in the three map images
// that carry them, built from their offsets tables, and the registration of
// their function rows.
#include "game/dlls/dll_offsets.h"
#include "game/fmap/screen_effects/seff.h"

constexpr SeffLayout fmap_seff{{"fmap", &dll_fmap_base}, fmap_offsets, fmap_offsets};
constexpr SeffLayout tmap_seff{{"tmap", &dll_tmap_base}, tmap_offsets, tmap_offsets};
constexpr SeffLayout bmap_seff{{"bmap", &dll_bmap_base}, bmap_offsets, bmap_offsets};

static DllLayoutRegistration fmap_seff_reg{&fmap_registry, "the screen effects and light filters", fmap_seff, seff_funcs<fmap_seff>};
static DllLayoutRegistration tmap_seff_reg{&tmap_registry, "the screen effects and light filters", tmap_seff, seff_funcs<tmap_seff>};
static DllLayoutRegistration bmap_seff_reg{&bmap_registry, "the screen effects and light filters", bmap_seff, seff_funcs<bmap_seff>};
