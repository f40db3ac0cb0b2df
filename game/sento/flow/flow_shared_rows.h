// The battle main flow's battle-wide data (one instance in the overlay's data
// area) and the call words through which it reaches the map modules the
// battle image carries (the event-message system, the message windows and
// the loaders of the map state machine). No offsets known.
#pragma once
#include "game/guest.h"

struct SentoFlowSharedRows {
    // The task record of the running Sento_MainTask (0 when none).
    Off sento_main_task{"battle main task pointer"};
    // 0 during the battle, 1 won, 2 lost, 3 escaped; bit 1 of the value is
    // set by Sento_SkipWinPose.
    Off result{"battle result byte"};
    // The OR of the feature bits of the enemies present.
    Off enemy_feature{"enemy feature byte"};
    // 12 SentoCommandRec records, indexed by battle unit number.
    Off commands{"turn command table"};
    // u8[6]: the second argument of BLGF_BattleLogic per enemy slot.
    Off enemy_ai{"enemy AI byte table"};
    // 3 x 983 item counts, one table per front-line slot.
    Off item_left{"remaining-item tables"};
    // The destination of the battle event data file.
    Off event_data{"battle event data buffer"};

    // Call words of the map modules the battle image carries.
    Off EVMF_InitMsg_jal{"jal EVMF_InitMsg"};
    Off EVMF_IsUseMsg_jal{"jal EVMF_IsUseMsg"};
    Off EVMF_SetPriority_jal{"jal EVMF_SetPriority"};
    Off EVMF_ExitMsg_jal{"jal EVMF_ExitMsg"};
    Off EVMF_SetMsg_jal{"jal EVMF_SetMsg"};
    Off EVMF_SetInsWord_jal{"jal EVMF_SetInsWord"};
    Off EVMF_SetWndPos_jal{"jal EVMF_SetWndPos"};
    Off MSF_MsgOn_jal{"jal MSF_MsgOn"};
    Off SNTEND_LoadStart_jal{"jal SNTEND_LoadStart"};
    Off SNTEND_IsEndLoad_jal{"jal SNTEND_IsEndLoad"};
};
