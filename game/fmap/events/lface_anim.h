// The face-animation table's spherical interpolation, shared by the render
// callback and the lip-sync task.
#pragma once
#include "game/guest.h"

// The rotation at t between the quaternions at guest addresses q0 and q1:
// q0 itself for t <= 0, q1 itself for t >= 1, otherwise the weighted sum
// over the slerp cache that RtQuatSetupSlerpCache prepares (called from
// `from`), weighted with the polynomial sine. Writes x, y, z, w into q.
void lface_slerp(EeCtx* c, u32 from, u32 q0, u32 q1, float t, float q[4]);
