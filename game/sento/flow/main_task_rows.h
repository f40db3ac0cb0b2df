// The rows of the battle start and the battle main task: its module data, tables and call words (no
// offsets known).
#pragma once
#include "game/guest.h"

struct SflowMainTaskRows {};
