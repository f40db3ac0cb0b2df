// What the revision pass's steps share: the counts of the work area's
// records, each kept to the records that exist (a list's items are counted
// by its own held()), and the bit of a bit set.
#pragma once
#include <algorithm>

#include "game/sento/ai/ai_access.h"

namespace blgf_revise {

// The evaluated player units and the enemy entries of a work area. The
// counts are bytes of the work area; a count beyond the records there would
// walk past them, so it is kept to the records the work area holds.
inline u32 mikata_count(EeCtx* c, u32 w) {
    return std::min<u32>(BlgfWork::mikataCount.get(c, w), BlgfMikataRec::COUNT);
}
inline u32 entry_count(EeCtx* c, u32 w) {
    return std::min<u32>(BlgfWork::entryCount.get(c, w), BlgfLogicData::COUNT);
}

// Bit n of a byte-wide bit set, shifted as the console's variable shifts
// do (by the low five bits of n).
inline u32 bit(u32 n) { return 1u << (n & 31); }

}  // namespace blgf_revise
