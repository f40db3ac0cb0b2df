// The field effects' map-data reference routines (effect_refs.cpp), named
// here so that a fixture of another image that carries them (the placement
// editor's, whose list routines they are) can register them over a layout
// of its own.
#pragma once
#include "game/fmap/npc/npc_rows.h"

void maddr2ptr_body(EeCtx* c, const NpcLayout& L);
void isnullref_body(EeCtx* c, const NpcLayout& L);
void nextmref_body(EeCtx* c, const NpcLayout& L);
void insertmref_body(EeCtx* c, const NpcLayout& L);
void removemref_body(EeCtx* c, const NpcLayout& L);

template <const NpcLayout& L>
constexpr LayoutFunc effect_ref_funcs[] = {
    {&L.maddr2ptr, 60, layout_entry<L, maddr2ptr_body>},
    {&L.isnullref, 8, layout_entry<L, isnullref_body>},
    {&L.nextmref, 32, layout_entry<L, nextmref_body>},
    {&L.insertmref, 100, layout_entry<L, insertmref_body>},
    {&L.removemref, 116, layout_entry<L, removemref_body>},
};
