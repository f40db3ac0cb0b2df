// The bodies of the sub-menu's equipment set-up, status and list windows,
// one per game function (and one per label of the set-up window's task),
// and the function rows of each file at their offsets and sizes over the
// sub-menu's layout.
#pragma once
#include "game/sub/menu/menu_layout.h"

// The equipment set-up window (sobi_setup_window.cpp).
void SUBGAMEN_SobiSetUpWinInit_body(EeCtx* c, const SubMenuLayout& L);
// These bodies share one signature: a mutable EeCtx and a const layout, with no C++ return value.
// A body that has arguments to read or a result to hand back cannot use C++ parameters or a return
// for them, and c is the only non-const thing it is passed. L arrives as an ordinary runtime
// reference, so one compiled body can serve several layouts, and an address that differs between
// layouts has to be taken from L, not written as a constant.
void SUBGAMEN_SobiSetUpWinOpen_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SobiSetUpWinChangeChara_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SobiSetUpWinSuspendON_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SobiSetUpWinBrightON_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SobiSetUpWinSuspendOFF_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SobiSetUpWinClose_body(EeCtx* c, const SubMenuLayout& L);
// A query such as this one is still declared void, so a C++ caller cannot test the call itself.
// The answer has to be picked up from the state the body leaves behind.
void SUBGAMEN_SobiSetUpWinIsEnd_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SobiSetUpWinSetCenterCursorXY_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SobiSetUpWinGetInfo_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SobiSetUpWinIsLoadPiece_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SobiSetUpWinReset_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SobiSetUpWinDrawInit_body(EeCtx* c, const SubMenuLayout& L);
// The table is a variable template over a layout reference, so each layout named as L gets its own
// array, and L must be an object with static storage duration. A row holds the address of the
// layout's field, not the offset stored in it, then a size, then the entry that ties this L to the
// body at compile time. The sizes are plain literals and so are the same for each layout; only
// what the fields hold can differ. The array length is deduced from the rows, so adding a row
// needs no count changed.
template <const SubMenuLayout& L>
constexpr LayoutFunc sobi_setup_window_funcs[] = {
    {&L.SUBGAMEN_SobiSetUpWinInit, 12, layout_entry<L, SUBGAMEN_SobiSetUpWinInit_body>},
    {&L.SUBGAMEN_SobiSetUpWinOpen, 216, layout_entry<L, SUBGAMEN_SobiSetUpWinOpen_body>},
    {&L.SUBGAMEN_SobiSetUpWinChangeChara, 20, layout_entry<L, SUBGAMEN_SobiSetUpWinChangeChara_body>},
    {&L.SUBGAMEN_SobiSetUpWinSuspendON, 24, layout_entry<L, SUBGAMEN_SobiSetUpWinSuspendON_body>},
    {&L.SUBGAMEN_SobiSetUpWinBrightON, 20, layout_entry<L, SUBGAMEN_SobiSetUpWinBrightON_body>},
    {&L.SUBGAMEN_SobiSetUpWinSuspendOFF, 36, layout_entry<L, SUBGAMEN_SobiSetUpWinSuspendOFF_body>},
    {&L.SUBGAMEN_SobiSetUpWinClose, 24, layout_entry<L, SUBGAMEN_SobiSetUpWinClose_body>},
    {&L.SUBGAMEN_SobiSetUpWinIsEnd, 16, layout_entry<L, SUBGAMEN_SobiSetUpWinIsEnd_body>},
    {&L.SUBGAMEN_SobiSetUpWinSetCenterCursorXY, 32, layout_entry<L, SUBGAMEN_SobiSetUpWinSetCenterCursorXY_body>},
    {&L.SUBGAMEN_SobiSetUpWinGetInfo, 684, layout_entry<L, SUBGAMEN_SobiSetUpWinGetInfo_body>},
    {&L.SUBGAMEN_SobiSetUpWinIsLoadPiece, 28, layout_entry<L, SUBGAMEN_SobiSetUpWinIsLoadPiece_body>},
    {&L.SUBGAMEN_SobiSetUpWinReset, 80, layout_entry<L, SUBGAMEN_SobiSetUpWinReset_body>},
    {&L.SUBGAMEN_SobiSetUpWinDrawInit, 296, layout_entry<L, SUBGAMEN_SobiSetUpWinDrawInit_body>},
};

