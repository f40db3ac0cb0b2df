// The 2-D prim renderers' index lists as the game's data hold them: list k
// (k = 0..3) draws the triangle of the three vertices other than k, list 4
// the whole quad as a strip of the corners (x0 y0), (x1 y0), (x0 y1),
// (x1 y1).
#pragma once
#include "game/guest.h"
#include "runtime/ee/types.h"

inline constexpr u16 B3D_QUAD_INDEX_LISTS[20] = {1, 2, 3, 0, 0, 2, 3, 1, 0, 1, 3, 2, 0, 1, 2, 3, 0, 1, 3, 2};

// A stand-in for RwV3dTransformPoints(out, in, count, matrix) in the 2-D
// renderers' tests: each point turned a quarter, (x, y) -> (-y, x), so a
// draw that asks for a rotation shows it in its corners.
inline void quarter_turn_points(EeCtx* c) {
    u32 out = arg(c, 0), in = arg(c, 1);
    for (u32 i = 0; i < arg(c, 2); i++) {
        float x = ld<float>(c, in + 12 * i), y = ld<float>(c, in + 12 * i + 4);
        st<float>(c, out + 12 * i, -y);
        st<float>(c, out + 12 * i + 4, x);
    }
}
