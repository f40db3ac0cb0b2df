// The rows of the encyclopedia page window: its module data, tables and call words
// (no offsets known).
#pragma once
#include "game/guest.h"

struct SubZukanPageRows {};
