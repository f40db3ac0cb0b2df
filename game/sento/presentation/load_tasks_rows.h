// The rows of the presentation data load tasks: its functions (their offsets
// in game/dlls/dll_offsets.h), its module data, tables and call words.
#pragma once
#include "game/guest.h"

struct PresentLoadRows {
    Off SES_BattleStartDataLoadTaskStart{"SES_BattleStartDataLoadTaskStart"};
    Off SES_BattleStartDataLoadEndCheck{"SES_BattleStartDataLoadEndCheck"};
    Off SES_BattleStartDataLoadTaskEnd{"SES_BattleStartDataLoadTaskEnd"};
    Off SES_KotaiDataLoadTaskStart{"SES_KotaiDataLoadTaskStart"};
    Off SES_KotaiDataLoadEndCheck{"SES_KotaiDataLoadEndCheck"};
    Off SES_KotaiDataLoadTaskEnd{"SES_KotaiDataLoadTaskEnd"};
    Off SES_EnshutsuSaiseDataLoadTaskStart{"SES_EnshutsuSaiseDataLoadTaskStart"};
    Off SES_EnshutsuSaiseDataLoadEndCheck{"SES_EnshutsuSaiseDataLoadEndCheck"};
    Off SES_EnshutsuSaiseDataLoadTaskEnd{"SES_EnshutsuSaiseDataLoadTaskEnd"};
    Off SES_WinningDataLoadTaskStart{"SES_WinningDataLoadTaskStart"};
    Off SES_WinningDataLoadEndCheck{"SES_WinningDataLoadEndCheck"};
    Off SES_WinningDataLoadTaskEnd{"SES_WinningDataLoadTaskEnd"};
};
