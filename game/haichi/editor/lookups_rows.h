// The rows of the editor lookup tables: its module data, tables, texts and
// call words.
#pragma once
#include "game/guest.h"

struct HaichiLookupsRows {
};
