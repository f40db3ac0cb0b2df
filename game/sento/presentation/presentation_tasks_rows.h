// The rows of the opening, command-input, turn playback and battle-end
// presentation tasks: its functions (no offsets known), its statics and
// tables.
#pragma once
#include "game/guest.h"

struct PresentTaskRows {
    Off SEM_OpeningEnshutsuTask{"SEM_OpeningEnshutsuTask"};
    Off SEM_CommandEnshutsuTask{"SEM_CommandEnshutsuTask"};
    Off SEM_TurnKodoEnshutsuTask{"SEM_TurnKodoEnshutsuTask"};
    Off SEM_SentoEndEnshutsuTask{"SEM_SentoEndEnshutsuTask"};
};