// The equipment set-up window's task and drawing (sobi_setup_task.cpp).
void SUBGAMEN_SobiSetUpWinTask_body(EeCtx* c, const SubMenuLayout& L);
// The label bodies are separate C++ functions, not labels inside the task's body, so locals of
// SUBGAMEN_SobiSetUpWinTask_body do not exist here. Whatever is live when control reaches a label
// must be found through c. The suffixes, read as hexadecimal, rise in declaration order from 88 to
// 1100, that is from 136 to 4352, and stay below the task's listed size of 10152.
void SUBGAMEN_SobiSetUpWinTask_88_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SobiSetUpWinTask_2f4_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SobiSetUpWinTask_3dc_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SobiSetUpWinTask_4bc_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SobiSetUpWinTask_e24_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SobiSetUpWinTask_e8c_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SobiSetUpWinTask_f5c_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SobiSetUpWinTask_fc8_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SobiSetUpWinTask_1100_body(EeCtx* c, const SubMenuLayout& L);
// Only the task's own row has a size; the label rows carry 0 because they are points inside a
// function that is already counted. Adding up the column therefore gives 10152 once, with no range
// listed twice. A label added here needs its own layout field and body and should keep the 0. Code
// that walks these rows must accept a zero size as a valid entry and not as the end of the table.
template <const SubMenuLayout& L>
constexpr LayoutFunc sobi_setup_task_funcs[] = {
    {&L.SUBGAMEN_SobiSetUpWinTask, 10152, layout_entry<L, SUBGAMEN_SobiSetUpWinTask_body>},
    {&L.SUBGAMEN_SobiSetUpWinTask_88, 0, layout_entry<L, SUBGAMEN_SobiSetUpWinTask_88_body>},
    {&L.SUBGAMEN_SobiSetUpWinTask_2f4, 0, layout_entry<L, SUBGAMEN_SobiSetUpWinTask_2f4_body>},
    {&L.SUBGAMEN_SobiSetUpWinTask_3dc, 0, layout_entry<L, SUBGAMEN_SobiSetUpWinTask_3dc_body>},
    {&L.SUBGAMEN_SobiSetUpWinTask_4bc, 0, layout_entry<L, SUBGAMEN_SobiSetUpWinTask_4bc_body>},
    {&L.SUBGAMEN_SobiSetUpWinTask_e24, 0, layout_entry<L, SUBGAMEN_SobiSetUpWinTask_e24_body>},
    {&L.SUBGAMEN_SobiSetUpWinTask_e8c, 0, layout_entry<L, SUBGAMEN_SobiSetUpWinTask_e8c_body>},
    {&L.SUBGAMEN_SobiSetUpWinTask_f5c, 0, layout_entry<L, SUBGAMEN_SobiSetUpWinTask_f5c_body>},
    {&L.SUBGAMEN_SobiSetUpWinTask_fc8, 0, layout_entry<L, SUBGAMEN_SobiSetUpWinTask_fc8_body>},
    {&L.SUBGAMEN_SobiSetUpWinTask_1100, 0, layout_entry<L, SUBGAMEN_SobiSetUpWinTask_1100_body>},
};

// The equipment grid engine (grid_engine.cpp).
void SUBGAMEN_SobiSetUpWinPosToCell_body(EeCtx* c, const SubMenuLayout& L);
// The grid bodies are declared here, ahead of their table, because the table names them as
// template arguments. Those names do not depend on L, so they are looked up where the template is
// written, and a body declared further down would not be found.
void SUBGAMEN_SobiSetUpWinPutPiece_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SobiSetUpWinPickUpPiece_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SobiSetUpWinFreeHoldPiece_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SobiSetUpWinCheckPlace_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SobiSetUpWinFreeAll_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SobiSetUpWinGetFreeSobiNum_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SobiSetUpWinSwapPiece_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SobiSetUpWinBackup_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SobiSetUpWinSwapBackup_body(EeCtx* c, const SubMenuLayout& L);
// Functions with the SUBGAMEN_SobiSetUpWin prefix are spread over five tables:
// sobi_setup_window_funcs, sobi_setup_task_funcs, this one, auto_equip_funcs and grid_edit_funcs.
// Code that wants the whole set for a layout has to take all five, since none of these arrays
// refers to another.
template <const SubMenuLayout& L>
constexpr LayoutFunc grid_engine_funcs[] = {
    {&L.SUBGAMEN_SobiSetUpWinPosToCell, 168, layout_entry<L, SUBGAMEN_SobiSetUpWinPosToCell_body>},
    {&L.SUBGAMEN_SobiSetUpWinPutPiece, 360, layout_entry<L, SUBGAMEN_SobiSetUpWinPutPiece_body>},
    {&L.SUBGAMEN_SobiSetUpWinPickUpPiece, 412, layout_entry<L, SUBGAMEN_SobiSetUpWinPickUpPiece_body>},
    {&L.SUBGAMEN_SobiSetUpWinFreeHoldPiece, 152, layout_entry<L, SUBGAMEN_SobiSetUpWinFreeHoldPiece_body>},
    {&L.SUBGAMEN_SobiSetUpWinCheckPlace, 264, layout_entry<L, SUBGAMEN_SobiSetUpWinCheckPlace_body>},
    {&L.SUBGAMEN_SobiSetUpWinFreeAll, 156, layout_entry<L, SUBGAMEN_SobiSetUpWinFreeAll_body>},
    {&L.SUBGAMEN_SobiSetUpWinGetFreeSobiNum, 236, layout_entry<L, SUBGAMEN_SobiSetUpWinGetFreeSobiNum_body>},
    {&L.SUBGAMEN_SobiSetUpWinSwapPiece, 944, layout_entry<L, SUBGAMEN_SobiSetUpWinSwapPiece_body>},
    {&L.SUBGAMEN_SobiSetUpWinBackup, 192, layout_entry<L, SUBGAMEN_SobiSetUpWinBackup_body>},
    {&L.SUBGAMEN_SobiSetUpWinSwapBackup, 336, layout_entry<L, SUBGAMEN_SobiSetUpWinSwapBackup_body>},
};

