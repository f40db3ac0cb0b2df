// The unit windows the hangar and guest flows share: a frame of the town
// status window, the poll of the parts slot window, the turning unit model
// with the button guide, the unit list's show and hide, and the guide's
// switch.
#include "game/fmap/screen_effects/seff.h"
#include "game/fmap/map_states/map_state_layout.h"
#include "game/fmap/map_states/map_state_records.h"

namespace {
using W = MNMF_MapMenuWork;

constexpr u16 MEMBER_LIST = 0x0100, PILOT_LIST = 0x0400, GUIDE_SHOWN = 0x2000;
constexpr s32 SHORTCUT = 3, PREV_UNIT = 5, NEXT_UNIT = 6;

// One frame of the status window: its state and row into the work, the
// row's description, and a change of unit on L1 or R1.
void MNMF_StatusWinFrame_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.MNMF_StatusWinFrame);
    u32 w = arg(c, 0);
    call(c, self, L.call_target(c, L.MNMF_StatusWinFrame_GetInfo_jal), W::resultKind.at(w));
    call(c, self, L.call_target(c, L.MNMF_StatusWinFrame_Help_jal), (u32)add32(W::resultValue.get(c, w), 8), 0u);
    u16 pad = ld<u16>(c, L.pair(c, L.MNMF_PadTrigger_StatusWinFrame_hi, L.MNMF_PadTrigger_StatusWinFrame_lo));
    if (!(pad & 0x0C)) return;
    W::resultKind.set(c, w, pad & 0x04 ? PREV_UNIT : NEXT_UNIT);
    call(c, self, L.at(c, L.MNMF_VrekDispSetUnit), w);
    call(c, self, L.call_target(c, L.MNMF_StatusWinFrame_ChangeChara_jal), (u32)(s32)W::unit.get(c, w));
    call(c, self, L.at(c, L.MNMF_VrekParamDisp), w, (u32)-1, (u32)-1);
}

// The parts slot window's poll: the shortcut, a change of unit, or the
// window's own answer.
void MNMF_PartsInfoPoll_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.MNMF_PartsInfoPoll);
    u32 w = arg(c, 0);
    u16 pad = ld<u16>(c, L.pair(c, L.MNMF_PadTrigger_PartsInfoPoll_hi, L.MNMF_PadTrigger_PartsInfoPoll_lo));
    if (pad & 0x10) {
        W::resultKind.set(c, w, SHORTCUT);
        return ret(c, SHORTCUT);
    }
    if (pad & 0x0C) {
        W::resultKind.set(c, w, pad & 0x04 ? PREV_UNIT : NEXT_UNIT);
        return ret(c, call<u32>(c, self, L.call_target(c, L.MNMF_PartsInfoPoll_SubMenu_jal)));
    }
    ret(c, call<u32>(c, self, L.call_target(c, L.MNMF_PartsInfoPoll_GetInfo_jal), W::resultKind.at(w)));
}

void MNMF_VrekDispOpen_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.MNMF_VrekDispOpen);
    u32 w = arg(c, 0), turn = arg(c, 1);
    call(c, self, L.call_target(c, L.MNMF_VrekDispOpen_Open_jal), 3u);
    call(c, self, L.call_target(c, L.MNMF_VrekDispOpen_SetUnitNo_jal), (u32)(s32)W::unit.get(c, w));
    call(c, self, L.call_target(c, L.MNMF_VrekDispOpen_Rotation_jal), turn);
    W::flags.set(c, w, W::flags.get(c, w) | GUIDE_SHOWN);
    call(c, self, L.call_target(c, L.MNMF_VrekDispOpen_SosaGuide_Open_jal), 3u);
}

void MNMF_VrekDispClose_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.MNMF_VrekDispClose);
    u32 w = arg(c, 0);
    call(c, self, L.call_target(c, L.MNMF_VrekDispClose_Close_jal));
    if (!(W::flags.get(c, w) & GUIDE_SHOWN)) return;
    W::flags.set(c, w, W::flags.get(c, w) & ~GUIDE_SHOWN);
    call(c, self, L.call_target(c, L.MNMF_VrekDispClose_SosaGuide_Close_jal));
}

