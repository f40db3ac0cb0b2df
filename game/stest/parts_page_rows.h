// The rows of the unit parts page: its module data, tables, texts and
// call words.
#pragma once
#include "game/guest.h"

struct StestPartsPageRows {
};
