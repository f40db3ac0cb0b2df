// The map-effect module's layouts in the three map images that carry it,
// built from their offsets tables, and the registration of their function
// rows.
#include "game/dlls/dll_offsets.h"
#include "game/fmap/map_effects/meffect.h"

constexpr MeffectLayout fmap_meffect{{"fmap", &dll_fmap_base}, fmap_offsets};
constexpr MeffectLayout tmap_meffect{{"tmap", &dll_tmap_base}, tmap_offsets};
constexpr MeffectLayout bmap_meffect{{"bmap", &dll_bmap_base}, bmap_offsets};

static DllLayoutRegistration fmap_meffect_reg{&fmap_registry, "the map effects", fmap_meffect, meffect_funcs<fmap_meffect>};
static DllLayoutRegistration tmap_meffect_reg{&tmap_registry, "the map effects", tmap_meffect, meffect_funcs<tmap_meffect>};
static DllLayoutRegistration bmap_meffect_reg{&bmap_registry, "the map effects", bmap_meffect, meffect_funcs<bmap_meffect>};