// Takes the unit under the active list's cursor: a member or pilot list
// names a character, kept in both unit fields; the unit list a unit.
void MNMF_VrekDispSetUnit_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.MNMF_VrekDispSetUnit);
    u32 w = arg(c, 0);
    u16 flags = W::flags.get(c, w);
    const Off* chara = flags & PILOT_LIST    ? &L.MNMF_VrekDispSetUnit_PilotList_GetCharNo_jal
                       : flags & MEMBER_LIST ? &L.MNMF_VrekDispSetUnit_MemberList_GetCharaNo_jal
                                             : nullptr;
    if (chara) {
        s16 ch = call<s16>(c, self, L.call_target(c, *chara));
        W::unit.set(c, w, ch);
        W::chara.set(c, w, ch);
    } else {
        W::unit.set(c, w, call<s16>(c, self, L.call_target(c, L.MNMF_VrekDispSetUnit_VREKList_GetVREKNo_jal)));
    }
    call(c, self, L.call_target(c, L.MNMF_VrekDispSetUnit_SetUnitNo_jal), (u32)(s32)W::unit.get(c, w));
}

// The unit list shown (taking input, button mode 1) or hidden (mode 2).
void unit_list_show(EeCtx* c, u32 self, const MapStateLayout& L, const Off& disp, const Off& suspend,
                    const Off& mode, u32 shown) {
    call(c, self, L.call_target(c, disp), shown);
    call(c, self, L.call_target(c, suspend), 0u);
    call(c, self, L.call_target(c, mode), shown ? 1u : 2u);
}
void MNMF_VrekListOn_body(EeCtx* c, const MapStateLayout& L) {
    unit_list_show(c, L.at(c, L.MNMF_VrekListOn), L, L.MNMF_VrekListOn_Disp_jal, L.MNMF_VrekListOn_Suspend_jal,
                   L.MNMF_VrekListOn_ButtonMode_jal, 1);
}
void MNMF_VrekListOff_body(EeCtx* c, const MapStateLayout& L) {
    unit_list_show(c, L.at(c, L.MNMF_VrekListOff), L, L.MNMF_VrekListOff_Disp_jal, L.MNMF_VrekListOff_Suspend_jal,
                   L.MNMF_VrekListOff_ButtonMode_jal, 0);
}

void MNMF_SosaGuideSwitch_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.MNMF_SosaGuideSwitch);
    u32 w = arg(c, 0);
    call(c, self, addr_of::SNDDRV_StartSound, 253u);
    u16 flags = W::flags.get(c, w);
    W::flags.set(c, w, flags ^ GUIDE_SHOWN);
    if (flags & GUIDE_SHOWN)
        call(c, self, L.call_target(c, L.MNMF_SosaGuideSwitch_Close_jal));
    else
        call(c, self, L.call_target(c, L.MNMF_SosaGuideSwitch_Open_jal), 3u);
}

template <const MapStateLayout& L>
constexpr LayoutFunc menu_unit_win_funcs[] = {
    {&L.MNMF_StatusWinFrame, 124, layout_entry<L, MNMF_StatusWinFrame_body>},
    {&L.MNMF_PartsInfoPoll, 96, layout_entry<L, MNMF_PartsInfoPoll_body>},
    {&L.MNMF_VrekDispOpen, 88, layout_entry<L, MNMF_VrekDispOpen_body>},
    {&L.MNMF_VrekDispClose, 60, layout_entry<L, MNMF_VrekDispClose_body>},
    {&L.MNMF_VrekDispSetUnit, 112, layout_entry<L, MNMF_VrekDispSetUnit_body>},
    {&L.MNMF_VrekListOn, 44, layout_entry<L, MNMF_VrekListOn_body>},
    {&L.MNMF_VrekListOff, 44, layout_entry<L, MNMF_VrekListOff_body>},
    {&L.MNMF_SosaGuideSwitch, 108, layout_entry<L, MNMF_SosaGuideSwitch_body>},
};
}  // namespace

MAP_STATE_REGISTER(menu_unit_win, "the hangar's unit window helpers", menu_unit_win_funcs);
