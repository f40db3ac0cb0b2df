// The rows of the charge script's effect, camera, sound and damage display
// commands and the effect points of a unit's parts: its functions (no
// offsets known), its statics and tables.
#pragma once
#include "game/guest.h"

struct SequenceChargeEffectRows {
    Off SES_RgstPartsEffect{"SES_RgstPartsEffect"};
};
