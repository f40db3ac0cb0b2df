// The colour list: the picker of a colour number (0..37) for the area
// decided in the colour window, twelve rows at a time with a scroll bar and
// a swatch prim per row.
#pragma once
#include "game/guest.h"

namespace color_list {
constexpr s32 ITEMS = 38, ROWS = 12;
}  // namespace color_list
