// The rows of the hangar's parts, colour, change-of-rides and name states
// and the automatic parts set-up, one struct per area, and their offsets in
// the field-map image at delta 0 (the town and third map images hold the
// same code `delta` bytes away, as the map images' tables enter it).
#pragma once
#include "game/guest.h"

// Parts change states.
struct MenuPartsRows {
    // The hex suffix on a label is its byte distance from the routine's start, so the field name,
    // the string and the number in menu_parts_offsets must change together. For +0x118 the sum is
    // 0x04AE70 + 0x118 = 0x04AF88, the number entered there.
    Off MNMF_PartsChangeState{"MNMF_PartsChangeState"};
    Off MNMF_PartsChangeState_40{"MNMF_PartsChangeState+0x40"};
    // MNMF_PartsChangeState_MsgListStat_jal has this same offset, 0x04AF88, because the label's
    // first word is itself the call. One row marks a place in the routine and the other a word to
    // be bound, so neither can stand in for the other.
    Off MNMF_PartsChangeState_118{"MNMF_PartsChangeState+0x118"};
    Off MNMF_PartsChangeState_14c{"MNMF_PartsChangeState+0x14c"};
    Off MNMF_PartsChangeState_1b4{"MNMF_PartsChangeState+0x1b4"};
    Off MNMF_PartsChangeState_268{"MNMF_PartsChangeState+0x268"};
    Off MNMF_PartsChangeState_284{"MNMF_PartsChangeState+0x284"};
    Off MNMF_PartsChangeState_3c0{"MNMF_PartsChangeState+0x3c0"};
    Off MNMF_PartsChangeState_50c{"MNMF_PartsChangeState+0x50c"};
    Off MNMF_PartsChangeState_59c{"MNMF_PartsChangeState+0x59c"};
    Off MNMF_PartsChangeState_5d0{"MNMF_PartsChangeState+0x5d0"};
    Off MNMF_PartsChangeState_608{"MNMF_PartsChangeState+0x608"};
    Off MNMF_PartsChangeState_694{"MNMF_PartsChangeState+0x694"};
    Off MNMF_PartsChangeState_6b4{"MNMF_PartsChangeState+0x6b4"};
    // This is a routine of its own and not a label of the state routine: it starts at 0x04E7E0,
    // 0x3970 bytes past MNMF_PartsChangeState. Its name therefore carries no suffix, and its
    // offset can't be checked by adding to the state routine's start.
    Off MNMF_VrekListPoll{"MNMF_VrekListPoll"};
    Off MNMF_PartsListPoll{"MNMF_PartsListPoll"};
    // The description line, the message windows with a unit list, the
    // parts screen's two information windows and the set-up question: the
    // other module's routines the loader binds to these call words.
    Off MNMF_PartsChangeState_Description_jal{"Description call word in MNMF_PartsChangeState"};
    // Repeated calls to one callee are numbered by rising address: 0x04B0C4, 0x04B114, 0x04B1FC,
    // 0x04B248 and 0x04B4C0 for the five Description words. A jal holds its target inside its own
    // word, so binding one of them does nothing for the other four.
    Off MNMF_PartsChangeState_Description_2_jal{"Description second call word in MNMF_PartsChangeState"};
    Off MNMF_PartsChangeState_Description_3_jal{"Description third call word in MNMF_PartsChangeState"};
    Off MNMF_PartsChangeState_Description_4_jal{"Description fourth call word in MNMF_PartsChangeState"};
    Off MNMF_PartsChangeState_Description_5_jal{"Description fifth call word in MNMF_PartsChangeState"};
    Off MNMF_PartsChangeState_MsgListOpen_jal{"MsgListOpen call word in MNMF_PartsChangeState"};
    Off MNMF_PartsChangeState_MsgListStat_jal{"MsgListStat call word in MNMF_PartsChangeState"};
    Off MNMF_PartsChangeState_MsgListClose_jal{"MsgListClose call word in MNMF_PartsChangeState"};
    Off MNMF_PartsChangeState_MsgListOpen_2_jal{"MsgListOpen second call word in MNMF_PartsChangeState"};
    Off MNMF_PartsChangeState_MsgListStat_2_jal{"MsgListStat second call word in MNMF_PartsChangeState"};
    Off MNMF_PartsChangeState_MsgListClose_2_jal{"MsgListClose second call word in MNMF_PartsChangeState"};
    Off MNMF_PartsChangeState_InfoWinOpen_jal{"InfoWinOpen call word in MNMF_PartsChangeState"};
    Off MNMF_PartsChangeState_InfoWinOpen_2_jal{"InfoWinOpen second call word in MNMF_PartsChangeState"};
    Off MNMF_PartsChangeState_InfoWinPoll_jal{"InfoWinPoll call word in MNMF_PartsChangeState"};
    Off MNMF_PartsChangeState_InfoWinSetUnit_jal{"InfoWinSetUnit call word in MNMF_PartsChangeState"};
    Off MNMF_PartsChangeState_InfoWinSetUnit_2_jal{"InfoWinSetUnit second call word in MNMF_PartsChangeState"};
    Off MNMF_PartsChangeState_InfoWinClose_jal{"InfoWinClose call word in MNMF_PartsChangeState"};
    Off MNMF_PartsChangeState_InfoWinClose_2_jal{"InfoWinClose second call word in MNMF_PartsChangeState"};
    Off MNMF_PartsChangeState_AutoAskOpen_jal{"AutoAskOpen call word in MNMF_PartsChangeState"};
    // Two separate call words even though they sit only eight bytes apart, at 0x04B214 and
    // 0x04B21C. The word between them is the first jal's delay slot.
    Off MNMF_PartsChangeState_AutoAskOpen_2_jal{"AutoAskOpen second call word in MNMF_PartsChangeState"};
    Off MNMF_PartsChangeState_AutoAskStat_jal{"AutoAskStat call word in MNMF_PartsChangeState"};
    Off MNMF_PartsChangeState_AutoAskClose_jal{"AutoAskClose call word in MNMF_PartsChangeState"};
    Off MNMF_PartsChangeState_AutoAskClose_2_jal{"AutoAskClose second call word in MNMF_PartsChangeState"};
    Off MNMF_PartsChangeState_ListResume_jal{"ListResume call word in MNMF_PartsChangeState"};
    Off MNMF_VrekListPoll_Description_jal{"Description call word in MNMF_VrekListPoll"};
    // The top menu's description rows, read by the unit-list poll and on
    // the way back to the list; the pad's button word.
    Off MNMF_TopMenuHelpRow_VrekListPoll_hi{"MNMF_TopMenuHelpRow lui in MNMF_VrekListPoll"};
    // A lui supplies the upper 16 bits of an address and this instruction adds a signed 16-bit low
    // half, so the two rows must be read or rewritten as a pair. When the low half is 0x8000 or
    // more, the upper half has to be one higher: 0x00128000 is formed as 0x0013 in the lui and
    // 0x8000, which counts as -0x8000. The rows give the places of the instructions, not the
    // address they form.
    Off MNMF_TopMenuHelpRow_VrekListPoll_lo{"MNMF_TopMenuHelpRow low half in MNMF_VrekListPoll"};
    Off MNMF_TopMenuHelpRow_PartsChangeState_hi{"MNMF_TopMenuHelpRow lui in MNMF_PartsChangeState"};
    // The same table is reached here through a second pair of instructions. Each routine forms the
    // address for itself, so a change of the table's address must be carried into both pairs.
    Off MNMF_TopMenuHelpRow_PartsChangeState_lo{"MNMF_TopMenuHelpRow low half in MNMF_PartsChangeState"};
    Off MNMF_PadButtons_VrekListPoll_hi{"MNMF_PadButtons lui in MNMF_VrekListPoll"};
    Off MNMF_PadButtons_VrekListPoll_lo{"MNMF_PadButtons low half in MNMF_VrekListPoll"};
    // The state's jump table (overlay data).
    Off MNMF_PartsChangeState_table{"MNMF_PartsChangeState jump table"};
    // The town list windows and the town services the hangar's states call
    // in the other module; the loader binds them and no image here names
    // their offsets.
    Off hangar_VREKList_Open_jal{"VREKList_Open call word in the hangar states"};
    // These rows are named after the callee and the hangar states together, not after one calling
    // routine as the rows above are. The callee's name alone therefore doesn't tell which routine
    // holds the word.
    Off hangar_VREKList_Close_jal{"VREKList_Close call word in the hangar states"};
    Off hangar_VREKList_Bright_jal{"VREKList_Bright call word in the hangar states"};
    Off hangar_VREKList_Suspend_jal{"VREKList_Suspend call word in the hangar states"};
    Off hangar_VREKList_ButtonMode_jal{"VREKList_ButtonMode call word in the hangar states"};
    Off hangar_VREKList_GetSata_jal{"VREKList_GetSata call word in the hangar states"};
    Off hangar_VREKList_GetPressButton_jal{"VREKList_GetPressButton call word in the hangar states"};
    Off hangar_VREKList_GetVREKNo_jal{"VREKList_GetVREKNo call word in the hangar states"};
    Off hangar_VREKList_IsSelect_jal{"VREKList_IsSelect call word in the hangar states"};
    Off hangar_VREKList_Refresh_jal{"VREKList_Refresh call word in the hangar states"};
    Off hangar_VREKDispWindow_Refresh_jal{"VREKDispWindow_Refresh call word in the hangar states"};
    Off hangar_VREKDispWindow_GetStat_jal{"VREKDispWindow_GetStat call word in the hangar states"};
    Off hangar_TMENU_StatusWinOpen_jal{"TMENU_StatusWinOpen call word in the hangar states"};
    Off hangar_TMENU_StatusWinClose_jal{"TMENU_StatusWinClose call word in the hangar states"};
    Off hangar_PartsList_Open_jal{"PartsList_Open call word in the hangar states"};
    Off hangar_PartsList_GetStat_jal{"PartsList_GetStat call word in the hangar states"};
    Off hangar_PartsList_GetPressButton_jal{"PartsList_GetPressButton call word in the hangar states"};
    Off hangar_PartsList_GetSelectItem_jal{"PartsList_GetSelectItem call word in the hangar states"};
    Off hangar_PartsList_SetBright_jal{"PartsList_SetBright call word in the hangar states"};
    Off hangar_PartsList_Close_jal{"PartsList_Close call word in the hangar states"};
    Off hangar_PartsInfoPanel_Suspend_jal{"PartsInfoPanel_Suspend call word in the hangar states"};
    Off hangar_ShopMenu_Disp_jal{"ShopMenu_Disp call word in the hangar states"};
    Off hangar_ShopMenu_Refresh_jal{"ShopMenu_Refresh call word in the hangar states"};
    Off hangar_SosaGuide_Open_jal{"SosaGuide_Open call word in the hangar states"};
    Off hangar_SosaGuide_Close_jal{"SosaGuide_Close call word in the hangar states"};
    Off hangar_ColorWindow_Open_jal{"ColorWindow_Open call word in the hangar states"};
    Off hangar_ColorWindow_Suspend_jal{"ColorWindow_Suspend call word in the hangar states"};
    Off hangar_ColorWindow_GetStat_jal{"ColorWindow_GetStat call word in the hangar states"};
    Off hangar_CorlorWindow_GetPressButton_jal{"CorlorWindow_GetPressButton call word in the hangar states"};
    Off hangar_ColorWindow_GetCursorPos_jal{"ColorWindow_GetCursorPos call word in the hangar states"};
    Off hangar_ColorWindow_Refresh_jal{"ColorWindow_Refresh call word in the hangar states"};
    Off hangar_ColorWindow_Close_jal{"ColorWindow_Close call word in the hangar states"};
    Off hangar_ColorList_Open_jal{"ColorList_Open call word in the hangar states"};
    Off hangar_ColorList_GetStat_jal{"ColorList_GetStat call word in the hangar states"};
    Off hangar_ColorList_GetPressButton_jal{"ColorList_GetPressButton call word in the hangar states"};
    Off hangar_ColorList_GetCursorPos_jal{"ColorList_GetCursorPos call word in the hangar states"};
    Off hangar_ColorList_Close_jal{"ColorList_Close call word in the hangar states"};
    Off hangar_PilotList_Bright_jal{"PilotList_Bright call word in the hangar states"};
    Off hangar_PilotList_Suspend_jal{"PilotList_Suspend call word in the hangar states"};
    Off hangar_PilotList_Disp_jal{"PilotList_Disp call word in the hangar states"};
    Off hangar_PilotList_Refresh_jal{"PilotList_Refresh call word in the hangar states"};
    Off hangar_PilotList_Close_jal{"PilotList_Close call word in the hangar states"};
};
// Fills the caller's struct in place, passing each base number and the one delta through shifted,
// so that the rows written here move together. With a delta of 0x100, code at 0x04AE70 in the
// field-map image is found at 0x04AF70. Only the offsets are written and the names stay as
// declared. The hangar rows and the jump table row get no value here, so they keep the offset they
// had before the call.
constexpr void menu_parts_offsets(MenuPartsRows& r, s32 delta) {
    r.MNMF_PartsChangeState.off = shifted(0x04AE70, delta);
    r.MNMF_PartsChangeState_40.off = shifted(0x04AEB0, delta);
    r.MNMF_PartsChangeState_118.off = shifted(0x04AF88, delta);
    r.MNMF_PartsChangeState_14c.off = shifted(0x04AFBC, delta);
    r.MNMF_PartsChangeState_1b4.off = shifted(0x04B024, delta);
    // This offset is shared with the InfoWinPoll call word below: the stretch from +0x284 begins
    // with the poll of the information windows. If one number is changed, the other has to follow.
    r.MNMF_PartsChangeState_268.off = shifted(0x04B0D8, delta);
    r.MNMF_PartsChangeState_284.off = shifted(0x04B0F4, delta);
    r.MNMF_PartsChangeState_3c0.off = shifted(0x04B230, delta);
    // Shared with the second MsgListStat call word, in the same way as +0x118 is with the first.
    // The second message window has its own label and its own three call words.
    r.MNMF_PartsChangeState_50c.off = shifted(0x04B37C, delta);
    r.MNMF_PartsChangeState_59c.off = shifted(0x04B40C, delta);
    r.MNMF_PartsChangeState_5d0.off = shifted(0x04B440, delta);
    r.MNMF_PartsChangeState_608.off = shifted(0x04B478, delta);
    r.MNMF_PartsChangeState_694.off = shifted(0x04B504, delta);
    // The AutoAskStat call word has this offset too, so the answer to the set-up question is asked
    // for by the first instruction at the label.
    r.MNMF_PartsChangeState_6b4.off = shifted(0x04B524, delta);
    r.MNMF_VrekListPoll.off = shifted(0x04E7E0, delta);
    r.MNMF_PartsListPoll.off = shifted(0x04EC28, delta);
    r.MNMF_PartsChangeState_Description_jal.off = shifted(0x04B0C4, delta);
    r.MNMF_PartsChangeState_Description_2_jal.off = shifted(0x04B114, delta);
    r.MNMF_PartsChangeState_Description_3_jal.off = shifted(0x04B1FC, delta);
    r.MNMF_PartsChangeState_Description_4_jal.off = shifted(0x04B248, delta);
    r.MNMF_PartsChangeState_Description_5_jal.off = shifted(0x04B4C0, delta);
    // This word is 0x88 bytes into the routine, between the labels +0x40 and +0x118. The window is
    // thus opened under one label, while its status call and its close call come under the next,
    // at 0x04AF88 and 0x04AFA4.
    r.MNMF_PartsChangeState_MsgListOpen_jal.off = shifted(0x04AEF8, delta);
    r.MNMF_PartsChangeState_MsgListStat_jal.off = shifted(0x04AF88, delta);
    r.MNMF_PartsChangeState_MsgListClose_jal.off = shifted(0x04AFA4, delta);
    // The second message window is opened in the stretch from +0x3c0 to +0x50c, which also holds
    // the ListResume call at 0x04B340 and the fourth Description call at 0x04B248.
    r.MNMF_PartsChangeState_MsgListOpen_2_jal.off = shifted(0x04B31C, delta);
    r.MNMF_PartsChangeState_MsgListStat_2_jal.off = shifted(0x04B37C, delta);
    r.MNMF_PartsChangeState_MsgListClose_2_jal.off = shifted(0x04B3A0, delta);
    // Both InfoWinOpen words lie between +0x1b4 and +0x268, one for each information window. They
    // are 0x14 bytes apart, so three more words stand between the first call's delay slot and the
    // second call.
    r.MNMF_PartsChangeState_InfoWinOpen_jal.off = shifted(0x04B070, delta);
    r.MNMF_PartsChangeState_InfoWinOpen_2_jal.off = shifted(0x04B084, delta);
    r.MNMF_PartsChangeState_InfoWinPoll_jal.off = shifted(0x04B0F4, delta);
    // The second call follows at 0x04B1D0, with just the delay slot of the first in between. On
    // MIPS the delay slot runs before the callee's first instruction, so whoever replaces the jal
    // at 0x04B1C8 has to leave the word at 0x04B1CC with its effect intact.
    r.MNMF_PartsChangeState_InfoWinSetUnit_jal.off = shifted(0x04B1C8, delta);
    r.MNMF_PartsChangeState_InfoWinSetUnit_2_jal.off = shifted(0x04B1D0, delta);
    // Both windows are closed in the short stretch from +0x59c to +0x5d0, by calls at 0x04B41C and
    // 0x04B424. They match the two opens after +0x1b4, so the opens and the closes should stay in
    // equal number.
    r.MNMF_PartsChangeState_InfoWinClose_jal.off = shifted(0x04B41C, delta);
    r.MNMF_PartsChangeState_InfoWinClose_2_jal.off = shifted(0x04B424, delta);
    r.MNMF_PartsChangeState_AutoAskOpen_jal.off = shifted(0x04B214, delta);
    r.MNMF_PartsChangeState_AutoAskOpen_2_jal.off = shifted(0x04B21C, delta);
    r.MNMF_PartsChangeState_AutoAskStat_jal.off = shifted(0x04B524, delta);
    r.MNMF_PartsChangeState_AutoAskClose_jal.off = shifted(0x04B540, delta);
    r.MNMF_PartsChangeState_AutoAskClose_2_jal.off = shifted(0x04B548, delta);
    r.MNMF_PartsChangeState_ListResume_jal.off = shifted(0x04B340, delta);
    r.MNMF_VrekListPoll_Description_jal.off = shifted(0x04E81C, delta);
    r.MNMF_TopMenuHelpRow_VrekListPoll_hi.off = shifted(0x04E7E4, delta);
    r.MNMF_TopMenuHelpRow_VrekListPoll_lo.off = shifted(0x04E7EC, delta);
    // The pair sits in the stretch that starts at +0x608, ahead of the fifth Description call at
    // 0x04B4C0 in the same stretch. Here the two halves are neighbouring words, while in
    // MNMF_VrekListPoll another word stands between them.
    r.MNMF_TopMenuHelpRow_PartsChangeState_hi.off = shifted(0x04B498, delta);
    r.MNMF_TopMenuHelpRow_PartsChangeState_lo.off = shifted(0x04B49C, delta);
    // The Description call is at 0x04E81C and its delay slot at 0x04E820, so this lui is the word
    // the call returns to. The address of the button word is thus formed only after the
    // description call has come back.
    r.MNMF_PadButtons_VrekListPoll_hi.off = shifted(0x04E824, delta);
    r.MNMF_PadButtons_VrekListPoll_lo.off = shifted(0x04E828, delta);
}

