// The rows of the selection lists: its module data, tables, texts and
// call words.
#pragma once
#include "game/guest.h"

struct StestSelectListsRows {
};
