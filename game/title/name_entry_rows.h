// The rows of the hero name entry task: the name keyboard's functions, which
// the title image carries as its own build, and the pad text of the name.
#pragma once
#include "game/guest.h"

struct TitleNameEntryRows {
    // The name keyboard.
    Off INPUTNAME_Init{"INPUTNAME_Init"};
    Off INPUTNAME_Open{"INPUTNAME_Open"};
    Off INPUTNAME_SuspendON{"INPUTNAME_SuspendON"};
    Off INPUTNAME_SuspendOFF{"INPUTNAME_SuspendOFF"};
    Off INPUTNAME_Close{"INPUTNAME_Close"};
    Off INPUTNAME_IsEnd{"INPUTNAME_IsEnd"};
    Off INPUTNAME_GetInfo{"INPUTNAME_GetInfo"};
    Off INPUTNAME_GetName{"INPUTNAME_GetName"};
    // A text whose first byte is the keyboard's pad byte: the name's
    // trailing pad bytes are cut off.
    Off InputCharaNamePad{"name entry pad text"};
};