// Colour change states.
struct MenuColorRows {
    Off MNMF_ColorChangeState{"MNMF_ColorChangeState"};
    // The labels +0x40, +0x118, +0x14c and +0x1b4 stand at the same distances as in
    // MNMF_PartsChangeState, but the next one is +0x21c here and +0x268 there. Distances from one
    // state routine can't be carried over to another without checking them.
    Off MNMF_ColorChangeState_40{"MNMF_ColorChangeState+0x40"};
    Off MNMF_ColorChangeState_118{"MNMF_ColorChangeState+0x118"};
    Off MNMF_ColorChangeState_14c{"MNMF_ColorChangeState+0x14c"};
    Off MNMF_ColorChangeState_1b4{"MNMF_ColorChangeState+0x1b4"};
    Off MNMF_ColorChangeState_21c{"MNMF_ColorChangeState+0x21c"};
    Off MNMF_ColorChangeState_23c{"MNMF_ColorChangeState+0x23c"};
    Off MNMF_ColorChangeState_2f8{"MNMF_ColorChangeState+0x2f8"};
    Off MNMF_ColorChangeState_394{"MNMF_ColorChangeState+0x394"};
    Off MNMF_ColorChangeState_3c0{"MNMF_ColorChangeState+0x3c0"};
    Off MNMF_ColorChangeState_43c{"MNMF_ColorChangeState+0x43c"};
    // The two polls and the three routines after them are separate code with starting offsets of
    // their own. The polls lie near 0x04ED00 and the other three from 0x050908 up, well away from
    // the state routine at 0x04B5A8.
    Off MNMF_ColorWindowPoll{"MNMF_ColorWindowPoll"};
    Off MNMF_ColorListPoll{"MNMF_ColorListPoll"};
    Off MNMF_SetUnitColor{"MNMF_SetUnitColor"};
    Off MNMF_HasSobiPieceAt{"MNMF_HasSobiPieceAt"};
    Off MNMF_HasPartsKindGroup{"MNMF_HasPartsKindGroup"};
    // The other module's routines bound to these call words.
    Off MNMF_ColorChangeState_Description_jal{"Description call word in MNMF_ColorChangeState"};
    Off MNMF_ColorChangeState_Description_2_jal{"Description second call word in MNMF_ColorChangeState"};
    Off MNMF_ColorChangeState_Description_3_jal{"Description third call word in MNMF_ColorChangeState"};
    Off MNMF_ColorChangeState_MsgListOpen_jal{"MsgListOpen call word in MNMF_ColorChangeState"};
    Off MNMF_ColorChangeState_MsgListStat_jal{"MsgListStat call word in MNMF_ColorChangeState"};
    Off MNMF_ColorChangeState_MsgListClose_jal{"MsgListClose call word in MNMF_ColorChangeState"};
    // The two halves are neighbouring words, at 0x04B97C and 0x04B980. They form the address ahead
    // of the third Description call at 0x04B9A0, in the stretch that starts at +0x3c0.
    Off MNMF_TopMenuHelpRow_ColorChangeState_hi{"MNMF_TopMenuHelpRow lui in MNMF_ColorChangeState"};
    Off MNMF_TopMenuHelpRow_ColorChangeState_lo{"MNMF_TopMenuHelpRow low half in MNMF_ColorChangeState"};
    // This lui is the first word of MNMF_ColorWindowPoll, so both rows have the offset 0x04ECA8. A
    // replacement of the routine's entry and a rewrite of this address half would touch the same
    // word, and their order matters.
    Off MNMF_PadButtons_ColorWindowPoll_hi{"MNMF_PadButtons lui in MNMF_ColorWindowPoll"};
    Off MNMF_PadButtons_ColorWindowPoll_lo{"MNMF_PadButtons low half in MNMF_ColorWindowPoll"};
    Off MNMF_ColorChangeState_table{"MNMF_ColorChangeState jump table"};
};
// Works like menu_parts_offsets for the colour rows, with the same delta for the whole struct. The
// jump table row is the one row it doesn't write, since that table is overlay data and not part of
// the code listed here.
constexpr void menu_color_offsets(MenuColorRows& r, s32 delta) {
    r.MNMF_ColorChangeState.off = shifted(0x04B5A8, delta);
    r.MNMF_ColorChangeState_40.off = shifted(0x04B5E8, delta);
    r.MNMF_ColorChangeState_118.off = shifted(0x04B6C0, delta);
    r.MNMF_ColorChangeState_14c.off = shifted(0x04B6F4, delta);
    r.MNMF_ColorChangeState_1b4.off = shifted(0x04B75C, delta);
    r.MNMF_ColorChangeState_21c.off = shifted(0x04B7C4, delta);
    r.MNMF_ColorChangeState_23c.off = shifted(0x04B7E4, delta);
    r.MNMF_ColorChangeState_2f8.off = shifted(0x04B8A0, delta);
    r.MNMF_ColorChangeState_394.off = shifted(0x04B93C, delta);
    r.MNMF_ColorChangeState_3c0.off = shifted(0x04B968, delta);
    r.MNMF_ColorChangeState_43c.off = shifted(0x04B9E4, delta);
    r.MNMF_ColorWindowPoll.off = shifted(0x04ECA8, delta);
    r.MNMF_ColorListPoll.off = shifted(0x04ED70, delta);
    r.MNMF_SetUnitColor.off = shifted(0x050908, delta);
    r.MNMF_HasSobiPieceAt.off = shifted(0x050C28, delta);
    r.MNMF_HasPartsKindGroup.off = shifted(0x050CC8, delta);
    r.MNMF_ColorChangeState_Description_jal.off = shifted(0x04B7B0, delta);
    r.MNMF_ColorChangeState_Description_2_jal.off = shifted(0x04B7F0, delta);
    r.MNMF_ColorChangeState_Description_3_jal.off = shifted(0x04B9A0, delta);
    r.MNMF_ColorChangeState_MsgListOpen_jal.off = shifted(0x04B630, delta);
    // Again the first word at the label +0x118. The close call follows 0x1c bytes later, at
    // 0x04B6DC, the same spacing as in the parts, rides and name states.
    r.MNMF_ColorChangeState_MsgListStat_jal.off = shifted(0x04B6C0, delta);
    r.MNMF_ColorChangeState_MsgListClose_jal.off = shifted(0x04B6DC, delta);
    r.MNMF_TopMenuHelpRow_ColorChangeState_hi.off = shifted(0x04B97C, delta);
    r.MNMF_TopMenuHelpRow_ColorChangeState_lo.off = shifted(0x04B980, delta);
    r.MNMF_PadButtons_ColorWindowPoll_hi.off = shifted(0x04ECA8, delta);
    r.MNMF_PadButtons_ColorWindowPoll_lo.off = shifted(0x04ECB0, delta);
}

