// The item and technique states: step machines that poll one window's
// answer each frame (the item list, the sort window, the technique list,
// the party panel and the two target windows) and hand the decisions to
// the item and technique use of the core.
#include "game/sub/menu/state_funcs.h"

using W = SBMF_SubMainWork;

namespace {

constexpr s32 NONE = -1, DECIDED = 1, CANCELLED = 2, SORT = 3, PREVIOUS = 5, NEXT = 6;
constexpr s32 MSG_SORT = 88, MSG_TECH = 741;
constexpr u32 NO_MEMBER = 255;
// The answer area: decision, selection, then a byte the use mode comes from.
constexpr u32 ANSWER = 40, SELECTION = 44, MODE_BYTE = 48;

s32 decision(EeCtx* c, u32 w) { return ld<s32>(c, w + ANSWER); }
s32 selection(EeCtx* c, u32 w) { return ld<s32>(c, w + SELECTION); }
void poll(EeCtx* c, u32 self, const SubMenuLayout& L, const Off& get_info, u32 w) {
    sub_call(c, self, L, get_info, w + ANSWER);
}
void help(EeCtx* c, u32 self, const SubMenuLayout& L, s32 msg, u32 values = 0) {
    sub_call(c, self, L, L.INFOW_ChangeMessage, msg, values);
}
s32 command_help(EeCtx* c, const SubMenuLayout& L, u32 w) {
    return ld<s16>(c, L.at(c, L.member_help) + 2u * (u32)(u16)W::command.get(c, w));
}
// The next or previous battle slot among the slots in use, wrapping.
s16 switch_slot(EeCtx* c, u32 w, bool next) {
    s32 count = (u16)W::members.get(c, w), slot = W::member.get(c, w);
    // With no slot in use there is no member to switch to.
    if (count == 0) return (s16)slot;
    return (s16)div_r(c, next ? slot + 1 : slot + count - 1, count);
}

}  // namespace

void SBMF_ItemState_body(EeCtx* c, const SubMenuLayout& L) {
    u32 w = arg(c, 0), self = L.at(c, L.SBMF_ItemState);
    switch (W::sub_state.get(c, w)) {
    case 0:  // the item list
        poll(c, self, L, L.SUBGAMEN_SelectItemWinGetInfo, w);
        help(c, self, L, sub_call(c, self, L, L.SBMF_GetItemHelpMsg, (u32)(u16)selection(c, w)));
        switch (decision(c, w)) {
        case DECIDED:
            W::use_value.set(c, w, (u8)(ld<u8>(c, w + MODE_BYTE) ^ 1));
            sub_call(c, self, L, L.SBMF_ItemDecide, w, (u32)(u16)selection(c, w));
            break;
        case CANCELLED:
            sub_call(c, self, L, L.SUBGAMEN_SelectItemWinClose);
            W::state.set(c, w, SBMF_ST_TOP);
            W::sub_state.set(c, w, 0);
            return ret(c, 0);
        case SORT:
            // The list is re-armed for later input and hidden behind the sort window.
            sub_call(c, self, L, L.SUBGAMEN_SelectItemWinSuspendON);
            sub_call(c, self, L, L.SUBGAMEN_SelectItemWinSuspendOFF);
            sub_call(c, self, L, L.SUBGAMEN_SelectItemWinDispOff);
            sub_call(c, self, L, L.SUBGAMEN_ItemSortWinOpen);
            W::sub_state.set(c, w, 3);
            break;
        default: break;
        }
        break;
    case 1:  // a party member as the item's target
        poll(c, self, L, L.SUBGAMEN_SelectItemWinGetInfo, w);
        help(c, self, L, sub_call(c, self, L, L.SBMF_GetItemHelpMsg, (u32)(u16)selection(c, w)));
        poll(c, self, L, L.SUBGAMEN_SelectCharaWinGetInfo, w);
        if (decision(c, w) == DECIDED) {
            sub_call(c, self, L, L.SBMF_ItemUseOnChara, w, w + SELECTION);
            sub_call(c, self, L, L.SUBGAMEN_SelectCharaWinSuspendOFF);
        } else if (decision(c, w) == CANCELLED) {
            sub_call(c, self, L, L.SUBGAMEN_SelectCharaWinClose);
            sub_call(c, self, L, L.SUBGAMEN_SelectItemWinSuspendOFF);
            sub_call(c, self, L, L.SUBGAMEN_SelectItemWinDispOn);
            W::sub_state.set(c, w, 0);
        }
        break;
    case 2:  // a town as the item's target; the list stayed shown
        poll(c, self, L, L.SUBGAMEN_SelectTownWinGetInfo, w);
        if (decision(c, w) == DECIDED) {
            sub_call(c, self, L, L.SBMF_ItemUseOnTown, w, (u32)selection(c, w));
        } else if (decision(c, w) == CANCELLED) {
            sub_call(c, self, L, L.SUBGAMEN_SelectTownWinClose);
            sub_call(c, self, L, L.SUBGAMEN_SelectItemWinSuspendOFF);
            W::sub_state.set(c, w, 0);
        }
        break;
    case 3:  // the sort window
        poll(c, self, L, L.SUBGAMEN_ItemSortWinGetInfo, w);
        help(c, self, L, MSG_SORT, w + SELECTION);
        if (decision(c, w) == DECIDED) {
            // The window has sorted the inventory and stays for another order.
            sub_call(c, self, L, L.SUBGAMEN_SelectItemWinRefreshForSort);
            sub_call(c, self, L, L.SUBGAMEN_ItemSortWinSuspendOFF);
        } else if (decision(c, w) == CANCELLED) {
            sub_call(c, self, L, L.SUBGAMEN_ItemSortWinClose);
            sub_call(c, self, L, L.SUBGAMEN_SelectItemWinSuspendOFF);
            sub_call(c, self, L, L.SUBGAMEN_SelectItemWinDispOn);
            W::sub_state.set(c, w, 0);
        }
        break;
    default: break;
    }
    ret(c, 1);
}

