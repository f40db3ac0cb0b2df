// The bodies of the placement table's operations, the label list with the
// reference centre and the full-width number text, and their function rows.
#pragma once
#include "game/haichi/editor/haichi_layout.h"

// The placement table (placement_table.cpp).
void clrhaichihdr_body(EeCtx* c, const HaichiLayout& L);
void clrhaichientry_body(EeCtx* c, const HaichiLayout& L);
void clrhaichitbl_body(EeCtx* c, const HaichiLayout& L);
void delhaichientry_body(EeCtx* c, const HaichiLayout& L);
void inshaichientry_body(EeCtx* c, const HaichiLayout& L);
void haichinop_body(EeCtx* c, const HaichiLayout& L);
// The label list and the reference centre (label_list.cpp).
void makelabellist_body(EeCtx* c, const HaichiLayout& L);
void calcmrefcenter_body(EeCtx* c, const HaichiLayout& L);
// The full-width number text (zenkaku.cpp).
void num2zenkaku_body(EeCtx* c, const HaichiLayout& L);

template <const HaichiLayout& L>
constexpr LayoutFunc table_funcs[] = {
    {&L.clrhaichihdr, SIZE_UNKNOWN, layout_entry<L, clrhaichihdr_body>},
    {&L.clrhaichientry, SIZE_UNKNOWN, layout_entry<L, clrhaichientry_body>},
    {&L.clrhaichitbl, SIZE_UNKNOWN, layout_entry<L, clrhaichitbl_body>},
    {&L.delhaichientry, SIZE_UNKNOWN, layout_entry<L, delhaichientry_body>},
    {&L.inshaichientry, SIZE_UNKNOWN, layout_entry<L, inshaichientry_body>},
    {&L.haichinop, SIZE_UNKNOWN, layout_entry<L, haichinop_body>},
    {&L.makelabellist, SIZE_UNKNOWN, layout_entry<L, makelabellist_body>},
    {&L.calcmrefcenter, SIZE_UNKNOWN, layout_entry<L, calcmrefcenter_body>},
    {&L.num2zenkaku, SIZE_UNKNOWN, layout_entry<L, num2zenkaku_body>},
};
