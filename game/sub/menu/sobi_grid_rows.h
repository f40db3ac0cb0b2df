// The rows of the equipment grid and placement: its module data, tables and call words (no
// offsets known).
#pragma once
#include "game/guest.h"

struct SubSobiGridRows {};