void SBMF_TechState_body(EeCtx* c, const SubMenuLayout& L) {
    u32 w = arg(c, 0), self = L.at(c, L.SBMF_TechState);
    switch (W::sub_state.get(c, w)) {
    case 0:  // the user on the party panel
        poll(c, self, L, L.SUBGAMEN_CharaPanelGetInfo, w);
        help(c, self, L, command_help(c, L, w));
        if (W::cursor_mem.get(c, w) != 0) W::cursor.set(c, w, SBMF_CUR_TECH, (s16)selection(c, w));
        if (decision(c, w) == DECIDED) {
            W::member.set(c, w, (s16)selection(c, w));
            sub_call(c, self, L, L.SBMF_CloseTopPanels, w);
            sub_call(c, self, L, L.SUBGAMEN_SelectTechWinOpen, (u32)(s32)W::member.get(c, w));
            W::sub_state.set(c, w, 1);
        } else if (decision(c, w) == CANCELLED) {
            sub_call(c, self, L, L.SUBGAMEN_CharaPanelSuspendOFF);
            sub_call(c, self, L, L.SUBGAMEN_CharaPanelSelectChara, NO_MEMBER);
            W::state.set(c, w, SBMF_ST_TOP);
            W::sub_state.set(c, w, 0);
        }
        break;
    case 1: {  // the technique list
        poll(c, self, L, L.SUBGAMEN_SelectTechWinGetInfo, w);
        u16 tech = (u16)selection(c, w);
        help(c, self, L, tech == 0xFFFF ? NONE : MSG_TECH + tech);
        switch (decision(c, w)) {
        case DECIDED:
            W::use_value.set(c, w, (u8)((ld<u8>(c, w + MODE_BYTE) + 2) ^ 1));
            sub_call(c, self, L, L.SBMF_TechDecide, w, (u32)tech);
            break;
        case CANCELLED:
            // Back to the party panel with the user still marked.
            sub_call(c, self, L, L.SUBGAMEN_SelectTechWinClose);
            sub_call(c, self, L, L.SBMF_OpenTopPanels, w);
            sub_call(c, self, L, L.SBMF_SuspendTopPanels, w);
            W::sub_state.set(c, w, 0);
            break;
        case PREVIOUS:
        case NEXT:
            W::member.set(c, w, switch_slot(c, w, decision(c, w) == NEXT));
            sub_call(c, self, L, L.SUBGAMEN_SelectTechWinChangeChara, (u32)(s32)W::member.get(c, w));
            sub_call(c, self, L, L.SUBGAMEN_SelectTechWinSuspendOFF);
            break;
        default: break;
        }
        break;
    }
    case 2:  // a party member as the technique's target
        poll(c, self, L, L.SUBGAMEN_SelectCharaWinGetInfo, w);
        if (decision(c, w) == DECIDED) {
            sub_call(c, self, L, L.SBMF_TechUseOnChara, w, w + SELECTION);
            sub_call(c, self, L, L.SUBGAMEN_SelectCharaWinSuspendOFF);
        } else if (decision(c, w) == CANCELLED) {
            sub_call(c, self, L, L.SUBGAMEN_SelectCharaWinClose);
            sub_call(c, self, L, L.SUBGAMEN_SelectTechWinSuspendOFF);
            W::sub_state.set(c, w, 1);
        }
        break;
    case 3:  // a town as the technique's target
        poll(c, self, L, L.SUBGAMEN_SelectTownWinGetInfo, w);
        if (decision(c, w) == DECIDED) {
            sub_call(c, self, L, L.SBMF_TechUseOnTown, w, (u32)selection(c, w));
        } else if (decision(c, w) == CANCELLED) {
            sub_call(c, self, L, L.SUBGAMEN_SelectTownWinClose);
            sub_call(c, self, L, L.SUBGAMEN_SelectTechWinSuspendOFF);
            W::sub_state.set(c, w, 1);
        }
        break;
    default: break;
    }
    ret(c, 1);
}

SUBMENU_REGISTER(item_tech_states, "the item and technique states", item_tech_states_funcs);
