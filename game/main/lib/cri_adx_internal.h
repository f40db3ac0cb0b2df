// What the parts of our ADX layer share among themselves.
#pragma once
#include <array>
#include <initializer_list>

#include "game/guest.h"

// The disc place and byte size of a loaded partition's file; false when the
// partition is not loaded or the file cannot be opened.
bool adxf_entry(u32 pt, u32 fid, u32* lsn, u32* bytes);
// The AFS side of one server run.
void adxf_server(EeCtx* c);
void adxf_reset();
// Sectors read from the disc image by the players.
void adx_count_sectors(u64 n);

// The voice server's feed (player p is the index of its record).
void adxv_setup(EeCtx* c);
bool adxv_on();
void adxv_create(EeCtx* c, u32 p);
void adxv_destroy(EeCtx* c, u32 p);
// Voice commands {command, value}: 2 play, 3 channels, 4 rate, 5 volume, 8 flush.
void adxv_command(EeCtx* c, u32 p, std::initializer_list<std::array<u32, 2>> cmds);
// Frames of `channels` the rings take now (all of them without a server).
u32 adxv_room(EeCtx* c, u32 p, u32 channels);
// Sends decoded frames through the staging area at `stage` in guest memory.
void adxv_send(EeCtx* c, u32 p, u32 stage, const s16* pcm, u32 frames, u32 channels);
void adxv_reset();
