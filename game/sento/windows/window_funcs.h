// The bodies of the battle windows, one per game function, and the function
// rows of each file's functions over a layout.
#pragma once
#include "game/sento/windows/window_layout.h"

// The battle command menu (command_menu.cpp).
void SNTCMD_Init_body(EeCtx* c, const BattleWinLayout& L);
// The bodies in this header share one signature. Guest arguments are read from the context with
// arg, as SELLIST_BukiOpen_body does for unit, mode and charge, and since the return type is void,
// anything handed back has to go through the context or guest memory.
void SNTCMD_Open_body(EeCtx* c, const BattleWinLayout& L);
// In the list files shown by SELLIST_BukiTask_body and its like, a task body gets its task record
// as argument 0. Each body chooses its own arguments, so read the definition before calling one.
void SNTCMD_Task_body(EeCtx* c, const BattleWinLayout& L);
// A void body behind a Get name: the caller finds the answer through the context or guest memory,
// not as a C++ result.
void SNTCMD_GetInfo_body(EeCtx* c, const BattleWinLayout& L);
void SNTCMD_SuspendON_body(EeCtx* c, const BattleWinLayout& L);
// Has the same type as SNTCMD_SuspendON_body, so the compiler accepts either one in either table
// line; the pairing with the row is kept by hand.
void SNTCMD_SuspendOFF_body(EeCtx* c, const BattleWinLayout& L);
void SNTCMD_DispON_body(EeCtx* c, const BattleWinLayout& L);
void SNTCMD_DispOFF_body(EeCtx* c, const BattleWinLayout& L);
void SNTCMD_Close_body(EeCtx* c, const BattleWinLayout& L);
// The C++ declaration gives no bool; a test such as this has to report its outcome through the
// guest side.
void SNTCMD_IsEnd_body(EeCtx* c, const BattleWinLayout& L);
void SNTCMD_DrawInit_body(EeCtx* c, const BattleWinLayout& L);
void SNTCMD_GetStepNum_body(EeCtx* c, const BattleWinLayout& L);
void SNTCMD_Step_body(EeCtx* c, const BattleWinLayout& L);
void SNTCMD_DrawTerm_body(EeCtx* c, const BattleWinLayout& L);
void SNTCMD_Draw_body(EeCtx* c, const BattleWinLayout& L);
void SNTCMD_GetSlidePos_body(EeCtx* c, const BattleWinLayout& L);
void SNTCMD_GetPagePos_body(EeCtx* c, const BattleWinLayout& L);
// Builds the function table for one layout. L is a reference template parameter, so it must name
// an object with static storage, and both the row address &L.X and the entry layout_entry<L, body>
// are fixed at compile time. Each layout gets its own 17-line table, instantiated only where it is
// used. A line pairs a row with a body; as the bodies share a type, a line that pairs the wrong
// two still compiles.
template <const BattleWinLayout& L>
constexpr LayoutFunc command_menu_funcs[] = {
    {&L.SNTCMD_Init, SIZE_UNKNOWN, layout_entry<L, SNTCMD_Init_body>},
    {&L.SNTCMD_Open, SIZE_UNKNOWN, layout_entry<L, SNTCMD_Open_body>},
    {&L.SNTCMD_Task, SIZE_UNKNOWN, layout_entry<L, SNTCMD_Task_body>},
    {&L.SNTCMD_GetInfo, SIZE_UNKNOWN, layout_entry<L, SNTCMD_GetInfo_body>},
    {&L.SNTCMD_SuspendON, SIZE_UNKNOWN, layout_entry<L, SNTCMD_SuspendON_body>},
    {&L.SNTCMD_SuspendOFF, SIZE_UNKNOWN, layout_entry<L, SNTCMD_SuspendOFF_body>},
    {&L.SNTCMD_DispON, SIZE_UNKNOWN, layout_entry<L, SNTCMD_DispON_body>},
    {&L.SNTCMD_DispOFF, SIZE_UNKNOWN, layout_entry<L, SNTCMD_DispOFF_body>},
    {&L.SNTCMD_Close, SIZE_UNKNOWN, layout_entry<L, SNTCMD_Close_body>},
    {&L.SNTCMD_IsEnd, SIZE_UNKNOWN, layout_entry<L, SNTCMD_IsEnd_body>},
    {&L.SNTCMD_DrawInit, SIZE_UNKNOWN, layout_entry<L, SNTCMD_DrawInit_body>},
    {&L.SNTCMD_GetStepNum, SIZE_UNKNOWN, layout_entry<L, SNTCMD_GetStepNum_body>},
    {&L.SNTCMD_Step, SIZE_UNKNOWN, layout_entry<L, SNTCMD_Step_body>},
    {&L.SNTCMD_DrawTerm, SIZE_UNKNOWN, layout_entry<L, SNTCMD_DrawTerm_body>},
    {&L.SNTCMD_Draw, SIZE_UNKNOWN, layout_entry<L, SNTCMD_Draw_body>},
    {&L.SNTCMD_GetSlidePos, SIZE_UNKNOWN, layout_entry<L, SNTCMD_GetSlidePos_body>},
    {&L.SNTCMD_GetPagePos, SIZE_UNKNOWN, layout_entry<L, SNTCMD_GetPagePos_body>},
};

// Target selection (target_select.cpp).
void SNTTGTSEL_Start_body(EeCtx* c, const BattleWinLayout& L);
// Declared here so that the table below can name it as a template argument; the definition belongs
// to the source file given in the heading comment.
void SNTTGTSEL_Task_body(EeCtx* c, const BattleWinLayout& L);
void SNTTGTSEL_GetData_body(EeCtx* c, const BattleWinLayout& L);
void SNTTGTSEL_End_body(EeCtx* c, const BattleWinLayout& L);
// Four lines, one per target selection body. Since the table names each body, using it for a
// layout needs all four to be defined, or the program does not link.
template <const BattleWinLayout& L>
constexpr LayoutFunc target_select_funcs[] = {
    {&L.SNTTGTSEL_Start, SIZE_UNKNOWN, layout_entry<L, SNTTGTSEL_Start_body>},
    {&L.SNTTGTSEL_Task, SIZE_UNKNOWN, layout_entry<L, SNTTGTSEL_Task_body>},
    {&L.SNTTGTSEL_GetData, SIZE_UNKNOWN, layout_entry<L, SNTTGTSEL_GetData_body>},
    {&L.SNTTGTSEL_End, SIZE_UNKNOWN, layout_entry<L, SNTTGTSEL_End_body>},
};

