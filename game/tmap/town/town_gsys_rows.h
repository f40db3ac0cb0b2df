// The rows of the game-system menu's windows: the item-count window, the
// points window and the menu window, one struct per area, and their offsets
// in the town image at delta 0 (an image holding a copy of the code `delta`
// bytes away takes the same offsets moved by it).
#pragma once
#include "game/guest.h"

// Item-count window.
struct ItemNumWinRows {
    // Function labels come first, then the instruction words inside those functions that carry an
    // address or a call.
    Off ITEMNUMW_WinOpen{"ITEMNUMW_WinOpen"};
    Off ITEMNUMW_WinSuspendON{"ITEMNUMW_WinSuspendON"};
    Off ITEMNUMW_WinSuspendOFF{"ITEMNUMW_WinSuspendOFF"};
    Off ITEMNUMW_WinClose{"ITEMNUMW_WinClose"};
    Off ITEMNUMW_WinIsEnd{"ITEMNUMW_WinIsEnd"};
    Off ITEMNUMW_WinUpdate{"ITEMNUMW_WinUpdate"};
    Off ITEMNUMW_WinTask{"ITEMNUMW_WinTask"};
    Off ITEMNUMW_WinRelease{"ITEMNUMW_WinRelease"};
    // The window's task word (the other functions reach it through the
    // opening's pair as well) and the task entry the opening registers.
    Off ITEMNUMW_TaskRec_hi{"ITEMNUMW_TaskRec lui"};
    // A lui supplies the upper 16 bits and the low half is added as a signed number, so the two
    // must be read together: 0x00128000 is built from lui 0x0013 and low half 0x8000, which counts
    // as -0x8000.
    Off ITEMNUMW_TaskRec_lo{"ITEMNUMW_TaskRec low half"};
    // A second low half that completes the same lui as the row above, this one in the store, so
    // the one upper half serves two instructions.
    Off ITEMNUMW_TaskRec_store_lo{"ITEMNUMW_TaskRec low half in ITEMNUMW_WinOpen, the store"};
    Off ITEMNUMW_WinTaskEntry_hi{"ITEMNUMW_WinTaskEntry lui"};
    Off ITEMNUMW_WinTaskEntry_lo{"ITEMNUMW_WinTaskEntry low half"};
    // The frame descriptor, its two module addresses and the further word.
    Off ITEMNUMW_Frame_WinOpen_hi{"ITEMNUMW_Frame lui in ITEMNUMW_WinOpen"};
    Off ITEMNUMW_Frame_WinOpen_lo{"ITEMNUMW_Frame low half in ITEMNUMW_WinOpen"};
    // The task builds the frame's address again with a pair of its own, so the two functions'
    // pairs must lead to the same descriptor.
    Off ITEMNUMW_Frame_WinTask_hi{"ITEMNUMW_Frame lui in ITEMNUMW_WinTask"};
    Off ITEMNUMW_Frame_WinTask_lo{"ITEMNUMW_Frame low half in ITEMNUMW_WinTask"};
    Off ITEMNUMW_FramePartA_hi{"ITEMNUMW_FramePartA lui"};
    Off ITEMNUMW_FramePartA_lo{"ITEMNUMW_FramePartA low half"};
    Off ITEMNUMW_FramePartB_hi{"ITEMNUMW_FramePartB lui"};
    Off ITEMNUMW_FramePartB_lo{"ITEMNUMW_FramePartB low half"};
    Off ITEMNUMW_ModeWord_hi{"ITEMNUMW_ModeWord lui"};
    Off ITEMNUMW_ModeWord_lo{"ITEMNUMW_ModeWord low half"};
    Off ITEMNUMW_Label_hi{"ITEMNUMW_Label lui"};
    Off ITEMNUMW_Label_lo{"ITEMNUMW_Label low half"};
    // The frame service: create and redraw.
    Off ITEMNUMW_WinOpen_FrameInit_jal{"frame create call word in ITEMNUMW_WinOpen"};
    // A call word is a jal instruction: its low 26 bits hold the target divided by four, and the
    // top four address bits come from the place of the call.
    Off ITEMNUMW_WinTask_FrameDraw_jal{"frame redraw call word in ITEMNUMW_WinTask"};
};
// Writes only the `off` members, so the names given in the struct stay. Being constexpr, it can
// fill a layout at compile time. By the rule above, a delta of 0x100 puts ITEMNUMW_WinOpen at
// 0x051140.
constexpr void item_num_win_offsets(ItemNumWinRows& r, s32 delta) {
    // The eight labels ascend, which gives a check for the rows below: a word named for a function
    // must lie between its label and the next one. WinOpen's words fall from 0x051040 up to
    // 0x051158.
    r.ITEMNUMW_WinOpen.off = shifted(0x051040, delta);
    r.ITEMNUMW_WinSuspendON.off = shifted(0x051158, delta);
    r.ITEMNUMW_WinSuspendOFF.off = shifted(0x051170, delta);
    r.ITEMNUMW_WinClose.off = shifted(0x051188, delta);
    r.ITEMNUMW_WinIsEnd.off = shifted(0x0511A0, delta);
    r.ITEMNUMW_WinUpdate.off = shifted(0x0511B0, delta);
    r.ITEMNUMW_WinTask.off = shifted(0x0511F0, delta);
    r.ITEMNUMW_WinRelease.off = shifted(0x0513E8, delta);
    // All three task word rows lie in WinOpen: the lui 8 bytes after its start, the first low half
    // 8 bytes later, and the store's at 0x051084.
    r.ITEMNUMW_TaskRec_hi.off = shifted(0x051048, delta);
    r.ITEMNUMW_TaskRec_lo.off = shifted(0x051050, delta);
    r.ITEMNUMW_TaskRec_store_lo.off = shifted(0x051084, delta);
    // This lui stands between the task word's first low half at 0x051050 and its store at
    // 0x051084; the pairs overlap, so rows cannot be matched by nearness.
    r.ITEMNUMW_WinTaskEntry_hi.off = shifted(0x051068, delta);
    r.ITEMNUMW_WinTaskEntry_lo.off = shifted(0x051078, delta);
    r.ITEMNUMW_Frame_WinOpen_hi.off = shifted(0x0510C0, delta);
    r.ITEMNUMW_Frame_WinOpen_lo.off = shifted(0x0510D4, delta);
    // 0xA0 bytes into WinTask, which starts at 0x0511F0.
    r.ITEMNUMW_Frame_WinTask_hi.off = shifted(0x051290, delta);
    r.ITEMNUMW_Frame_WinTask_lo.off = shifted(0x0512A0, delta);
    // Three luis come in a row at 0x0510C0, 0x0510C8 and 0x0510D0, before their low halves at
    // 0x0510D4, 0x0510E0 and 0x0510E4. Taking the nearest earlier lui for a low half would give
    // the wrong pair.
    r.ITEMNUMW_FramePartA_hi.off = shifted(0x0510C8, delta);
    r.ITEMNUMW_FramePartA_lo.off = shifted(0x0510E0, delta);
    r.ITEMNUMW_FramePartB_hi.off = shifted(0x0510D0, delta);
    r.ITEMNUMW_FramePartB_lo.off = shifted(0x0510E4, delta);
    r.ITEMNUMW_ModeWord_lo.off = shifted(0x0510D8, delta);
    r.ITEMNUMW_Label_hi.off = shifted(0x051334, delta);
    r.ITEMNUMW_Label_lo.off = shifted(0x05133C, delta);
    // Still inside WinOpen, 0x1C bytes before the next label at 0x051158.
    r.ITEMNUMW_WinOpen_FrameInit_jal.off = shifted(0x05113C, delta);
    r.ITEMNUMW_WinTask_FrameDraw_jal.off = shifted(0x0512C8, delta);
}

