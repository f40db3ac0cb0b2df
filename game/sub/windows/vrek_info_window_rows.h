// The rows of the VREK information window: its module data, tables and call words
// (no offsets known).
#pragma once
#include "game/guest.h"

struct SubVrekInfoWindowRows {};
