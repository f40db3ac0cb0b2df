// The map-effect module's layouts in the three map modules that carry it,
// and their function-table rows. No offset of these images is known yet:
// every row is unknown, stays out of the modules' tables, and a body that
// reads one stops naming the module and the row.
#include "game/fmap/map_effects/meffect.h"

const MeffectLayout fmap_meffect = meffect_layout("fmap", &dll_fmap_base, MeffectOffsets{});
const MeffectLayout tmap_meffect = meffect_layout("tmap", &dll_tmap_base, MeffectOffsets{});
const MeffectLayout bmap_meffect = meffect_layout("bmap", &dll_bmap_base, MeffectOffsets{});

MEFFECT_ENTRIES(fmap_meffect_copy, fmap_meffect)
MEFFECT_ENTRIES(tmap_meffect_copy, tmap_meffect)
MEFFECT_ENTRIES(bmap_meffect_copy, bmap_meffect)

static DllLayoutRegistration fmap_meffect_reg{&fmap_registry, fmap_meffect_copy::meffect_rows, MEFFECT_ROW_COUNT};
static DllLayoutRegistration tmap_meffect_reg{&tmap_registry, tmap_meffect_copy::meffect_rows, MEFFECT_ROW_COUNT};
static DllLayoutRegistration bmap_meffect_reg{&bmap_registry, bmap_meffect_copy::meffect_rows, MEFFECT_ROW_COUNT};
