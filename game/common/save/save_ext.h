// Main-executable functions the save and load code calls by their guest
// address (those without a known address go through `dll_main_calls`).
#pragma once
#include "game/guest.h"

namespace save_ext {
}  // namespace save_ext
