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
    // The seven window resets the map menu's break calls, in their order
    // (the sixth is the status window's, TMENU_StatusWinReset).
    Off MNMF_WinReset1_jal{"MNMF window reset 1 call word"};
    Off MNMF_WinReset2_jal{"MNMF window reset 2 call word"};
    Off MNMF_WinReset3_jal{"MNMF window reset 3 call word"};
    Off MNMF_WinReset4_jal{"MNMF window reset 4 call word"};
    Off MNMF_WinReset5_jal{"MNMF window reset 5 call word"};
    Off TMENU_StatusWinReset_jal{"MNMF TMENU_StatusWinReset call word"};
    Off MNMF_WinReset7_jal{"MNMF window reset 7 call word"};
};
