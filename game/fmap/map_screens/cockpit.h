// What the cockpit screen's files share: the way to its task work and the
// search of the current area's model records.
#pragma once
#include "game/fmap/field/field_records.h"
#include "game/fmap/map_screens/map_screen_records.h"
#include "game/fmap/map_screens/map_screen_rows.h"

// The cockpit task's work, or 0 while the cockpit screen is closed (its
// task pointer holds no task record).
inline u32 cpt_task_work(EeCtx* c, const MapScreenLayout& L) {
    u32 task = ld<u32>(c, L.at(c, L.CPT_TaskRec));
    return task == 0 ? 0 : ld<u32>(c, task + 4);
}
// The first model record of the current area whose model id is `id`, or 0.
inline u32 cpt_area_model(EeCtx* c, const MapScreenLayout& L, u32 self, s16 id) {
    u32 area = fmap_area_dir(c, L, self, fmap_task_work(c, L));
    return call<u32>(c, self, L.at(c, L.FMAP_MdlSerch), FMAP_AreaDir::modelList.get(c, area), -1, (s32)id, -1);
}
// The effect record of cockpit slot s.
inline u32 cpt_effect_rec(EeCtx* c, const MapScreenLayout& L, u32 s) {
    return L.at(c, L.CPT_EffectRecTbl) + CPT_EffectRec::SIZE * s;
}
