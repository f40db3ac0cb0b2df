// The rows of the yes-no box: its module data and texts (no offsets known).
#pragma once
#include "game/guest.h"

struct YesNoDataRows {};
