// The rows of the entry command menu: its module data, tables, texts and
// call words.
#pragma once
#include "game/guest.h"

struct HaichiEntryCommandsRows {
};
