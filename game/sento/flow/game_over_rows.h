// The rows of the game-over sequence: its module data, tables and call words (no
// offsets known).
#pragma once
#include "game/guest.h"

struct SflowGameOverRows {};
