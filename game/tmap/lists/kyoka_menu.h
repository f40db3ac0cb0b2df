// The hangar's enhancement menu: one row per enhancement kind of a unit
// with the price of its next level. Its state lives in the town's globals;
// its task has no work of its own.
#pragma once
#include "game/guest.h"

namespace kyoka_menu {
constexpr s32 KINDS = 3;           // rows, always all shown
constexpr s32 TOTAL_LIMIT = 24;    // a unit whose three levels reach it buys no more
constexpr s32 NO_PRICE = -1;       // a kind at its highest level; the limit word once reached
}  // namespace kyoka_menu
