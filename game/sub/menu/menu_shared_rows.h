// The functions of the sub-menu's other states and windows that the core
// calls (the start-up, item, technique and equipment states, the
// encyclopedia, the selection, status and equipment windows, the background
// and the time panel), and the sub-menu data several parts of the core share.
// No offsets known.
#pragma once
#include "game/guest.h"

struct SubNeighbourRows {
    // The states of the other share.
    Off SBMF_InitState{"SBMF_InitState"};
    Off SBMF_ItemState{"SBMF_ItemState"};
    Off SBMF_TechState{"SBMF_TechState"};
    Off SBMF_SobiState{"SBMF_SobiState"};
    Off ZUKAN_Init{"ZUKAN_Init"};
    Off ZUKAN_Main{"ZUKAN_Main"};
    // The background and the play-time panel.
    Off SUBGAMEN_BGOpen{"SUBGAMEN_BGOpen"};
    Off SUBGAMEN_BGClose{"SUBGAMEN_BGClose"};
    Off SUBGAMEN_TimePanelOpen{"SUBGAMEN_TimePanelOpen"};
    Off SUBGAMEN_TimePanelClose{"SUBGAMEN_TimePanelClose"};
    // The selection windows.
    Off SUBGAMEN_SelectCharaWinOpen{"SUBGAMEN_SelectCharaWinOpen"};
    Off SUBGAMEN_SelectCharaWinClose{"SUBGAMEN_SelectCharaWinClose"};
    Off SUBGAMEN_SelectCharaWinGetInfo{"SUBGAMEN_SelectCharaWinGetInfo"};
    Off SUBGAMEN_SelectCharaWinSuspendOFF{"SUBGAMEN_SelectCharaWinSuspendOFF"};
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
    Off SUBGAMEN_SelectTownWinOpen{"SUBGAMEN_SelectTownWinOpen"};
    Off SUBGAMEN_SelectTownWinClose{"SUBGAMEN_SelectTownWinClose"};
    Off SUBGAMEN_SelectTownWinGetInfo{"SUBGAMEN_SelectTownWinGetInfo"};
    Off SUBGAMEN_SelectTownWinIsEnd{"SUBGAMEN_SelectTownWinIsEnd"};
    // The status screen and the equipment set-up window.
    Off SUBGAMEN_StatusWinOpen{"SUBGAMEN_StatusWinOpen"};
    Off SUBGAMEN_StatusWinClose{"SUBGAMEN_StatusWinClose"};
    Off SUBGAMEN_StatusWinGetInfo{"SUBGAMEN_StatusWinGetInfo"};
    Off SUBGAMEN_SobiSetUpWinOpen{"SUBGAMEN_SobiSetUpWinOpen"};
    Off SUBGAMEN_SobiSetUpWinAutoSetSobi{"SUBGAMEN_SobiSetUpWinAutoSetSobi"};
    Off SUBGAMEN_SobiSetUpWinDelSobiPiece{"SUBGAMEN_SobiSetUpWinDelSobiPiece"};
    Off SUBGAMEN_VREKInfoWinSetDispVal{"SUBGAMEN_VREKInfoWinSetDispVal"};
};

struct SubMenuSharedRows {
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
