// The rows of the party unit parameter rebuild: its module data, tables, texts and
// call words.
#pragma once
#include "game/guest.h"

struct StestVrekParamRows {
};
