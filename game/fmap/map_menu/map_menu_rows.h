// The rows of the map menu's code that the map main state machine reaches:
// the task bodies of the map menu and of the game-system menu, the map
// menu's message insertion callback, and the relocated pair through which
// the code finds the map-menu task cell (its read and its clearing store).
#pragma once
#include "game/guest.h"

struct MapMenuRows {
    Off MNMF_MapMenuTask{"MNMF_MapMenuTask"};
    Off MNMF_GSysMenuTask{"MNMF_GSysMenuTask"};
    Off MNMF_MsgInsert{"MNMF_MsgInsert"};
    Off MNMF_MapMenuTaskRec_hi{"MNMF_MapMenuTaskRec lui"};
    Off MNMF_MapMenuTaskRec_lo{"MNMF_MapMenuTaskRec low half"};
    Off MNMF_MapMenuTaskRec_clr{"MNMF_MapMenuTaskRec clearing low half"};
};
