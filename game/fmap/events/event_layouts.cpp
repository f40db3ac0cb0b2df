// The layouts of these rows in the three map images that carry them.
#include "game/dlls/dll_offsets.h"
#include "game/fmap/events/event_rows.h"

constexpr EventLayout fmap_event{{"fmap", &dll_fmap_base}, fmap_offsets};
constexpr EventLayout tmap_event{{"tmap", &dll_tmap_base}, tmap_offsets};
constexpr EventLayout bmap_event{{"bmap", &dll_bmap_base}, bmap_offsets};
