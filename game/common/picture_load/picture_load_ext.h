// The main executable's functions with known addresses that the sub-menu's
// windows, the title's pictures and initial-data load, the sound test and
// the staff roll reach to load files and pictures, beyond the window
// toolkit's list: the disc reads and their FIFO blocks, and the textures of
// the pictures they load.
#pragma once
#include "game/guest.h"

namespace picture_load_ext {
}  // namespace picture_load_ext
