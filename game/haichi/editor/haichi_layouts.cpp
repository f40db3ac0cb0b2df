// The placement editor's layout, built from the editor image's offsets
// table.
#include "game/haichi/editor/haichi_layout.h"
#include "game/haichi/haichi_offsets.h"

constexpr HaichiLayout haichi_layout{{"haichi", &dll_haichi_base}, haichi_offsets, haichi_offsets};
