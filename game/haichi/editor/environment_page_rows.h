// The rows of the map environment page: its module data, tables, texts and
// call words.
#pragma once
#include "game/guest.h"

struct HaichiEnvironmentRows {
};
