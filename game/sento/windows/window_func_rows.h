// The battle windows' functions, one row each (no offsets known): the battle
// and battle test images carry them, and the action sequences call some of
// them. The information window's are its own
// (game/common/info_window/info_rows.h).
#pragma once
#include "game/guest.h"

// Holds one handle per guest function, each initialised with the member's own name and no offset.
// Code reaches a row through its BattleWinLayout: L.at(c, row) gives the guest address a body uses
// as self, and bwin_call takes the row of the function to call. The tables in window_funcs.h pair
// the address of the same row with a native body, so a new function needs a row here plus a
// declaration and a table line there.
struct BattleWinFuncRows {
    // The battle command menu (command_menu.cpp)
    Off SNTCMD_Init{"SNTCMD_Init"};
    Off SNTCMD_Open{"SNTCMD_Open"};
    Off SNTCMD_Task{"SNTCMD_Task"};
    Off SNTCMD_GetInfo{"SNTCMD_GetInfo"};
    Off SNTCMD_SuspendON{"SNTCMD_SuspendON"};
    // SuspendON and SuspendOFF are separate functions with a row each, not one function with a
    // flag; the same holds for DispON and DispOFF below.
    Off SNTCMD_SuspendOFF{"SNTCMD_SuspendOFF"};
    Off SNTCMD_DispON{"SNTCMD_DispON"};
    Off SNTCMD_DispOFF{"SNTCMD_DispOFF"};
    Off SNTCMD_Close{"SNTCMD_Close"};
    Off SNTCMD_IsEnd{"SNTCMD_IsEnd"};
    Off SNTCMD_DrawInit{"SNTCMD_DrawInit"};
    // The suffix GetStepNum also occurs under SNTALLW, SNTTEKIW, SNTANALYSEW and SNTKOEISELW. Each
    // is a row of its own with its own body, so the prefix decides which one is called.
    Off SNTCMD_GetStepNum{"SNTCMD_GetStepNum"};
    Off SNTCMD_Step{"SNTCMD_Step"};
    Off SNTCMD_DrawTerm{"SNTCMD_DrawTerm"};
    Off SNTCMD_Draw{"SNTCMD_Draw"};
    Off SNTCMD_GetSlidePos{"SNTCMD_GetSlidePos"};
    Off SNTCMD_GetPagePos{"SNTCMD_GetPagePos"};
    // Target selection (target_select.cpp)
    Off SNTTGTSEL_Start{"SNTTGTSEL_Start"};
    Off SNTTGTSEL_Task{"SNTTGTSEL_Task"};
    Off SNTTGTSEL_GetData{"SNTTGTSEL_GetData"};
    // Last of the four target selection rows. The task record these functions work around is held
    // apart from them, in SNTTGTSEL_TaskHandle of target_select_rows.h, where 0 stands for none.
    Off SNTTGTSEL_End{"SNTTGTSEL_End"};
    // The front-line window (front_line.cpp)
    Off SNTZENEIW_Init{"SNTZENEIW_Init"};
    Off SNTZENEIW_Open{"SNTZENEIW_Open"};
    Off SNTZENEIW_SuspendON{"SNTZENEIW_SuspendON"};
    Off SNTZENEIW_SuspendOFF{"SNTZENEIW_SuspendOFF"};
    Off SNTZENEIW_Close{"SNTZENEIW_Close"};
    Off SNTZENEIW_IsEnd{"SNTZENEIW_IsEnd"};
    Off SNTZENEIW_SetActive{"SNTZENEIW_SetActive"};
    Off SNTZENEIW_SetSelectMark{"SNTZENEIW_SetSelectMark"};
    Off SNTZENEIW_SetVREKStatus{"SNTZENEIW_SetVREKStatus"};
    Off SNTZENEIW_SetCharaStatus{"SNTZENEIW_SetCharaStatus"};
    Off SNTZENEIW_UpdateStatus{"SNTZENEIW_UpdateStatus"};
    Off SNTZENEIW_Task{"SNTZENEIW_Task"};
    Off SNTZENEIW_DrawInit{"SNTZENEIW_DrawInit"};
    Off SNTZENEIW_Draw{"SNTZENEIW_Draw"};
    Off SNTZENEIW_DrawTerm{"SNTZENEIW_DrawTerm"};
    // Last of the 16 rows listed in front_line_funcs. The nine that follow carry the same prefix
    // but belong to front_line_counts_funcs, so the prefix alone does not tell which table a row
    // is in.
    Off SNTZENEIW_SetNumber{"SNTZENEIW_SetNumber"};
    // The front-line window's counts and swap (front_line_counts.cpp)
    Off SNTZENEIW_ChangeHP{"SNTZENEIW_ChangeHP"};
    Off SNTZENEIW_ChangeTP{"SNTZENEIW_ChangeTP"};
    Off SNTZENEIW_ChangeCharge{"SNTZENEIW_ChangeCharge"};
    // Three Change rows stand above but there is one end test for them, while Kotai has its own in
    // IsEndKotai.
    Off SNTZENEIW_IsEndChangeParam{"SNTZENEIW_IsEndChangeParam"};
    Off SNTZENEIW_Kotai{"SNTZENEIW_Kotai"};
    Off SNTZENEIW_IsEndKotai{"SNTZENEIW_IsEndKotai"};
    Off SNTZENEIW_GetCountFrames{"SNTZENEIW_GetCountFrames"};
    Off SNTZENEIW_GetOutPosY{"SNTZENEIW_GetOutPosY"};
    Off SNTZENEIW_GetInPosY{"SNTZENEIW_GetInPosY"};
    // The selection list engine (select_list.cpp)
    Off SELLIST_BukiSuspendON{"SELLIST_BukiSuspendON"};
    Off SELLIST_BukiSuspendOFF{"SELLIST_BukiSuspendOFF"};
    Off SELLIST_BukiDispON{"SELLIST_BukiDispON"};
    Off SELLIST_BukiDispOFF{"SELLIST_BukiDispOFF"};
    Off SELLIST_BukiClose{"SELLIST_BukiClose"};
    Off SELLIST_BukiIsEnd{"SELLIST_BukiIsEnd"};
    Off SELLIST_BukiGetInfo{"SELLIST_BukiGetInfo"};
    // The seven suffixes from SuspendON to GetInfo repeat for Buki, Item, Technic, Charge and Cmn,
    // which makes 35 rows. An operation added to one list needs its own row for each other list
    // that is to have it.
    Off SELLIST_ItemSuspendON{"SELLIST_ItemSuspendON"};
    Off SELLIST_ItemSuspendOFF{"SELLIST_ItemSuspendOFF"};
    Off SELLIST_ItemDispON{"SELLIST_ItemDispON"};
    Off SELLIST_ItemDispOFF{"SELLIST_ItemDispOFF"};
    Off SELLIST_ItemClose{"SELLIST_ItemClose"};
    Off SELLIST_ItemIsEnd{"SELLIST_ItemIsEnd"};
    Off SELLIST_ItemGetInfo{"SELLIST_ItemGetInfo"};
    Off SELLIST_TechnicSuspendON{"SELLIST_TechnicSuspendON"};
    Off SELLIST_TechnicSuspendOFF{"SELLIST_TechnicSuspendOFF"};
    Off SELLIST_TechnicDispON{"SELLIST_TechnicDispON"};
    Off SELLIST_TechnicDispOFF{"SELLIST_TechnicDispOFF"};
    Off SELLIST_TechnicClose{"SELLIST_TechnicClose"};
    Off SELLIST_TechnicIsEnd{"SELLIST_TechnicIsEnd"};
    Off SELLIST_TechnicGetInfo{"SELLIST_TechnicGetInfo"};
    Off SELLIST_ChargeSuspendON{"SELLIST_ChargeSuspendON"};
    Off SELLIST_ChargeSuspendOFF{"SELLIST_ChargeSuspendOFF"};
    Off SELLIST_ChargeDispON{"SELLIST_ChargeDispON"};
    Off SELLIST_ChargeDispOFF{"SELLIST_ChargeDispOFF"};
    Off SELLIST_ChargeClose{"SELLIST_ChargeClose"};
    Off SELLIST_ChargeIsEnd{"SELLIST_ChargeIsEnd"};
    Off SELLIST_ChargeGetInfo{"SELLIST_ChargeGetInfo"};
    // The Cmn set mirrors the seven operations of the four named lists, suffix for suffix.
    Off SELLIST_CmnSuspendON{"SELLIST_CmnSuspendON"};
    Off SELLIST_CmnSuspendOFF{"SELLIST_CmnSuspendOFF"};
    Off SELLIST_CmnDispON{"SELLIST_CmnDispON"};
    Off SELLIST_CmnDispOFF{"SELLIST_CmnDispOFF"};
    Off SELLIST_CmnClose{"SELLIST_CmnClose"};
    Off SELLIST_CmnIsEnd{"SELLIST_CmnIsEnd"};
    Off SELLIST_CmnGetInfo{"SELLIST_CmnGetInfo"};
    // From here to SELLIST_Release the names carry no list, and these five complete the 40 rows of
    // select_list_funcs.
    Off SELLIST_Init{"SELLIST_Init"};
    Off SELLIST_InitCursor{"SELLIST_InitCursor"};
    Off SELLIST_GetAnimSteps{"SELLIST_GetAnimSteps"};
    Off SELLIST_UpdateAnim{"SELLIST_UpdateAnim"};
    Off SELLIST_Release{"SELLIST_Release"};
    // The selection lists' pad input (select_list_input.cpp)
    Off SELLIST_ListInput1{"SELLIST_ListInput1"};
    // Passed to run_task by the weapon and charge-attack tasks, whose lists have one entry to a
    // row. The technique task, with two to a row, passes SELLIST_ListInput1.
    Off SELLIST_ListInput2{"SELLIST_ListInput2"};
    // The selection list window frame (select_list_frame.cpp)
    Off SELLIST_LinkWindow{"SELLIST_LinkWindow"};
    Off SELLIST_DrawCursor1{"SELLIST_DrawCursor1"};
    Off SELLIST_DrawCursor2{"SELLIST_DrawCursor2"};
    // The weapon, technique and charge draw bodies call this first with the window record, and
    // only then test Work::shown to decide whether text follows.
    Off SELLIST_DrawWindow{"SELLIST_DrawWindow"};
    // The weapon list and the shared frame of the four battle lists (weapon_list.cpp)
    Off SELLIST_BukiOpen{"SELLIST_BukiOpen"};
    // Serves two purposes in the weapon list: SELLIST_BukiOpen_body hands the row to open_begin,
    // and SELLIST_BukiTask_body resolves it as its own address for run_task.
    Off SELLIST_BukiTask{"SELLIST_BukiTask"};
    // Not called directly by the weapon code; the row is handed to run_task beside the input row.
    Off SELLIST_BukiDraw{"SELLIST_BukiDraw"};
    // The item list (item_list.cpp)
    Off SELLIST_ItemOpen{"SELLIST_ItemOpen"};
    Off SELLIST_ItemTask{"SELLIST_ItemTask"};
    Off SELLIST_ItemDraw{"SELLIST_ItemDraw"};
    // The technique and charge-attack lists (tech_lists.cpp)
    Off SELLIST_TechnicOpen{"SELLIST_TechnicOpen"};
    // Handed to open_begin by SELLIST_TechnicOpen_body, so the opening and the task have to agree
    // on this row.
    Off SELLIST_TechnicTask{"SELLIST_TechnicTask"};
    // Reaches run_task as the draw argument of the technique task.
    Off SELLIST_TechnicDraw{"SELLIST_TechnicDraw"};
    // Starts the charge half of the same source file; its three rows follow the Open, Task, Draw
    // pattern of the technique rows and share tech_lists_funcs with them.
    Off SELLIST_ChargeOpen{"SELLIST_ChargeOpen"};
    Off SELLIST_ChargeTask{"SELLIST_ChargeTask"};
    // The charge counterpart of SELLIST_TechnicDraw, given to run_task together with
    // SELLIST_ListInput2.
    Off SELLIST_ChargeDraw{"SELLIST_ChargeDraw"};
    // The all-unit overview mode (overview.cpp)
    Off SNTALLW_Init{"SNTALLW_Init"};
    Off SNTALLW_Open{"SNTALLW_Open"};
    Off SNTALLW_Close{"SNTALLW_Close"};
    Off SNTALLW_IsEnd{"SNTALLW_IsEnd"};
    Off SNTALLW_GetPaddata{"SNTALLW_GetPaddata"};
    Off SNTALLW_SuspendON{"SNTALLW_SuspendON"};
    Off SNTALLW_SuspendOFF{"SNTALLW_SuspendOFF"};
    Off SNTALLW_CtrlTask{"SNTALLW_CtrlTask"};
    Off SNTALLW_OpenWindow{"SNTALLW_OpenWindow"};
    Off SNTALLW_WinTask{"SNTALLW_WinTask"};
    Off SNTALLW_DrawInit{"SNTALLW_DrawInit"};
    Off SNTALLW_Draw{"SNTALLW_Draw"};
    Off SNTALLW_DrawTerm{"SNTALLW_DrawTerm"};
    // Last row of overview_funcs. The player information row below keeps the SNTALLW prefix but
    // has a table to itself, player_row_funcs.
    Off SNTALLW_GetStepNum{"SNTALLW_GetStepNum"};
    // The player information row (player_row.cpp)
    Off SNTALLW_DrawFontPlayerInfo{"SNTALLW_DrawFontPlayerInfo"};
    // The enemy window (enemy_window.cpp)
    Off MakeTekiHenkanIdxTbl{"MakeTekiHenkanIdxTbl"};
    // The enemy window's prefix starts here; MakeTekiHenkanIdxTbl above has none, yet is listed in
    // the same enemy_window_funcs table.
    Off SNTTEKIW_Init{"SNTTEKIW_Init"};
    Off SNTTEKIW_Open{"SNTTEKIW_Open"};
    // Spelled with a single T, unlike its SNTTEKIW neighbours. The member, its string, the body
    // and the table line share this spelling, so it has to change in all of them or in none.
    Off SNTEKIW_SuspendON{"SNTEKIW_SuspendON"};
    Off SNTTEKIW_SuspendOFF{"SNTTEKIW_SuspendOFF"};
    Off SNTTEKIW_Close{"SNTTEKIW_Close"};
    Off SNTTEKIW_IsEnd{"SNTTEKIW_IsEnd"};
    Off SNTTEKIW_Task{"SNTTEKIW_Task"};
    Off SNTTEKIW_Draw{"SNTTEKIW_Draw"};
    Off SNTTEKIW_GetStepNum{"SNTTEKIW_GetStepNum"};
    // The enemy analysis window (analysis_window.cpp)
    Off SNTANALYSE_Start{"SNTANALYSE_Start"};
    // The W begins here; SNTANALYSE_Start above is spelled without it, and both forms sit in
    // analysis_window_funcs.
    Off SNTANALYSEW_Init{"SNTANALYSEW_Init"};
    Off SNTANALYSEW_Open{"SNTANALYSEW_Open"};
    Off SNTANALYSEW_Reset{"SNTANALYSEW_Reset"};
    Off SNTANALYSEW_SetEnemyInfo{"SNTANALYSEW_SetEnemyInfo"};
    Off SNTANALYSEW_SetEnemyHP{"SNTANALYSEW_SetEnemyHP"};
    Off SNTANALYSEW_SetEnemyEN{"SNTANALYSEW_SetEnemyEN"};
    Off SNTANALYSEW_SetVREKStatus{"SNTANALYSEW_SetVREKStatus"};
    Off SNTANALYSEW_SetCharaStatus{"SNTANALYSEW_SetCharaStatus"};
    // The spelling Updata is repeated in the string, in the body's name and in the table line.
    Off SNTANALYSEW_Updata{"SNTANALYSEW_Updata"};
    Off SNTANALYSEW_GetPaddata{"SNTANALYSEW_GetPaddata"};
    Off SNTANALYSEW_IsEnd{"SNTANALYSEW_IsEnd"};
    Off SNTANALYSEW_Close{"SNTANALYSEW_Close"};
    Off SNTANALYSEW_Task{"SNTANALYSEW_Task"};
    Off SNTANALYSEW_DrawInit{"SNTANALYSEW_DrawInit"};
    Off SNTANALYSEW_DrawTerm{"SNTANALYSEW_DrawTerm"};
    Off SNTANALYSEW_GetStepNum{"SNTANALYSEW_GetStepNum"};
    Off SNTANALYSEW_Draw{"SNTANALYSEW_Draw"};
    Off SNTANALYSEW_DrawEnemyInfo{"SNTANALYSEW_DrawEnemyInfo"};
    // The enemy analysis lists (analysis_lists.cpp)
    Off SNTANALYSEW_SortList{"SNTANALYSEW_SortList"};
    // The escort window (escort_window.cpp)
    Off SNTKOEIW_Init{"SNTKOEIW_Init"};
    Off SNTKOEIW_Open{"SNTKOEIW_Open"};
    Off SNTKOEIW_Task{"SNTKOEIW_Task"};
    Off SNTKOEIW_SuspendON{"SNTKOEIW_SuspendON"};
    Off SNTKOEIW_SuspendOFF{"SNTKOEIW_SuspendOFF"};
    Off SNTKOEIW_Close{"SNTKOEIW_Close"};
    Off SNTKOEIW_IsEnd{"SNTKOEIW_IsEnd"};
    Off SNTKOEIW_SetSelectMark{"SNTKOEIW_SetSelectMark"};
    // Has the same suffix as SNTZENEIW_ChangeCharge, as does the end test after it, but these rows
    // lead to the escort window's own bodies.
    Off SNTKOEIW_ChangeCharge{"SNTKOEIW_ChangeCharge"};
    Off SNTKOEIW_IsEndChangeParam{"SNTKOEIW_IsEndChangeParam"};
    Off SNTKOEIW_UpdateCharaData{"SNTKOEIW_UpdateCharaData"};
    Off SNTKOEIW_DrawInit{"SNTKOEIW_DrawInit"};
    Off SNTKOEIW_DrawTerm{"SNTKOEIW_DrawTerm"};
    Off SNTKOEIW_Draw{"SNTKOEIW_Draw"};
    // The escort selection window (escort_select.cpp)
    Off SNTKOEISELW_Init{"SNTKOEISELW_Init"};
    // SNTKOEISELW and SNTKOEIW differ by three letters and share suffixes such as Open, Task and
    // Draw; a row taken from the wrong group would still compile.
    Off SNTKOEISELW_Open{"SNTKOEISELW_Open"};
    Off SNTKOEISELW_Task{"SNTKOEISELW_Task"};
    Off SNTKOEISELW_GetInfo{"SNTKOEISELW_GetInfo"};
    Off SNTKOEISELW_SuspendON{"SNTKOEISELW_SuspendON"};
    Off SNTKOEISELW_SuspendOFF{"SNTKOEISELW_SuspendOFF"};
    Off SNTKOEISELW_Close{"SNTKOEISELW_Close"};
    Off SNTKOEISELW_IsEnd{"SNTKOEISELW_IsEnd"};
    Off SNTKOEISELW_GetStepNum{"SNTKOEISELW_GetStepNum"};
    Off SNTKOEISELW_Draw{"SNTKOEISELW_Draw"};
    // The status window (status_window.cpp)
    Off SNTSTW_Init{"SNTSTW_Init"};
    Off SNTSTW_Open{"SNTSTW_Open"};
    Off SNTSTW_Reset{"SNTSTW_Reset"};
    Off SNTSTW_SuspendON{"SNTSTW_SuspendON"};
    Off SNTSTW_SuspendOFF{"SNTSTW_SuspendOFF"};
    Off SNTSTW_Close{"SNTSTW_Close"};
    Off SNTSTW_IsEnd{"SNTSTW_IsEnd"};
    Off SNTSTW_HideStatus{"SNTSTW_HideStatus"};
    Off SNTSTW_ShowStatus{"SNTSTW_ShowStatus"};
    Off SNTSTW_SetVREKStatus{"SNTSTW_SetVREKStatus"};
    Off SNTSTW_UpdateStatus{"SNTSTW_UpdateStatus"};
    // A function in its own right beside SNTSTW_UpdateStatus, with a separate body and table line.
    Off SNTSTW_UpdateStatus2{"SNTSTW_UpdateStatus2"};
    Off SNTSTW_Task{"SNTSTW_Task"};
    Off SNTSTW_DrawInit{"SNTSTW_DrawInit"};
    Off SNTSTW_Draw{"SNTSTW_Draw"};
};
