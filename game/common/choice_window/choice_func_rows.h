// The rows of the choice window, which the sub-menu and title images carry:
// its functions, and those of the yes-no front end over it.
#pragma once
#include "game/guest.h"

struct ChoiceWinFuncRows {
    Off SUBGAMEN_KakuninWinInit{"SUBGAMEN_KakuninWinInit"};
    Off SUBGAMEN_KakuninWinOpen{"SUBGAMEN_KakuninWinOpen"};
    Off SUBGAMEN_KakuninWinClose{"SUBGAMEN_KakuninWinClose"};
    Off SUBGAMEN_KakuninWinIsEnd{"SUBGAMEN_KakuninWinIsEnd"};
    Off SUBGAMEN_KakuninWinReset{"SUBGAMEN_KakuninWinReset"};
    Off SUBGAMEN_KakuninWinGetInfo{"SUBGAMEN_KakuninWinGetInfo"};
    Off SUBGAMEN_KakuninWinTask{"SUBGAMEN_KakuninWinTask"};
    Off SUBGAMEN_KakuninWinDrawInit{"SUBGAMEN_KakuninWinDrawInit"};
    Off SUBGAMEN_KakuninWinDrawDataUnlink{"SUBGAMEN_KakuninWinDrawDataUnlink"};
    // The yes-no box (yes_no.cpp).
    Off YESNOMESW_Init{"YESNOMESW_Init"};
    Off YESNOMESW_Open{"YESNOMESW_Open"};
    Off YESNOMESW_Close{"YESNOMESW_Close"};
    Off YESNOMESW_GetInfo{"YESNOMESW_GetInfo"};
    Off YESNOMESW_IsEnd{"YESNOMESW_IsEnd"};
    Off YESNOMESW_Reset{"YESNOMESW_Reset"};
};
