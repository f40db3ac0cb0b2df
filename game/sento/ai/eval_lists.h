// What the weapon, technique and charge-attack list builders share: the
// ordering of one candidate list by its items' byte +2 (charge need or TP
// cost), highest first, with a random shuffle of the front; and the choice
// of an entry's preferred list among its ordered lists.
#pragma once
#include "game/sento/ai/ai_access.h"

namespace blgf_lists {

enum class Shuffle { none, leading_run, whole };

// Orders the n items (n <= 14) of `size` bytes from `items`: keys are the
// items' signed byte +2, sorted descending by BLGF_InsSortS8 (equal keys
// end in reverse order); then, by `how`, each position of the leading run
// of keys equal to the first (or of the whole list) is swapped with a
// position drawn by BLGF_Rand(0, count - 1), and the items are rewritten
// in the new order. Answers the new first item's key.
inline s8 order(EeCtx* c, u32 self, const SentoLayout& L, u32 items, u32 size, s32 n, Shuffle how) {
    constexpr s32 MAX = 14, KEY = 2;
    if (n > MAX) n = MAX;
    u8 copy[MAX][8] = {};
    GuestFrame f(c, 2 * MAX);
    u32 keys = f.addr(0), idx = f.addr(MAX);
    for (s32 i = 0; i < n; i++) {
        for (u32 b = 0; b < size; b++) copy[i][b] = ld<u8>(c, items + size * i + b);
        st<u8>(c, keys + i, copy[i][KEY]);
        st<u8>(c, idx + i, (u8)i);
    }
    sento_call(c, self, L, L.BLGF_InsSortS8, keys, idx, (u32)n, 0u);
    u8 order[MAX];
    for (s32 i = 0; i < n; i++) {
        order[i] = ld<u8>(c, idx + i);
        if (order[i] >= n) order[i] = (u8)i;  // the sort only permutes; keep the list whole regardless
    }
    s32 count = 0;
    if (how == Shuffle::whole) count = n;
    else if (how == Shuffle::leading_run) {
        s8 first = ld<s8>(c, keys);
        count = 1;
        while (count < n && ld<s8>(c, keys + count) == first) count++;
    }
    for (s32 pos = 0; pos < count; pos++) {
        s32 r = blgf::rand(c, self, L, 0, count - 1);
        if (r < 0 || r >= count) r = pos;
        u8 t = order[pos];
        order[pos] = order[r], order[r] = t;
    }
    for (s32 i = 0; i < n; i++)
        for (u32 b = 0; b < size; b++) st<u8>(c, items + size * i + b, copy[order[i]][b]);
    return (s8)copy[order[0]][KEY];
}

// Orders each of an entry's `lists` lists of kind List (list g at
// first + List::SIZE g) that holds an item, shuffled as how(g) says, and
// answers the preferred one: the list whose first item's key is highest,
// the lower list on a tie, -1 when every list is empty.
template <class List, class How>
s8 order_lists(EeCtx* c, u32 self, const SentoLayout& L, u32 first, u32 lists, How how) {
    s32 best = -1, choice = -1;
    for (u32 g = 0; g < lists; g++) {
        u32 list = first + List::SIZE * g;
        s32 n = List::count.get(c, list);
        if (n <= 0) continue;
        s8 key = order(c, self, L, List::item(list, 0), List::ITEM, n, how(g));
        if (best < key) best = key, choice = (s32)g;
    }
    return (s8)choice;
}

}  // namespace blgf_lists
