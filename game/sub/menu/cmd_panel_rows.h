// The rows of the command panel: its module data, tables and call words (no
// offsets known).
#pragma once
#include "game/guest.h"

struct SubCmdPanelRows {};