// Points window.
struct EcapWinRows {
    // Here the task word has a pair for each function that reaches it, unlike the item-count
    // window, so there are many more rows for the one variable.
    Off ECAPW_WinOpen{"ECAPW_WinOpen"};
    Off ECAPW_WinSuspendON{"ECAPW_WinSuspendON"};
    Off ECAPW_WinSuspendOFF{"ECAPW_WinSuspendOFF"};
    Off ECAPW_WinClose{"ECAPW_WinClose"};
    Off ECAPW_WinIsEnd{"ECAPW_WinIsEnd"};
    Off ECAPW_WinUpdate{"ECAPW_WinUpdate"};
    Off ECAPW_WinTask{"ECAPW_WinTask"};
    Off ECAPW_WinRelease{"ECAPW_WinRelease"};
    // The window's task word, through the pair at each function's start.
    Off ECAPW_TaskRec_WinOpen_hi{"ECAPW_TaskRec lui in ECAPW_WinOpen"};
    Off ECAPW_TaskRec_WinOpen_lo{"ECAPW_TaskRec low half in ECAPW_WinOpen"};
    // Has no lui of its own; it is completed by ECAPW_TaskRec_WinOpen_hi.
    Off ECAPW_TaskRec_WinOpen_store_lo{"ECAPW_TaskRec low half in ECAPW_WinOpen, the store"};
    Off ECAPW_TaskRec_WinSuspendON_hi{"ECAPW_TaskRec lui in ECAPW_WinSuspendON"};
    Off ECAPW_TaskRec_WinSuspendON_lo{"ECAPW_TaskRec low half in ECAPW_WinSuspendON"};
    Off ECAPW_TaskRec_WinSuspendOFF_hi{"ECAPW_TaskRec lui in ECAPW_WinSuspendOFF"};
    Off ECAPW_TaskRec_WinSuspendOFF_lo{"ECAPW_TaskRec low half in ECAPW_WinSuspendOFF"};
    Off ECAPW_TaskRec_WinClose_hi{"ECAPW_TaskRec lui in ECAPW_WinClose"};
    Off ECAPW_TaskRec_WinClose_lo{"ECAPW_TaskRec low half in ECAPW_WinClose"};
    Off ECAPW_TaskRec_WinIsEnd_hi{"ECAPW_TaskRec lui in ECAPW_WinIsEnd"};
    Off ECAPW_TaskRec_WinIsEnd_lo{"ECAPW_TaskRec low half in ECAPW_WinIsEnd"};
    Off ECAPW_TaskRec_WinUpdate_hi{"ECAPW_TaskRec lui in ECAPW_WinUpdate"};
    Off ECAPW_TaskRec_WinUpdate_lo{"ECAPW_TaskRec low half in ECAPW_WinUpdate"};
    Off ECAPW_TaskRec_WinRelease_hi{"ECAPW_TaskRec lui in ECAPW_WinRelease"};
    Off ECAPW_TaskRec_WinRelease_lo{"ECAPW_TaskRec low half in ECAPW_WinRelease"};
    // Shares the lui of WinRelease with the row above, so a change to that upper half affects both
    // the read and the clearing.
    Off ECAPW_TaskRec_WinRelease_clear_lo{"ECAPW_TaskRec low half in ECAPW_WinRelease, the clearing store"};
    Off ECAPW_WinTaskEntry_hi{"ECAPW_WinTaskEntry lui"};
    Off ECAPW_WinTaskEntry_lo{"ECAPW_WinTaskEntry low half"};
    // The window description, its two part addresses and the two labels.
    Off ECAPW_Desc_WinOpen_hi{"ECAPW_Desc lui in ECAPW_WinOpen"};
    Off ECAPW_Desc_WinOpen_lo{"ECAPW_Desc low half in ECAPW_WinOpen"};
    // Another low half for the lui two rows up, in the instruction for the description's first
    // word.
    Off ECAPW_Desc_WinOpen_first_lo{"ECAPW_Desc low half in ECAPW_WinOpen, the first word"};
    Off ECAPW_Desc_WinTask_hi{"ECAPW_Desc lui in ECAPW_WinTask"};
    Off ECAPW_Desc_WinTask_lo{"ECAPW_Desc low half in ECAPW_WinTask"};
    Off ECAPW_DescPartA_hi{"ECAPW_DescPartA lui"};
    Off ECAPW_DescPartA_lo{"ECAPW_DescPartA low half"};
    Off ECAPW_DescPartB_hi{"ECAPW_DescPartB lui"};
    Off ECAPW_DescPartB_lo{"ECAPW_DescPartB low half"};
    Off ECAPW_LabelPoints_hi{"ECAPW_LabelPoints lui"};
    Off ECAPW_LabelPoints_lo{"ECAPW_LabelPoints low half"};
    Off ECAPW_LabelOther_hi{"ECAPW_LabelOther lui"};
    Off ECAPW_LabelOther_lo{"ECAPW_LabelOther low half"};
    // The normal-window service.
    Off ECAPW_WinOpen_NormalDrawInit_jal{"WIN_NormalDrawInit call word in ECAPW_WinOpen"};
    Off ECAPW_WinTask_NormalDraw_jal{"WIN_NormalDraw call word in ECAPW_WinTask"};
};
// Takes a delta of its own, so the points window can be placed independently of the other two
// windows.
constexpr void ecap_win_offsets(EcapWinRows& r, s32 delta) {
    r.ECAPW_WinOpen.off = shifted(0x04F930, delta);
    r.ECAPW_WinSuspendON.off = shifted(0x04FA40, delta);
    r.ECAPW_WinSuspendOFF.off = shifted(0x04FA58, delta);
    r.ECAPW_WinClose.off = shifted(0x04FA70, delta);
    r.ECAPW_WinIsEnd.off = shifted(0x04FA88, delta);
    r.ECAPW_WinUpdate.off = shifted(0x04FA98, delta);
    r.ECAPW_WinTask.off = shifted(0x04FAC8, delta);
    r.ECAPW_WinRelease.off = shifted(0x04FC98, delta);
    // The lui is the third word of the function, 8 bytes after 0x04F930.
    r.ECAPW_TaskRec_WinOpen_hi.off = shifted(0x04F938, delta);
    r.ECAPW_TaskRec_WinOpen_lo.off = shifted(0x04F940, delta);
    r.ECAPW_TaskRec_WinOpen_store_lo.off = shifted(0x04F974, delta);
    // Equal to the offset of ECAPW_WinSuspendON itself, since the lui is the function's first
    // word. Two rows may thus name one word; SuspendOFF, WinClose, WinIsEnd and WinUpdate repeat
    // their labels in the same way.
    r.ECAPW_TaskRec_WinSuspendON_hi.off = shifted(0x04FA40, delta);
    r.ECAPW_TaskRec_WinSuspendON_lo.off = shifted(0x04FA48, delta);
    r.ECAPW_TaskRec_WinSuspendOFF_hi.off = shifted(0x04FA58, delta);
    // Directly after its lui, 4 bytes on, while SuspendON has one word between the two. The
    // spacing differs by function, so a low half's place cannot be worked out from the lui's.
    r.ECAPW_TaskRec_WinSuspendOFF_lo.off = shifted(0x04FA5C, delta);
    r.ECAPW_TaskRec_WinClose_hi.off = shifted(0x04FA70, delta);
    r.ECAPW_TaskRec_WinClose_lo.off = shifted(0x04FA78, delta);
    r.ECAPW_TaskRec_WinIsEnd_hi.off = shifted(0x04FA88, delta);
    r.ECAPW_TaskRec_WinIsEnd_lo.off = shifted(0x04FA8C, delta);
    r.ECAPW_TaskRec_WinUpdate_hi.off = shifted(0x04FA98, delta);
    r.ECAPW_TaskRec_WinUpdate_lo.off = shifted(0x04FAA0, delta);
    r.ECAPW_TaskRec_WinRelease_hi.off = shifted(0x04FCAC, delta);
    r.ECAPW_TaskRec_WinRelease_lo.off = shifted(0x04FCCC, delta);
    // The word right after the previous low half at 0x04FCCC; both go with the lui at 0x04FCAC.
    r.ECAPW_TaskRec_WinRelease_clear_lo.off = shifted(0x04FCD0, delta);
    r.ECAPW_WinTaskEntry_hi.off = shifted(0x04F958, delta);
    r.ECAPW_WinTaskEntry_lo.off = shifted(0x04F960, delta);
    r.ECAPW_Desc_WinOpen_hi.off = shifted(0x04F990, delta);
    // Ten words after its lui at 0x04F990, with the luis of both parts in between.
    r.ECAPW_Desc_WinOpen_lo.off = shifted(0x04F9B8, delta);
    r.ECAPW_Desc_WinOpen_first_lo.off = shifted(0x04F9BC, delta);
    r.ECAPW_Desc_WinTask_hi.off = shifted(0x04FB60, delta);
    r.ECAPW_Desc_WinTask_lo.off = shifted(0x04FB68, delta);
    r.ECAPW_DescPartA_hi.off = shifted(0x04F998, delta);
    r.ECAPW_DescPartA_lo.off = shifted(0x04F9C4, delta);
    r.ECAPW_DescPartB_hi.off = shifted(0x04F9A0, delta);
    r.ECAPW_DescPartB_lo.off = shifted(0x04F9C8, delta);
    // The two label luis stand in the opposite order to these rows: LabelOther's at 0x04FC08, then
    // this one at 0x04FC0C. Their low halves follow at 0x04FC14 for the points and 0x04FC24 for
    // the other.
    r.ECAPW_LabelPoints_hi.off = shifted(0x04FC0C, delta);
    r.ECAPW_LabelPoints_lo.off = shifted(0x04FC14, delta);
    r.ECAPW_LabelOther_hi.off = shifted(0x04FC08, delta);
    r.ECAPW_LabelOther_lo.off = shifted(0x04FC24, delta);
    r.ECAPW_WinOpen_NormalDrawInit_jal.off = shifted(0x04FA20, delta);
    // In WinTask, 0x20 bytes after the low half of the description's address at 0x04FB68.
    r.ECAPW_WinTask_NormalDraw_jal.off = shifted(0x04FB88, delta);
}

