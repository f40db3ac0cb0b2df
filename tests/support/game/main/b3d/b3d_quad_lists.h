// The 2-D prim renderers' index lists as the game's data hold them: list k
// (k = 0..3) draws the triangle of the three vertices other than k, list 4
// the whole quad as a strip of the corners (x0 y0), (x1 y0), (x0 y1),
// (x1 y1).
#pragma once
#include "runtime/ee/types.h"

inline constexpr u16 B3D_QUAD_INDEX_LISTS[20] = {1, 2, 3, 0, 0, 2, 3, 1, 0, 1, 3, 2, 0, 1, 2, 3, 0, 1, 3, 2};
