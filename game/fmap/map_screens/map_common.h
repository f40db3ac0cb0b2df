// What the map screens share with the rest of the field-map overlay: the
// quaternion-to-angles conversion and the turn of a marker's heading.
#pragma once
#include "game/guest.h"

// The three angles of a rotation quaternion (w, x, y, z), in radians,
// stored through each of out0, out1, out2 that is not 0 (in the order of
// the rotation fields x, y, z of a model). `at` is the caller's address,
// for the maths library calls. The map windows turn a marker by minus the
// second angle; the model code uses the same routine, but for one step:
// the map screens' copy squares the first sine in single precision, the
// model code's in double.
enum class GmSquare : u8 { SINGLE, DOUBLE };
void gm_quat_to_euler(EeCtx* c, u32 at, u32 out0, u32 out1, u32 out2, float w, float x, float y, float z,
                      GmSquare square);

// A map marker faces its heading turned by half a turn: 3.14 off (not pi),
// taken away from a heading above 0 and added to any other, in double
// precision.
inline float gm_marker_heading(float heading) {
    double h = dp_widen(heading);
    return dp_round(heading > 0.0f ? h - 3.14 : h + 3.14);
}
