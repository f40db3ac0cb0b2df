// The rows of the part and piece list set-up: its module data, tables, texts and
// call words.
#pragma once
#include "game/guest.h"

struct StestListSetupRows {
};
