// The rows of the presentation data load tasks: its functions (their offsets
// in game/sento/sento_offsets.h), its module data, tables and call words.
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

    // Each kind's task record (u32, 0 while no task of the kind runs).
    Off SesBattleStartLoadTask{"SesBattleStartLoadTask"};
    Off SesKotaiLoadTask{"SesKotaiLoadTask"};
    Off SesEnshutsuSaiseLoadTask{"SesEnshutsuSaiseLoadTask"};
    Off SesWinningLoadTask{"SesWinningLoadTask"};
    // The battle-start load's two special model records (shared with the
    // load task), 4 bytes each: {u16 +0 file (0xFFFF none), u8 +2, u8 +3
    // unit (0xFF none)}.
    Off SesSpecialModelRec{"SesSpecialModelRec"};
};
