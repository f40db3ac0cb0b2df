// The rows of the weapon list and the shared frame of the four battle lists:
// its module data, tables and strings (no offsets known).
#pragma once
#include "game/guest.h"

struct BwinWeaponListRows {
};