// The front-line window (front_line.cpp).
void SNTZENEIW_Init_body(EeCtx* c, const BattleWinLayout& L);
void SNTZENEIW_Open_body(EeCtx* c, const BattleWinLayout& L);
// Suspending and resuming are two bodies, so a change to the state that one of them sets usually
// has to be matched in the other.
void SNTZENEIW_SuspendON_body(EeCtx* c, const BattleWinLayout& L);
void SNTZENEIW_SuspendOFF_body(EeCtx* c, const BattleWinLayout& L);
void SNTZENEIW_Close_body(EeCtx* c, const BattleWinLayout& L);
// Separate from SNTZENEIW_IsEndChangeParam_body and SNTZENEIW_IsEndKotai_body below: the
// front-line code has three end tests, each with its own row.
void SNTZENEIW_IsEnd_body(EeCtx* c, const BattleWinLayout& L);
void SNTZENEIW_SetActive_body(EeCtx* c, const BattleWinLayout& L);
void SNTZENEIW_SetSelectMark_body(EeCtx* c, const BattleWinLayout& L);
void SNTZENEIW_SetVREKStatus_body(EeCtx* c, const BattleWinLayout& L);
void SNTZENEIW_SetCharaStatus_body(EeCtx* c, const BattleWinLayout& L);
void SNTZENEIW_UpdateStatus_body(EeCtx* c, const BattleWinLayout& L);
void SNTZENEIW_Task_body(EeCtx* c, const BattleWinLayout& L);
void SNTZENEIW_DrawInit_body(EeCtx* c, const BattleWinLayout& L);
void SNTZENEIW_Draw_body(EeCtx* c, const BattleWinLayout& L);
void SNTZENEIW_DrawTerm_body(EeCtx* c, const BattleWinLayout& L);
void SNTZENEIW_SetNumber_body(EeCtx* c, const BattleWinLayout& L);
// Covers the 16 bodies of front_line.cpp. The nine others with this prefix are in the next table,
// so a front-line body has to be added to the table of the file that defines it.
template <const BattleWinLayout& L>
constexpr LayoutFunc front_line_funcs[] = {
    {&L.SNTZENEIW_Init, SIZE_UNKNOWN, layout_entry<L, SNTZENEIW_Init_body>},
    {&L.SNTZENEIW_Open, SIZE_UNKNOWN, layout_entry<L, SNTZENEIW_Open_body>},
    {&L.SNTZENEIW_SuspendON, SIZE_UNKNOWN, layout_entry<L, SNTZENEIW_SuspendON_body>},
    {&L.SNTZENEIW_SuspendOFF, SIZE_UNKNOWN, layout_entry<L, SNTZENEIW_SuspendOFF_body>},
    {&L.SNTZENEIW_Close, SIZE_UNKNOWN, layout_entry<L, SNTZENEIW_Close_body>},
    {&L.SNTZENEIW_IsEnd, SIZE_UNKNOWN, layout_entry<L, SNTZENEIW_IsEnd_body>},
    {&L.SNTZENEIW_SetActive, SIZE_UNKNOWN, layout_entry<L, SNTZENEIW_SetActive_body>},
    {&L.SNTZENEIW_SetSelectMark, SIZE_UNKNOWN, layout_entry<L, SNTZENEIW_SetSelectMark_body>},
    {&L.SNTZENEIW_SetVREKStatus, SIZE_UNKNOWN, layout_entry<L, SNTZENEIW_SetVREKStatus_body>},
    {&L.SNTZENEIW_SetCharaStatus, SIZE_UNKNOWN, layout_entry<L, SNTZENEIW_SetCharaStatus_body>},
    {&L.SNTZENEIW_UpdateStatus, SIZE_UNKNOWN, layout_entry<L, SNTZENEIW_UpdateStatus_body>},
    {&L.SNTZENEIW_Task, SIZE_UNKNOWN, layout_entry<L, SNTZENEIW_Task_body>},
    {&L.SNTZENEIW_DrawInit, SIZE_UNKNOWN, layout_entry<L, SNTZENEIW_DrawInit_body>},
    {&L.SNTZENEIW_Draw, SIZE_UNKNOWN, layout_entry<L, SNTZENEIW_Draw_body>},
    {&L.SNTZENEIW_DrawTerm, SIZE_UNKNOWN, layout_entry<L, SNTZENEIW_DrawTerm_body>},
    {&L.SNTZENEIW_SetNumber, SIZE_UNKNOWN, layout_entry<L, SNTZENEIW_SetNumber_body>},
};

// The front-line window's counts and swap (front_line_counts.cpp).
void SNTZENEIW_ChangeHP_body(EeCtx* c, const BattleWinLayout& L);
void SNTZENEIW_ChangeTP_body(EeCtx* c, const BattleWinLayout& L);
void SNTZENEIW_ChangeCharge_body(EeCtx* c, const BattleWinLayout& L);
// One end test stands for the HP, TP and charge changes declared above; there is no separate test
// for each.
void SNTZENEIW_IsEndChangeParam_body(EeCtx* c, const BattleWinLayout& L);
void SNTZENEIW_Kotai_body(EeCtx* c, const BattleWinLayout& L);
void SNTZENEIW_IsEndKotai_body(EeCtx* c, const BattleWinLayout& L);
void SNTZENEIW_GetCountFrames_body(EeCtx* c, const BattleWinLayout& L);
void SNTZENEIW_GetOutPosY_body(EeCtx* c, const BattleWinLayout& L);
void SNTZENEIW_GetInPosY_body(EeCtx* c, const BattleWinLayout& L);
// Kept apart from front_line_funcs because a registration line, such as the one ending
// tech_lists.cpp, names the table of its own file.
template <const BattleWinLayout& L>
constexpr LayoutFunc front_line_counts_funcs[] = {
    {&L.SNTZENEIW_ChangeHP, SIZE_UNKNOWN, layout_entry<L, SNTZENEIW_ChangeHP_body>},
    {&L.SNTZENEIW_ChangeTP, SIZE_UNKNOWN, layout_entry<L, SNTZENEIW_ChangeTP_body>},
    {&L.SNTZENEIW_ChangeCharge, SIZE_UNKNOWN, layout_entry<L, SNTZENEIW_ChangeCharge_body>},
    {&L.SNTZENEIW_IsEndChangeParam, SIZE_UNKNOWN, layout_entry<L, SNTZENEIW_IsEndChangeParam_body>},
    {&L.SNTZENEIW_Kotai, SIZE_UNKNOWN, layout_entry<L, SNTZENEIW_Kotai_body>},
    {&L.SNTZENEIW_IsEndKotai, SIZE_UNKNOWN, layout_entry<L, SNTZENEIW_IsEndKotai_body>},
    {&L.SNTZENEIW_GetCountFrames, SIZE_UNKNOWN, layout_entry<L, SNTZENEIW_GetCountFrames_body>},
    {&L.SNTZENEIW_GetOutPosY, SIZE_UNKNOWN, layout_entry<L, SNTZENEIW_GetOutPosY_body>},
    {&L.SNTZENEIW_GetInPosY, SIZE_UNKNOWN, layout_entry<L, SNTZENEIW_GetInPosY_body>},
};

