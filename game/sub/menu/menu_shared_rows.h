// The sub-menu data several parts of the core share (no offsets known).
#pragma once
#include "game/guest.h"

struct SubMenuSharedRows {
    // u32: the sub-menu's first texture slot; its windows' pictures and
    // render targets are slots at fixed distances from it.
    Off SubMenuTexBase{"sub-menu base texture slot"};
    // s16: the turn speed of a shown unit model in 1/32 degree a frame, 0
    // while the player does not turn it.
    Off SubMenuTurnInput{"sub-menu model turn input"};
    // The task record of the running sub-menu main task (0 when none).
    Off sub_main_task{"sub-menu main task pointer"};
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
