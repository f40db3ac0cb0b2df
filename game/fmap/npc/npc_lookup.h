// What the NPC commands, scripts and head turning share: the current area
// chunk, the NPC and model searches of its chains, and the heading toward a
// horizontal offset measured from the image's reference direction.
#pragma once
#include "game/fmap/field/field_records.h"
#include "game/fmap/npc/npc_rows.h"

// The current area chunk (FMAP_maddress of the work's area word).
inline u32 npc_area(EeCtx* c, const NpcLayout& L, u32 self) { return fmap_area_dir(c, L, self, fmap_task_work(c, L)); }
// The first NPC record of the area's NPC chain with that scene id (+8) and
// model id (+6); -1 matches anything.
inline u32 npc_find(EeCtx* c, const NpcLayout& L, u32 self, u32 area, s32 scene, s32 model) {
    return call<u32>(c, self, L.at(c, L.FMAP_SerchChunkID), FMAP_AreaDir::npcList.get(c, area), (u32)-1, (u32)scene,
                     (u32)model, (u32)-1);
}
// The first model record of the area's model chain with that model id.
inline u32 npc_model_rec(EeCtx* c, const NpcLayout& L, u32 self, u32 area, s32 model) {
    return call<u32>(c, self, L.at(c, L.FMAP_MdlSerch), FMAP_AreaDir::modelList.get(c, area), (u32)-1, (u32)model,
                     (u32)-1);
}
// The heading of the direction (dx, 0, dz).
inline float npc_heading_toward(EeCtx* c, const NpcLayout& L, u32 self, float dx, float dz) {
    GuestFrame f(c, 16, 16);
    u32 v = f.addr();
    st<float>(c, v, dx), st<float>(c, v + 4, 0.0f), st<float>(c, v + 8, dz), st<float>(c, v + 12, 1.0f);
    return call<float>(c, self, L.at(c, L.FMAP_calcVectorAngle), L.at(c, L.FMAP_headingRefVec), v);
}
inline float npc_angle_diff(EeCtx* c, const NpcLayout& L, u32 self, float p, float q) {
    return call<float>(c, self, L.at(c, L.FMAP_AngleDiff), p, q);
}
inline float npc_turn_to(EeCtx* c, const NpcLayout& L, u32 self, float cur, float target, float step) {
    return call<float>(c, self, L.at(c, L.FMAP_AngleTurnTo), cur, target, step);
}
