// The sub-menu image's offsets table (see game/sento/sento_offsets.h for
// what a table holds). The image carries the window toolkit, the map
// modules, the battle unit data and the information and choice windows, of
// which it knows none of the offsets, and its own code: of that the
// equipment set-up window's and the choice window's offsets are known.
#pragma once
#include "game/common/choice_window/choice_rows.h"
#include "game/common/info_window/info_rows.h"
#include "game/common/window_kit/win_common.h"
#include "game/fmap/map_module_rows.h"
#include "game/sento/sento.h"
#include "game/sub/equipment/equip_rows.h"
#include "game/sub/menu/menu_rows.h"
#include "game/sub/windows/windows_rows.h"

// Joins the row groups of the sub-menu image into one table by inheritance, so code holding a
// SubOffsets reaches a row of whichever group directly as a member. The struct adds nothing of its
// own: a row is declared in its group's header, and the initialiser below then fills in the
// offsets that are known. A row added to a group therefore appears here without an edit, but
// carries no offset until a line below sets one. Row names should stay distinct across the groups,
// since a name found in two bases is ambiguous when used through the joined type.
struct SubOffsets : WinRows, MapModuleRows, SentoUnitRows, InfoWinRows, SubMenuRows, SubWindowsRows, ChoiceWinRows,
                    SubEquipRows {};