// The automatic equipment (auto_equip.cpp).
void SUBGAMEN_SobiSetUpWinAutoSetSobi_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SobiSetUpWinQSort_body(EeCtx* c, const SubMenuLayout& L);
// The partition step has a row and a layout field of its own beside the sort, so it can be entered
// by its own offset as well as from other C++ code. Its signature has to stay the common one even
// if it is only wanted as a helper.
void SUBGAMEN_SobiSetUpWinQSortPartition_body(EeCtx* c, const SubMenuLayout& L);
// The size column describes the function at the row's offset, not the C++ body. Rewriting a body,
// or moving work between the sort and its partition, leaves 116 and 376 as they are.
template <const SubMenuLayout& L>
constexpr LayoutFunc auto_equip_funcs[] = {
    {&L.SUBGAMEN_SobiSetUpWinAutoSetSobi, 1648, layout_entry<L, SUBGAMEN_SobiSetUpWinAutoSetSobi_body>},
    {&L.SUBGAMEN_SobiSetUpWinQSort, 116, layout_entry<L, SUBGAMEN_SobiSetUpWinQSort_body>},
    {&L.SUBGAMEN_SobiSetUpWinQSortPartition, 376, layout_entry<L, SUBGAMEN_SobiSetUpWinQSortPartition_body>},
};

// The equipment grid's editing operations (grid_edit.cpp).
void SUBGAMEN_SobiSetUpWinChangeSelectPiece_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SobiSetUpWinHukugen_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SobiSetUpWinSetPieceCancel_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SobiSetUpWinDelSobiPiece_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SobiSetUpWinUpdateGetSobiIdx_body(EeCtx* c, const SubMenuLayout& L);
// Three names must agree in a row: the layout field, the body and the function meant by the size.
// The compiler checks that the field and body exist, but not that they belong together, because
// the bodies have the same type. Pairing the field of SetPieceCancel with the body of DelSobiPiece
// would still compile and would send calls for one to the other.
template <const SubMenuLayout& L>
constexpr LayoutFunc grid_edit_funcs[] = {
    {&L.SUBGAMEN_SobiSetUpWinChangeSelectPiece, 596, layout_entry<L, SUBGAMEN_SobiSetUpWinChangeSelectPiece_body>},
    {&L.SUBGAMEN_SobiSetUpWinHukugen, 56, layout_entry<L, SUBGAMEN_SobiSetUpWinHukugen_body>},
    {&L.SUBGAMEN_SobiSetUpWinSetPieceCancel, 548, layout_entry<L, SUBGAMEN_SobiSetUpWinSetPieceCancel_body>},
    {&L.SUBGAMEN_SobiSetUpWinDelSobiPiece, 1036, layout_entry<L, SUBGAMEN_SobiSetUpWinDelSobiPiece_body>},
    {&L.SUBGAMEN_SobiSetUpWinUpdateGetSobiIdx, 220, layout_entry<L, SUBGAMEN_SobiSetUpWinUpdateGetSobiIdx_body>},
};

