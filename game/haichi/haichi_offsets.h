// The placement editor image's offsets table (see
// game/sento/sento_offsets.h for what a table holds). The image carries the
// map modules besides its own code; none of their offsets is known yet.
#pragma once
#include "game/fmap/map_module_rows.h"
#include "game/haichi/editor/haichi_rows.h"

struct HaichiOffsets : MapModuleRows, HaichiRows {};

inline constexpr HaichiOffsets haichi_offsets{};
