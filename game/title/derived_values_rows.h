// The rows of the values derived after the initial-data load: its module data, tables, labels and call
// words.
#pragma once
#include "game/guest.h"

struct TitleDerivedValuesRows {};