// The piece picture display (piece_picture.cpp).
void SOBIPIECE_DispStart_body(EeCtx* c, const SubMenuLayout& L);
// These four bodies use the SOBIPIECE prefix but take the same SubMenuLayout as the SUBGAMEN ones,
// so their offsets are fields of the same layout object and must be filled in along with the rest.
void SOBIPIECE_DispChange_body(EeCtx* c, const SubMenuLayout& L);
void SOBIPIECE_DispEnd_body(EeCtx* c, const SubMenuLayout& L);
void SOBIPIECE_DispTask_body(EeCtx* c, const SubMenuLayout& L);
// An array is created only for a layout that some code uses with this template. Until then a
// declared body that has no definition can go unnoticed; once the table is used, it shows up as a
// link error.
template <const SubMenuLayout& L>
constexpr LayoutFunc piece_picture_funcs[] = {
    {&L.SOBIPIECE_DispStart, 476, layout_entry<L, SOBIPIECE_DispStart_body>},
    {&L.SOBIPIECE_DispChange, 344, layout_entry<L, SOBIPIECE_DispChange_body>},
    {&L.SOBIPIECE_DispEnd, 132, layout_entry<L, SOBIPIECE_DispEnd_body>},
    {&L.SOBIPIECE_DispTask, 356, layout_entry<L, SOBIPIECE_DispTask_body>},
};

// The warning, removal-choice and automatic-equipment dialogs (dialogs.cpp).
void SUBGAMEN_WarningWinInit_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_WarningWinOpen_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_WarningWinClose_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_WarningWinGetInfo_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_WarningWinIsEnd_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_WarningWinReset_body(EeCtx* c, const SubMenuLayout& L);
// This second dialog group repeats the six operation names of the WarningWin group, in the same
// order. Only the prefix tells them apart, so check it on the field and on the body when copying a
// row.
void SUBGAMEN_DelSobiSelectWinInit_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_DelSobiSelectWinOpen_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_DelSobiSelectWinClose_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_DelSobiSelectWinGetInfo_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_DelSobiSelectWinIsEnd_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_DelSobiSelectWinReset_body(EeCtx* c, const SubMenuLayout& L);
// The AUTOSOBI group has five functions where the two dialogs above have six: it has no Init,
// either as a declaration or as a row. Code that treats the three dialogs alike cannot count on an
// Init for this one.
void AUTOSOBI_WinOpen_body(EeCtx* c, const SubMenuLayout& L);
void AUTOSOBI_WinClose_body(EeCtx* c, const SubMenuLayout& L);
void AUTOSOBI_WinGetInfo_body(EeCtx* c, const SubMenuLayout& L);
void AUTOSOBI_WinIsEnd_body(EeCtx* c, const SubMenuLayout& L);
void AUTOSOBI_WinReset_body(EeCtx* c, const SubMenuLayout& L);
// Eleven of the seventeen rows have the size 28, across the three dialogs, so the size is no help
// in spotting a crossed row here. For example, the Close and Reset rows of WarningWin differ only
// in their field and body names. Compare the names within each row after an edit.
template <const SubMenuLayout& L>
constexpr LayoutFunc dialogs_funcs[] = {
    {&L.SUBGAMEN_WarningWinInit, 28, layout_entry<L, SUBGAMEN_WarningWinInit_body>},
    {&L.SUBGAMEN_WarningWinOpen, 136, layout_entry<L, SUBGAMEN_WarningWinOpen_body>},
    {&L.SUBGAMEN_WarningWinClose, 28, layout_entry<L, SUBGAMEN_WarningWinClose_body>},
    {&L.SUBGAMEN_WarningWinGetInfo, 48, layout_entry<L, SUBGAMEN_WarningWinGetInfo_body>},
    {&L.SUBGAMEN_WarningWinIsEnd, 28, layout_entry<L, SUBGAMEN_WarningWinIsEnd_body>},
    {&L.SUBGAMEN_WarningWinReset, 28, layout_entry<L, SUBGAMEN_WarningWinReset_body>},
    {&L.SUBGAMEN_DelSobiSelectWinInit, 28, layout_entry<L, SUBGAMEN_DelSobiSelectWinInit_body>},
    {&L.SUBGAMEN_DelSobiSelectWinOpen, 628, layout_entry<L, SUBGAMEN_DelSobiSelectWinOpen_body>},
    {&L.SUBGAMEN_DelSobiSelectWinClose, 28, layout_entry<L, SUBGAMEN_DelSobiSelectWinClose_body>},
    {&L.SUBGAMEN_DelSobiSelectWinGetInfo, 156, layout_entry<L, SUBGAMEN_DelSobiSelectWinGetInfo_body>},
    {&L.SUBGAMEN_DelSobiSelectWinIsEnd, 28, layout_entry<L, SUBGAMEN_DelSobiSelectWinIsEnd_body>},
    {&L.SUBGAMEN_DelSobiSelectWinReset, 28, layout_entry<L, SUBGAMEN_DelSobiSelectWinReset_body>},
    {&L.AUTOSOBI_WinOpen, 92, layout_entry<L, AUTOSOBI_WinOpen_body>},
    {&L.AUTOSOBI_WinClose, 28, layout_entry<L, AUTOSOBI_WinClose_body>},
    {&L.AUTOSOBI_WinGetInfo, 88, layout_entry<L, AUTOSOBI_WinGetInfo_body>},
    {&L.AUTOSOBI_WinIsEnd, 28, layout_entry<L, AUTOSOBI_WinIsEnd_body>},
    {&L.AUTOSOBI_WinReset, 28, layout_entry<L, AUTOSOBI_WinReset_body>},
};

