// The rows of the encyclopedia unit model view: its module data, tables and call words
// (no offsets known).
#pragma once
#include "game/guest.h"

struct SubZukanModelRows {};
