// The rows of the party member fill: its module data, tables, texts and
// call words.
#pragma once
#include "game/guest.h"

struct StestPartyFillRows {
};
