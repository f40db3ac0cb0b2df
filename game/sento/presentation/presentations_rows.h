// The rows of the opening, command and winning presentation data: its
// functions (their offsets in game/sento/sento_offsets.h), its module data,
// tables and call words.
#pragma once
#include "game/guest.h"

struct PresentDataRows {
    Off SES_OpeningEnshutsuDataMake{"SES_OpeningEnshutsuDataMake"};
    Off SES_CommandEnshutsuDataMake{"SES_CommandEnshutsuDataMake"};
    Off SES_WinningEnshutsuDataMake{"SES_WinningEnshutsuDataMake"};

    // Per unit (u8[11]): 0 when the unit takes part in the battle's
    // opening, 1 when not.
    Off SesUnitInactive{"SesUnitInactive"};
    // Per unit (u8[11]): the turn's flag, cleared by each command phase.
    Off SesUnitTurnFlag{"SesUnitTurnFlag"};
    // u8: 1 once the command presentation is made.
    Off SesCommandFlag{"SesCommandFlag"};
    // u8 each: cleared when the command presentation is made.
    Off SesTurnFlagA{"SesTurnFlagA"};
    Off SesTurnFlagB{"SesTurnFlagB"};
};
