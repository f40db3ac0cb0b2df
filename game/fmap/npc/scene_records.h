// What the scene-model commands and the ship events share: the flag bits
// of an NPC record they set and test, and the look-up of a scene model's
// NPC record in the current area.
#pragma once
#include "game/fmap/npc/npc_records.h"
#include "game/fmap/npc/npc_rows.h"

// Flag bits of an NPC record (FMAP_NpcRec +60): MOVE_BITS is every movement
// behaviour (walk 0x0004, ship travel 0x0020, height changes 0x0040 and
// 0x0080), MOVE_MOD their modifier; HELD pauses the NPC's movement script
// while an event holds it.

// The current area chunk and the first NPC record of its chain whose scene
// id (+8) is `scene` (-1: the first record of all).
struct FMAP_SceneRec {
    u32 area;
    u32 rec;  // 0 when there is none
};
inline FMAP_SceneRec fmap_scene_rec(EeCtx* c, const NpcLayout& L, u32 self, s16 scene) {
    u32 area = fmap_area_dir(c, L, self, fmap_task_work(c, L));
    u32 rec = call<u32>(c, self, L.at(c, L.FMAP_SerchChunkID), FMAP_AreaDir::npcList.get(c, area), -1, (s32)scene,
                        -1, -1);
    return {area, rec};
}
