// GS recording and replay.
#pragma once
#include <cstdio>

#include "types.h"

// Replays a recording into pictures (--gs-replay FILE [COUNT]): exit code.
int gsrec_replay(const char* path, int count);

// One state block of a recording: written to or read from `f` (a short read
// zero-fills the block), or appended to the snapshot being taken when f is null.
void gsrec_io(FILE* f, void* block, u32 len, int write);
