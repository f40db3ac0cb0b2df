// The rows of the weapon selection window: its module data, tables and call words
// (no offsets known).
#pragma once
#include "game/guest.h"

struct SubBusoWindowRows {};
