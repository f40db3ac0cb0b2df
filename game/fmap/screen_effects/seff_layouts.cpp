// The screen effects' and light filters' layouts in the three map modules
// that carry them, and their function-table rows. No offset of these images
// is known yet: every row is unknown, stays out of the modules' tables, and
// a body that reads one stops naming the module and the row.
#include "game/fmap/screen_effects/seff.h"

const SeffLayout fmap_seff = seff_layout("fmap", &dll_fmap_base, SeffOffsets{});
const SeffLayout tmap_seff = seff_layout("tmap", &dll_tmap_base, SeffOffsets{});
const SeffLayout bmap_seff = seff_layout("bmap", &dll_bmap_base, SeffOffsets{});

#define SEFF_PREFIX FMAP_seff
#define SEFF_L fmap_seff
SEFF_FUNCTION_ROWS(SEFF_ENTRY_FN)
static const LayoutFunc FMAP_seff_rows[SEFF_ROW_COUNT] = {SEFF_FUNCTION_ROWS(SEFF_ENTRY_ROW)};
#undef SEFF_PREFIX
#undef SEFF_L

#define SEFF_PREFIX TMAP_seff
#define SEFF_L tmap_seff
SEFF_FUNCTION_ROWS(SEFF_ENTRY_FN)
static const LayoutFunc TMAP_seff_rows[SEFF_ROW_COUNT] = {SEFF_FUNCTION_ROWS(SEFF_ENTRY_ROW)};
#undef SEFF_PREFIX
#undef SEFF_L

#define SEFF_PREFIX BMAP_seff
#define SEFF_L bmap_seff
SEFF_FUNCTION_ROWS(SEFF_ENTRY_FN)
static const LayoutFunc BMAP_seff_rows[SEFF_ROW_COUNT] = {SEFF_FUNCTION_ROWS(SEFF_ENTRY_ROW)};
#undef SEFF_PREFIX
#undef SEFF_L

static DllLayoutRegistration fmap_seff_reg{&fmap_registry, FMAP_seff_rows, SEFF_ROW_COUNT};
static DllLayoutRegistration tmap_seff_reg{&tmap_registry, TMAP_seff_rows, SEFF_ROW_COUNT};
static DllLayoutRegistration bmap_seff_reg{&bmap_registry, BMAP_seff_rows, SEFF_ROW_COUNT};
