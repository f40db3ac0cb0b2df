// The rows of the enemy group pages: its module data, tables, texts and
// call words.
#pragma once
#include "game/guest.h"

struct StestTekiPagesRows {
};
