// The name-entry keyboard's layouts in the town and title images.
#include "game/title/title_offsets.h"
#include "game/tmap/tmap_offsets.h"
#include "game/tmap/town/input_name_layout.h"

constexpr InputNameLayout tmap_input_name{{"tmap", &dll_tmap_base}, tmap_offsets, tmap_offsets};
constinit InputNameLayout title_input_name{{"title", &dll_title_base}, title_offsets, title_offsets};
