// The save and load code's layouts in the five images that carry it.
#include "game/bmap/bmap_offsets.h"
#include "game/common/save/save_layout.h"
#include "game/emov/emov_offsets.h"
#include "game/fmap/fmap_offsets.h"
#include "game/title/title_offsets.h"
#include "game/tmap/tmap_offsets.h"

#define SAVE_LAYOUT(image) {{#image, &dll_##image##_base}, image##_offsets}

constinit SaveLayout fmap_save SAVE_LAYOUT(fmap);
constinit SaveLayout tmap_save SAVE_LAYOUT(tmap);
constexpr SaveLayout bmap_save SAVE_LAYOUT(bmap);
constinit SaveLayout title_save SAVE_LAYOUT(title);
constinit SaveLayout emov_save SAVE_LAYOUT(emov);
