// The rows of the battle-start presentation data load task with the battle
// models' set-up, the common assets and the special enemy animations: its
// functions (no offsets known), its statics and tables.
#pragma once
#include "game/guest.h"

struct PlaybackStartLoadRows {
    Off SES_BattleStartDataLoadTask{"SES_BattleStartDataLoadTask"};
};