// The selection list engine (select_list.cpp).
void SELLIST_BukiSuspendON_body(EeCtx* c, const BattleWinLayout& L);
// From here the bodies come in sets of seven, one set per list and a last one for Cmn. They differ
// in name only, not in type, so nothing but the name keeps a Buki body off an Item row.
void SELLIST_BukiSuspendOFF_body(EeCtx* c, const BattleWinLayout& L);
void SELLIST_BukiDispON_body(EeCtx* c, const BattleWinLayout& L);
void SELLIST_BukiDispOFF_body(EeCtx* c, const BattleWinLayout& L);
void SELLIST_BukiClose_body(EeCtx* c, const BattleWinLayout& L);
void SELLIST_BukiIsEnd_body(EeCtx* c, const BattleWinLayout& L);
void SELLIST_BukiGetInfo_body(EeCtx* c, const BattleWinLayout& L);
void SELLIST_ItemSuspendON_body(EeCtx* c, const BattleWinLayout& L);
void SELLIST_ItemSuspendOFF_body(EeCtx* c, const BattleWinLayout& L);
void SELLIST_ItemDispON_body(EeCtx* c, const BattleWinLayout& L);
void SELLIST_ItemDispOFF_body(EeCtx* c, const BattleWinLayout& L);
void SELLIST_ItemClose_body(EeCtx* c, const BattleWinLayout& L);
void SELLIST_ItemIsEnd_body(EeCtx* c, const BattleWinLayout& L);
void SELLIST_ItemGetInfo_body(EeCtx* c, const BattleWinLayout& L);
// The technique set. Opening, task and drawing of this list are not among these seven; they are
// declared with tech_lists.cpp further down.
void SELLIST_TechnicSuspendON_body(EeCtx* c, const BattleWinLayout& L);
void SELLIST_TechnicSuspendOFF_body(EeCtx* c, const BattleWinLayout& L);
void SELLIST_TechnicDispON_body(EeCtx* c, const BattleWinLayout& L);
void SELLIST_TechnicDispOFF_body(EeCtx* c, const BattleWinLayout& L);
void SELLIST_TechnicClose_body(EeCtx* c, const BattleWinLayout& L);
void SELLIST_TechnicIsEnd_body(EeCtx* c, const BattleWinLayout& L);
void SELLIST_TechnicGetInfo_body(EeCtx* c, const BattleWinLayout& L);
// The charge-attack set, again without Open, Task and Draw, which live beside the technique ones.
void SELLIST_ChargeSuspendON_body(EeCtx* c, const BattleWinLayout& L);
void SELLIST_ChargeSuspendOFF_body(EeCtx* c, const BattleWinLayout& L);
void SELLIST_ChargeDispON_body(EeCtx* c, const BattleWinLayout& L);
void SELLIST_ChargeDispOFF_body(EeCtx* c, const BattleWinLayout& L);
void SELLIST_ChargeClose_body(EeCtx* c, const BattleWinLayout& L);
void SELLIST_ChargeIsEnd_body(EeCtx* c, const BattleWinLayout& L);
void SELLIST_ChargeGetInfo_body(EeCtx* c, const BattleWinLayout& L);
// The Cmn set has the same seven suffixes as each named list, but no Open, Task or Draw body in
// this header.
void SELLIST_CmnSuspendON_body(EeCtx* c, const BattleWinLayout& L);
void SELLIST_CmnSuspendOFF_body(EeCtx* c, const BattleWinLayout& L);
void SELLIST_CmnDispON_body(EeCtx* c, const BattleWinLayout& L);
void SELLIST_CmnDispOFF_body(EeCtx* c, const BattleWinLayout& L);
void SELLIST_CmnClose_body(EeCtx* c, const BattleWinLayout& L);
void SELLIST_CmnIsEnd_body(EeCtx* c, const BattleWinLayout& L);
void SELLIST_CmnGetInfo_body(EeCtx* c, const BattleWinLayout& L);
// The last five bodies of the engine carry no list name, so they have one row each rather than one
// per list.
void SELLIST_Init_body(EeCtx* c, const BattleWinLayout& L);
void SELLIST_InitCursor_body(EeCtx* c, const BattleWinLayout& L);
void SELLIST_GetAnimSteps_body(EeCtx* c, const BattleWinLayout& L);
void SELLIST_UpdateAnim_body(EeCtx* c, const BattleWinLayout& L);
void SELLIST_Release_body(EeCtx* c, const BattleWinLayout& L);
// The longest table here: five sets of seven lines and five single ones, 40 in all. When an
// operation is added, check each set, because a missing line is no compile error; the body is
// merely absent from the table.
template <const BattleWinLayout& L>
constexpr LayoutFunc select_list_funcs[] = {
    {&L.SELLIST_BukiSuspendON, SIZE_UNKNOWN, layout_entry<L, SELLIST_BukiSuspendON_body>},
    {&L.SELLIST_BukiSuspendOFF, SIZE_UNKNOWN, layout_entry<L, SELLIST_BukiSuspendOFF_body>},
    {&L.SELLIST_BukiDispON, SIZE_UNKNOWN, layout_entry<L, SELLIST_BukiDispON_body>},
    {&L.SELLIST_BukiDispOFF, SIZE_UNKNOWN, layout_entry<L, SELLIST_BukiDispOFF_body>},
    {&L.SELLIST_BukiClose, SIZE_UNKNOWN, layout_entry<L, SELLIST_BukiClose_body>},
    {&L.SELLIST_BukiIsEnd, SIZE_UNKNOWN, layout_entry<L, SELLIST_BukiIsEnd_body>},
    {&L.SELLIST_BukiGetInfo, SIZE_UNKNOWN, layout_entry<L, SELLIST_BukiGetInfo_body>},
    {&L.SELLIST_ItemSuspendON, SIZE_UNKNOWN, layout_entry<L, SELLIST_ItemSuspendON_body>},
    {&L.SELLIST_ItemSuspendOFF, SIZE_UNKNOWN, layout_entry<L, SELLIST_ItemSuspendOFF_body>},
    {&L.SELLIST_ItemDispON, SIZE_UNKNOWN, layout_entry<L, SELLIST_ItemDispON_body>},
    {&L.SELLIST_ItemDispOFF, SIZE_UNKNOWN, layout_entry<L, SELLIST_ItemDispOFF_body>},
    {&L.SELLIST_ItemClose, SIZE_UNKNOWN, layout_entry<L, SELLIST_ItemClose_body>},
    {&L.SELLIST_ItemIsEnd, SIZE_UNKNOWN, layout_entry<L, SELLIST_ItemIsEnd_body>},
    {&L.SELLIST_ItemGetInfo, SIZE_UNKNOWN, layout_entry<L, SELLIST_ItemGetInfo_body>},
    {&L.SELLIST_TechnicSuspendON, SIZE_UNKNOWN, layout_entry<L, SELLIST_TechnicSuspendON_body>},
    {&L.SELLIST_TechnicSuspendOFF, SIZE_UNKNOWN, layout_entry<L, SELLIST_TechnicSuspendOFF_body>},
    {&L.SELLIST_TechnicDispON, SIZE_UNKNOWN, layout_entry<L, SELLIST_TechnicDispON_body>},
    {&L.SELLIST_TechnicDispOFF, SIZE_UNKNOWN, layout_entry<L, SELLIST_TechnicDispOFF_body>},
    {&L.SELLIST_TechnicClose, SIZE_UNKNOWN, layout_entry<L, SELLIST_TechnicClose_body>},
    {&L.SELLIST_TechnicIsEnd, SIZE_UNKNOWN, layout_entry<L, SELLIST_TechnicIsEnd_body>},
    {&L.SELLIST_TechnicGetInfo, SIZE_UNKNOWN, layout_entry<L, SELLIST_TechnicGetInfo_body>},
    {&L.SELLIST_ChargeSuspendON, SIZE_UNKNOWN, layout_entry<L, SELLIST_ChargeSuspendON_body>},
    {&L.SELLIST_ChargeSuspendOFF, SIZE_UNKNOWN, layout_entry<L, SELLIST_ChargeSuspendOFF_body>},
    {&L.SELLIST_ChargeDispON, SIZE_UNKNOWN, layout_entry<L, SELLIST_ChargeDispON_body>},
    {&L.SELLIST_ChargeDispOFF, SIZE_UNKNOWN, layout_entry<L, SELLIST_ChargeDispOFF_body>},
    {&L.SELLIST_ChargeClose, SIZE_UNKNOWN, layout_entry<L, SELLIST_ChargeClose_body>},
    {&L.SELLIST_ChargeIsEnd, SIZE_UNKNOWN, layout_entry<L, SELLIST_ChargeIsEnd_body>},
    {&L.SELLIST_ChargeGetInfo, SIZE_UNKNOWN, layout_entry<L, SELLIST_ChargeGetInfo_body>},
    {&L.SELLIST_CmnSuspendON, SIZE_UNKNOWN, layout_entry<L, SELLIST_CmnSuspendON_body>},
    {&L.SELLIST_CmnSuspendOFF, SIZE_UNKNOWN, layout_entry<L, SELLIST_CmnSuspendOFF_body>},
    {&L.SELLIST_CmnDispON, SIZE_UNKNOWN, layout_entry<L, SELLIST_CmnDispON_body>},
    {&L.SELLIST_CmnDispOFF, SIZE_UNKNOWN, layout_entry<L, SELLIST_CmnDispOFF_body>},
    {&L.SELLIST_CmnClose, SIZE_UNKNOWN, layout_entry<L, SELLIST_CmnClose_body>},
    {&L.SELLIST_CmnIsEnd, SIZE_UNKNOWN, layout_entry<L, SELLIST_CmnIsEnd_body>},
    {&L.SELLIST_CmnGetInfo, SIZE_UNKNOWN, layout_entry<L, SELLIST_CmnGetInfo_body>},
    {&L.SELLIST_Init, SIZE_UNKNOWN, layout_entry<L, SELLIST_Init_body>},
    {&L.SELLIST_InitCursor, SIZE_UNKNOWN, layout_entry<L, SELLIST_InitCursor_body>},
    {&L.SELLIST_GetAnimSteps, SIZE_UNKNOWN, layout_entry<L, SELLIST_GetAnimSteps_body>},
    {&L.SELLIST_UpdateAnim, SIZE_UNKNOWN, layout_entry<L, SELLIST_UpdateAnim_body>},
    {&L.SELLIST_Release, SIZE_UNKNOWN, layout_entry<L, SELLIST_Release_body>},
};