// Game-system menu window.
struct GmenuWinRows {
    // The menu window's functions; the words of its calls stand at the end of the struct, and its
    // data is named by single rows without lui and low-half pairs.
    Off GMENU_GetNeedECAP{"GMENU_GetNeedECAP"};
    Off GMENU_WinOpen{"GMENU_WinOpen"};
    Off GMENU_WinSuspendON{"GMENU_WinSuspendON"};
    Off GMENU_WinSuspendOFF{"GMENU_WinSuspendOFF"};
    Off GMENU_WinDispON_OFF{"GMENU_WinDispON_OFF"};
    Off GMENU_WinClose{"GMENU_WinClose"};
    Off GMENU_WinIsEnd{"GMENU_WinIsEnd"};
    Off GMENU_WinGetInfo{"GMENU_WinGetInfo"};
    Off GMENU_WinUpdate{"GMENU_WinUpdate"};
    Off GMENU_WinTask{"GMENU_WinTask"};
    Off GMENU_ScrollWinInit{"GMENU_ScrollWinInit"};
    Off GMENU_WinDelete{"GMENU_WinDelete"};
    // The window's task pointer and the module data of the list: its three
    // parallel arrays, the menu and exchange tables, the widths, the frame
    // description's tables, the icon tables, the texts and the scroll
    // window's record with its part buffers.
    Off GMENU_TaskRec{"GMENU_TaskRec"};
    // This and the next two rows are the parallel arrays, so one index must mean the same list
    // entry in all three.
    Off GMENU_ListItem{"GMENU_ListItem"};
    Off GMENU_ListValue{"GMENU_ListValue"};
    Off GMENU_ListFlag{"GMENU_ListFlag"};
    Off GMENU_MenuRow{"GMENU_MenuRow"};
    Off GMENU_ExchangeTable{"GMENU_ExchangeTable"};
    Off GMENU_WidthTable{"GMENU_WidthTable"};
    Off GMENU_IconXTable{"GMENU_IconXTable"};
    Off GMENU_PartKinds{"GMENU_PartKinds"};
    Off GMENU_GouraudParts{"GMENU_GouraudParts"};
    Off GMENU_TexturedParts{"GMENU_TexturedParts"};
    Off GMENU_UVTable{"GMENU_UVTable"};
    Off GMENU_FramePartData{"GMENU_FramePartData"};
    Off GMENU_IconIndex{"GMENU_IconIndex"};
    Off GMENU_IconRows{"GMENU_IconRows"};
    Off GMENU_IconRecords{"GMENU_IconRecords"};
    Off GMENU_HeaderTexts{"GMENU_HeaderTexts"};
    Off GMENU_ExitText{"GMENU_ExitText"};
    Off GMENU_EmptyText{"GMENU_EmptyText"};
    Off GMENU_NameFormat{"GMENU_NameFormat"};
    Off GMENU_GradeTexts{"GMENU_GradeTexts"};
    Off GMENU_ScrollWin{"GMENU_ScrollWin"};
    Off GMENU_ScrollPartsA{"GMENU_ScrollPartsA"};
    Off GMENU_ScrollPartsB{"GMENU_ScrollPartsB"};
    // The window toolkit's calls.
    Off GMENU_WinOpen_DrawInit_jal{"WIN_DrawInit call word in GMENU_WinOpen"};
    Off GMENU_WinTask_PadNyuryoku1_jal{"WIN_PadNyuryoku1 call word in GMENU_WinTask"};
    // The text describes the callee because the row name does not give a toolkit name, as the WIN_
    // rows around it do.
    Off GMENU_WinTask_IconUpdate_jal{"textured part update call word in GMENU_WinTask"};
    Off GMENU_WinTask_ScrollDraw_jal{"WIN_ScrollDraw call word in GMENU_WinTask"};
    Off GMENU_WinTask_Draw_jal{"WIN_Draw call word in GMENU_WinTask"};
    Off GMENU_WinTask_DrawCursor1_jal{"WIN_DrawCursor1 call word in GMENU_WinTask"};
    Off GMENU_WinTask_ScrollOff_jal{"scroll window switch-off call word in GMENU_WinTask"};
    Off GMENU_ScrollWinInit_ScrollDrawInit_jal{"WIN_ScrollDrawInit call word in GMENU_ScrollWinInit"};
};
// In the image this window lies between the other two: it starts at 0x04FCE8, after the points
// window's last label at 0x04FC98, and its last label, 0x050DA0, comes before the item-count
// window at 0x051040.
constexpr void gmenu_win_offsets(GmenuWinRows& r, s32 delta) {
    r.GMENU_GetNeedECAP.off = shifted(0x04FCE8, delta);
    r.GMENU_WinOpen.off = shifted(0x04FD40, delta);
    r.GMENU_WinSuspendON.off = shifted(0x04FEA0, delta);
    r.GMENU_WinSuspendOFF.off = shifted(0x04FEC8, delta);
    r.GMENU_WinDispON_OFF.off = shifted(0x04FEF0, delta);
    r.GMENU_WinClose.off = shifted(0x04FF08, delta);
    r.GMENU_WinIsEnd.off = shifted(0x04FF20, delta);
    r.GMENU_WinGetInfo.off = shifted(0x04FF30, delta);
    r.GMENU_WinUpdate.off = shifted(0x04FFC0, delta);
    // The longest stretch of the window, 0x9E8 bytes up to ScrollWinInit at 0x050CC0; the six
    // GMENU_WinTask call words below all fall within it.
    r.GMENU_WinTask.off = shifted(0x0502D8, delta);
    r.GMENU_ScrollWinInit.off = shifted(0x050CC0, delta);
    r.GMENU_WinDelete.off = shifted(0x050DA0, delta);
    // In WinOpen, 0x20 bytes before the next label at 0x04FEA0.
    r.GMENU_WinOpen_DrawInit_jal.off = shifted(0x04FE80, delta);
    r.GMENU_WinTask_PadNyuryoku1_jal.off = shifted(0x05036C, delta);
    r.GMENU_WinTask_IconUpdate_jal.off = shifted(0x050988, delta);
    r.GMENU_WinTask_ScrollDraw_jal.off = shifted(0x050AF8, delta);
    r.GMENU_WinTask_Draw_jal.off = shifted(0x050B88, delta);
    r.GMENU_WinTask_DrawCursor1_jal.off = shifted(0x050BF0, delta);
    r.GMENU_WinTask_ScrollOff_jal.off = shifted(0x050C7C, delta);
    // Belongs to ScrollWinInit, not to the task: 0x050D88 lies between 0x050CC0 and WinDelete at
    // 0x050DA0.
    r.GMENU_ScrollWinInit_ScrollDrawInit_jal.off = shifted(0x050D88, delta);
}
