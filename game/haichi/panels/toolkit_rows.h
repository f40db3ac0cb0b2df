// The rows of the panel toolkit: the panel task, the panels' prims and their pad input.
#pragma once
#include "game/guest.h"

struct HaichiToolkitRows {};
