// How the field effects find their models: the area chunk of the field task,
// the head of its model list and the walk over that list by model id or
// key, through the effects' own reference helpers. Shared by the effect
// bodies of this folder.
#pragma once
#include "game/fmap/field/field_records.h"
#include "game/fmap/npc/npc_rows.h"

// The current map number.
inline s16 effect_map_no(EeCtx* c, const NpcLayout& L) { return ld<s16>(c, L.at(c, L.FMAP_CurMapNo)); }

// The area chunk of the field task's current area.
inline u32 effect_area(EeCtx* c, const NpcLayout& L, u32 self) {
    return fmap_area_dir(c, L, self, fmap_task_work(c, L));
}

// Walks the model list from `head`: every record whose key (a1 of the
// search) and model id (a2) match, in list order; -1 compares nothing.
// Each search goes on from the element after the last match, so one walk
// visits the list once.
template <class Act>
void effect_walk(EeCtx* c, const NpcLayout& L, u32 self, u32 head, s32 key, s32 id, Act&& act) {
    for (u32 r = head;; preempt(c)) {
        r = call<u32>(c, self, L.at(c, L.FMAP_MdlSerch), r, key, id, -1);
        if (call<s32>(c, self, L.at(c, L.isnullref), r) != 0) return;
        act(r);
        r = call<u32>(c, self, L.at(c, L.nextmref), r);
    }
}
// The head of the current area's model list.
inline u32 effect_model_head(EeCtx* c, const NpcLayout& L, u32 self) {
    return FMAP_AreaDir::modelList.get(c, effect_area(c, L, self));
}
// The walk by model id over the current area's model list.
template <class Act>
void effect_each_model(EeCtx* c, const NpcLayout& L, u32 self, s32 id, Act&& act) {
    effect_walk(c, L, self, effect_model_head(c, L, self), -1, id, act);
}
// The first record of a model id in the list from `head`, 0 when there is
// none.
inline u32 effect_first_in(EeCtx* c, const NpcLayout& L, u32 self, u32 head, s32 id) {
    u32 r = call<u32>(c, self, L.at(c, L.FMAP_MdlSerch), head, -1, id, -1);
    return call<s32>(c, self, L.at(c, L.isnullref), r) != 0 ? 0u : r;
}
inline u32 effect_first_model(EeCtx* c, const NpcLayout& L, u32 self, s32 id) {
    return effect_first_in(c, L, self, effect_model_head(c, L, self), id);
}

// The B3D slot a model record holds (+34).
inline s32 effect_slot(EeCtx* c, u32 rec) { return FMAP_ModelRec::modelHandle.get(c, rec); }

// The 3-D layer's texture scroll and material alpha of a model slot.
inline void effect_scroll_uv(EeCtx* c, u32 self, s32 slot, s32 node, float du, float dv) {
    call(c, self, addr_of::B3D_TransformGeometryTextureUV, slot, node, du, dv);
}
inline void effect_set_alpha(EeCtx* c, u32 self, u32 alpha, s32 slot, s32 node) {
    call(c, self, addr_of::B3D_ModelSetMaterialAlpha, alpha & 0xFFu, slot, node);
}
