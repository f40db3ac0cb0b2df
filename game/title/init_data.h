// The loaded initial-data file as its readers see it.
#pragma once
#include "game/guest.h"

// The bytes of the loaded initial-data file from `file` to the end of its
// block in block memory; stops the game naming the file when the file is
// not held there or `file` lies outside its block.
u64 glb_init_file_bytes(EeCtx* c, u32 self, u32 file);