// The sub-menu background (background.cpp).
void SUBGAMEN_BGInit_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_BGOpen_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_BGClose_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_BGIsEnd_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_BGReset_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_BGTask_body(EeCtx* c, const SubMenuLayout& L);
// Five tables have a DrawDataUnlink row of size 52: this one, the time panel, the item list, the
// technique list and the special-ability window. Each has its own layout field and its own body,
// so a change to one does not reach the other four.
void SUBGAMEN_BGDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L);
// The rows follow the order of the declarations above, which makes a forgotten row easy to see.
// The compiler does not report one: a body that is declared and defined but has no row is simply
// absent from the table, and its offset is not tied to it.
template <const SubMenuLayout& L>
constexpr LayoutFunc background_funcs[] = {
    {&L.SUBGAMEN_BGInit, 12, layout_entry<L, SUBGAMEN_BGInit_body>},
    {&L.SUBGAMEN_BGOpen, 92, layout_entry<L, SUBGAMEN_BGOpen_body>},
    {&L.SUBGAMEN_BGClose, 24, layout_entry<L, SUBGAMEN_BGClose_body>},
    {&L.SUBGAMEN_BGIsEnd, 16, layout_entry<L, SUBGAMEN_BGIsEnd_body>},
    {&L.SUBGAMEN_BGReset, 80, layout_entry<L, SUBGAMEN_BGReset_body>},
    {&L.SUBGAMEN_BGTask, 344, layout_entry<L, SUBGAMEN_BGTask_body>},
    {&L.SUBGAMEN_BGDrawDataUnlink, 52, layout_entry<L, SUBGAMEN_BGDrawDataUnlink_body>},
};

// The play-time and money panel (time_panel.cpp).
void SUBGAMEN_TimePanelInit_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_TimePanelOpen_body(EeCtx* c, const SubMenuLayout& L);
// SuspendON and SuspendOFF are separate functions and not one function with a flag. The time panel
// lists them at 24 and 20, while the set-up, item and technique windows list them at 24 and 36, so
// rows copied from another window need their sizes checked.
void SUBGAMEN_TimePanelSuspendON_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_TimePanelSuspendOFF_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_TimePanelClose_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_TimePanelIsEnd_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_TimePanelReset_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_TimePanelTask_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_TimePanelDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L);
// Since each row points at a field inside L, the layout object must outlive any use of the table.
// Static storage, which the reference template parameter already demands, takes care of that.
template <const SubMenuLayout& L>
constexpr LayoutFunc time_panel_funcs[] = {
    {&L.SUBGAMEN_TimePanelInit, 12, layout_entry<L, SUBGAMEN_TimePanelInit_body>},
    {&L.SUBGAMEN_TimePanelOpen, 132, layout_entry<L, SUBGAMEN_TimePanelOpen_body>},
    {&L.SUBGAMEN_TimePanelSuspendON, 24, layout_entry<L, SUBGAMEN_TimePanelSuspendON_body>},
    {&L.SUBGAMEN_TimePanelSuspendOFF, 20, layout_entry<L, SUBGAMEN_TimePanelSuspendOFF_body>},
    {&L.SUBGAMEN_TimePanelClose, 24, layout_entry<L, SUBGAMEN_TimePanelClose_body>},
    {&L.SUBGAMEN_TimePanelIsEnd, 16, layout_entry<L, SUBGAMEN_TimePanelIsEnd_body>},
    {&L.SUBGAMEN_TimePanelReset, 80, layout_entry<L, SUBGAMEN_TimePanelReset_body>},
    {&L.SUBGAMEN_TimePanelTask, 1060, layout_entry<L, SUBGAMEN_TimePanelTask_body>},
    {&L.SUBGAMEN_TimePanelDrawDataUnlink, 52, layout_entry<L, SUBGAMEN_TimePanelDrawDataUnlink_body>},
};

