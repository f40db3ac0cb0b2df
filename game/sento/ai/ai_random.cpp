// The AI's random draws, percent test and sorts. Each draw advances the
// game's one generator, so the number of draws is part of what these do.
#include "game/sento/ai/ai_funcs.h"

namespace {

// Insertion sort of (key, value) pairs: a pair moves past every pair that
// is not strictly better, so equal keys end in reverse order.
template <class K, class V>
void ins_sort(EeCtx* c, u32 keys, u32 values, s32 count, bool ascending) {
    for (s32 i = 1; i < count; i++) {
        K k = ld<K>(c, keys + sizeof(K) * i);
        V v = ld<V>(c, values + sizeof(V) * i);
        s32 j = i - 1;
        for (; j >= 0; j--) {
            K kj = ld<K>(c, keys + sizeof(K) * j);
            if (ascending ? kj < k : kj > k) break;
            st<K>(c, keys + sizeof(K) * (j + 1), kj);
            st<V>(c, values + sizeof(V) * (j + 1), ld<V>(c, values + sizeof(V) * j));
        }
        st<K>(c, keys + sizeof(K) * (j + 1), k);
        st<V>(c, values + sizeof(V) * (j + 1), v);
    }
}

}  // namespace

// (keys, values, count, order): the count is its low byte, signed, so 128
// and more sort nothing; order 1 ascending, anything else descending.
void BLGF_InsSortS8_body(EeCtx* c, const SentoLayout&) {
    ins_sort<s8, u8>(c, arg(c, 0), arg(c, 1), (s8)arg(c, 2), arg<s32>(c, 3) == 1);
}
void BLGF_InsSortS32_body(EeCtx* c, const SentoLayout&) {
    ins_sort<s32, s32>(c, arg(c, 0), arg(c, 1), arg<s32>(c, 2), arg<s32>(c, 3) == 1);
}

// (low, high) -> low .. high; one draw exactly when low < high.
void BLGF_Rand_body(EeCtx* c, const SentoLayout& L) {
    s32 low = arg<s32>(c, 0), high = arg<s32>(c, 1);
    if (low >= high) return ret(c, low);
    u32 u = sento_draw(c, L.at(c, L.BLGF_Rand)) >> 1;
    // The full signed range makes the span wrap to 0; the console's DIVU
    // then leaves the dividend as the remainder, where a host % would trap.
    u32 span = (u32)high - (u32)low + 1;
    ret(c, (s32)((u32)low + divu_r(c, u, span)));
}

// (range, hits) -> 1 when a second draw falls into the window of `hits`
// values from a first draw, wrapping past range - 1; two draws whenever
// range >= 2 and hits != 0.
void BLGF_PercentTest_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.BLGF_PercentTest);
    s32 range = arg<s32>(c, 0), hits = arg<s32>(c, 1);
    if (hits == 0) return ret(c, 0);
    if (range < 2) return ret(c, 1);
    s32 start = blgf::rand(c, self, L, 0, range - 1);
    s32 end = (s32)((u32)start + (u32)hits - 1), wrap = -1;
    if (end >= range) wrap = end - range, end = range - 1;
    s32 x = blgf::rand(c, self, L, 0, range - 1);
    if (wrap >= 0) return ret(c, x <= wrap || x >= start ? 1 : 0);
    ret(c, start <= x && x <= end ? 1 : 0);
}

SENTO_AI_REGISTER(ai_random, "the AI's random draws, percent test and sorts", ai_random_funcs);
