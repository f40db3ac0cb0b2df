// The functions of the sub-menu's equipment set-up window, grid, dialogs,
// background, time panel, status screen, lists and special-ability
// window, one row each at its offset; the set-up window's task last, then
// its state labels.
#pragma once
#include "game/guest.h"

// Names each guest function of the equipment sub-menu once, so that code can turn a row into an
// address through L.at instead of holding a raw one. The bodies read these rows as members of
// SubMenuLayout: each looks up its own row as `self` and hands that to sub_call together with the
// row of the function it wants. Calls between the set-up window, grid, dialogs and background go
// through the rows, so a row has to stay tied to its own function. The text in braces repeats the
// member's name, except in the task labels at the end.
struct SubEquipFuncRows {
    // The equipment set-up window (sobi_setup_window.cpp)
    Off SUBGAMEN_SobiSetUpWinInit{"SUBGAMEN_SobiSetUpWinInit"};
    // The automatic equipment calls this straight after the reset row, passing the battle slot. It
    // then looks the work record up again and sets the sound request only if the new address is
    // not zero.
    Off SUBGAMEN_SobiSetUpWinOpen{"SUBGAMEN_SobiSetUpWinOpen"};
    Off SUBGAMEN_SobiSetUpWinChangeChara{"SUBGAMEN_SobiSetUpWinChangeChara"};
    Off SUBGAMEN_SobiSetUpWinSuspendON{"SUBGAMEN_SobiSetUpWinSuspendON"};
    Off SUBGAMEN_SobiSetUpWinBrightON{"SUBGAMEN_SobiSetUpWinBrightON"};
    Off SUBGAMEN_SobiSetUpWinSuspendOFF{"SUBGAMEN_SobiSetUpWinSuspendOFF"};
    Off SUBGAMEN_SobiSetUpWinClose{"SUBGAMEN_SobiSetUpWinClose"};
    Off SUBGAMEN_SobiSetUpWinIsEnd{"SUBGAMEN_SobiSetUpWinIsEnd"};
    Off SUBGAMEN_SobiSetUpWinSetCenterCursorXY{"SUBGAMEN_SobiSetUpWinSetCenterCursorXY"};
    Off SUBGAMEN_SobiSetUpWinGetInfo{"SUBGAMEN_SobiSetUpWinGetInfo"};
    Off SUBGAMEN_SobiSetUpWinIsLoadPiece{"SUBGAMEN_SobiSetUpWinIsLoadPiece"};
    // Ends the automatic equipment's trial: the chosen pieces still lie on the grid when it is
    // called. The choices outlast it because each was copied to the caller's result records as it
    // was placed.
    Off SUBGAMEN_SobiSetUpWinReset{"SUBGAMEN_SobiSetUpWinReset"};
    Off SUBGAMEN_SobiSetUpWinDrawInit{"SUBGAMEN_SobiSetUpWinDrawInit"};
    // The equipment grid engine (grid_engine.cpp)
    Off SUBGAMEN_SobiSetUpWinPosToCell{"SUBGAMEN_SobiSetUpWinPosToCell"};
    // Takes an item, a column and a row. The automatic equipment calls it only after the place
    // check answered 1 for that cell, then lowers its own spare count: an item with two spare
    // copies can fill two positions and is passed over at a third.
    Off SUBGAMEN_SobiSetUpWinPutPiece{"SUBGAMEN_SobiSetUpWinPutPiece"};
    Off SUBGAMEN_SobiSetUpWinPickUpPiece{"SUBGAMEN_SobiSetUpWinPickUpPiece"};
    // Lets go of the held piece when a candidate fitted no cell, before the next one is selected.
    // The spare count is left alone, so a later position may try the same item again.
    Off SUBGAMEN_SobiSetUpWinFreeHoldPiece{"SUBGAMEN_SobiSetUpWinFreeHoldPiece"};
    // Takes an item, a column and a row; the automatic equipment treats any answer but 1 as a
    // refusal. It tries every column of row 0 before row 1, so on a grid 3 wide the fourth cell
    // asked about is column 0, row 1.
    Off SUBGAMEN_SobiSetUpWinCheckPlace{"SUBGAMEN_SobiSetUpWinCheckPlace"};
    Off SUBGAMEN_SobiSetUpWinFreeAll{"SUBGAMEN_SobiSetUpWinFreeAll"};
    Off SUBGAMEN_SobiSetUpWinGetFreeSobiNum{"SUBGAMEN_SobiSetUpWinGetFreeSobiNum"};
    Off SUBGAMEN_SobiSetUpWinSwapPiece{"SUBGAMEN_SobiSetUpWinSwapPiece"};
    Off SUBGAMEN_SobiSetUpWinBackup{"SUBGAMEN_SobiSetUpWinBackup"};
    Off SUBGAMEN_SobiSetUpWinSwapBackup{"SUBGAMEN_SobiSetUpWinSwapBackup"};
    // The automatic equipment (auto_equip.cpp)
    Off SUBGAMEN_SobiSetUpWinAutoSetSobi{"SUBGAMEN_SobiSetUpWinAutoSetSobi"};
    // Recurses through this same row on both sides of the pivot: for entries 0 to 4 with the pivot
    // ending at 2, it sorts 0 to 1 and 3 to 4. A range of one entry or none returns at once, which
    // ends the recursion.
    Off SUBGAMEN_SobiSetUpWinQSort{"SUBGAMEN_SobiSetUpWinQSort"};
    // With base values 3, 9, 5 the pivot is 5: 3 and 9 are exchanged, then 5 and 3, giving 9, 5, 3
    // and the index 1. Items of equal value can lose their ascending item order here.
    Off SUBGAMEN_SobiSetUpWinQSortPartition{"SUBGAMEN_SobiSetUpWinQSortPartition"};
    // The equipment grid's editing operations (grid_edit.cpp)
    Off SUBGAMEN_SobiSetUpWinChangeSelectPiece{"SUBGAMEN_SobiSetUpWinChangeSelectPiece"};
    Off SUBGAMEN_SobiSetUpWinHukugen{"SUBGAMEN_SobiSetUpWinHukugen"};
    Off SUBGAMEN_SobiSetUpWinSetPieceCancel{"SUBGAMEN_SobiSetUpWinSetPieceCancel"};
    Off SUBGAMEN_SobiSetUpWinDelSobiPiece{"SUBGAMEN_SobiSetUpWinDelSobiPiece"};
    Off SUBGAMEN_SobiSetUpWinUpdateGetSobiIdx{"SUBGAMEN_SobiSetUpWinUpdateGetSobiIdx"};
    // The piece picture display (piece_picture.cpp)
    Off SOBIPIECE_DispStart{"SOBIPIECE_DispStart"};
    Off SOBIPIECE_DispChange{"SOBIPIECE_DispChange"};
    Off SOBIPIECE_DispEnd{"SOBIPIECE_DispEnd"};
    Off SOBIPIECE_DispTask{"SOBIPIECE_DispTask"};
    // The warning, removal-choice and automatic-equipment dialogs (dialogs.cpp)
    Off SUBGAMEN_WarningWinInit{"SUBGAMEN_WarningWinInit"};
    // Message 31 is replaced by 29 plus the names counted: no list gives 29, two names give 31,
    // three give 32. Other message numbers pass unchanged.
    Off SUBGAMEN_WarningWinOpen{"SUBGAMEN_WarningWinOpen"};
    Off SUBGAMEN_WarningWinClose{"SUBGAMEN_WarningWinClose"};
    // Reads the answer into a stack record first, so the caller's buffer receives the decision
    // alone, without the cursor.
    Off SUBGAMEN_WarningWinGetInfo{"SUBGAMEN_WarningWinGetInfo"};
    Off SUBGAMEN_WarningWinIsEnd{"SUBGAMEN_WarningWinIsEnd"};
    Off SUBGAMEN_WarningWinReset{"SUBGAMEN_WarningWinReset"};
    Off SUBGAMEN_DelSobiSelectWinInit{"SUBGAMEN_DelSobiSelectWinInit"};
    // Orders two entries by row, then column, and stores them with the line count for the later
    // answer. Two pieces make a count of 3 with the closing line at index 2; if neither entry is
    // valid, only the closing line is offered.
    Off SUBGAMEN_DelSobiSelectWinOpen{"SUBGAMEN_DelSobiSelectWinOpen"};
    Off SUBGAMEN_DelSobiSelectWinClose{"SUBGAMEN_DelSobiSelectWinClose"};
    // Depends on the count and entries the open call stored. With a count of 3, cursor 1 gives the
    // second stored entry, while cursor 2 is the closing line and reads as a cancel.
    Off SUBGAMEN_DelSobiSelectWinGetInfo{"SUBGAMEN_DelSobiSelectWinGetInfo"};
    Off SUBGAMEN_DelSobiSelectWinIsEnd{"SUBGAMEN_DelSobiSelectWinIsEnd"};
    Off SUBGAMEN_DelSobiSelectWinReset{"SUBGAMEN_DelSobiSelectWinReset"};
    Off AUTOSOBI_WinOpen{"AUTOSOBI_WinOpen"};
    Off AUTOSOBI_WinClose{"AUTOSOBI_WinClose"};
    // Hands the caller's buffer straight to the choice window and rewrites only the decision.
    // After giving up, the selection still holds 2, so the decision must be tested first.
    Off AUTOSOBI_WinGetInfo{"AUTOSOBI_WinGetInfo"};
    Off AUTOSOBI_WinIsEnd{"AUTOSOBI_WinIsEnd"};
    Off AUTOSOBI_WinReset{"AUTOSOBI_WinReset"};
    // The sub-menu background (background.cpp)
    Off SUBGAMEN_BGInit{"SUBGAMEN_BGInit"};
    // Stores the new task in the handle before asking for its work record, because that lookup
    // goes through the handle.
    Off SUBGAMEN_BGOpen{"SUBGAMEN_BGOpen"};
    // Only marks the work record; the background's task does the removal when it next runs.
    Off SUBGAMEN_BGClose{"SUBGAMEN_BGClose"};
    Off SUBGAMEN_BGIsEnd{"SUBGAMEN_BGIsEnd"};
    // Reads the state before deleting the task, since the state lives in the task's work record.
    // In state 0 the unlink is skipped.
    Off SUBGAMEN_BGReset{"SUBGAMEN_BGReset"};
    // Registered by address in the open call and given its task record as the argument. State 0
    // draws and moves to 2, later runs do nothing, and state 4 leads to the reset.
    Off SUBGAMEN_BGTask{"SUBGAMEN_BGTask"};
    Off SUBGAMEN_BGDrawDataUnlink{"SUBGAMEN_BGDrawDataUnlink"};
    // The play-time and money panel (time_panel.cpp)
    Off SUBGAMEN_TimePanelInit{"SUBGAMEN_TimePanelInit"};
    Off SUBGAMEN_TimePanelOpen{"SUBGAMEN_TimePanelOpen"};
    Off SUBGAMEN_TimePanelSuspendON{"SUBGAMEN_TimePanelSuspendON"};
    Off SUBGAMEN_TimePanelSuspendOFF{"SUBGAMEN_TimePanelSuspendOFF"};
    Off SUBGAMEN_TimePanelClose{"SUBGAMEN_TimePanelClose"};
    Off SUBGAMEN_TimePanelIsEnd{"SUBGAMEN_TimePanelIsEnd"};
    Off SUBGAMEN_TimePanelReset{"SUBGAMEN_TimePanelReset"};
    Off SUBGAMEN_TimePanelTask{"SUBGAMEN_TimePanelTask"};
    Off SUBGAMEN_TimePanelDrawDataUnlink{"SUBGAMEN_TimePanelDrawDataUnlink"};
    // The status screen (status_screen.cpp)
    Off SUBGAMEN_StatusWinInit{"SUBGAMEN_StatusWinInit"};
    Off SUBGAMEN_StatusWinOpen{"SUBGAMEN_StatusWinOpen"};
    Off SUBGAMEN_StatusWinClose{"SUBGAMEN_StatusWinClose"};
    Off SUBGAMEN_StatusWinGetInfo{"SUBGAMEN_StatusWinGetInfo"};
    Off SUBGAMEN_StatusWinIsEnd{"SUBGAMEN_StatusWinIsEnd"};
    Off SUBGAMEN_StatusWinReset{"SUBGAMEN_StatusWinReset"};
    Off SUBGAMEN_StatusWinTask{"SUBGAMEN_StatusWinTask"};
    Off SUBGAMEN_StatusWinChangeChara{"SUBGAMEN_StatusWinChangeChara"};
    Off SUBGAMEN_StatusWinChangePage{"SUBGAMEN_StatusWinChangePage"};
    Off SUBGAMEN_StatusWinNextChara{"SUBGAMEN_StatusWinNextChara"};
    Off SUBGAMEN_StatusWinPrevChara{"SUBGAMEN_StatusWinPrevChara"};
    // The item selection list window (item_select_list.cpp)
    Off SUBGAMEN_SelectItemWinInit{"SUBGAMEN_SelectItemWinInit"};
    Off SUBGAMEN_SelectItemWinRefreshForSort{"SUBGAMEN_SelectItemWinRefreshForSort"};
    Off SUBGAMEN_SelectItemWinRefreshForUse{"SUBGAMEN_SelectItemWinRefreshForUse"};
    Off SUBGAMEN_SelectItemWinOpen{"SUBGAMEN_SelectItemWinOpen"};
    Off SUBGAMEN_SelectItemWinSuspendON{"SUBGAMEN_SelectItemWinSuspendON"};
    Off SUBGAMEN_SelectItemWinSuspendOFF{"SUBGAMEN_SelectItemWinSuspendOFF"};
    Off SUBGAMEN_SelectItemWinDispOff{"SUBGAMEN_SelectItemWinDispOff"};
    Off SUBGAMEN_SelectItemWinDispOn{"SUBGAMEN_SelectItemWinDispOn"};
    Off SUBGAMEN_SelectItemWinClose{"SUBGAMEN_SelectItemWinClose"};
    Off SUBGAMEN_SelectItemWinIsEnd{"SUBGAMEN_SelectItemWinIsEnd"};
    Off SUBGAMEN_SelectItemWinGetInfo{"SUBGAMEN_SelectItemWinGetInfo"};
    Off SUBGAMEN_SelectItemWinReset{"SUBGAMEN_SelectItemWinReset"};
    Off SUBGAMEN_SelectItemWinRecheckUse{"SUBGAMEN_SelectItemWinRecheckUse"};
    Off SUBGAMEN_SelectItemWinDrawInit{"SUBGAMEN_SelectItemWinDrawInit"};
    Off SUBGAMEN_SelectItemWinTask{"SUBGAMEN_SelectItemWinTask"};
    Off SUBGAMEN_SelectItemWinDrawDataUnlink{"SUBGAMEN_SelectItemWinDrawDataUnlink"};
    Off SUBGAMEN_SelectItemWinRemakeList{"SUBGAMEN_SelectItemWinRemakeList"};
    Off SUBGAMEN_SelectItemGetPartsUseNum{"SUBGAMEN_SelectItemGetPartsUseNum"};
    // The technique selection list window (tech_list.cpp)
    Off SUBGAMEN_SelectTechWinInit{"SUBGAMEN_SelectTechWinInit"};
    Off SUBGAMEN_SelectTechWinOpen{"SUBGAMEN_SelectTechWinOpen"};
    Off SUBGAMEN_SelectTechWinSuspendON{"SUBGAMEN_SelectTechWinSuspendON"};
    Off SUBGAMEN_SelectTechWinSuspendOFF{"SUBGAMEN_SelectTechWinSuspendOFF"};
    Off SUBGAMEN_SelectTechWinClose{"SUBGAMEN_SelectTechWinClose"};
    Off SUBGAMEN_SelectTechWinIsEnd{"SUBGAMEN_SelectTechWinIsEnd"};
    Off SUBGAMEN_SelectTechWinGetInfo{"SUBGAMEN_SelectTechWinGetInfo"};
    Off SUBGAMEN_SelectTechWinReset{"SUBGAMEN_SelectTechWinReset"};
    Off SUBGAMEN_SelectTechWinUpdate{"SUBGAMEN_SelectTechWinUpdate"};
    Off SUBGAMEN_SelectTechWinChangeChara{"SUBGAMEN_SelectTechWinChangeChara"};
    Off SUBGAMEN_SelectTechWinDrawInit{"SUBGAMEN_SelectTechWinDrawInit"};
    Off SUBGAMEN_SelectTechWinTask{"SUBGAMEN_SelectTechWinTask"};
    Off SUBGAMEN_SelectTechWinDrawDataUnlink{"SUBGAMEN_SelectTechWinDrawDataUnlink"};
    // The special-ability information window (tokushu_window.cpp)
    Off SUBGAMEN_TokushuInfoWinInit{"SUBGAMEN_TokushuInfoWinInit"};
    Off SUBGAMEN_TokushuInfoWinOpen{"SUBGAMEN_TokushuInfoWinOpen"};
    Off SUBGAMEN_TokushuInfoWinChangeChara{"SUBGAMEN_TokushuInfoWinChangeChara"};
    Off SUBGAMEN_TokushuInfoWinChangeItem{"SUBGAMEN_TokushuInfoWinChangeItem"};
    Off SUBGAMEN_TokushuInfoWinChangeItem2{"SUBGAMEN_TokushuInfoWinChangeItem2"};
    Off SUBGAMEN_TokushuInfoWinSuspendON{"SUBGAMEN_TokushuInfoWinSuspendON"};
    Off SUBGAMEN_TokushuInfoWinSuspendOFF{"SUBGAMEN_TokushuInfoWinSuspendOFF"};
    Off SUBGAMEN_TokushuInfoWinClose{"SUBGAMEN_TokushuInfoWinClose"};
    Off SUBGAMEN_TokushuInfoWinIsEnd{"SUBGAMEN_TokushuInfoWinIsEnd"};
    Off SUBGAMEN_TokushuInfoWinReset{"SUBGAMEN_TokushuInfoWinReset"};
    Off SUBGAMEN_TokushuInfoWinDrawInit{"SUBGAMEN_TokushuInfoWinDrawInit"};
    Off SUBGAMEN_TokushuInfoWinTask{"SUBGAMEN_TokushuInfoWinTask"};
    Off SUBGAMEN_TokushuInfoWinDrawDataUnlink{"SUBGAMEN_TokushuInfoWinDrawDataUnlink"};
    // The set-up window's task and its labels (sobi_setup_task.cpp)
    Off SUBGAMEN_SobiSetUpWinTask{"SUBGAMEN_SobiSetUpWinTask"};
    // The suffix is the label's hexadecimal offset from the start of the task above, here 136
    // bytes in; the labels run in ascending order.
    Off SUBGAMEN_SobiSetUpWinTask_88{"SUBGAMEN_SobiSetUpWinTask+0x88"};
    Off SUBGAMEN_SobiSetUpWinTask_2f4{"SUBGAMEN_SobiSetUpWinTask+0x2f4"};
    Off SUBGAMEN_SobiSetUpWinTask_3dc{"SUBGAMEN_SobiSetUpWinTask+0x3dc"};
    Off SUBGAMEN_SobiSetUpWinTask_4bc{"SUBGAMEN_SobiSetUpWinTask+0x4bc"};
    Off SUBGAMEN_SobiSetUpWinTask_e24{"SUBGAMEN_SobiSetUpWinTask+0xe24"};
    Off SUBGAMEN_SobiSetUpWinTask_e8c{"SUBGAMEN_SobiSetUpWinTask+0xe8c"};
    Off SUBGAMEN_SobiSetUpWinTask_f5c{"SUBGAMEN_SobiSetUpWinTask+0xf5c"};
    Off SUBGAMEN_SobiSetUpWinTask_fc8{"SUBGAMEN_SobiSetUpWinTask+0xfc8"};
    Off SUBGAMEN_SobiSetUpWinTask_1100{"SUBGAMEN_SobiSetUpWinTask+0x1100"};
};