// The status screen (status_screen.cpp).
void SUBGAMEN_StatusWinInit_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_StatusWinOpen_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_StatusWinClose_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_StatusWinGetInfo_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_StatusWinIsEnd_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_StatusWinReset_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_StatusWinTask_body(EeCtx* c, const SubMenuLayout& L);
// ChangeChara also occurs in the set-up, technique and special-ability groups. Those three rows
// have size 20 and this one 536, so the shared name does not mean a shared amount of work, and
// this body should not be replaced by one of the others.
void SUBGAMEN_StatusWinChangeChara_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_StatusWinChangePage_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_StatusWinNextChara_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_StatusWinPrevChara_body(EeCtx* c, const SubMenuLayout& L);
// NextChara and PrevChara both have size 120 and bodies of the same type. If their bodies were
// exchanged, neither the compiler nor the sizes would show it, and the two directions would be
// reversed.
template <const SubMenuLayout& L>
constexpr LayoutFunc status_screen_funcs[] = {
    {&L.SUBGAMEN_StatusWinInit, 88, layout_entry<L, SUBGAMEN_StatusWinInit_body>},
    {&L.SUBGAMEN_StatusWinOpen, 356, layout_entry<L, SUBGAMEN_StatusWinOpen_body>},
    {&L.SUBGAMEN_StatusWinClose, 200, layout_entry<L, SUBGAMEN_StatusWinClose_body>},
    {&L.SUBGAMEN_StatusWinGetInfo, 40, layout_entry<L, SUBGAMEN_StatusWinGetInfo_body>},
    {&L.SUBGAMEN_StatusWinIsEnd, 16, layout_entry<L, SUBGAMEN_StatusWinIsEnd_body>},
    {&L.SUBGAMEN_StatusWinReset, 104, layout_entry<L, SUBGAMEN_StatusWinReset_body>},
    {&L.SUBGAMEN_StatusWinTask, 504, layout_entry<L, SUBGAMEN_StatusWinTask_body>},
    {&L.SUBGAMEN_StatusWinChangeChara, 536, layout_entry<L, SUBGAMEN_StatusWinChangeChara_body>},
    {&L.SUBGAMEN_StatusWinChangePage, 800, layout_entry<L, SUBGAMEN_StatusWinChangePage_body>},
    {&L.SUBGAMEN_StatusWinNextChara, 120, layout_entry<L, SUBGAMEN_StatusWinNextChara_body>},
    {&L.SUBGAMEN_StatusWinPrevChara, 120, layout_entry<L, SUBGAMEN_StatusWinPrevChara_body>},
};

