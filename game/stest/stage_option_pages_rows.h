// The rows of the stage and option pages: its module data, tables, texts and
// call words.
#pragma once
#include "game/guest.h"

struct StestStageOptionRows {
};
