// The rows of the charge script's effect, camera, sound and damage display
// commands and the effect points of a unit's parts: its functions (no
// offsets known), its statics and tables.
#pragma once
#include "game/guest.h"

struct SequenceChargeEffectRows {
    Off SES_RgstPartsEffect{"SES_RgstPartsEffect"};
    // The effect points of the extra parts: 2-byte rows by part item - 351
    // (u8 +0 the number of points, +1 unused).
    Off SesPartsFxTbl{"SesPartsFxTbl"};
    // The effect points of the body parts: 2-byte rows by body part item
    // (u8 +0 the number of points, u8 +1 the points left out while a part
    // 363-371 is fitted, bit i for point i).
    Off SesBodyFxTbl{"SesBodyFxTbl"};
    // The charge display rows: 14 bytes by charge number (u8 +0 1 = refresh
    // the unit's status windows too, u8 +1 unused, u16[6] +2 the display
    // kinds shown one after the other).
    Off ChargeDispTbl{"charge display table"};
    // Two per-unit bytes (u8[11]) the damage display clears: the first when
    // it adds status bit 2, the second when it adds status bit 23.
    Off SesStatusBit2Clear{"per-unit byte cleared by an added status bit 2"};
    Off SesStatusBit23Clear{"per-unit byte cleared by an added status bit 23"};
};
