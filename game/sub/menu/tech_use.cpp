// The technique use in the sub-menu, the twin of the item use: what
// happens when a technique is decided in the list or its target in a
// selection window, the technique's use and the TP its user pays, and the
// field-use request of techniques whose effect happens on the map.
#include "game/sub/menu/menu_funcs.h"

using namespace field_use;

namespace {

constexpr u16 NONE16 = 0xFFFF;
constexpr u8 WHOLE_PARTY = 0xFF;
constexpr s16 SUB_USER = 0, SUB_MEMBER = 2, SUB_TOWN = 3;
constexpr s16 EXIT_TECH = 3, EXIT_TECH_TOWN = 4;

// Scopes 1, 4, 5 and 6 reach the whole party.
bool whole_party(u8 scope) { return scope == 1 || scope == 4 || scope == 5 || scope == 6; }

struct Use {
    s32 answer;
    u32 kind, msg;
};
Use tech_use_kind(EeCtx* c, u32 self, const SubMenuLayout& L, u16 tech) {
    GuestFrame f(c, 8);
    s32 a = sub_call(c, self, L, L.SBMF_GetTechFieldUseKind, (u32)tech, f.addr(0), f.addr(4));
    return {a, ld<u32>(c, f.addr(0)), ld<u32>(c, f.addr(4))};
}

// Hands a technique used on the map to the exit.
void request(EeCtx* c, const SubMenuLayout& L, u32 work, u16 tech, u16 town, const Use& u, s16 exit) {
    u32 req = L.at(c, L.SBMF_FieldUseReq);
    st<u16>(c, L.at(c, L.field_use), FLAG_TECH);
    Req::number.set(c, req, tech);
    Req::town.set(c, req, town);
    Req::kind.set(c, req, (u8)u.kind);
    Req::msg.set(c, req, (u16)u.msg);
    Req::user.set(c, req, SBMF_SubMainWork::member.get(c, work));
    SBMF_SubMainWork::exit_code.set(c, work, exit);
    SBMF_SubMainWork::state.set(c, work, SBMF_ST_EXIT);
    SBMF_SubMainWork::sub_state.set(c, work, SUB_USER);
}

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
    Use u = tech_use_kind(c, self, L, tech);
    if (u.answer == NO_TARGET) {
        sub_call(c, self, L, L.SBMF_TechUseExec, user_of(c, work), (u32)tech, 0u);
        request(c, L, work, tech, NONE16, u, EXIT_TECH);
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
    Use u = tech_use_kind(c, self, L, tech);
    sub_call(c, self, L, L.SBMF_TechUseExec, user_of(c, work), (u32)tech, 0u);
    request(c, L, work, tech, (u16)town, u, EXIT_TECH_TOWN);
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