// Change-of-rides states.
struct MenuRideRows {
    Off MNMF_RideChangeState{"MNMF_RideChangeState"};
    // The first label is at +0x3c here and not at +0x40 as in the parts, colour and name states,
    // and MsgListOpen is at +0x84 instead of +0x88. The numbers of this routine have to be taken
    // from its own code.
    Off MNMF_RideChangeState_3c{"MNMF_RideChangeState+0x3c"};
    Off MNMF_RideChangeState_144{"MNMF_RideChangeState+0x144"};
    Off MNMF_RideChangeState_180{"MNMF_RideChangeState+0x180"};
    Off MNMF_RideChangeState_20c{"MNMF_RideChangeState+0x20c"};
    Off MNMF_RideChangeState_414{"MNMF_RideChangeState+0x414"};
    Off MNMF_RideChangeState_450{"MNMF_RideChangeState+0x450"};
    Off MNMF_RideChangeState_4ac{"MNMF_RideChangeState+0x4ac"};
    Off MNMF_RideChangeState_4f8{"MNMF_RideChangeState+0x4f8"};
    Off MNMF_HasBaseParts{"MNMF_HasBaseParts"};
    // The ride states have three separate helpers close together, at 0x050D50, 0x050DA0 and
    // 0x050DE8. MNMF_HasSobiPiece is not MNMF_HasSobiPieceAt of the colour rows, which starts at
    // 0x050C28.
    Off MNMF_DoRideChange{"MNMF_DoRideChange"};
    Off MNMF_HasSobiPiece{"MNMF_HasSobiPiece"};
    // The other module's routines bound to these call words.
    Off MNMF_RideChangeState_MsgListOpen_jal{"MsgListOpen call word in MNMF_RideChangeState"};
    Off MNMF_RideChangeState_MsgListStat_jal{"MsgListStat call word in MNMF_RideChangeState"};
    Off MNMF_RideChangeState_MsgListClose_jal{"MsgListClose call word in MNMF_RideChangeState"};
    Off MNMF_RideChangeState_MsgListOpen_2_jal{"MsgListOpen second call word in MNMF_RideChangeState"};
    Off MNMF_RideChangeState_MsgListStat_2_jal{"MsgListStat second call word in MNMF_RideChangeState"};
    Off MNMF_RideChangeState_MsgListClose_2_jal{"MsgListClose second call word in MNMF_RideChangeState"};
    Off MNMF_RideChangeState_AskOpen_jal{"AskOpen call word in MNMF_RideChangeState"};
    Off MNMF_RideChangeState_AskStat_jal{"AskStat call word in MNMF_RideChangeState"};
    Off MNMF_RideChangeState_AskClose_jal{"AskClose call word in MNMF_RideChangeState"};
    // The change of rides' module variables: the pilot (a second word four
    // bytes after the second low half's address) and the closing message's
    // offset, which the reload wait reads back.
    Off MNMF_RidePilot_hi{"MNMF_RidePilot lui"};
    Off MNMF_RidePilot_lo{"MNMF_RidePilot low half"};
    // One lui serves both low halves, so the upper half must suit the pilot word and the word
    // after it. If the two words lay on either side of a 0x8000 boundary, a single upper half
    // couldn't reach both.
    Off MNMF_RidePilot_lo2{"MNMF_RidePilot low half of the second word"};
    Off MNMF_RideEndMsg_hi{"MNMF_RideEndMsg lui"};
    Off MNMF_RideEndMsg_lo{"MNMF_RideEndMsg low half"};
    // The reload wait forms the address anew with its own lui and low half. If the variable is
    // moved, this pair and the storing pair need the same new address, or the wait reads a
    // different word from the one that was written.
    Off MNMF_RideEndMsg_reload_hi{"MNMF_RideEndMsg lui in the reload wait"};
    Off MNMF_RideEndMsg_reload_lo{"MNMF_RideEndMsg low half in the reload wait"};
    Off MNMF_RideChangeState_table{"MNMF_RideChangeState jump table"};
};
// The ride rows take their offsets from one delta as well, including both pairs of the closing
// message, so the storing and the reading code stay in step for each image. The jump table row
// isn't written.
constexpr void menu_ride_offsets(MenuRideRows& r, s32 delta) {
    r.MNMF_RideChangeState.off = shifted(0x04BC90, delta);
    r.MNMF_RideChangeState_3c.off = shifted(0x04BCCC, delta);
    r.MNMF_RideChangeState_144.off = shifted(0x04BDD4, delta);
    r.MNMF_RideChangeState_180.off = shifted(0x04BE10, delta);
    r.MNMF_RideChangeState_20c.off = shifted(0x04BE9C, delta);
    r.MNMF_RideChangeState_414.off = shifted(0x04C0A4, delta);
    r.MNMF_RideChangeState_450.off = shifted(0x04C0E0, delta);
    r.MNMF_RideChangeState_4ac.off = shifted(0x04C13C, delta);
    r.MNMF_RideChangeState_4f8.off = shifted(0x04C188, delta);
    r.MNMF_HasBaseParts.off = shifted(0x050D50, delta);
    r.MNMF_DoRideChange.off = shifted(0x050DA0, delta);
    r.MNMF_HasSobiPiece.off = shifted(0x050DE8, delta);
    r.MNMF_RideChangeState_MsgListOpen_jal.off = shifted(0x04BD14, delta);
    r.MNMF_RideChangeState_MsgListStat_jal.off = shifted(0x04BDD4, delta);
    r.MNMF_RideChangeState_MsgListClose_jal.off = shifted(0x04BDF0, delta);
    r.MNMF_RideChangeState_MsgListOpen_2_jal.off = shifted(0x04BEE4, delta);
    // Equal to the label +0x414, as the first status word is equal to +0x144 and the AskStat word
    // to +0x4ac. In each of these three places the status call opens the stretch, and the matching
    // close call stands 0x1c bytes further on.
    r.MNMF_RideChangeState_MsgListStat_2_jal.off = shifted(0x04C0A4, delta);
    r.MNMF_RideChangeState_MsgListClose_2_jal.off = shifted(0x04C0C0, delta);
    // The question is opened in the stretch from +0x20c to +0x414, the same stretch that holds the
    // second MsgListOpen at 0x04BEE4 and the stores to the ride variables. Its status call comes
    // only at +0x4ac.
    r.MNMF_RideChangeState_AskOpen_jal.off = shifted(0x04BF50, delta);
    r.MNMF_RideChangeState_AskStat_jal.off = shifted(0x04C13C, delta);
    r.MNMF_RideChangeState_AskClose_jal.off = shifted(0x04C158, delta);
    r.MNMF_RidePilot_hi.off = shifted(0x04BFEC, delta);
    r.MNMF_RidePilot_lo.off = shifted(0x04BFF4, delta);
    // In the image this low half comes before the one above it: the lui is at 0x04BFEC, this word
    // at 0x04BFF0 and the other at 0x04BFF4. Code that walks the rows in the order of the fields
    // must not expect rising offsets.
    r.MNMF_RidePilot_lo2.off = shifted(0x04BFF0, delta);
    r.MNMF_RideEndMsg_hi.off = shifted(0x04BFFC, delta);
    r.MNMF_RideEndMsg_lo.off = shifted(0x04C004, delta);
    // This is 0x28 bytes past the label +0x4f8, while the first pair for the same variable lies
    // between +0x20c and +0x414. The value has to survive in the module variable from one to the
    // other.
    r.MNMF_RideEndMsg_reload_hi.off = shifted(0x04C1B0, delta);
    r.MNMF_RideEndMsg_reload_lo.off = shifted(0x04C1B8, delta);
}

