// The editor image's jump tables as the editor's steps name their labels:
// the word of each state 1 to 55 is the address of the label it begins at,
// and the inner tables of the entry commands, the environment page's lines
// and the light-filter pages' bytes hold the labels of their choices.
#pragma once
#include "game/haichi/editor/haichi_modes.h"

inline u32 label_word(EeCtx* c, const HaichiLayout& L, u32 n) { return L.label(c, L.*haichitask_labels[n - 1]); }

inline void put_state_table(EeCtx* c, const HaichiLayout& L) {
    for (u32 s = 0; s < 55; s++) st<u32>(c, L.at(c, L.haichistates) + 4 * s, label_word(c, L, haichi_state_labels[s]));
}

// Writes `labels` as the words of the inner table at row `table`.
inline void put_jump_table(EeCtx* c, const HaichiLayout& L, const Off& table, std::initializer_list<u32> labels) {
    u32 i = 0;
    for (u32 n : labels) st<u32>(c, L.at(c, table) + 4 * i++, label_word(c, L, n));
}

// Commands 1 to 7 at labels 42 to 48; the environment page's cursors 1 to
// 16: the value entries 6, 7, 8 and 12, 13, the store, the delete and the
// light filters, the other lines the colour entry; the placed filter's rows
// 6 to 15 at labels 87 to 96; the screen filter's rows 0 to 8 at 101 to
// 109 and 9 to 15 at 111 to 117.
inline void put_inner_tables(EeCtx* c, const HaichiLayout& L) {
    put_jump_table(c, L, L.commandjumps, {42, 43, 44, 45, 46, 47, 48});
    put_jump_table(c, L, L.envjumps, {61, 61, 61, 61, 61, 54, 55, 56, 61, 61, 61, 57, 57, 58, 59, 60});
    put_jump_table(c, L, L.placedjumps, {87, 88, 89, 90, 91, 92, 93, 94, 95, 96});
    put_jump_table(c, L, L.screenjumps,
                   {101, 102, 103, 104, 105, 106, 107, 108, 109, 111, 112, 113, 114, 115, 116, 117});
}
