// The rows of the equipment services and cursor memory: its module data, tables and call words (no
// offsets known).
#pragma once
#include "game/guest.h"

struct SubSobiServiceRows {};
