// The rows of the opening, command and winning presentation data: its
// functions (their offsets in game/dlls/dll_offsets.h), its module data,
// tables and call words.
#pragma once
#include "game/guest.h"

struct PresentDataRows {
    Off SES_OpeningEnshutsuDataMake{"SES_OpeningEnshutsuDataMake"};
    Off SES_CommandEnshutsuDataMake{"SES_CommandEnshutsuDataMake"};
    Off SES_WinningEnshutsuDataMake{"SES_WinningEnshutsuDataMake"};
};
