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

    // (shared with the manager) u32: the manager task's record, 0 while no
    // manager task is registered; the tasks reach the manager's work
    // (SemMainWork, its play state at +2) through it.
    Off SemMainTaskHandle{"manager-task handle"};
    // (shared with the manager) u32: the running presentation task's
    // record, 0 when none runs.
    Off SemPresentTaskHandle{"presentation-task handle"};
    // (shared with the manager) 2 bytes: u8 +0 1 when item 0's playback data
    // is being loaded, u8 +1 the turn's playback item count.
    Off SemTurnKodoInfo{"SemTurnKodoInfo"};
    // (shared with the manager) 3 bytes: u8 +0 swap state (0 none,
    // 1 requested, 2 playing, 3 played), u8 +1 front-line unit, u8 +2 escort
    // unit (255 none).
    Off SemCharaChangeRec{"SemCharaChangeRec"};

    // The battle main flow's battle result query: () -> s8 1 won, 2 lost,
    // 3 the third ending.
    Off Sento_GetSentoKekka{"Sento_GetSentoKekka"};
    // The message text of the fatal stop on a battle result other than
    // 1, 2 or 3 at the battle's end.
    Off SemSentoEndKekkaMessage{"battle-end result message"};
};
