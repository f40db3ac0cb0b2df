// The rows of the editor top menu: its module data, tables, texts and
// call words.
#pragma once
#include "game/guest.h"

struct HaichiTopMenuRows {
};
