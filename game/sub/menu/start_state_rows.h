// The rows of the sub-menu start-up state: its module data, tables and call words
// (no offsets known).
#pragma once
#include "game/guest.h"

struct SubStartStateRows {};
