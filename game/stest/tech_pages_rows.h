// The rows of the technique and charge-attack pages: its module data, tables, texts and
// call words.
#pragma once
#include "game/guest.h"

struct StestTechPagesRows {
};
