// The editor image's state table as its states name their labels: the
// word of each state 1 to 55 is the address of the label it begins at.
#pragma once
#include "game/haichi/editor/haichi_modes.h"

inline void put_state_table(EeCtx* c, const HaichiLayout& L) {
    for (u32 s = 0; s < 55; s++)
        st<u32>(c, L.at(c, L.haichistates) + 4 * s, L.label(c, L.*haichitask_labels[haichi_state_labels[s] - 1]));
}
