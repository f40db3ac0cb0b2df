// Field access for the 3-D layer's hot loops over guest records.
#pragma once
#include "game/guest.h"

// The 3-D layer's hot loops read their guest records through one checked
// host view each.
using B3DRec = GuestRec;
