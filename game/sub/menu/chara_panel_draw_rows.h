// The rows of the party panel drawing: its module data, tables and call words (no
// offsets known).
#pragma once
#include "game/guest.h"

struct SubCharaPanelDrawRows {};