// The selection lists' pad input (select_list_input.cpp).
void SELLIST_ListInput1_body(EeCtx* c, const BattleWinLayout& L);
// Reached through its row: the weapon and charge tasks give SELLIST_ListInput2 to run_task, while
// the technique task gives SELLIST_ListInput1.
void SELLIST_ListInput2_body(EeCtx* c, const BattleWinLayout& L);
// Two lines, one per input function. Swapping them would compile and would give the two-column
// technique list the input meant for lists with one entry to a row.
template <const BattleWinLayout& L>
constexpr LayoutFunc select_list_input_funcs[] = {
    {&L.SELLIST_ListInput1, SIZE_UNKNOWN, layout_entry<L, SELLIST_ListInput1_body>},
    {&L.SELLIST_ListInput2, SIZE_UNKNOWN, layout_entry<L, SELLIST_ListInput2_body>},
};

// The selection list window frame (select_list_frame.cpp).
void SELLIST_LinkWindow_body(EeCtx* c, const BattleWinLayout& L);
void SELLIST_DrawCursor1_body(EeCtx* c, const BattleWinLayout& L);
void SELLIST_DrawCursor2_body(EeCtx* c, const BattleWinLayout& L);
// Called at the head of the weapon, technique and charge draw bodies with the window record as its
// argument. They call it even when Work::shown is 0, so it runs whether or not text follows.
void SELLIST_DrawWindow_body(EeCtx* c, const BattleWinLayout& L);
// Lists the link, the two cursors and the window drawing. The list files call DrawWindow by its
// row through bwin_call and do not call the C++ body.
template <const BattleWinLayout& L>
constexpr LayoutFunc select_list_frame_funcs[] = {
    {&L.SELLIST_LinkWindow, SIZE_UNKNOWN, layout_entry<L, SELLIST_LinkWindow_body>},
    {&L.SELLIST_DrawCursor1, SIZE_UNKNOWN, layout_entry<L, SELLIST_DrawCursor1_body>},
    {&L.SELLIST_DrawCursor2, SIZE_UNKNOWN, layout_entry<L, SELLIST_DrawCursor2_body>},
    {&L.SELLIST_DrawWindow, SIZE_UNKNOWN, layout_entry<L, SELLIST_DrawWindow_body>},
};

// The weapon list and the shared frame of the four battle lists (weapon_list.cpp).
void SELLIST_BukiOpen_body(EeCtx* c, const BattleWinLayout& L);
// Reads the task from argument 0 and leaves the work to run_task, giving it the rows of
// SELLIST_ListInput2 and SELLIST_BukiDraw.
void SELLIST_BukiTask_body(EeCtx* c, const BattleWinLayout& L);
// Draws the frame, then hides the icon of each visible row before testing Work::shown, so a window
// that is not shown keeps no icons from an earlier pass. A built-in weapon takes the first part
// slot holding its id, and that slot is then blanked: with the same id in slots 0 and 2, the first
// entry gets slot 0's icon and the second slot 2's. The attack value is held within 0 to 9999, so
// 9000 + 800 + 400 prints as 9999.
void SELLIST_BukiDraw_body(EeCtx* c, const BattleWinLayout& L);
// Three lines: the function that fills the weapon tables, the one that drives the task and the one
// that reads the tables back to draw. The id and usable tables are shared between the first and
// the last, so their indexing has to change together.
template <const BattleWinLayout& L>
constexpr LayoutFunc weapon_list_funcs[] = {
    {&L.SELLIST_BukiOpen, SIZE_UNKNOWN, layout_entry<L, SELLIST_BukiOpen_body>},
    {&L.SELLIST_BukiTask, SIZE_UNKNOWN, layout_entry<L, SELLIST_BukiTask_body>},
    {&L.SELLIST_BukiDraw, SIZE_UNKNOWN, layout_entry<L, SELLIST_BukiDraw_body>},
};

