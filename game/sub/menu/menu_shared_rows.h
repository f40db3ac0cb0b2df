// The functions of the sub-menu's other windows that the core, its states
// and its information windows call (the item and technique lists, the
// status screen, the equipment set-up grid and its dialogs, the background
// and the time panel), and the sub-menu data several parts of the core share.
// No offsets known.
#pragma once
#include "game/guest.h"

struct SubNeighbourRows {
    // The background and the play-time panel.
    Off SUBGAMEN_BGOpen{"SUBGAMEN_BGOpen"};
    Off SUBGAMEN_BGClose{"SUBGAMEN_BGClose"};
    Off SUBGAMEN_TimePanelOpen{"SUBGAMEN_TimePanelOpen"};
    Off SUBGAMEN_TimePanelClose{"SUBGAMEN_TimePanelClose"};
    // The item and technique lists.
    Off SUBGAMEN_SelectItemWinOpen{"SUBGAMEN_SelectItemWinOpen"};
    Off SUBGAMEN_SelectItemWinClose{"SUBGAMEN_SelectItemWinClose"};
    Off SUBGAMEN_SelectItemWinDispOn{"SUBGAMEN_SelectItemWinDispOn"};
    Off SUBGAMEN_SelectItemWinDispOff{"SUBGAMEN_SelectItemWinDispOff"};
    Off SUBGAMEN_SelectItemWinRefreshForUse{"SUBGAMEN_SelectItemWinRefreshForUse"};
    Off SUBGAMEN_SelectItemWinSuspendON{"SUBGAMEN_SelectItemWinSuspendON"};
    Off SUBGAMEN_SelectItemWinSuspendOFF{"SUBGAMEN_SelectItemWinSuspendOFF"};
    Off SUBGAMEN_SelectTechWinOpen{"SUBGAMEN_SelectTechWinOpen"};
    Off SUBGAMEN_SelectTechWinClose{"SUBGAMEN_SelectTechWinClose"};
    Off SUBGAMEN_SelectTechWinChangeChara{"SUBGAMEN_SelectTechWinChangeChara"};
    Off SUBGAMEN_SelectTechWinUpdate{"SUBGAMEN_SelectTechWinUpdate"};
    Off SUBGAMEN_SelectTechWinSuspendON{"SUBGAMEN_SelectTechWinSuspendON"};
    Off SUBGAMEN_SelectTechWinSuspendOFF{"SUBGAMEN_SelectTechWinSuspendOFF"};
    // The status screen and the equipment set-up window.
    Off SUBGAMEN_StatusWinOpen{"SUBGAMEN_StatusWinOpen"};
    Off SUBGAMEN_StatusWinClose{"SUBGAMEN_StatusWinClose"};
    Off SUBGAMEN_StatusWinGetInfo{"SUBGAMEN_StatusWinGetInfo"};
    Off SUBGAMEN_SobiSetUpWinOpen{"SUBGAMEN_SobiSetUpWinOpen"};
    Off SUBGAMEN_SobiSetUpWinAutoSetSobi{"SUBGAMEN_SobiSetUpWinAutoSetSobi"};
    Off SUBGAMEN_SobiSetUpWinDelSobiPiece{"SUBGAMEN_SobiSetUpWinDelSobiPiece"};
    // The equipment set-up grid, the special-ability window and the choice
    // window's warning, removal and automatic-equipment front ends.
    Off SUBGAMEN_StatusWinInit{"SUBGAMEN_StatusWinInit"};
    Off SUBGAMEN_TimePanelInit{"SUBGAMEN_TimePanelInit"};
    Off SUBGAMEN_BGInit{"SUBGAMEN_BGInit"};
    Off SUBGAMEN_SelectItemWinInit{"SUBGAMEN_SelectItemWinInit"};
    Off SUBGAMEN_SelectItemWinGetInfo{"SUBGAMEN_SelectItemWinGetInfo"};
    Off SUBGAMEN_SelectItemWinRefreshForSort{"SUBGAMEN_SelectItemWinRefreshForSort"};
    Off SUBGAMEN_SelectTechWinInit{"SUBGAMEN_SelectTechWinInit"};
    Off SUBGAMEN_SelectTechWinGetInfo{"SUBGAMEN_SelectTechWinGetInfo"};
    Off SUBGAMEN_SobiSetUpWinInit{"SUBGAMEN_SobiSetUpWinInit"};
    Off SUBGAMEN_SobiSetUpWinGetInfo{"SUBGAMEN_SobiSetUpWinGetInfo"};
    Off SUBGAMEN_SobiSetUpWinSuspendON{"SUBGAMEN_SobiSetUpWinSuspendON"};
    Off SUBGAMEN_SobiSetUpWinSuspendOFF{"SUBGAMEN_SobiSetUpWinSuspendOFF"};
    Off SUBGAMEN_SobiSetUpWinClose{"SUBGAMEN_SobiSetUpWinClose"};
    Off SUBGAMEN_SobiSetUpWinBrightON{"SUBGAMEN_SobiSetUpWinBrightON"};
    Off SUBGAMEN_SobiSetUpWinChangeChara{"SUBGAMEN_SobiSetUpWinChangeChara"};
    Off SUBGAMEN_SobiSetUpWinSetPieceCancel{"SUBGAMEN_SobiSetUpWinSetPieceCancel"};
    Off SUBGAMEN_SobiSetUpWinUpdateGetSobiIdx{"SUBGAMEN_SobiSetUpWinUpdateGetSobiIdx"};
    Off SUBGAMEN_SobiSetUpWinChangeSelectPiece{"SUBGAMEN_SobiSetUpWinChangeSelectPiece"};
    Off SUBGAMEN_SobiSetUpWinIsLoadPiece{"SUBGAMEN_SobiSetUpWinIsLoadPiece"};
    Off SUBGAMEN_SobiSetUpWinSetCenterCursorXY{"SUBGAMEN_SobiSetUpWinSetCenterCursorXY"};
    Off SUBGAMEN_TokushuInfoWinInit{"SUBGAMEN_TokushuInfoWinInit"};
    Off SUBGAMEN_TokushuInfoWinOpen{"SUBGAMEN_TokushuInfoWinOpen"};
    Off SUBGAMEN_TokushuInfoWinChangeChara{"SUBGAMEN_TokushuInfoWinChangeChara"};
    Off SUBGAMEN_TokushuInfoWinChangeItem{"SUBGAMEN_TokushuInfoWinChangeItem"};
    Off SUBGAMEN_TokushuInfoWinChangeItem2{"SUBGAMEN_TokushuInfoWinChangeItem2"};
    Off SUBGAMEN_TokushuInfoWinSuspendON{"SUBGAMEN_TokushuInfoWinSuspendON"};
    Off SUBGAMEN_TokushuInfoWinSuspendOFF{"SUBGAMEN_TokushuInfoWinSuspendOFF"};
    Off SUBGAMEN_TokushuInfoWinClose{"SUBGAMEN_TokushuInfoWinClose"};
    Off SUBGAMEN_WarningWinInit{"SUBGAMEN_WarningWinInit"};
    Off SUBGAMEN_WarningWinOpen{"SUBGAMEN_WarningWinOpen"};
    Off SUBGAMEN_WarningWinGetInfo{"SUBGAMEN_WarningWinGetInfo"};
    Off SUBGAMEN_WarningWinClose{"SUBGAMEN_WarningWinClose"};
    Off SUBGAMEN_DelSobiSelectWinOpen{"SUBGAMEN_DelSobiSelectWinOpen"};
    Off SUBGAMEN_DelSobiSelectWinGetInfo{"SUBGAMEN_DelSobiSelectWinGetInfo"};
    Off SUBGAMEN_DelSobiSelectWinClose{"SUBGAMEN_DelSobiSelectWinClose"};
    Off AUTOSOBI_WinOpen{"AUTOSOBI_WinOpen"};
    Off AUTOSOBI_WinGetInfo{"AUTOSOBI_WinGetInfo"};
    Off AUTOSOBI_WinClose{"AUTOSOBI_WinClose"};
};

