// What the cockpit views share with the cockpit task.
#pragma once
#include "game/fmap/map_screens/cockpit.h"

// Sets `count` RGBA vertex colours of a 2-D prim from colour `first` on.
void cpt_set_frame_colors(EeCtx* c, u32 prim, u32 first, u8 r, u8 g, u8 b, u8 a, u32 count);
// The record of cockpit slot s in the work.
inline u32 cpt_slot_rec(u32 work, u32 s) { return work + CPT_TaskWork::slots + CPT_SlotRec::SIZE * s; }
// Word i of a u32 table of the module (the camera tables).
inline u32 cpt_table_word(EeCtx* c, const MapScreenLayout& L, const Off& table, u32 i) {
    return rd32(c, L.at(c, table) + 4 * i);
}