// The item list (item_list.cpp).
void SELLIST_ItemOpen_body(EeCtx* c, const BattleWinLayout& L);
// The item list follows the same Open, Task and Draw division as the weapon and technique lists.
void SELLIST_ItemTask_body(EeCtx* c, const BattleWinLayout& L);
void SELLIST_ItemDraw_body(EeCtx* c, const BattleWinLayout& L);
// Holds the item list's own three functions; its SuspendON to GetInfo operations are in
// select_list_funcs.
template <const BattleWinLayout& L>
constexpr LayoutFunc item_list_funcs[] = {
    {&L.SELLIST_ItemOpen, SIZE_UNKNOWN, layout_entry<L, SELLIST_ItemOpen_body>},
    {&L.SELLIST_ItemTask, SIZE_UNKNOWN, layout_entry<L, SELLIST_ItemTask_body>},
    {&L.SELLIST_ItemDraw, SIZE_UNKNOWN, layout_entry<L, SELLIST_ItemDraw_body>},
};

// The technique and charge-attack lists (tech_lists.cpp).
void SELLIST_TechnicOpen_body(EeCtx* c, const BattleWinLayout& L);
// Runs the technique window through run_task with SELLIST_ListInput1 and SELLIST_TechnicDraw,
// taking the task from argument 0.
void SELLIST_TechnicTask_body(EeCtx* c, const BattleWinLayout& L);
// Takes the window record as argument 0 and draws 2 * visRows cells from Work::top. With 8 visible
// rows and top 4 it covers entries 4 to 19 and skips those holding EMPTY_ID.
void SELLIST_TechnicDraw_body(EeCtx* c, const BattleWinLayout& L);
// Takes the unit as argument 0, fills up to 14 charge entries and their usable flags, and sets one
// row per entry. It stops early when open_begin gives no window record.
void SELLIST_ChargeOpen_body(EeCtx* c, const BattleWinLayout& L);
// Differs from the technique task in the input row it passes, SELLIST_ListInput2, and in its draw
// row.
void SELLIST_ChargeTask_body(EeCtx* c, const BattleWinLayout& L);
// Takes the window record as argument 0 and prints name and charge cost on one row per entry;
// entry_colour is told whether the stored flag is exactly 1.
void SELLIST_ChargeDraw_body(EeCtx* c, const BattleWinLayout& L);
// Registered at the end of tech_lists.cpp. Technique and charge lines share the table because one
// source file defines both; each half has its own Open, Task and Draw.
template <const BattleWinLayout& L>
constexpr LayoutFunc tech_lists_funcs[] = {
    {&L.SELLIST_TechnicOpen, SIZE_UNKNOWN, layout_entry<L, SELLIST_TechnicOpen_body>},
    {&L.SELLIST_TechnicTask, SIZE_UNKNOWN, layout_entry<L, SELLIST_TechnicTask_body>},
    {&L.SELLIST_TechnicDraw, SIZE_UNKNOWN, layout_entry<L, SELLIST_TechnicDraw_body>},
    {&L.SELLIST_ChargeOpen, SIZE_UNKNOWN, layout_entry<L, SELLIST_ChargeOpen_body>},
    {&L.SELLIST_ChargeTask, SIZE_UNKNOWN, layout_entry<L, SELLIST_ChargeTask_body>},
    {&L.SELLIST_ChargeDraw, SIZE_UNKNOWN, layout_entry<L, SELLIST_ChargeDraw_body>},
};

// The all-unit overview mode (overview.cpp).
void SNTALLW_Init_body(EeCtx* c, const BattleWinLayout& L);
void SNTALLW_Open_body(EeCtx* c, const BattleWinLayout& L);
void SNTALLW_Close_body(EeCtx* c, const BattleWinLayout& L);
void SNTALLW_IsEnd_body(EeCtx* c, const BattleWinLayout& L);
void SNTALLW_GetPaddata_body(EeCtx* c, const BattleWinLayout& L);
void SNTALLW_SuspendON_body(EeCtx* c, const BattleWinLayout& L);
void SNTALLW_SuspendOFF_body(EeCtx* c, const BattleWinLayout& L);
// The overview has two task bodies, this one and SNTALLW_WinTask_body, so a table line or call has
// to pick the right one by name; their types do not differ.
void SNTALLW_CtrlTask_body(EeCtx* c, const BattleWinLayout& L);
// Declared apart from SNTALLW_Open_body, with its own row; the two names are easy to confuse and
// equal in type.
void SNTALLW_OpenWindow_body(EeCtx* c, const BattleWinLayout& L);
void SNTALLW_WinTask_body(EeCtx* c, const BattleWinLayout& L);
void SNTALLW_DrawInit_body(EeCtx* c, const BattleWinLayout& L);
void SNTALLW_Draw_body(EeCtx* c, const BattleWinLayout& L);
void SNTALLW_DrawTerm_body(EeCtx* c, const BattleWinLayout& L);
void SNTALLW_GetStepNum_body(EeCtx* c, const BattleWinLayout& L);
// Fourteen lines for the bodies of overview.cpp. The one other SNTALLW body,
// SNTALLW_DrawFontPlayerInfo_body, is in the table that follows.
template <const BattleWinLayout& L>
constexpr LayoutFunc overview_funcs[] = {
    {&L.SNTALLW_Init, SIZE_UNKNOWN, layout_entry<L, SNTALLW_Init_body>},
    {&L.SNTALLW_Open, SIZE_UNKNOWN, layout_entry<L, SNTALLW_Open_body>},
    {&L.SNTALLW_Close, SIZE_UNKNOWN, layout_entry<L, SNTALLW_Close_body>},
    {&L.SNTALLW_IsEnd, SIZE_UNKNOWN, layout_entry<L, SNTALLW_IsEnd_body>},
    {&L.SNTALLW_GetPaddata, SIZE_UNKNOWN, layout_entry<L, SNTALLW_GetPaddata_body>},
    {&L.SNTALLW_SuspendON, SIZE_UNKNOWN, layout_entry<L, SNTALLW_SuspendON_body>},
    {&L.SNTALLW_SuspendOFF, SIZE_UNKNOWN, layout_entry<L, SNTALLW_SuspendOFF_body>},
    {&L.SNTALLW_CtrlTask, SIZE_UNKNOWN, layout_entry<L, SNTALLW_CtrlTask_body>},
    {&L.SNTALLW_OpenWindow, SIZE_UNKNOWN, layout_entry<L, SNTALLW_OpenWindow_body>},
    {&L.SNTALLW_WinTask, SIZE_UNKNOWN, layout_entry<L, SNTALLW_WinTask_body>},
    {&L.SNTALLW_DrawInit, SIZE_UNKNOWN, layout_entry<L, SNTALLW_DrawInit_body>},
    {&L.SNTALLW_Draw, SIZE_UNKNOWN, layout_entry<L, SNTALLW_Draw_body>},
    {&L.SNTALLW_DrawTerm, SIZE_UNKNOWN, layout_entry<L, SNTALLW_DrawTerm_body>},
    {&L.SNTALLW_GetStepNum, SIZE_UNKNOWN, layout_entry<L, SNTALLW_GetStepNum_body>},
};

