// The rows of the choice window: its functions, and its module data, tables
// and texts (no offsets known).
#pragma once
#include "game/common/choice_window/choice_func_rows.h"

struct ChoiceWinDataRows {};

struct ChoiceWinRows : ChoiceWinFuncRows, ChoiceWinDataRows {};
