// The rows of the map-data references and lists: its module data, tables, texts and
// call words.
#pragma once
#include "game/guest.h"

struct HaichiMrefListsRows {
};