// The player information row (player_row.cpp).
void SNTALLW_DrawFontPlayerInfo_body(EeCtx* c, const BattleWinLayout& L);
// A table of one line. It stays an array so that it has the same form as the larger tables;
// another function in player_row.cpp would be added as a second line.
template <const BattleWinLayout& L>
constexpr LayoutFunc player_row_funcs[] = {
    {&L.SNTALLW_DrawFontPlayerInfo, SIZE_UNKNOWN, layout_entry<L, SNTALLW_DrawFontPlayerInfo_body>},
};

// The enemy window (enemy_window.cpp).
void MakeTekiHenkanIdxTbl_body(EeCtx* c, const BattleWinLayout& L);
// The enemy window's other bodies carry a prefix, unlike MakeTekiHenkanIdxTbl_body above, which is
// looked up by its bare name.
void SNTTEKIW_Init_body(EeCtx* c, const BattleWinLayout& L);
void SNTTEKIW_Open_body(EeCtx* c, const BattleWinLayout& L);
// The single T matches the row SNTEKIW_SuspendON. Its partner SNTTEKIW_SuspendOFF_body has two, so
// a text search for one prefix finds only one of the pair.
void SNTEKIW_SuspendON_body(EeCtx* c, const BattleWinLayout& L);
void SNTTEKIW_SuspendOFF_body(EeCtx* c, const BattleWinLayout& L);
void SNTTEKIW_Close_body(EeCtx* c, const BattleWinLayout& L);
void SNTTEKIW_IsEnd_body(EeCtx* c, const BattleWinLayout& L);
void SNTTEKIW_Task_body(EeCtx* c, const BattleWinLayout& L);
void SNTTEKIW_Draw_body(EeCtx* c, const BattleWinLayout& L);
void SNTTEKIW_GetStepNum_body(EeCtx* c, const BattleWinLayout& L);
// Ten lines, including the one body without the window prefix and the one with the shorter prefix.
// Both need exactly these spellings, since the lines refer to members of L and to declared
// functions.
template <const BattleWinLayout& L>
constexpr LayoutFunc enemy_window_funcs[] = {
    {&L.MakeTekiHenkanIdxTbl, SIZE_UNKNOWN, layout_entry<L, MakeTekiHenkanIdxTbl_body>},
    {&L.SNTTEKIW_Init, SIZE_UNKNOWN, layout_entry<L, SNTTEKIW_Init_body>},
    {&L.SNTTEKIW_Open, SIZE_UNKNOWN, layout_entry<L, SNTTEKIW_Open_body>},
    {&L.SNTEKIW_SuspendON, SIZE_UNKNOWN, layout_entry<L, SNTEKIW_SuspendON_body>},
    {&L.SNTTEKIW_SuspendOFF, SIZE_UNKNOWN, layout_entry<L, SNTTEKIW_SuspendOFF_body>},
    {&L.SNTTEKIW_Close, SIZE_UNKNOWN, layout_entry<L, SNTTEKIW_Close_body>},
    {&L.SNTTEKIW_IsEnd, SIZE_UNKNOWN, layout_entry<L, SNTTEKIW_IsEnd_body>},
    {&L.SNTTEKIW_Task, SIZE_UNKNOWN, layout_entry<L, SNTTEKIW_Task_body>},
    {&L.SNTTEKIW_Draw, SIZE_UNKNOWN, layout_entry<L, SNTTEKIW_Draw_body>},
    {&L.SNTTEKIW_GetStepNum, SIZE_UNKNOWN, layout_entry<L, SNTTEKIW_GetStepNum_body>},
};

// The enemy analysis window (analysis_window.cpp).
void SNTANALYSE_Start_body(EeCtx* c, const BattleWinLayout& L);
// Init, Open and Reset are three bodies with three rows, distinct from SNTANALYSE_Start_body,
// whose name has no W.
void SNTANALYSEW_Init_body(EeCtx* c, const BattleWinLayout& L);
void SNTANALYSEW_Open_body(EeCtx* c, const BattleWinLayout& L);
void SNTANALYSEW_Reset_body(EeCtx* c, const BattleWinLayout& L);
void SNTANALYSEW_SetEnemyInfo_body(EeCtx* c, const BattleWinLayout& L);
// Enemy info, HP, EN, VREK status and character status each have a setter of their own, so one
// value can be set by calling its row alone.
void SNTANALYSEW_SetEnemyHP_body(EeCtx* c, const BattleWinLayout& L);
void SNTANALYSEW_SetEnemyEN_body(EeCtx* c, const BattleWinLayout& L);
void SNTANALYSEW_SetVREKStatus_body(EeCtx* c, const BattleWinLayout& L);
void SNTANALYSEW_SetCharaStatus_body(EeCtx* c, const BattleWinLayout& L);
// Spelled Updata in the row, here and in the table; correcting one place alone breaks the build.
void SNTANALYSEW_Updata_body(EeCtx* c, const BattleWinLayout& L);
void SNTANALYSEW_GetPaddata_body(EeCtx* c, const BattleWinLayout& L);
void SNTANALYSEW_IsEnd_body(EeCtx* c, const BattleWinLayout& L);
void SNTANALYSEW_Close_body(EeCtx* c, const BattleWinLayout& L);
void SNTANALYSEW_Task_body(EeCtx* c, const BattleWinLayout& L);
void SNTANALYSEW_DrawInit_body(EeCtx* c, const BattleWinLayout& L);
void SNTANALYSEW_DrawTerm_body(EeCtx* c, const BattleWinLayout& L);
void SNTANALYSEW_GetStepNum_body(EeCtx* c, const BattleWinLayout& L);
void SNTANALYSEW_Draw_body(EeCtx* c, const BattleWinLayout& L);
// Has its own row beside SNTANALYSEW_Draw, so guest code can reach it by itself and not only
// through the general draw.
void SNTANALYSEW_DrawEnemyInfo_body(EeCtx* c, const BattleWinLayout& L);
// Nineteen lines for analysis_window.cpp. SNTANALYSEW_SortList has the same prefix but is defined
// in analysis_lists.cpp and listed in the next table.
template <const BattleWinLayout& L>
constexpr LayoutFunc analysis_window_funcs[] = {
    {&L.SNTANALYSE_Start, SIZE_UNKNOWN, layout_entry<L, SNTANALYSE_Start_body>},
    {&L.SNTANALYSEW_Init, SIZE_UNKNOWN, layout_entry<L, SNTANALYSEW_Init_body>},
    {&L.SNTANALYSEW_Open, SIZE_UNKNOWN, layout_entry<L, SNTANALYSEW_Open_body>},
    {&L.SNTANALYSEW_Reset, SIZE_UNKNOWN, layout_entry<L, SNTANALYSEW_Reset_body>},
    {&L.SNTANALYSEW_SetEnemyInfo, SIZE_UNKNOWN, layout_entry<L, SNTANALYSEW_SetEnemyInfo_body>},
    {&L.SNTANALYSEW_SetEnemyHP, SIZE_UNKNOWN, layout_entry<L, SNTANALYSEW_SetEnemyHP_body>},
    {&L.SNTANALYSEW_SetEnemyEN, SIZE_UNKNOWN, layout_entry<L, SNTANALYSEW_SetEnemyEN_body>},
    {&L.SNTANALYSEW_SetVREKStatus, SIZE_UNKNOWN, layout_entry<L, SNTANALYSEW_SetVREKStatus_body>},
    {&L.SNTANALYSEW_SetCharaStatus, SIZE_UNKNOWN, layout_entry<L, SNTANALYSEW_SetCharaStatus_body>},
    {&L.SNTANALYSEW_Updata, SIZE_UNKNOWN, layout_entry<L, SNTANALYSEW_Updata_body>},
    {&L.SNTANALYSEW_GetPaddata, SIZE_UNKNOWN, layout_entry<L, SNTANALYSEW_GetPaddata_body>},
    {&L.SNTANALYSEW_IsEnd, SIZE_UNKNOWN, layout_entry<L, SNTANALYSEW_IsEnd_body>},
    {&L.SNTANALYSEW_Close, SIZE_UNKNOWN, layout_entry<L, SNTANALYSEW_Close_body>},
    {&L.SNTANALYSEW_Task, SIZE_UNKNOWN, layout_entry<L, SNTANALYSEW_Task_body>},
    {&L.SNTANALYSEW_DrawInit, SIZE_UNKNOWN, layout_entry<L, SNTANALYSEW_DrawInit_body>},
    {&L.SNTANALYSEW_DrawTerm, SIZE_UNKNOWN, layout_entry<L, SNTANALYSEW_DrawTerm_body>},
    {&L.SNTANALYSEW_GetStepNum, SIZE_UNKNOWN, layout_entry<L, SNTANALYSEW_GetStepNum_body>},
    {&L.SNTANALYSEW_Draw, SIZE_UNKNOWN, layout_entry<L, SNTANALYSEW_Draw_body>},
    {&L.SNTANALYSEW_DrawEnemyInfo, SIZE_UNKNOWN, layout_entry<L, SNTANALYSEW_DrawEnemyInfo_body>},
};

