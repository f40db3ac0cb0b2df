// The rows of the title screen task: its module data, tables, texts and
// call words.
#pragma once
#include "game/guest.h"

struct TitleTaskRows {
};
