// The rows of the choice window, which the sub-menu and title images carry:
// its functions (no offsets known).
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
};
