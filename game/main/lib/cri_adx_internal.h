// What the parts of our ADX layer share among themselves.
#pragma once
#include "game/guest.h"

// The disc place and byte size of a loaded partition's file; false when the
// partition is not loaded or the file cannot be opened.
bool adxf_entry(u32 pt, u32 fid, u32* lsn, u32* bytes);
// The AFS side of one server run.
void adxf_server(EeCtx* c);
void adxf_reset();
// Sectors read from the disc image by the players.
void adx_count_sectors(u64 n);
