// What every step of the enemy AI shares: the pass's work area found
// through the work pointer, its records by index, and the battle-long
// memory.
#pragma once
#include <algorithm>

#include "game/sento/ai/ai_records.h"
#include "game/sento/sento_layout.h"

namespace blgf {

// The current pass's BlgfWork (the last pass's between passes).
inline u32 work(EeCtx* c, const SentoLayout& L) { return ld<u32>(c, L.at(c, L.BlgfWorkPtr)); }
inline u32 mikata(EeCtx* c, const SentoLayout& L, u32 i) { return BlgfWork::mikata(work(c, L), i); }
inline u32 entry(EeCtx* c, const SentoLayout& L, u32 i) { return BlgfWork::entry(work(c, L), i); }
inline u32 command(EeCtx* c, const SentoLayout& L, u32 i) { return BlgfWork::command(work(c, L), i); }
inline u32 memory(EeCtx* c, const SentoLayout& L) { return L.at(c, L.BlgfLogicMemory); }
inline u32 history(EeCtx* c, const SentoLayout& L) { return L.at(c, L.BlgfChargeHistory); }

// The evaluated player units and the enemy entries of work area w. The
// counts are bytes of the work area; a count beyond the records there would
// walk past them, so it is kept to the records the work area holds.
inline u32 mikata_count(EeCtx* c, u32 w) {
    return std::min<u32>(BlgfWork::mikataCount.get(c, w), BlgfMikataRec::COUNT);
}
inline u32 entry_count(EeCtx* c, u32 w) {
    return std::min<u32>(BlgfWork::entryCount.get(c, w), BlgfLogicData::COUNT);
}

// BLGF_Rand(low, high) and BLGF_PercentTest(range, hits) through their rows.
inline s32 rand(EeCtx* c, u32 self, const SentoLayout& L, s32 low, s32 high) {
    return sento_call(c, self, L, L.BLGF_Rand, low, high);
}
inline bool percent(EeCtx* c, u32 self, const SentoLayout& L, s32 range, s32 hits) {
    return sento_call(c, self, L, L.BLGF_PercentTest, range, hits) != 0;
}

}  // namespace blgf
