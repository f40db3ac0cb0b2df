// What the cockpit views share with the cockpit task.
#pragma once
#include "game/fmap/map_screens/cockpit.h"

// Sets `count` RGBA vertex colours of a 2-D prim from colour `first` on.
void cpt_set_frame_colors(EeCtx* c, u32 prim, u32 first, u8 r, u8 g, u8 b, u8 a, u32 count);
// The record of cockpit slot s in the work.
inline u32 cpt_slot_rec(u32 work, u32 s) { return work + CPT_TaskWork::slots + CPT_SlotRec::SIZE * s; }
// The record of cockpit slot s while the cockpit screen is open; 0 while it
// is closed and for a slot outside 0..4, whose record would lie past the
// work in the task heap.
inline u32 cpt_open_slot_rec(EeCtx* c, const MapScreenLayout& L, s32 s) {
    u32 work = cpt_task_work(c, L);
    return work && s >= 0 && s < (s32)CPT_TaskWork::SLOTS ? cpt_slot_rec(work, (u32)s) : 0;
}
// Word i of a u32 table of the module (the camera tables).
inline u32 cpt_table_word(EeCtx* c, const MapScreenLayout& L, const Off& table, u32 i) {
    return ld<u32>(c, L.at(c, table) + 4 * i);
}
