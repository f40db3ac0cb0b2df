// The rows of the enhancement states, the unit values and part-change checks
// and the unit window helpers, one struct per area, and their offsets in the
// field-map image at delta 0 (the town and third map images hold the same
// code `delta` bytes away, as dll_offsets.h enters it).
#pragma once
#include "game/guest.h"

// Enhancement states.
struct MenuKyokaRows {
    Off MNMF_KyokaState{"MNMF_KyokaState"};
    Off MNMF_KyokaState_40{"MNMF_KyokaState+0x40"};
    Off MNMF_KyokaState_e0{"MNMF_KyokaState+0xe0"};
    Off MNMF_KyokaState_148{"MNMF_KyokaState+0x148"};
    Off MNMF_KyokaState_204{"MNMF_KyokaState+0x204"};
    Off MNMF_KyokaState_224{"MNMF_KyokaState+0x224"};
    Off MNMF_KyokaState_378{"MNMF_KyokaState+0x378"};
    Off MNMF_KyokaState_47c{"MNMF_KyokaState+0x47c"};
    Off MNMF_KyokaState_4d0{"MNMF_KyokaState+0x4d0"};
    Off MNMF_KyokaState_54c{"MNMF_KyokaState+0x54c"};
    Off MNMF_KyokaMenuPoll{"MNMF_KyokaMenuPoll"};
    Off MNMF_GetKyokaCost{"MNMF_GetKyokaCost"};
    Off MNMF_KyokaJikko{"MNMF_KyokaJikko"};
};
constexpr void menu_kyoka_offsets(MenuKyokaRows& r, s32 delta) {
    r.MNMF_KyokaState.off = shifted(0x04A7B0, delta);
    r.MNMF_KyokaState_40.off = shifted(0x04A7F0, delta);
    r.MNMF_KyokaState_e0.off = shifted(0x04A890, delta);
    r.MNMF_KyokaState_148.off = shifted(0x04A8F8, delta);
    r.MNMF_KyokaState_204.off = shifted(0x04A9B4, delta);
    r.MNMF_KyokaState_224.off = shifted(0x04A9D4, delta);
    r.MNMF_KyokaState_378.off = shifted(0x04AB28, delta);
    r.MNMF_KyokaState_47c.off = shifted(0x04AC2C, delta);
    r.MNMF_KyokaState_4d0.off = shifted(0x04AC80, delta);
    r.MNMF_KyokaState_54c.off = shifted(0x04ACFC, delta);
    r.MNMF_KyokaMenuPoll.off = shifted(0x04EB00, delta);
    r.MNMF_GetKyokaCost.off = shifted(0x04F828, delta);
    r.MNMF_KyokaJikko.off = shifted(0x04F978, delta);
}

// Unit values and part-change checks.
struct MenuUnitValueRows {
    Off MNMF_VrekParamDisp{"MNMF_VrekParamDisp"};
    Off MNMF_GetKyokaLevel{"MNMF_GetKyokaLevel"};
    Off MNMF_GetSobiPos{"MNMF_GetSobiPos"};
    Off MNMF_GetSobiItem{"MNMF_GetSobiItem"};
    Off MNMF_GetPartsList{"MNMF_GetPartsList"};
    Off MNMF_NaizoPartsFitChk{"MNMF_NaizoPartsFitChk"};
    Off MNMF_GetCharaSlot{"MNMF_GetCharaSlot"};
    Off MNMF_GetKaizoParam{"MNMF_GetKaizoParam"};
    Off MNMF_PartsHenkoChk{"MNMF_PartsHenkoChk"};
    Off MNMF_PartsHenko{"MNMF_PartsHenko"};
};
constexpr void menu_unit_value_offsets(MenuUnitValueRows& r, s32 delta) {
    r.MNMF_VrekParamDisp.off = shifted(0x04AD38, delta);
    r.MNMF_GetKyokaLevel.off = shifted(0x04F4A8, delta);
    r.MNMF_GetSobiPos.off = shifted(0x04F4F0, delta);
    r.MNMF_GetSobiItem.off = shifted(0x04F528, delta);
    r.MNMF_GetPartsList.off = shifted(0x04F560, delta);
    r.MNMF_NaizoPartsFitChk.off = shifted(0x04F6E8, delta);
    r.MNMF_GetCharaSlot.off = shifted(0x04F788, delta);
    r.MNMF_GetKaizoParam.off = shifted(0x04F870, delta);
    r.MNMF_PartsHenkoChk.off = shifted(0x04FAE0, delta);
    r.MNMF_PartsHenko.off = shifted(0x04FDC0, delta);
}

// Unit window helpers.
struct MenuUnitWinRows {
    Off MNMF_StatusWinFrame{"MNMF_StatusWinFrame"};
    Off MNMF_PartsInfoPoll{"MNMF_PartsInfoPoll"};
    Off MNMF_VrekDispOpen{"MNMF_VrekDispOpen"};
    Off MNMF_VrekDispClose{"MNMF_VrekDispClose"};
    Off MNMF_VrekDispSetUnit{"MNMF_VrekDispSetUnit"};
    Off MNMF_VrekListOn{"MNMF_VrekListOn"};
    Off MNMF_VrekListOff{"MNMF_VrekListOff"};
    Off MNMF_SosaGuideSwitch{"MNMF_SosaGuideSwitch"};
};
constexpr void menu_unit_win_offsets(MenuUnitWinRows& r, s32 delta) {
    r.MNMF_StatusWinFrame.off = shifted(0x04EA80, delta);
    r.MNMF_PartsInfoPoll.off = shifted(0x04EBC8, delta);
    r.MNMF_VrekDispOpen.off = shifted(0x04EF68, delta);
    r.MNMF_VrekDispClose.off = shifted(0x04EFC0, delta);
    r.MNMF_VrekDispSetUnit.off = shifted(0x04F000, delta);
    r.MNMF_VrekListOn.off = shifted(0x04F070, delta);
    r.MNMF_VrekListOff.off = shifted(0x04F0A0, delta);
    r.MNMF_SosaGuideSwitch.off = shifted(0x04F230, delta);
}
