// What the revision pass's steps share: the counts of the work area's
// records, each kept to the records that exist (blgf::mikata_count and
// entry_count; a list's items are counted by its own held()), and the bit
// of a bit set.
#pragma once
#include "game/sento/ai/ai_access.h"

namespace blgf_revise {

using blgf::entry_count;
using blgf::mikata_count;

// Bit n of a byte-wide bit set, shifted as the console's variable shifts
// do (by the low five bits of n).
inline u32 bit(u32 n) { return 1u << (n & 31); }

}  // namespace blgf_revise
