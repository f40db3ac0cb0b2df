// GS recording and replay.
#pragma once
#include <cstdio>

#include "types.h"

// Replays a recording into pictures (--gs-replay FILE [COUNT]): exit code.
int gsrec_replay(const char* path, int count);

// One state block of a recording: written to or read from `f` (a short read
// zero-fills the block), or appended to the snapshot being taken when f is null.
void gsrec_io(FILE* f, void* block, u32 len, int write);
// A block delivered to DMA channel `type` (tag = 1: a tag's upper 8 bytes sent
// to VIF1), recorded while a recording runs.
void gsrec_data(int type, int tag, const void* data, u32 len);
// Called at every GS flip before the frame is sealed.
void gsrec_flip();
