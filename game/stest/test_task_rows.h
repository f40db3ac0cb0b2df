// The rows of the battle test task: its module data, tables, texts and
// call words.
#pragma once
#include "game/guest.h"

struct StestTaskRows {
};
