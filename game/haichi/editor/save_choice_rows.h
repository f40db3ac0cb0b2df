// The rows of the placement file save choice: its module data, tables, texts and
// call words.
#pragma once
#include "game/guest.h"

struct HaichiSaveChoiceRows {
};