// Unit name change states.
struct MenuNameRows {
    Off MNMF_UnitNameState{"MNMF_UnitNameState"};
    // Up to the message window's close call this routine has the spacing of the parts and colour
    // states: first label at +0x40 and open call at +0x88. The status call then comes at +0x120
    // instead of +0x118, so the likeness ends there.
    Off MNMF_UnitNameState_40{"MNMF_UnitNameState+0x40"};
    Off MNMF_UnitNameState_120{"MNMF_UnitNameState+0x120"};
    Off MNMF_UnitNameState_15c{"MNMF_UnitNameState+0x15c"};
    Off MNMF_UnitNameState_1c0{"MNMF_UnitNameState+0x1c0"};
    Off MNMF_UnitNameState_20c{"MNMF_UnitNameState+0x20c"};
    // The other module's routines bound to these call words.
    Off MNMF_UnitNameState_MsgListOpen_jal{"MsgListOpen call word in MNMF_UnitNameState"};
    Off MNMF_UnitNameState_MsgListStat_jal{"MsgListStat call word in MNMF_UnitNameState"};
    Off MNMF_UnitNameState_MsgListClose_jal{"MsgListClose call word in MNMF_UnitNameState"};
    Off MNMF_UnitNameState_table{"MNMF_UnitNameState jump table"};
};
// Gives the name rows their offsets from the single delta and leaves the jump table row as it was.
// The routine has just one message window, hence one open, one status and one close word.
constexpr void menu_name_offsets(MenuNameRows& r, s32 delta) {
    r.MNMF_UnitNameState.off = shifted(0x04BA20, delta);
    r.MNMF_UnitNameState_40.off = shifted(0x04BA60, delta);
    r.MNMF_UnitNameState_120.off = shifted(0x04BB40, delta);
    r.MNMF_UnitNameState_15c.off = shifted(0x04BB7C, delta);
    r.MNMF_UnitNameState_1c0.off = shifted(0x04BBE0, delta);
    r.MNMF_UnitNameState_20c.off = shifted(0x04BC2C, delta);
    r.MNMF_UnitNameState_MsgListOpen_jal.off = shifted(0x04BAA8, delta);
    // Same offset as the label +0x120: 0x04BA20 + 0x120 = 0x04BB40.
    r.MNMF_UnitNameState_MsgListStat_jal.off = shifted(0x04BB40, delta);
    r.MNMF_UnitNameState_MsgListClose_jal.off = shifted(0x04BB5C, delta);
}

