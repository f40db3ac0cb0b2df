// The rows of the sub-menu boot and state flow: its module data, tables and call words (no
// offsets known).
#pragma once
#include "game/guest.h"

struct SubMainRows {};
