// The rows of the hero name entry task: its module data, tables, texts and
// call words.
#pragma once
#include "game/guest.h"

struct TitleNameEntryRows {
};
