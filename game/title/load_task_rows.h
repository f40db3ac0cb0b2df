// The rows of the initial game data load task and the map targets: its module data, tables, texts and
// call words.
#pragma once
#include "game/guest.h"

struct TitleLoadTaskRows {
};
