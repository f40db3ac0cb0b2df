// The rows of the test battle loading: its module data, tables, texts and
// call words.
#pragma once
#include "game/guest.h"

struct StestBattleLoadRows {
};
