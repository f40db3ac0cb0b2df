// The rows of the warning, removal-choice and automatic-equipment dialogs: its module data, tables, texts and call
// words (no offsets known).
#pragma once
#include "game/guest.h"

struct SubDialogRows {};
