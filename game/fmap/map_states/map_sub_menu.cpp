// The sub-game menu state: the menu of items, techniques, equipment, status
// and options over the map, behind a fade. Afterwards the party's unit
// models are reloaded when the battle slots changed, the message speed is
// applied again, and the player walks on or the effect request state runs.
#include "game/fmap/map_states/map_state_steps.h"

namespace {
using W = CMMF_MainWork;
using namespace map_state_steps;

constexpr s16 STATE_EFFECT_REQ = 8;

void CMMF_StateSubMenu_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_StateSubMenu);
    u32 w = arg(c, 0);
    u32 copy = L.at(c, L.CMMF_SlotCopy), changed = L.at(c, L.SBMF_UnitChanged);
    u16 step = W::step.get(c, w);
    if (step >= 5) return ret(c, 1);

    if (step == 0) {
        hide_walk_screen(c, L, self, w);
        fade_out(c, self, FADE_CUT);
        for (u32 i = 0; i < GLB_SLOTS; i++) st<u8>(c, copy + i, GlbBattleSlot.get(c, i));
        W::step.set(c, w, 1);
        return ret(c, 1);
    }
    if (step == 1) {
        if (fading(c, self)) return ret(c, 1);
        call(c, self, L.call_target(c, L.CMMF_SBMF_SubMainBoot_jal));
        fade_in(c, self, FADE_BACK);
        W::step.set(c, w, 2);
        step = 2;
    }
    if (step == 2) {
        if (call<s32>(c, self, L.call_target(c, L.CMMF_SBMF_SubMainQuery_jal)) == 1) return ret(c, 1);
        fade_out(c, self, FADE_CUT);
        // A member moved in or out of a slot, or two swapped: the models
        // no longer match the slots.
        for (u32 i = 0; i < GLB_SLOTS; i++)
            if (GlbBattleSlot.get(c, i) != ld<u8>(c, copy + i)) st<u8>(c, changed, 1);
        if (ld<u8>(c, changed) != 0) call(c, self, L.at(c, L.FMAP_VrekReload));
        W::step.set(c, w, 3);
        step = 3;
    }
    if (step == 3) {
        if (fading(c, self)) return ret(c, 1);
        if (ld<u8>(c, changed) != 0 && call<s32>(c, self, L.at(c, L.FMAP_chkVrekReloadIsEnd)) == 0) return ret(c, 1);
        W::step.set(c, w, 4);
    }
    call(c, self, L.at(c, L.MNMF_MapMenuMsgSpeed));
    if (ld<u16>(c, L.at(c, L.SBMF_EffectReq)) == 0)
        back_to_walk(c, self, w);
    else
        go_state(c, w, STATE_EFFECT_REQ);
    ret(c, 1);
}

template <const MapStateLayout& L>
constexpr LayoutFunc map_sub_menu_funcs[] = {
    {&L.CMMF_StateSubMenu, SIZE_UNKNOWN, layout_entry<L, CMMF_StateSubMenu_body>},
};
}  // namespace

MAP_STATE_REGISTER(map_sub_menu, "the sub-game menu state", map_sub_menu_funcs);
