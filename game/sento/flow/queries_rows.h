// The rows of the battle queries: its module data, tables and call words (no
// offsets known).
#pragma once
#include "game/guest.h"

struct SflowQueryRows {};
