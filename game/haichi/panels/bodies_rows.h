// The rows of the panel bodies: the list, number, parameter and placement list panels.
#pragma once
#include "game/guest.h"

struct HaichiBodiesRows {};
