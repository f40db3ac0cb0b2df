// What the unit-model viewer's slots and its stage share.
#pragma once
#include "game/guest.h"

// The orientation rows (right, up, at) of the frame matrix m from three
// angles: a unit matrix turned about z, then x, then y; the fourth float of
// each row is left as it is. `self` is the caller's address.
void vrek_rotate_rows(EeCtx* c, u32 self, u32 m, float ax, float ay, float az);
