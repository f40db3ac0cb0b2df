// The rows of the enhancement states, the unit values and part-change checks
// and the unit window helpers, one struct per area, and their offsets in the
// field-map image at delta 0 (the town and third map images hold the same
// code `delta` bytes away, as the map images' tables enter it).
#pragma once
#include "game/guest.h"

// Enhancement states.
struct MenuKyokaRows {
    Off MNMF_KyokaState{"MNMF_KyokaState"};
    // As in the hangar's state routines, the suffix is the distance in bytes from the routine's
    // start: 0x04A7B0 + 0x40 = 0x04A7F0. The labels aren't evenly spaced, so each number stands
    // for itself and none follows from its neighbour.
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
    // MNMF_GetKyokaCost and MNMF_KyokaJikko each have their own CostLevel call word further down.
    // Binding the level routine for the one that gives the cost doesn't bind it for the other, and
    // the two should reach the same callee so that they agree on the level.
    Off MNMF_GetKyokaCost{"MNMF_GetKyokaCost"};
    Off MNMF_KyokaJikko{"MNMF_KyokaJikko"};
    // The step table's relocated pair and the top-menu description rows'.
    Off MNMF_KyokaStepTable_hi{"MNMF_KyokaStepTable lui"};
    // The low half is sign-extended when it is added to the lui's value, so the table's address
    // comes from both words together. Taking 0x0012 and 0x9000 as an example, the sum is
    // 0x00120000 - 0x7000 = 0x00119000, not 0x00129000.
    Off MNMF_KyokaStepTable_lo{"MNMF_KyokaStepTable low half"};
    Off MNMF_TopMenuHelpRow_KyokaState_hi{"MNMF_TopMenuHelpRow lui in MNMF_KyokaState"};
    Off MNMF_TopMenuHelpRow_KyokaState_lo{"MNMF_TopMenuHelpRow low half in MNMF_KyokaState"};
    // The sub-menu module's routine called after every confirmation.
    Off MNMF_KyokaState_SubMenu_jal{"sub-menu module routine call word in MNMF_KyokaState"};
    // The windows and rules these routines call through words no image
    // knows yet: one row per callee and caller.
    Off MNMF_KyokaState_VREKList_Close_jal{"VREKList_Close call word in MNMF_KyokaState"};
    // The callee stands first in the string and the calling routine last, and the field name has
    // them the other way round. Since a row is kept for each pair of callee and caller, the same
    // window routine can appear again under another caller, as KyokaMenu_Suspend does under
    // MNMF_KyokaMenuPoll.
    Off MNMF_KyokaState_StatusWinOpen_jal{"TMENU_StatusWinOpen call word in MNMF_KyokaState"};
    Off MNMF_KyokaState_StatusWinClose_jal{"TMENU_StatusWinClose call word in MNMF_KyokaState"};
    Off MNMF_KyokaState_KyokaMenu_Open_jal{"KyokaMenu_Open call word in MNMF_KyokaState"};
    Off MNMF_KyokaState_KaizoLvInfoWinOpen_jal{"SUBGAMEN_KaizoLvInfoWinOpen call word in MNMF_KyokaState"};
    Off MNMF_KyokaState_VREKInfoWinOpen_jal{"SUBGAMEN_VREKInfoWinOpen call word in MNMF_KyokaState"};
    Off MNMF_KyokaState_KyokaMenu_Suspend_jal{"KyokaMenu_Suspend call word in MNMF_KyokaState"};
    Off MNMF_KyokaState_Help_jal{"description routine call word in MNMF_KyokaState"};
    Off MNMF_KyokaState_KyokaMenu_GetCursorPos_jal{"KyokaMenu_GetCursorPos call word in MNMF_KyokaState"};
    Off MNMF_KyokaState_Kakunin2_Open_jal{"Kakunin2_Open call word in MNMF_KyokaState"};
    Off MNMF_KyokaState_CreditWindow_Open_jal{"CreditWindow_Open call word in MNMF_KyokaState"};
    Off MNMF_KyokaState_CreditWindow_SetCredit_jal{"CreditWindow_SetCredit call word in MNMF_KyokaState"};
    Off MNMF_KyokaState_SosaGuide_Close_jal{"SosaGuide_Close call word in MNMF_KyokaState"};
    Off MNMF_KyokaState_VREKList_Suspend_jal{"VREKList_Suspend call word in MNMF_KyokaState"};
    Off MNMF_KyokaState_KyokaMenu_Reflesh_jal{"KyokaMenu_Reflesh call word in MNMF_KyokaState"};
    Off MNMF_KyokaState_KaizoLvInfoWinChangeChara_jal{"SUBGAMEN_KaizoLvInfoWinChangeChara call word in MNMF_KyokaState"};
    Off MNMF_KyokaState_VREKInfoWinChangeChara_jal{"SUBGAMEN_VREKInfoWinChangeChara call word in MNMF_KyokaState"};
    Off MNMF_KyokaState_VREKList_Refresh_jal{"VREKList_Refresh call word in MNMF_KyokaState"};
    Off MNMF_KyokaState_Kakunin2_Close_jal{"Kakunin2_Close call word in MNMF_KyokaState"};
    Off MNMF_KyokaState_CreditWindow_Close_jal{"CreditWindow_Close call word in MNMF_KyokaState"};
    Off MNMF_KyokaState_SosaGuide_Open_jal{"SosaGuide_Open call word in MNMF_KyokaState"};
    Off MNMF_KyokaState_VREKList_ButtonMode_jal{"VREKList_ButtonMode call word in MNMF_KyokaState"};
    Off MNMF_KyokaState_KyokaMenu_Close_jal{"KyokaMenu_Close call word in MNMF_KyokaState"};
    Off MNMF_KyokaState_KaizoLvInfoWinClose_jal{"SUBGAMEN_KaizoLvInfoWinClose call word in MNMF_KyokaState"};
    Off MNMF_KyokaState_VREKInfoWinClose_jal{"SUBGAMEN_VREKInfoWinClose call word in MNMF_KyokaState"};
    Off MNMF_KyokaState_VREKDispWindow_GetStat_jal{"VREKDispWindow_GetStat call word in MNMF_KyokaState"};
    Off MNMF_KyokaState_ShopMenu_Disp_jal{"ShopMenu_Disp call word in MNMF_KyokaState"};
    Off MNMF_KyokaState_ShopMenu_Refresh_jal{"ShopMenu_Refresh call word in MNMF_KyokaState"};
    // The pad trigger word the enhancement menu's poll reads.
    Off MNMF_PadTrigger_KyokaMenuPoll_hi{"MNMF_PadTrigger lui in MNMF_KyokaMenuPoll"};
    // The second half of the trigger word's address. It must be changed together with the lui two
    // words before it, never alone.
    Off MNMF_PadTrigger_KyokaMenuPoll_lo{"MNMF_PadTrigger low half in MNMF_KyokaMenuPoll"};
    Off MNMF_KyokaMenuPoll_KyokaMenu_Suspend_jal{"KyokaMenu_Suspend call word in MNMF_KyokaMenuPoll"};
    Off MNMF_KyokaMenuPoll_KyokaMenu_GetStat_jal{"KyokaMenu_GetStat call word in MNMF_KyokaMenuPoll"};
    Off MNMF_KyokaMenuPoll_KyokaMenu_GetPressButton_jal{"KyokaMenu_GetPressButton call word in MNMF_KyokaMenuPoll"};
    Off MNMF_KyokaMenuPoll_KyokaMenu_GetCursorPos_jal{"KyokaMenu_GetCursorPos call word in MNMF_KyokaMenuPoll"};
    Off MNMF_GetKyokaCost_CostLevel_jal{"TownNaibu_VrekKyokaCostLevel call word in MNMF_GetKyokaCost"};
    Off MNMF_KyokaJikko_CostLevel_jal{"TownNaibu_VrekKyokaCostLevel call word in MNMF_KyokaJikko"};
    // The three Kaizo rows, for HpKaizo, KogekiKaizo and UndoKaizo, are separate callees of
    // MNMF_KyokaJikko. Each needs its own binding, as the level call above them does.
    Off MNMF_KyokaJikko_HpKaizo_jal{"TownNaibu_HpKaizo call word in MNMF_KyokaJikko"};
    Off MNMF_KyokaJikko_KogekiKaizo_jal{"TownNaibu_KogekiKaizo call word in MNMF_KyokaJikko"};
    Off MNMF_KyokaJikko_UndoKaizo_jal{"TownNaibu_UndoKaizo call word in MNMF_KyokaJikko"};
};
// Writes the routine, the labels, the three address pairs and the sub-menu call word, each from
// its base number and the one delta. The window and rule rows, from VREKList_Close to UndoKaizo,
// get nothing here and keep their earlier offset. Code that goes through the whole struct must be
// able to tell such a row from one that was filled in.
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
    // In the image this routine lies between MNMF_GetCharaSlot at 0x04F788 and MNMF_GetKaizoParam
    // at 0x04F870, which belong to MenuUnitValueRows. The structs group code by area, so one
    // struct's lowest and highest offsets don't bound a range that is its own.
    r.MNMF_GetKyokaCost.off = shifted(0x04F828, delta);
    r.MNMF_KyokaJikko.off = shifted(0x04F978, delta);
    // At +0x24 and +0x2c the pair comes before the first label, +0x40. The step table's address is
    // thus formed in the routine's entry code, not under one of the labels.
    r.MNMF_KyokaStepTable_hi.off = shifted(0x04A7D4, delta);
    r.MNMF_KyokaStepTable_lo.off = shifted(0x04A7DC, delta);
    // These two neighbouring words lie 0x14 bytes past the label +0x4d0, so the description rows
    // are reached from that stretch of the routine.
    r.MNMF_TopMenuHelpRow_KyokaState_hi.off = shifted(0x04AC94, delta);
    r.MNMF_TopMenuHelpRow_KyokaState_lo.off = shifted(0x04AC98, delta);
    // The word is between the labels +0x378 and +0x47c, at 0x458 bytes from the routine's start.
    r.MNMF_KyokaState_SubMenu_jal.off = shifted(0x04AC08, delta);
    // Equal to the offset of MNMF_KyokaMenuPoll, because the poll begins with this lui. Replacing
    // the poll's first word also removes the upper half of the trigger word's address.
    r.MNMF_PadTrigger_KyokaMenuPoll_hi.off = shifted(0x04EB00, delta);
    r.MNMF_PadTrigger_KyokaMenuPoll_lo.off = shifted(0x04EB08, delta);
}

