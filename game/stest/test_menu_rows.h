// The rows of the test menu: its module data, tables, texts and
// call words.
#pragma once
#include "game/guest.h"

struct StestMenuRows {
};
