// The packing routines' declarations that other code of the save module
// and the test fixtures need.
#pragma once
#include "game/guest.h"

// The most bytes a descriptor table may pack: the save's packed-data block.
constexpr u32 CE_STREAM_BYTES = 0xF066;

// The number of bits the descriptor table at `table` packs, walked as the
// packing walks it (a nested group or more than CE_STREAM_BYTES packed
// bytes stops the game, as the packing would).
u64 ce_table_bits(EeCtx* c, u32 table);

// The packing routines' function table over the field-map image's layout.
// The field-map image does not carry them; a test fixture registers this
// table there to run them.
extern const LayoutFunc* const save_pack_fmap_funcs;
extern const int save_pack_fmap_count;
