// The technique use in the sub-menu, the twin of the item use: what
// happens when a technique is decided in the list or its target in a
// selection window, the technique's use and the TP its user pays, and the
// field-use request of techniques whose effect happens on the map.
#include "game/sub/menu/field_use.h"
#include "game/sub/menu/menu_funcs.h"

using namespace field_use;

namespace {

constexpr u16 NONE16 = 0xFFFF;
constexpr u8 WHOLE_PARTY = 0xFF;
constexpr s16 SUB_USER = 0, SUB_MEMBER = 2, SUB_TOWN = 3;
constexpr s16 EXIT_TECH = 3, EXIT_TECH_TOWN = 4;

u32 user_of(EeCtx* c, u32 work) { return (u8)SBMF_SubMainWork::member.get(c, work); }

}  // namespace

// (work, technique): the technique decided in the list is used at once
// when it has no target (and the menu leaves for its effect on the map),
// or the character or town selection window opens for it; the list stays
// shown.
void SBMF_TechDecide_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SBMF_TechDecide);
    u32 work = arg<u32>(c, 0);
    u16 tech = (u16)arg<u32>(c, 1);
    Use u = use_kind(c, self, L, L.SBMF_GetTechFieldUseKind, tech);
    if (u.answer == NO_TARGET) {
        sub_call(c, self, L, L.SBMF_TechUseExec, user_of(c, work), (u32)tech, 0u);
        request(c, L, work, FLAG_TECH, tech, NONE16, u, SBMF_SubMainWork::member.get(c, work), EXIT_TECH, SUB_USER);
        return;
    }
    if (u.answer == ON_MEMBER) {
        s8 mode = (s8)SBMF_SubMainWork::use_value.get(c, work);
        sub_call(c, self, L, L.SUBGAMEN_SelectCharaWinOpen, (s32)mode, user_of(c, work), (u32)tech);
        SBMF_SubMainWork::sub_state.set(c, work, SUB_MEMBER);
    } else if (u.answer == ON_TOWN) {
        sub_call(c, self, L, L.SUBGAMEN_SelectTownWinOpen);
        SBMF_SubMainWork::sub_state.set(c, work, SUB_TOWN);
    } else {
        return;
    }
    sub_call(c, self, L, L.SUBGAMEN_SelectTechWinSuspendON);
    SBMF_SubMainWork::tech.set(c, work, (s16)tech);
}

// (work, u32* slot): the user uses the held technique on the chosen slot.
void SBMF_TechUseOnChara_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SBMF_TechUseOnChara);
    u32 work = arg<u32>(c, 0), slot = arg<u32>(c, 1);
    sub_call(c, self, L, L.SBMF_TechUseExec, user_of(c, work), (u32)(u16)SBMF_SubMainWork::tech.get(c, work), slot);
}

// (work, town): the held technique is used with the chosen town and the
// menu leaves for the map.
void SBMF_TechUseOnTown_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SBMF_TechUseOnTown);
    u32 work = arg<u32>(c, 0), town = arg<u32>(c, 1);
    u16 tech = (u16)SBMF_SubMainWork::tech.get(c, work);
    Use u = use_kind(c, self, L, L.SBMF_GetTechFieldUseKind, tech);
    sub_call(c, self, L, L.SBMF_TechUseExec, user_of(c, work), (u32)tech, 0u);
    request(c, L, work, FLAG_TECH, tech, (u16)town, u, SBMF_SubMainWork::member.get(c, work), EXIT_TECH_TOWN, SUB_USER);
}

// (technique, u32* kind, u32* msg): as the item's, by the technique rows of
// the field-use table.
void SBMF_GetTechFieldUseKind_body(EeCtx* c, const SubMenuLayout& L) {
    u16 tech = arg<u16>(c, 0);
    u32 kind = arg<u32>(c, 1), msg = arg<u32>(c, 2);
    ret(c, lookup(c, L.at(c, L.SBMF_FieldUseTbl) + Row::SIZE * ITEM_ROWS, TECH_ROWS, tech, kind, msg));
}

// (user, technique, u32* slot or 0): with a target, the technique's effect
// on that slot (the whole party for the party scopes); then the user pays
// its TP cost once, and the answer is the user's TP afterwards.
void SBMF_TechUseExec_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SBMF_TechUseExec);
    u8 user = arg<u8>(c, 0);
    u16 tech = arg<u16>(c, 1);
    u32 slot = arg<u32>(c, 2);
    // A technique number without a record has no effect and no cost.
    u8 cost = 0;
    if (tech < GlbTechRec::COUNT) {
        u32 rec = GlbTechRec::at(tech);
        cost = GlbTechRec::tpCost.get(c, rec);
        if (slot) {
            u8 target = whole_party(GlbTechRec::targetKind.get(c, rec)) ? WHOLE_PARTY : (u8)ld<u32>(c, slot);
            sub_call(c, self, L, L.Naibu_TechUse, (u32)user, (u32)target, (u32)tech);
        }
    }
    sub_call(c, self, L, L.Naibu_TpZogen, (u32)user, -(s32)cost);
    ret(c, sub_call(c, self, L, L.Naibu_GetNowTp, (u32)user));
}

SUBMENU_REGISTER(tech_use, "the technique use in the sub-menu", tech_use_funcs);
