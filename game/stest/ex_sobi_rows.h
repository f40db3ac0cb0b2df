// The rows of the built-in equipment from parts: its module data, tables, texts and
// call words.
#pragma once
#include "game/guest.h"

struct StestExSobiRows {
};
