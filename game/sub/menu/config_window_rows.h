// The rows of the options window: its module data, tables and call words (no
// offsets known).
#pragma once
#include "game/guest.h"

struct SubConfigWindowRows {};
