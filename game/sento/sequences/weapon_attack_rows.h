// The rows of the weapon attack sequence: its functions (no offsets known),
// its statics and tables.
#pragma once
#include "game/guest.h"

struct SequenceWeaponRows {
    Off SES_PlayWeaponAttackSeq{"SES_PlayWeaponAttackSeq"};
};
