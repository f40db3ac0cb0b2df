// The rows of the entry edit page: its module data, tables, texts and
// call words.
#pragma once
#include "game/guest.h"

struct HaichiEntryEditRows {
};
