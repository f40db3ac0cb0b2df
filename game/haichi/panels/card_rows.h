// The rows of the memory-card save and load of the placement table.
#pragma once
#include "game/guest.h"

struct HaichiCardRows {};