struct SubMenuSharedRows {
    // u32: the sub-menu's first texture slot; its windows' pictures and
    // render targets are slots at fixed distances from it.
    Off SubMenuTexBase{"sub-menu base texture slot"};
    // s16: the turn speed of a shown unit model in 1/32 degree a frame, 0
    // while the player does not turn it.
    Off SubMenuTurnInput{"sub-menu model turn input"};
    // The task record of the running sub-menu main task (0 when none).
    Off main_task{"sub-menu main task pointer"};
    // u16: 0 none, 1 an item, 2 a technique was used for an effect on the map.
    Off field_use{"field-use request flag"};
    // The field-use request record; its u8 at +6 is the request kind, 1-5.
    Off SBMF_FieldUseReq{"SBMF_FieldUseReq"};
    // u8: the model flag at the exit.
    Off model_result{"model result"};
    // Ten handler addresses, one per state.
    Off state_table{"sub-menu state table"};
    // s16 per command: the top menu's and the member choice's help lines.
    Off top_help{"top-menu help messages"};
    Off member_help{"member-choice help messages"};
    // The IsEnd operations of the sub-menu's windows and panels, ending at 0.
    Off isend_table{"sub-menu IsEnd table"};
    // 6-byte rows {u16 kind, u16 item or technique, u16 effect}: 3 for
    // items, then 4 for techniques.
    Off SBMF_FieldUseTbl{"SBMF_FieldUseTbl"};
};
