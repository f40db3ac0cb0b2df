// The rows of the title pictures and fades: its module data, tables, texts and
// call words.
#pragma once
#include "game/guest.h"

struct TitleImagesRows {
};
