// The rows of the result sequence's battle windows, damage numbers,
// messages, status cures, placement, turning, fades, blur, shake and unit
// restore: its statics, tables and jump-table labels (no offsets known).
#pragma once
#include "game/guest.h"

struct SequenceResultDisplayRows {
    // The cure motion kind (u16[2]: a standard model, an enemy of model
    // class 2).
    Off SesCureMotionTbl{"SesCureMotionTbl"};
    // u8: 1 = the result steps turn the acting unit toward its attacker.
    Off SesTurnEnable{"SesTurnEnable"};
    // The points a unit turns toward when it is hit: 40-byte rows by the
    // attacking unit, each five {f32 x, f32 z} entries by the side index of
    // the turning unit (its unit number, minus 6 for an enemy).
    Off SesTurnAimTbl{"SesTurnAimTbl"};
    // Per unit (u32[11]): the model slot of the unit's third model, which
    // the unit restore moves to the unit.
    Off SesUnitExtModelTbl{"SesUnitExtModelTbl"};
};
