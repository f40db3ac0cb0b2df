// The rows of the camera test and the debug stops: its module data, tables, texts and
// call words.
#pragma once
#include "game/guest.h"

struct StestCameraTestRows {
};