// The lambda is called on the spot and its result is the table. Being constexpr, it is worked out
// at compile time, so no start-up code has to run before another static initialiser reads it.
// Being inline, it is one shared object however many sources include this header.
inline constexpr SubOffsets sub_offsets = [] {
    // Every row starts as its own member initialiser leaves it, and the blocks below overwrite
    // only the offset of the rows they name. A row left out causes no compile error; it just keeps
    // that starting state.
    SubOffsets t;
    {
        // This must be a reference: a plain SubEquipFuncRows would be a copy, and the offsets
        // would be lost at the closing brace. The narrower type also makes the compiler reject a
        // row that belongs to another group.
        SubEquipFuncRows& r = t;
        r.SUBGAMEN_SobiSetUpWinInit.off = 0x01FF78;
        r.SUBGAMEN_SobiSetUpWinOpen.off = 0x01FF88;
        r.SUBGAMEN_SobiSetUpWinChangeChara.off = 0x020060;
        r.SUBGAMEN_SobiSetUpWinSuspendON.off = 0x020078;
        r.SUBGAMEN_SobiSetUpWinBrightON.off = 0x020090;
        r.SUBGAMEN_SobiSetUpWinSuspendOFF.off = 0x0200A8;
        r.SUBGAMEN_SobiSetUpWinClose.off = 0x0200D0;
        r.SUBGAMEN_SobiSetUpWinIsEnd.off = 0x0200E8;
        r.SUBGAMEN_SobiSetUpWinSetCenterCursorXY.off = 0x020350;
        r.SUBGAMEN_SobiSetUpWinGetInfo.off = 0x020370;
        r.SUBGAMEN_SobiSetUpWinIsLoadPiece.off = 0x020620;
        r.SUBGAMEN_SobiSetUpWinReset.off = 0x020640;
        r.SUBGAMEN_SobiSetUpWinDrawInit.off = 0x021640;
        r.SUBGAMEN_SobiSetUpWinPosToCell.off = 0x023F10;
        r.SUBGAMEN_SobiSetUpWinPutPiece.off = 0x023FB8;
        r.SUBGAMEN_SobiSetUpWinPickUpPiece.off = 0x024120;
        r.SUBGAMEN_SobiSetUpWinFreeHoldPiece.off = 0x0242C0;
        r.SUBGAMEN_SobiSetUpWinCheckPlace.off = 0x024358;
        r.SUBGAMEN_SobiSetUpWinFreeAll.off = 0x024460;
        r.SUBGAMEN_SobiSetUpWinGetFreeSobiNum.off = 0x024500;
        r.SUBGAMEN_SobiSetUpWinSwapPiece.off = 0x0245F0;
        r.SUBGAMEN_SobiSetUpWinBackup.off = 0x0249A0;
        r.SUBGAMEN_SobiSetUpWinSwapBackup.off = 0x024A60;
        // The lines do not follow address order: this offset, 0x020DE0, comes after 0x024A60. Each
        // line writes a different row, so their order has no effect, but the next line's offset
        // must not be used to work out where a function ends.
        r.SUBGAMEN_SobiSetUpWinAutoSetSobi.off = 0x020DE0;
        r.SUBGAMEN_SobiSetUpWinQSort.off = 0x021450;
        r.SUBGAMEN_SobiSetUpWinQSortPartition.off = 0x0214C8;
        r.SUBGAMEN_SobiSetUpWinChangeSelectPiece.off = 0x0200F8;
        r.SUBGAMEN_SobiSetUpWinHukugen.off = 0x020690;
        r.SUBGAMEN_SobiSetUpWinSetPieceCancel.off = 0x0206C8;
        r.SUBGAMEN_SobiSetUpWinDelSobiPiece.off = 0x0208F0;
        r.SUBGAMEN_SobiSetUpWinUpdateGetSobiIdx.off = 0x020D00;
        // These four lie in the gap between SwapBackup at 0x024A60 and StatusWinInit at 0x0250D8,
        // although the rows set next jump ahead to 0x0294B0.
        r.SOBIPIECE_DispStart.off = 0x024BB0;
        r.SOBIPIECE_DispChange.off = 0x024D90;
        r.SOBIPIECE_DispEnd.off = 0x024EE8;
        r.SOBIPIECE_DispTask.off = 0x024F70;
        r.SUBGAMEN_WarningWinInit.off = 0x0294B0;
        r.SUBGAMEN_WarningWinOpen.off = 0x0294D0;
        r.SUBGAMEN_WarningWinClose.off = 0x029558;
        r.SUBGAMEN_WarningWinGetInfo.off = 0x029578;
        r.SUBGAMEN_WarningWinIsEnd.off = 0x0295A8;
        r.SUBGAMEN_WarningWinReset.off = 0x0295C8;
        r.SUBGAMEN_DelSobiSelectWinInit.off = 0x0295E8;
        r.SUBGAMEN_DelSobiSelectWinOpen.off = 0x029608;
        r.SUBGAMEN_DelSobiSelectWinClose.off = 0x029880;
        r.SUBGAMEN_DelSobiSelectWinGetInfo.off = 0x0298A0;
        r.SUBGAMEN_DelSobiSelectWinIsEnd.off = 0x029940;
        r.SUBGAMEN_DelSobiSelectWinReset.off = 0x029960;
        // This group starts at 0x029B08, not directly after the DelSobiSelectWin rows that end at
        // 0x029960. The choice window's functions, set in the second block, lie between the two.
        r.AUTOSOBI_WinOpen.off = 0x029B08;
        r.AUTOSOBI_WinClose.off = 0x029B68;
        r.AUTOSOBI_WinGetInfo.off = 0x029B88;
        r.AUTOSOBI_WinIsEnd.off = 0x029BE0;
        r.AUTOSOBI_WinReset.off = 0x029C00;
        // The addresses step back here, from 0x029C00 to 0x025C20.
        r.SUBGAMEN_BGInit.off = 0x025C20;
        r.SUBGAMEN_BGOpen.off = 0x025C30;
        r.SUBGAMEN_BGClose.off = 0x025C90;
        r.SUBGAMEN_BGIsEnd.off = 0x025CA8;
        r.SUBGAMEN_BGReset.off = 0x025CB8;
        r.SUBGAMEN_BGTask.off = 0x025D08;
        r.SUBGAMEN_BGDrawDataUnlink.off = 0x025E60;
        r.SUBGAMEN_TimePanelInit.off = 0x028150;
        r.SUBGAMEN_TimePanelOpen.off = 0x028160;
        r.SUBGAMEN_TimePanelSuspendON.off = 0x0281E8;
        r.SUBGAMEN_TimePanelSuspendOFF.off = 0x028200;
        r.SUBGAMEN_TimePanelClose.off = 0x028218;
        r.SUBGAMEN_TimePanelIsEnd.off = 0x028230;
        r.SUBGAMEN_TimePanelReset.off = 0x028240;
        r.SUBGAMEN_TimePanelTask.off = 0x028290;
        r.SUBGAMEN_TimePanelDrawDataUnlink.off = 0x0286B8;
        // Another step back: the StatusWin functions run from 0x0250D8 to 0x025BA8, just below
        // BGInit at 0x025C20.
        r.SUBGAMEN_StatusWinInit.off = 0x0250D8;
        r.SUBGAMEN_StatusWinOpen.off = 0x025130;
        r.SUBGAMEN_StatusWinClose.off = 0x025298;
        r.SUBGAMEN_StatusWinGetInfo.off = 0x025360;
        r.SUBGAMEN_StatusWinIsEnd.off = 0x025388;
        r.SUBGAMEN_StatusWinReset.off = 0x025398;
        r.SUBGAMEN_StatusWinTask.off = 0x025400;
        r.SUBGAMEN_StatusWinChangeChara.off = 0x0255F8;
        r.SUBGAMEN_StatusWinChangePage.off = 0x025810;
        r.SUBGAMEN_StatusWinNextChara.off = 0x025B30;
        r.SUBGAMEN_StatusWinPrevChara.off = 0x025BA8;
        r.SUBGAMEN_SelectItemWinInit.off = 0x025E98;
        r.SUBGAMEN_SelectItemWinRefreshForSort.off = 0x025EA8;
        r.SUBGAMEN_SelectItemWinRefreshForUse.off = 0x025EC8;
        r.SUBGAMEN_SelectItemWinOpen.off = 0x025EE8;
        r.SUBGAMEN_SelectItemWinSuspendON.off = 0x0261B0;
        r.SUBGAMEN_SelectItemWinSuspendOFF.off = 0x0261C8;
        r.SUBGAMEN_SelectItemWinDispOff.off = 0x0261F0;
        r.SUBGAMEN_SelectItemWinDispOn.off = 0x026218;
        r.SUBGAMEN_SelectItemWinClose.off = 0x026228;
        r.SUBGAMEN_SelectItemWinIsEnd.off = 0x026270;
        r.SUBGAMEN_SelectItemWinGetInfo.off = 0x026280;
        r.SUBGAMEN_SelectItemWinReset.off = 0x0262F8;
        r.SUBGAMEN_SelectItemWinRecheckUse.off = 0x026348;
        r.SUBGAMEN_SelectItemWinDrawInit.off = 0x026460;
        r.SUBGAMEN_SelectItemWinTask.off = 0x0265A0;
        r.SUBGAMEN_SelectItemWinDrawDataUnlink.off = 0x026CE0;
        r.SUBGAMEN_SelectItemWinRemakeList.off = 0x026D18;
        r.SUBGAMEN_SelectItemGetPartsUseNum.off = 0x027030;
        r.SUBGAMEN_SelectTechWinInit.off = 0x0271D0;
        r.SUBGAMEN_SelectTechWinOpen.off = 0x0271E0;
        r.SUBGAMEN_SelectTechWinSuspendON.off = 0x0273C0;
        r.SUBGAMEN_SelectTechWinSuspendOFF.off = 0x0273D8;
        r.SUBGAMEN_SelectTechWinClose.off = 0x027400;
        r.SUBGAMEN_SelectTechWinIsEnd.off = 0x027478;
        r.SUBGAMEN_SelectTechWinGetInfo.off = 0x027488;
        r.SUBGAMEN_SelectTechWinReset.off = 0x0274D0;
        r.SUBGAMEN_SelectTechWinUpdate.off = 0x027510;
        r.SUBGAMEN_SelectTechWinChangeChara.off = 0x0276C0;
        r.SUBGAMEN_SelectTechWinDrawInit.off = 0x0276D8;
        r.SUBGAMEN_SelectTechWinTask.off = 0x027888;
        r.SUBGAMEN_SelectTechWinDrawDataUnlink.off = 0x028118;
        r.SUBGAMEN_TokushuInfoWinInit.off = 0x0286F0;
        r.SUBGAMEN_TokushuInfoWinOpen.off = 0x028700;
        r.SUBGAMEN_TokushuInfoWinChangeChara.off = 0x0287A0;
        r.SUBGAMEN_TokushuInfoWinChangeItem.off = 0x0287B8;
        r.SUBGAMEN_TokushuInfoWinChangeItem2.off = 0x028840;
        r.SUBGAMEN_TokushuInfoWinSuspendON.off = 0x028860;
        r.SUBGAMEN_TokushuInfoWinSuspendOFF.off = 0x028878;
        r.SUBGAMEN_TokushuInfoWinClose.off = 0x028890;
        r.SUBGAMEN_TokushuInfoWinIsEnd.off = 0x0288A8;
        r.SUBGAMEN_TokushuInfoWinReset.off = 0x0288B8;
        r.SUBGAMEN_TokushuInfoWinDrawInit.off = 0x028908;
        r.SUBGAMEN_TokushuInfoWinTask.off = 0x028A18;
        r.SUBGAMEN_TokushuInfoWinDrawDataUnlink.off = 0x029478;
        // The base for the nine rows that follow. Moving this offset means moving all of them by
        // the same amount.
        r.SUBGAMEN_SobiSetUpWinTask.off = 0x021768;
        // The suffix is the hexadecimal distance from the start of SobiSetUpWinTask, so these rows
        // are points inside that function and not functions of their own. Here 0x021768 + 0x88 =
        // 0x0217F0, and the last one gives 0x021768 + 0x1100 = 0x022868. The same sum checks each
        // row between them.
        r.SUBGAMEN_SobiSetUpWinTask_88.off = 0x0217F0;
        // Points inside the function are only 4-aligned: 0x021768 + 0x2F4 = 0x021A5C. The function
        // starts in this table are all multiples of 8, so that pattern must not be used to round
        // these values.
        r.SUBGAMEN_SobiSetUpWinTask_2f4.off = 0x021A5C;
        r.SUBGAMEN_SobiSetUpWinTask_3dc.off = 0x021B44;
        r.SUBGAMEN_SobiSetUpWinTask_4bc.off = 0x021C24;
        r.SUBGAMEN_SobiSetUpWinTask_e24.off = 0x02258C;
        r.SUBGAMEN_SobiSetUpWinTask_e8c.off = 0x0225F4;
        r.SUBGAMEN_SobiSetUpWinTask_f5c.off = 0x0226C4;
        r.SUBGAMEN_SobiSetUpWinTask_fc8.off = 0x022730;
        r.SUBGAMEN_SobiSetUpWinTask_1100.off = 0x022868;
    }
    {
        // The choice window's rows come from a different base, so they need their own reference;
        // the block scope lets the name r be used again.
        ChoiceWinFuncRows& r = t;
        // The six offsets run from 0x029980 to 0x029AE8, inside the span of the equipment offsets.
        // An address range alone therefore does not tell which group a function belongs to.
        r.YESNOMESW_Init.off = 0x029980;
        r.YESNOMESW_Open.off = 0x0299A0;
        r.YESNOMESW_Close.off = 0x029A50;
        r.YESNOMESW_GetInfo.off = 0x029A70;
        r.YESNOMESW_IsEnd.off = 0x029AC8;
        r.YESNOMESW_Reset.off = 0x029AE8;
    }
    // Only here does the table become constant. Known offsets have to be written before this
    // return, because sub_offsets cannot be changed afterwards.
    return t;
}();
