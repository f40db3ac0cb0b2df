// The release of the area's map effects: once per frame the ten release
// entries of the field task's work are worked off. An entry waits until its
// effect has finished, deletes it and counts its material's users down; the
// material is released once nobody uses it, and the entry is freed.
#include "game/fmap/field/field_callees.h"
#include "game/fmap/field/field_records.h"

namespace {

using TW = FMAP_TaskWork;

constexpr s16 GONE = -1, FREE = -2;
constexpr u8 EFFECT_DONE = 0xFF;
constexpr u32 RELEASE_ENTRIES = 10, MATERIAL_KINDS = 10;
constexpr s16 MAT_REGISTERING = 1, MAT_REGISTERED = 2;

// () -> 1 when any release entry was in use (also one freed in this pass), else 0.
void FMAP_updateAreaEffect_body(EeCtx* c, const FieldLayout& L) {
    u32 self = L.at(c, L.FMAP_updateAreaEffect);
    const MeffectLayout& E = *field_callees(c, L).meffect;
    u32 tw = fmap_task_work(c, L);
    u32 used = 0;
    for (u32 i = 0; i < RELEASE_ENTRIES; i++, preempt(c)) {
        s16 no = TW::effSlotNo.get(c, tw, i);
        if (no == FREE) continue;
        used++;
        s16 k = TW::effSlotKind.get(c, tw, i);
        // A kind outside the material arrays indexes nothing: its entry is
        // freed once its effect is gone.
        bool kind_known = k >= 0 && (u32)k < MATERIAL_KINDS;
        if (no != GONE) {
            if (ld<u8>(c, call<u32>(c, self, E.at(c, E.get_work), (s32)no)) != EFFECT_DONE) continue;
            if (kind_known) TW::effRefCnt.set(c, tw, (u32)k, (s16)(TW::effRefCnt.get(c, tw, (u32)k) - 1));
            call(c, self, E.at(c, E.effect_del), (s32)no);
            TW::effSlotNo.set(c, tw, i, GONE);
        }
        if (kind_known) {
            if (TW::effRefCnt.get(c, tw, (u32)k) > 0) continue;
            s16 state = TW::effState.get(c, tw, (u32)k);
            if (state == MAT_REGISTERING) {
                if (call<s32>(c, self, E.at(c, E.sozai_get_stat), (s32)k) != 0) call(c, self, E.at(c, E.sozai_del), (s32)k);
                else call(c, self, E.at(c, E.cancel), (s32)k);
            } else if (state == MAT_REGISTERED) {
                call(c, self, E.at(c, E.sozai_del), (s32)k);
            }
            TW::effState.set(c, tw, (u32)k, 0);
        }
        TW::effSlotNo.set(c, tw, i, FREE);
    }
    ret(c, used > 0 ? 1 : 0);
}

template <const FieldLayout& L>
constexpr LayoutFunc field_eff_release_funcs[] = {
    {&L.FMAP_updateAreaEffect, 428, layout_entry<L, FMAP_updateAreaEffect_body>},
};

}  // namespace

MAP_IMAGES_REGISTER(field_eff_release, "the area effect release", field_eff_release_funcs, field);