// Unit values and part-change checks.
struct MenuUnitValueRows {
    // This routine lies apart from the others in the struct: it is at 0x04AD38, between the
    // enhancement states and the parts change states, while the rest run from 0x04F4A8 to
    // 0x04FDC0.
    Off MNMF_VrekParamDisp{"MNMF_VrekParamDisp"};
    Off MNMF_GetKyokaLevel{"MNMF_GetKyokaLevel"};
    Off MNMF_GetSobiPos{"MNMF_GetSobiPos"};
    Off MNMF_GetSobiItem{"MNMF_GetSobiItem"};
    Off MNMF_GetPartsList{"MNMF_GetPartsList"};
    Off MNMF_NaizoPartsFitChk{"MNMF_NaizoPartsFitChk"};
    Off MNMF_GetCharaSlot{"MNMF_GetCharaSlot"};
    Off MNMF_GetKaizoParam{"MNMF_GetKaizoParam"};
    // The check and the change are two routines, at 0x04FAE0 and 0x04FDC0. MNMF_PartsHenko has
    // call words of its own for the equipment condition, the removal of equipment and the change
    // of parts, so those three must be bound for it separately.
    Off MNMF_PartsHenkoChk{"MNMF_PartsHenkoChk"};
    Off MNMF_PartsHenko{"MNMF_PartsHenko"};
    // The sub-menu module's unit services and windows and the town rules,
    // called through words no image knows yet.
    Off MNMF_VrekParamDisp_GetPartsHenkaryo_jal{"TownNaibu_GetPartsHenkaryo call word in MNMF_VrekParamDisp"};
    Off MNMF_VrekParamDisp_SetDispVal_jal{"SUBGAMEN_VREKInfoWinSetDispVal call word in MNMF_VrekParamDisp"};
    Off MNMF_GetKaizoParam_GetVREKParam_jal{"SBMF_GlbGetVREKParam call word in MNMF_GetKaizoParam"};
    Off MNMF_GetKaizoParam_GetVrekKaizoParam_jal{"TownNaibu_GetVrekKaizoParam call word in MNMF_GetKaizoParam"};
    Off MNMF_PartsHenko_SobiJoken_jal{"SBMF_GlbQueryEqu_SobiJokenSPC call word in MNMF_PartsHenko"};
    Off MNMF_PartsHenko_DelVrekSobi_jal{"SubWinNaibu_DelVrekSobi call word in MNMF_PartsHenko"};
    Off MNMF_PartsHenko_VrekPartsHenko_jal{"TownNaibu_VrekPartsHenko call word in MNMF_PartsHenko"};
};
// Fills just the ten routine starts. The call word rows of this struct have no known place in the
// images, so they are left untouched whatever the delta is.
constexpr void menu_unit_value_offsets(MenuUnitValueRows& r, s32 delta) {
    r.MNMF_VrekParamDisp.off = shifted(0x04AD38, delta);
    r.MNMF_GetKyokaLevel.off = shifted(0x04F4A8, delta);
    // The next routine starts 0x38 bytes later, at 0x04F528, and the one after that again 0x38
    // bytes on, at 0x04F560. That leaves room for at most 14 instructions in each of the two.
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
    // This routine and MNMF_PartsInfoPoll read the trigger word, each through its own pair of
    // halves further down. The hangar's list and colour window polls go through MNMF_PadButtons
    // instead, which is a different name with its own rows, so the two must not be exchanged.
    Off MNMF_StatusWinFrame{"MNMF_StatusWinFrame"};
    Off MNMF_PartsInfoPoll{"MNMF_PartsInfoPoll"};
    Off MNMF_VrekDispOpen{"MNMF_VrekDispOpen"};
    Off MNMF_VrekDispClose{"MNMF_VrekDispClose"};
    Off MNMF_VrekDispSetUnit{"MNMF_VrekDispSetUnit"};
    // MNMF_VrekListOn and MNMF_VrekListOff call the same three list routines, Disp, Suspend and
    // ButtonMode, through six separate words. A binding made for the one routine has to be made
    // for the other too, or the list could be switched in one direction only.
    Off MNMF_VrekListOn{"MNMF_VrekListOn"};
    Off MNMF_VrekListOff{"MNMF_VrekListOff"};
    Off MNMF_SosaGuideSwitch{"MNMF_SosaGuideSwitch"};
    // The pad trigger word the two polls read, and the sub-menu module's
    // routine the slot window's poll calls on a change of unit.
    Off MNMF_PadTrigger_StatusWinFrame_hi{"MNMF_PadTrigger lui in MNMF_StatusWinFrame"};
    Off MNMF_PadTrigger_StatusWinFrame_lo{"MNMF_PadTrigger low half in MNMF_StatusWinFrame"};
    Off MNMF_PadTrigger_PartsInfoPoll_hi{"MNMF_PadTrigger lui in MNMF_PartsInfoPoll"};
    Off MNMF_PadTrigger_PartsInfoPoll_lo{"MNMF_PadTrigger low half in MNMF_PartsInfoPoll"};
    Off MNMF_PartsInfoPoll_SubMenu_jal{"sub-menu module routine call word in MNMF_PartsInfoPoll"};
    // The town's unit windows, called through words no image knows yet.
    Off MNMF_StatusWinFrame_GetInfo_jal{"TMENU_StatusWinGetInfo call word in MNMF_StatusWinFrame"};
    Off MNMF_StatusWinFrame_Help_jal{"description routine call word in MNMF_StatusWinFrame"};
    Off MNMF_StatusWinFrame_ChangeChara_jal{"TMENU_StatusWinChangeChara call word in MNMF_StatusWinFrame"};
    Off MNMF_PartsInfoPoll_GetInfo_jal{"SUBGAMEN_PartsInfoWinGetInfo call word in MNMF_PartsInfoPoll"};
    Off MNMF_VrekDispOpen_Open_jal{"VREKDispWindow_Open call word in MNMF_VrekDispOpen"};
    Off MNMF_VrekDispOpen_SetUnitNo_jal{"VREKDispWindow_SetUnitNo call word in MNMF_VrekDispOpen"};
    Off MNMF_VrekDispOpen_Rotation_jal{"VREKDispWindow_Rotation call word in MNMF_VrekDispOpen"};
    Off MNMF_VrekDispOpen_SosaGuide_Open_jal{"SosaGuide_Open call word in MNMF_VrekDispOpen"};
    Off MNMF_VrekDispClose_Close_jal{"VREKDispWindow_Close call word in MNMF_VrekDispClose"};
    Off MNMF_VrekDispClose_SosaGuide_Close_jal{"SosaGuide_Close call word in MNMF_VrekDispClose"};
    Off MNMF_VrekDispSetUnit_PilotList_GetCharNo_jal{"PilotList_GetCharNo call word in MNMF_VrekDispSetUnit"};
    Off MNMF_VrekDispSetUnit_MemberList_GetCharaNo_jal{"MemberList_GetCharaNo call word in MNMF_VrekDispSetUnit"};
    Off MNMF_VrekDispSetUnit_VREKList_GetVREKNo_jal{"VREKList_GetVREKNo call word in MNMF_VrekDispSetUnit"};
    Off MNMF_VrekDispSetUnit_SetUnitNo_jal{"VREKDispWindow_SetUnitNo call word in MNMF_VrekDispSetUnit"};
    Off MNMF_VrekListOn_Disp_jal{"VREKList_Disp call word in MNMF_VrekListOn"};
    Off MNMF_VrekListOn_Suspend_jal{"VREKList_Suspend call word in MNMF_VrekListOn"};
    Off MNMF_VrekListOn_ButtonMode_jal{"VREKList_ButtonMode call word in MNMF_VrekListOn"};
    Off MNMF_VrekListOff_Disp_jal{"VREKList_Disp call word in MNMF_VrekListOff"};
    Off MNMF_VrekListOff_Suspend_jal{"VREKList_Suspend call word in MNMF_VrekListOff"};
    Off MNMF_VrekListOff_ButtonMode_jal{"VREKList_ButtonMode call word in MNMF_VrekListOff"};
    // The guide's open and close routines are also called from MNMF_VrekDispOpen and
    // MNMF_VrekDispClose through other words, so these two rows cover the switch routine alone.
    Off MNMF_SosaGuideSwitch_Open_jal{"SosaGuide_Open call word in MNMF_SosaGuideSwitch"};
    Off MNMF_SosaGuideSwitch_Close_jal{"SosaGuide_Close call word in MNMF_SosaGuideSwitch"};
};
// Sets the eight routine starts, the two trigger word pairs and the sub-menu call word from one
// delta. The rows for the town's unit windows aren't written, from StatusWinFrame_GetInfo down to
// SosaGuideSwitch_Close.
constexpr void menu_unit_win_offsets(MenuUnitWinRows& r, s32 delta) {
    r.MNMF_StatusWinFrame.off = shifted(0x04EA80, delta);
    r.MNMF_PartsInfoPoll.off = shifted(0x04EBC8, delta);
    r.MNMF_VrekDispOpen.off = shifted(0x04EF68, delta);
    r.MNMF_VrekDispClose.off = shifted(0x04EFC0, delta);
    r.MNMF_VrekDispSetUnit.off = shifted(0x04F000, delta);
    r.MNMF_VrekListOn.off = shifted(0x04F070, delta);
    r.MNMF_VrekListOff.off = shifted(0x04F0A0, delta);
    r.MNMF_SosaGuideSwitch.off = shifted(0x04F230, delta);
    // The pair starts 0x28 bytes into MNMF_StatusWinFrame and its halves are neighbouring words.
    // In MNMF_PartsInfoPoll the lui is the very first word, at 0x04EBC8, and the low half comes
    // two words later, so one layout can't be used to find the other.
    r.MNMF_PadTrigger_StatusWinFrame_hi.off = shifted(0x04EAA8, delta);
    r.MNMF_PadTrigger_StatusWinFrame_lo.off = shifted(0x04EAAC, delta);
    r.MNMF_PadTrigger_PartsInfoPoll_hi.off = shifted(0x04EBC8, delta);
    r.MNMF_PadTrigger_PartsInfoPoll_lo.off = shifted(0x04EBD0, delta);
    // The call is 0x3c bytes into MNMF_PartsInfoPoll, after both halves of the trigger word's
    // address.
    r.MNMF_PartsInfoPoll_SubMenu_jal.off = shifted(0x04EC04, delta);
}
