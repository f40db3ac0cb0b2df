// The rows of the weapon kind tables: its functions (no offsets known), its
// statics and tables.
#pragma once
#include "game/guest.h"

struct PlaybackWeaponKindRows {
    Off SES_WeaponKindCheck{"SES_WeaponKindCheck"};
    Off SES_GetWeaponMotionNo{"SES_GetWeaponMotionNo"};
};
