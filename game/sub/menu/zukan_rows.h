// The rows of the encyclopedia: its module data, tables and call words
// (no offsets known).
#pragma once
#include "game/guest.h"

struct SubZukanRows {};
