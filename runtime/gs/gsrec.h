// GS recording and replay.
#pragma once
#include <cstddef>
#include <cstdio>

#include "runtime/ee/types.h"

// Replays a recording into pictures (--gs-replay FILE [COUNT]): exit code.
int gsrec_replay(const char* path, int count);
// The same over a recording already in memory; `name` is used in messages.
// quiet = 1 leaves out the summary line and the messages (the fuzzer).
// Exit code.
int gsrec_replay_mem(const char* name, const u8* data, size_t len, int count, int quiet);

// One state block of a recording: written to or read from `f` (a short read
// zero-fills the block), or appended to the snapshot being taken when f is null.
void gsrec_io(FILE* f, void* block, u32 len, int write);
// A block delivered to DMA channel `type` (tag = 1: a tag's upper 8 bytes sent
// to VIF1), recorded while a recording runs.
void gsrec_data(int type, int tag, const void* data, u32 len);
// Called at every GS flip before the frame is sealed.
void gsrec_flip();
// F9 on the host UI thread: a recording starts at the next flip.
void gsrec_request();
// Back to the unconfigured state (tests): the next flip reads the settings
// again; an open recording is closed and the ring emptied.
void gsrec_reset();

// ---- The file format ----

constexpr char GSREC_MAGIC[16] = "qorvel gsrec 1";
// Record types.
enum : u32 { GSREC_VIF1 = 1, GSREC_PATH3 = 2, GSREC_VIF1_TAG = 3, GSREC_PICTURE = 4 };
// Sizes of the fixed parts of the state blocks (the GS block is followed by
// tbuf_len bytes of the pending transfer).
constexpr size_t GSREC_GS_FIXED = 400 + 4194304 + 2048 + 512 + 72 + 4 + 4 + 4;
constexpr size_t GSREC_VIF_BYTES = 263256;
constexpr size_t GSREC_VU_BYTES = 704 + 4 + 4 + 16384 + 16384;
// A pending transfer larger than the largest the GS can take (4095 x 4095
// 32-bit pixels) is refused.
constexpr u32 GSREC_TBUF_MAX = 4095u * 4095u * 4u;
