// The rows of the initial-data file and its load: its module data, tables, labels and call
// words.
#pragma once
#include "game/guest.h"

struct TitleInitDataRows {};
