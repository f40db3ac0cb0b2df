// The rows of the placement file save choice: its panels and the editor
// routines of its unentered steps.
#pragma once
#include "game/guest.h"

struct HaichiSaveChoiceRows {
    Off savepanel{"save choice panel"};          // EditPanel: value 1 write, 2 do not write
    Off savepanel2{"second save choice panel"};  // EditPanel of the step no step enters
    Off haichinop{"haichinop"};
    Off mcaccessendchk{"mcaccessendchk"};
};