// The enemy analysis lists (analysis_lists.cpp).
void SNTANALYSEW_SortList_body(EeCtx* c, const BattleWinLayout& L);
// One line only. Using this table needs no definition from analysis_window.cpp, because a table
// refers to just the bodies it names.
template <const BattleWinLayout& L>
constexpr LayoutFunc analysis_lists_funcs[] = {
    {&L.SNTANALYSEW_SortList, SIZE_UNKNOWN, layout_entry<L, SNTANALYSEW_SortList_body>},
};

// The escort window (escort_window.cpp).
void SNTKOEIW_Init_body(EeCtx* c, const BattleWinLayout& L);
void SNTKOEIW_Open_body(EeCtx* c, const BattleWinLayout& L);
// The escort window's order here is Init, Open, Task, while the front-line table puts Task after
// the setters. Lines name their row explicitly, so position does not decide which body goes with
// which function.
void SNTKOEIW_Task_body(EeCtx* c, const BattleWinLayout& L);
void SNTKOEIW_SuspendON_body(EeCtx* c, const BattleWinLayout& L);
void SNTKOEIW_SuspendOFF_body(EeCtx* c, const BattleWinLayout& L);
void SNTKOEIW_Close_body(EeCtx* c, const BattleWinLayout& L);
void SNTKOEIW_IsEnd_body(EeCtx* c, const BattleWinLayout& L);
void SNTKOEIW_SetSelectMark_body(EeCtx* c, const BattleWinLayout& L);
void SNTKOEIW_ChangeCharge_body(EeCtx* c, const BattleWinLayout& L);
// The escort window has one Change body, ChangeCharge, and this is the end test named after it;
// the front line's test of the same suffix is a different function.
void SNTKOEIW_IsEndChangeParam_body(EeCtx* c, const BattleWinLayout& L);
void SNTKOEIW_UpdateCharaData_body(EeCtx* c, const BattleWinLayout& L);
void SNTKOEIW_DrawInit_body(EeCtx* c, const BattleWinLayout& L);
void SNTKOEIW_DrawTerm_body(EeCtx* c, const BattleWinLayout& L);
void SNTKOEIW_Draw_body(EeCtx* c, const BattleWinLayout& L);
// Fourteen lines. Take care with the prefix when editing: the selection window's table below has
// lines with the same suffixes, and both sets of bodies are visible here.
template <const BattleWinLayout& L>
constexpr LayoutFunc escort_window_funcs[] = {
    {&L.SNTKOEIW_Init, SIZE_UNKNOWN, layout_entry<L, SNTKOEIW_Init_body>},
    {&L.SNTKOEIW_Open, SIZE_UNKNOWN, layout_entry<L, SNTKOEIW_Open_body>},
    {&L.SNTKOEIW_Task, SIZE_UNKNOWN, layout_entry<L, SNTKOEIW_Task_body>},
    {&L.SNTKOEIW_SuspendON, SIZE_UNKNOWN, layout_entry<L, SNTKOEIW_SuspendON_body>},
    {&L.SNTKOEIW_SuspendOFF, SIZE_UNKNOWN, layout_entry<L, SNTKOEIW_SuspendOFF_body>},
    {&L.SNTKOEIW_Close, SIZE_UNKNOWN, layout_entry<L, SNTKOEIW_Close_body>},
    {&L.SNTKOEIW_IsEnd, SIZE_UNKNOWN, layout_entry<L, SNTKOEIW_IsEnd_body>},
    {&L.SNTKOEIW_SetSelectMark, SIZE_UNKNOWN, layout_entry<L, SNTKOEIW_SetSelectMark_body>},
    {&L.SNTKOEIW_ChangeCharge, SIZE_UNKNOWN, layout_entry<L, SNTKOEIW_ChangeCharge_body>},
    {&L.SNTKOEIW_IsEndChangeParam, SIZE_UNKNOWN, layout_entry<L, SNTKOEIW_IsEndChangeParam_body>},
    {&L.SNTKOEIW_UpdateCharaData, SIZE_UNKNOWN, layout_entry<L, SNTKOEIW_UpdateCharaData_body>},
    {&L.SNTKOEIW_DrawInit, SIZE_UNKNOWN, layout_entry<L, SNTKOEIW_DrawInit_body>},
    {&L.SNTKOEIW_DrawTerm, SIZE_UNKNOWN, layout_entry<L, SNTKOEIW_DrawTerm_body>},
    {&L.SNTKOEIW_Draw, SIZE_UNKNOWN, layout_entry<L, SNTKOEIW_Draw_body>},
};