// The item selection list window (item_select_list.cpp).
void SUBGAMEN_SelectItemWinInit_body(EeCtx* c, const SubMenuLayout& L);
// RefreshForSort and RefreshForUse are listed with the same size, 28, and differ in a row only by
// name. Keep the two rows distinct when editing the table.
void SUBGAMEN_SelectItemWinRefreshForSort_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectItemWinRefreshForUse_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectItemWinOpen_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectItemWinSuspendON_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectItemWinSuspendOFF_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectItemWinDispOff_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectItemWinDispOn_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectItemWinClose_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectItemWinIsEnd_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectItemWinGetInfo_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectItemWinReset_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectItemWinRecheckUse_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectItemWinDrawInit_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectItemWinTask_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectItemWinDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectItemWinRemakeList_body(EeCtx* c, const SubMenuLayout& L);
// This name lacks the Win that the other seventeen in the group have, so a search for
// SelectItemWin misses it. It still belongs to the item list's table, as its last row.
void SUBGAMEN_SelectItemGetPartsUseNum_body(EeCtx* c, const SubMenuLayout& L);
// To add a function here, put its field in SubMenuLayout, declare its body above this template and
// add the row with the function's size. Leaving out the field or the declaration stops the build,
// but a wrong size or a forgotten row does not.
template <const SubMenuLayout& L>
constexpr LayoutFunc item_select_list_funcs[] = {
    {&L.SUBGAMEN_SelectItemWinInit, 12, layout_entry<L, SUBGAMEN_SelectItemWinInit_body>},
    {&L.SUBGAMEN_SelectItemWinRefreshForSort, 28, layout_entry<L, SUBGAMEN_SelectItemWinRefreshForSort_body>},
    {&L.SUBGAMEN_SelectItemWinRefreshForUse, 28, layout_entry<L, SUBGAMEN_SelectItemWinRefreshForUse_body>},
    {&L.SUBGAMEN_SelectItemWinOpen, 712, layout_entry<L, SUBGAMEN_SelectItemWinOpen_body>},
    {&L.SUBGAMEN_SelectItemWinSuspendON, 24, layout_entry<L, SUBGAMEN_SelectItemWinSuspendON_body>},
    {&L.SUBGAMEN_SelectItemWinSuspendOFF, 36, layout_entry<L, SUBGAMEN_SelectItemWinSuspendOFF_body>},
    {&L.SUBGAMEN_SelectItemWinDispOff, 36, layout_entry<L, SUBGAMEN_SelectItemWinDispOff_body>},
    {&L.SUBGAMEN_SelectItemWinDispOn, 12, layout_entry<L, SUBGAMEN_SelectItemWinDispOn_body>},
    {&L.SUBGAMEN_SelectItemWinClose, 68, layout_entry<L, SUBGAMEN_SelectItemWinClose_body>},
    {&L.SUBGAMEN_SelectItemWinIsEnd, 16, layout_entry<L, SUBGAMEN_SelectItemWinIsEnd_body>},
    {&L.SUBGAMEN_SelectItemWinGetInfo, 120, layout_entry<L, SUBGAMEN_SelectItemWinGetInfo_body>},
    {&L.SUBGAMEN_SelectItemWinReset, 80, layout_entry<L, SUBGAMEN_SelectItemWinReset_body>},
    {&L.SUBGAMEN_SelectItemWinRecheckUse, 280, layout_entry<L, SUBGAMEN_SelectItemWinRecheckUse_body>},
    {&L.SUBGAMEN_SelectItemWinDrawInit, 320, layout_entry<L, SUBGAMEN_SelectItemWinDrawInit_body>},
    {&L.SUBGAMEN_SelectItemWinTask, 1856, layout_entry<L, SUBGAMEN_SelectItemWinTask_body>},
    {&L.SUBGAMEN_SelectItemWinDrawDataUnlink, 52, layout_entry<L, SUBGAMEN_SelectItemWinDrawDataUnlink_body>},
    {&L.SUBGAMEN_SelectItemWinRemakeList, 788, layout_entry<L, SUBGAMEN_SelectItemWinRemakeList_body>},
    {&L.SUBGAMEN_SelectItemGetPartsUseNum, 416, layout_entry<L, SUBGAMEN_SelectItemGetPartsUseNum_body>},
};

// The technique selection list window (tech_list.cpp).
void SUBGAMEN_SelectTechWinInit_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectTechWinOpen_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectTechWinSuspendON_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectTechWinSuspendOFF_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectTechWinClose_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectTechWinIsEnd_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectTechWinGetInfo_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectTechWinReset_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectTechWinUpdate_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectTechWinChangeChara_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectTechWinDrawInit_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectTechWinTask_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectTechWinDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L);
// This table looks much like the item list's, but the sizes are not interchangeable: Close is 120
// here and 68 there, and Reset is 64 here and 80 there. Take each size from the function itself
// and not from the row of the same name in another table.
template <const SubMenuLayout& L>
constexpr LayoutFunc tech_list_funcs[] = {
    {&L.SUBGAMEN_SelectTechWinInit, 12, layout_entry<L, SUBGAMEN_SelectTechWinInit_body>},
    {&L.SUBGAMEN_SelectTechWinOpen, 480, layout_entry<L, SUBGAMEN_SelectTechWinOpen_body>},
    {&L.SUBGAMEN_SelectTechWinSuspendON, 24, layout_entry<L, SUBGAMEN_SelectTechWinSuspendON_body>},
    {&L.SUBGAMEN_SelectTechWinSuspendOFF, 36, layout_entry<L, SUBGAMEN_SelectTechWinSuspendOFF_body>},
    {&L.SUBGAMEN_SelectTechWinClose, 120, layout_entry<L, SUBGAMEN_SelectTechWinClose_body>},
    {&L.SUBGAMEN_SelectTechWinIsEnd, 16, layout_entry<L, SUBGAMEN_SelectTechWinIsEnd_body>},
    {&L.SUBGAMEN_SelectTechWinGetInfo, 72, layout_entry<L, SUBGAMEN_SelectTechWinGetInfo_body>},
    {&L.SUBGAMEN_SelectTechWinReset, 64, layout_entry<L, SUBGAMEN_SelectTechWinReset_body>},
    {&L.SUBGAMEN_SelectTechWinUpdate, 432, layout_entry<L, SUBGAMEN_SelectTechWinUpdate_body>},
    {&L.SUBGAMEN_SelectTechWinChangeChara, 20, layout_entry<L, SUBGAMEN_SelectTechWinChangeChara_body>},
    {&L.SUBGAMEN_SelectTechWinDrawInit, 428, layout_entry<L, SUBGAMEN_SelectTechWinDrawInit_body>},
    {&L.SUBGAMEN_SelectTechWinTask, 2188, layout_entry<L, SUBGAMEN_SelectTechWinTask_body>},
    {&L.SUBGAMEN_SelectTechWinDrawDataUnlink, 52, layout_entry<L, SUBGAMEN_SelectTechWinDrawDataUnlink_body>},
};

