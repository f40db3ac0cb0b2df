// Reading an overlay's dispatch tables: the jump tables of compiled
// switches, one word per index holding the address of a case label in the
// running image. Every overlay module that chooses a case through such a
// table reads it here, whatever its layout.
#pragma once
#include <cstddef>
#include <type_traits>

#include "game/guest.h"

// The case (1..N) that entry i of a dispatch table selects. The table is a
// compiled switch's jump table: each word is the address of one of the
// switch's case labels in the running image, cases[k] the label of case
// k + 1. A word that is none of them stops the game, naming the table, the
// index and the word: read as anything else it would silently run the
// wrong case or none.
template <class Layout, class R, size_t N>
    requires std::is_base_of_v<DllLayout, Layout> && std::is_base_of_v<R, Layout>
u32 table_case(EeCtx* c, const Layout& L, const Off& table, u32 i, const Off R::* const (&cases)[N]) {
    u32 w = jump_word(c, L.at(c, table), i);
    for (size_t k = 0; k < N; k++)
        if (w == L.label(c, L.*cases[k])) return (u32)k + 1;
    rt_fatal(c, "the %s layout's %s: entry %u holds %08X, which is none of its case labels", L.module, table.name, i, w);
}