// The escort selection window (escort_select.cpp).
void SNTKOEISELW_Init_body(EeCtx* c, const BattleWinLayout& L);
void SNTKOEISELW_Open_body(EeCtx* c, const BattleWinLayout& L);
void SNTKOEISELW_Task_body(EeCtx* c, const BattleWinLayout& L);
// Reports through the guest side like SNTCMD_GetInfo_body; the escort window above has no GetInfo
// of its own.
void SNTKOEISELW_GetInfo_body(EeCtx* c, const BattleWinLayout& L);
void SNTKOEISELW_SuspendON_body(EeCtx* c, const BattleWinLayout& L);
void SNTKOEISELW_SuspendOFF_body(EeCtx* c, const BattleWinLayout& L);
void SNTKOEISELW_Close_body(EeCtx* c, const BattleWinLayout& L);
void SNTKOEISELW_IsEnd_body(EeCtx* c, const BattleWinLayout& L);
void SNTKOEISELW_GetStepNum_body(EeCtx* c, const BattleWinLayout& L);
void SNTKOEISELW_Draw_body(EeCtx* c, const BattleWinLayout& L);
// Ten lines for the selection window. It has a GetStepNum but no DrawInit or DrawTerm body, unlike
// the analysis window, so do not expect a full Draw set under each prefix.
template <const BattleWinLayout& L>
constexpr LayoutFunc escort_select_funcs[] = {
    {&L.SNTKOEISELW_Init, SIZE_UNKNOWN, layout_entry<L, SNTKOEISELW_Init_body>},
    {&L.SNTKOEISELW_Open, SIZE_UNKNOWN, layout_entry<L, SNTKOEISELW_Open_body>},
    {&L.SNTKOEISELW_Task, SIZE_UNKNOWN, layout_entry<L, SNTKOEISELW_Task_body>},
    {&L.SNTKOEISELW_GetInfo, SIZE_UNKNOWN, layout_entry<L, SNTKOEISELW_GetInfo_body>},
    {&L.SNTKOEISELW_SuspendON, SIZE_UNKNOWN, layout_entry<L, SNTKOEISELW_SuspendON_body>},
    {&L.SNTKOEISELW_SuspendOFF, SIZE_UNKNOWN, layout_entry<L, SNTKOEISELW_SuspendOFF_body>},
    {&L.SNTKOEISELW_Close, SIZE_UNKNOWN, layout_entry<L, SNTKOEISELW_Close_body>},
    {&L.SNTKOEISELW_IsEnd, SIZE_UNKNOWN, layout_entry<L, SNTKOEISELW_IsEnd_body>},
    {&L.SNTKOEISELW_GetStepNum, SIZE_UNKNOWN, layout_entry<L, SNTKOEISELW_GetStepNum_body>},
    {&L.SNTKOEISELW_Draw, SIZE_UNKNOWN, layout_entry<L, SNTKOEISELW_Draw_body>},
};

// The status window (status_window.cpp).
void SNTSTW_Init_body(EeCtx* c, const BattleWinLayout& L);
void SNTSTW_Open_body(EeCtx* c, const BattleWinLayout& L);
// Reset is separate from Init and Open, and guest code calls it through its own row.
void SNTSTW_Reset_body(EeCtx* c, const BattleWinLayout& L);
void SNTSTW_SuspendON_body(EeCtx* c, const BattleWinLayout& L);
void SNTSTW_SuspendOFF_body(EeCtx* c, const BattleWinLayout& L);
void SNTSTW_Close_body(EeCtx* c, const BattleWinLayout& L);
void SNTSTW_IsEnd_body(EeCtx* c, const BattleWinLayout& L);
// HideStatus and ShowStatus are a pair of their own, declared beside SuspendON and SuspendOFF and
// not in place of them.
void SNTSTW_HideStatus_body(EeCtx* c, const BattleWinLayout& L);
void SNTSTW_ShowStatus_body(EeCtx* c, const BattleWinLayout& L);
void SNTSTW_SetVREKStatus_body(EeCtx* c, const BattleWinLayout& L);
void SNTSTW_UpdateStatus_body(EeCtx* c, const BattleWinLayout& L);
// Both update bodies have to keep their own row; pointing the two rows at one body would compile
// but would drop the difference between them.
void SNTSTW_UpdateStatus2_body(EeCtx* c, const BattleWinLayout& L);
void SNTSTW_Task_body(EeCtx* c, const BattleWinLayout& L);
void SNTSTW_DrawInit_body(EeCtx* c, const BattleWinLayout& L);
void SNTSTW_Draw_body(EeCtx* c, const BattleWinLayout& L);
// Fifteen lines, the last table. A window added after it needs the same three pieces: rows in
// BattleWinFuncRows, body declarations, and a table template over the layout for its source file
// to register.
template <const BattleWinLayout& L>
constexpr LayoutFunc status_window_funcs[] = {
    {&L.SNTSTW_Init, SIZE_UNKNOWN, layout_entry<L, SNTSTW_Init_body>},
    {&L.SNTSTW_Open, SIZE_UNKNOWN, layout_entry<L, SNTSTW_Open_body>},
    {&L.SNTSTW_Reset, SIZE_UNKNOWN, layout_entry<L, SNTSTW_Reset_body>},
    {&L.SNTSTW_SuspendON, SIZE_UNKNOWN, layout_entry<L, SNTSTW_SuspendON_body>},
    {&L.SNTSTW_SuspendOFF, SIZE_UNKNOWN, layout_entry<L, SNTSTW_SuspendOFF_body>},
    {&L.SNTSTW_Close, SIZE_UNKNOWN, layout_entry<L, SNTSTW_Close_body>},
    {&L.SNTSTW_IsEnd, SIZE_UNKNOWN, layout_entry<L, SNTSTW_IsEnd_body>},
    {&L.SNTSTW_HideStatus, SIZE_UNKNOWN, layout_entry<L, SNTSTW_HideStatus_body>},
    {&L.SNTSTW_ShowStatus, SIZE_UNKNOWN, layout_entry<L, SNTSTW_ShowStatus_body>},
    {&L.SNTSTW_SetVREKStatus, SIZE_UNKNOWN, layout_entry<L, SNTSTW_SetVREKStatus_body>},
    {&L.SNTSTW_UpdateStatus, SIZE_UNKNOWN, layout_entry<L, SNTSTW_UpdateStatus_body>},
    {&L.SNTSTW_UpdateStatus2, SIZE_UNKNOWN, layout_entry<L, SNTSTW_UpdateStatus2_body>},
    {&L.SNTSTW_Task, SIZE_UNKNOWN, layout_entry<L, SNTSTW_Task_body>},
    {&L.SNTSTW_DrawInit, SIZE_UNKNOWN, layout_entry<L, SNTSTW_DrawInit_body>},
    {&L.SNTSTW_Draw, SIZE_UNKNOWN, layout_entry<L, SNTSTW_Draw_body>},
};
