// The emov image's layout, built from its offsets table.
#include "game/emov/emov_layout.h"
#include "game/emov/emov_offsets.h"

constexpr EmovLayout emov_layout{{"emov", &dll_emov_base}, emov_offsets, emov_offsets, emov_offsets};
