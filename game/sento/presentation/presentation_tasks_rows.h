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

    // The manager's task handles, turn record and swap record are the
    // manager's rows.

    // The battle main flow's battle result query: () -> s8 1 won, 2 lost,
    // 3 the third ending.
    Off Sento_GetSentoKekka{"Sento_GetSentoKekka"};
    // The message text of the fatal stop on a battle result other than
    // 1, 2 or 3 at the battle's end.
    Off SemSentoEndKekkaMessage{"battle-end result message"};
};
