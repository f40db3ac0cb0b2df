// The rows of the unit models: its functions (no offsets known), its statics
// and tables.
#pragma once
#include "game/guest.h"

struct PlaybackUnitModelRows {
    Off SES_MakeUnitModel{"SES_MakeUnitModel"};
    Off SES_AddUnitPartsModel{"SES_AddUnitPartsModel"};
    Off SES_AddEnemyPartsModel{"SES_AddEnemyPartsModel"};
};
