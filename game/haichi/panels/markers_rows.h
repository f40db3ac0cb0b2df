// The rows of the markers and editing aids drawn over the map.
#pragma once
#include "game/guest.h"

struct HaichiMarkersRows {};