// Automatic parts set-up.
struct MenuAutoPartsRows {
    Off MNMF_AutoSetParts{"MNMF_AutoSetParts"};
    // The five labels from +0x280 to +0x2a0 are eight bytes apart, which leaves two instructions
    // for each of the first four. A replacement for one of them that needs more room would run
    // into the next label.
    Off MNMF_AutoSetParts_280{"MNMF_AutoSetParts+0x280"};
    Off MNMF_AutoSetParts_288{"MNMF_AutoSetParts+0x288"};
    Off MNMF_AutoSetParts_290{"MNMF_AutoSetParts+0x290"};
    Off MNMF_AutoSetParts_298{"MNMF_AutoSetParts+0x298"};
    Off MNMF_AutoSetParts_2a0{"MNMF_AutoSetParts+0x2a0"};
    // A separate routine, at 0x050750, which is 0x4d8 bytes past the start of MNMF_AutoSetParts.
    Off MNMF_CountPartsInUse{"MNMF_CountPartsInUse"};
    // The release of an equipment piece (battle slot, entry index), bound
    // by the loader.
    Off MNMF_AutoSetParts_SobiRelease_jal{"SobiRelease call word in MNMF_AutoSetParts"};
    // The part kind's target slot: a jump table of five labels (overlay data).
    Off MNMF_AutoSetParts_table{"MNMF_AutoSetParts slot table"};
};
// Sets the automatic set-up's code rows from one delta. The slot table row gets no offset here, so
// whoever needs the table has to fill that row by other means before using it.
constexpr void menu_auto_parts_offsets(MenuAutoPartsRows& r, s32 delta) {
    r.MNMF_AutoSetParts.off = shifted(0x050278, delta);
    r.MNMF_AutoSetParts_280.off = shifted(0x0504F8, delta);
    r.MNMF_AutoSetParts_288.off = shifted(0x050500, delta);
    r.MNMF_AutoSetParts_290.off = shifted(0x050508, delta);
    r.MNMF_AutoSetParts_298.off = shifted(0x050510, delta);
    r.MNMF_AutoSetParts_2a0.off = shifted(0x050518, delta);
    r.MNMF_CountPartsInUse.off = shifted(0x050750, delta);
    // This call is 0xe0 bytes into the routine and so lies ahead of the five slot labels, the
    // first of which is at +0x280.
    r.MNMF_AutoSetParts_SobiRelease_jal.off = shifted(0x050358, delta);
}