// The special-ability information window (tokushu_window.cpp).
void SUBGAMEN_TokushuInfoWinInit_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_TokushuInfoWinOpen_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_TokushuInfoWinChangeChara_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_TokushuInfoWinChangeItem_body(EeCtx* c, const SubMenuLayout& L);
// ChangeItem2 is a separate function from ChangeItem, with its own field and a size of 28 against
// 136. The names differ by one digit, so a slip in either the field or the body still compiles.
void SUBGAMEN_TokushuInfoWinChangeItem2_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_TokushuInfoWinSuspendON_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_TokushuInfoWinSuspendOFF_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_TokushuInfoWinClose_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_TokushuInfoWinIsEnd_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_TokushuInfoWinReset_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_TokushuInfoWinDrawInit_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_TokushuInfoWinTask_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_TokushuInfoWinDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L);
// As in the other tables, L is a template argument for the entry but a function argument for the
// body. Supporting another layout therefore means supplying another SubMenuLayout object and
// naming it as L; the rows and the bodies' signatures stay as they are, provided the listed sizes
// hold for that layout too.
template <const SubMenuLayout& L>
constexpr LayoutFunc tokushu_window_funcs[] = {
    {&L.SUBGAMEN_TokushuInfoWinInit, 12, layout_entry<L, SUBGAMEN_TokushuInfoWinInit_body>},
    {&L.SUBGAMEN_TokushuInfoWinOpen, 160, layout_entry<L, SUBGAMEN_TokushuInfoWinOpen_body>},
    {&L.SUBGAMEN_TokushuInfoWinChangeChara, 20, layout_entry<L, SUBGAMEN_TokushuInfoWinChangeChara_body>},
    {&L.SUBGAMEN_TokushuInfoWinChangeItem, 136, layout_entry<L, SUBGAMEN_TokushuInfoWinChangeItem_body>},
    {&L.SUBGAMEN_TokushuInfoWinChangeItem2, 28, layout_entry<L, SUBGAMEN_TokushuInfoWinChangeItem2_body>},
    {&L.SUBGAMEN_TokushuInfoWinSuspendON, 24, layout_entry<L, SUBGAMEN_TokushuInfoWinSuspendON_body>},
    {&L.SUBGAMEN_TokushuInfoWinSuspendOFF, 20, layout_entry<L, SUBGAMEN_TokushuInfoWinSuspendOFF_body>},
    {&L.SUBGAMEN_TokushuInfoWinClose, 24, layout_entry<L, SUBGAMEN_TokushuInfoWinClose_body>},
    {&L.SUBGAMEN_TokushuInfoWinIsEnd, 16, layout_entry<L, SUBGAMEN_TokushuInfoWinIsEnd_body>},
    {&L.SUBGAMEN_TokushuInfoWinReset, 80, layout_entry<L, SUBGAMEN_TokushuInfoWinReset_body>},
    {&L.SUBGAMEN_TokushuInfoWinDrawInit, 268, layout_entry<L, SUBGAMEN_TokushuInfoWinDrawInit_body>},
    {&L.SUBGAMEN_TokushuInfoWinTask, 2652, layout_entry<L, SUBGAMEN_TokushuInfoWinTask_body>},
    {&L.SUBGAMEN_TokushuInfoWinDrawDataUnlink, 52, layout_entry<L, SUBGAMEN_TokushuInfoWinDrawDataUnlink_body>},
};

