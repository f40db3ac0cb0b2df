// The read queue the unit-swap, playback and victory loads share: a list of
// disc files (u16, by list index) with a state and a read request per entry
// (SesLoadFileStat, SesLoadReqNo). Entries are queued into block memory
// under their file keys, polled, and a read the disc layer reports lost or
// failed goes back to the queue.
#pragma once
#include "game/sento/presentation/present_access.h"

namespace ses_load {
constexpr u32 LIST = 200;  // entries of the list and of its bookkeeping
constexpr u16 NO_FILE = 0xFFFF;
constexpr s8 NOT_QUEUED = 0, LOADED = 1, READING = 2, REFUSED = 3;
constexpr u8 NO_REQUEST = 0xFF;
constexpr u8 KIND_MODE0 = 4, KIND_OTHER = 2;  // read kinds: mode 0's and the others'
constexpr u8 MODE_PACKED = 2;                 // the mode that queues packed files
// The load tasks' states of queueing again and of polling (work +1).
constexpr u8 STATE_REQUEUE = 1, STATE_POLL = 2;

// The read kind of a load mode.
inline u8 read_kind(u8 mode) { return mode == 0 ? KIND_MODE0 : KIND_OTHER; }
// Marks every entry not queued, without a request.
void reset(EeCtx* c, const SentoLayout& L);
// The entries of a list before its first 0xFFFF, at most 200.
u32 length(EeCtx* c, u32 list);
// Queues the not-queued entries among the first n of the list in order,
// until `limit` reads have been accepted; the number accepted. Mode 2
// queues packed files (DISC_RegistTenkai), the others plain reads of the
// mode's kind. A refused file is logged once and retried by the next
// queueing.
u32 queue(EeCtx* c, u32 self, const SentoLayout& L, u32 list, u32 n, u8 mode, u32 limit);
// Polls the queued entries among the first n; the entries loaded. A read
// reported lost or failed is marked not queued again and taken off the
// work's queued count (+4), logged.
u32 poll(EeCtx* c, u32 self, const SentoLayout& L, u32 list, u32 n, u32 work);
// The first queueing of a load task's list of n entries: the list's count
// (+2) and queued count (+4) stored, and the task to its poll, or to
// queueing again when nothing was accepted (an empty list polls complete).
void start(EeCtx* c, u32 self, const SentoLayout& L, u32 list, u32 n, u8 mode, u32 limit, u32 work);
// A load task's queueing again: the reads accepted are added to its queued
// count, and any at all send it back to its poll.
void requeue(EeCtx* c, u32 self, const SentoLayout& L, u32 list, u32 n, u8 mode, u32 limit, u32 work);
// A load task's poll: true when every entry of the list has loaded. When
// all queued reads have ended but entries are left, the task goes back to
// queueing (false); while reads are under way, false.
bool polled(EeCtx* c, u32 self, const SentoLayout& L, u32 list, u32 n, u32 work);
// A load task's end: its last state and the done byte its EndCheck reads.
void finish(EeCtx* c, u32 work, u8 last_state);
// The block holding a disc file's data (FIFO_GetHandle of its key).
s32 file_block(EeCtx* c, u32 self, u16 file);
// The address of a block's data, and of a disc file's in block memory.
u32 block_data(EeCtx* c, u32 self, s32 block);
u32 file_data(EeCtx* c, u32 self, u16 file);
// A block's release (unlocked, then opened, so that it may be reclaimed),
// and the release of a disc file's block.
void release_block(EeCtx* c, u32 self, s32 block);
void release_file(EeCtx* c, u32 self, u16 file);
}  // namespace ses_load
