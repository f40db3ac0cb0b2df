// The rows of a new game's set-up of the global game data: its module data, tables, labels and call
// words.
#pragma once
#include "game/guest.h"

struct TitleNewGameRows {};
