// What the entry edit page and the marker walk share: the selected entry of
// the placement table, the placement record standing for it in the field,
// the value objects of a page, which show floats in tenths, and the ten
// objects both pages show an entry with first.
#pragma once
#include "game/haichi/editor/haichi_layout.h"
#include "game/haichi/editor/haichi_records.h"

// The keys of the editor's marker and of the player among the field task's
// placement records.
constexpr s16 HAICHI_MARKER_KEY = 1100, HAICHI_PLAYER_KEY = 1;

// The placement table's entry the editor has selected.
inline u32 haichi_selected_entry(EeCtx* c, const HaichiLayout& L) {
    return HaichiTable::entry(L.at(c, L.haichitbl), ld<u32>(c, L.at(c, L.haichisel)));
}

// The marker's placement record, else the player's; 0 without either.
inline u32 haichi_find_marker(EeCtx* c, const HaichiLayout& L, u32 self) {
    u32 m = haichi_call<u32>(c, self, L, L.FMAP_getNpcData, -1, (s32)HAICHI_MARKER_KEY, -1);
    if (m == 0) m = haichi_call<u32>(c, self, L, L.FMAP_getNpcData, -1, (s32)HAICHI_PLAYER_KEY, -1);
    return m;
}

// A float as the value panels show it, in tenths.
inline s32 haichi_tenths(float f) { return fpu_cvt_w(fpu_mul(f, 10.0f)); }

// Value object k (numbered from 1) of the page whose objects start at
// `values`, and the number it shows.
inline u32 haichi_value_object(u32 values, u32 k) { return values + EditPanel::SIZE * (k - 1); }
inline void haichi_show_value(EeCtx* c, u32 values, u32 k, s32 v) {
    EditPanel::value.set(c, haichi_value_object(values, k), v);
}

// Objects 1 to 10 of a page showing entry e: the character id (twice), the
// status number, pos x, y, z in tenths, the switch (1 on, 2 off), the
// facing's direction index, the second direction's index as the cursor of
// object 9, and the second label.
inline void haichi_show_entry_head(EeCtx* c, const HaichiLayout& L, u32 self, u32 values, u32 e) {
    s32 id = HaichiEntry::labelno.get(c, e);
    haichi_show_value(c, values, 1, id);
    haichi_show_value(c, values, 2, id);
    haichi_show_value(c, values, 3, HaichiEntry::status.get(c, e) & 0x7FFF);
    for (u32 i = 0; i < 3; i++) haichi_show_value(c, values, 4 + i, haichi_tenths(HaichiEntry::pos.get(c, e, i)));
    haichi_show_value(c, values, 7, (HaichiEntry::npcflags.get(c, e) & 1) ? 1 : 2);
    haichi_show_value(c, values, 8, haichi_call<s16>(c, self, L, L.getflt2index, HaichiEntry::rot.get(c, e, 1)));
    EditPanel::cursor.set(c, haichi_value_object(values, 9),
                          (s16)haichi_call<u16>(c, self, L, L.getflt2index, HaichiEntry::rot.get(c, e, 0)));
    haichi_show_value(c, values, 10, HaichiEntry::labelno2.get(c, e));
}
