// The rows of the battle queries: its module data, tables and call words (no
// offsets known).
#pragma once
#include "game/guest.h"

struct SflowQueryRows {
    // s8[5]: the action code planned for each enemy slot (units 6-10) this
    // turn, written by the turn's enemy-AI step.
    Off enemy_action{"enemy action table"};
    // s32[6]: the charge-attack kind codes that shoot, ended by -1.
    Off shooting_kinds{"shooting kind list"};
    // u8[10]: the part slot of the Vrek record each part index of
    // Sento_GetTokushu reads (one slot each).
    Off tokushu_slots{"Sento_GetTokushu part slot table"};
    // The formats of Sento_GetTokushu's two stops (the unit number, the
    // part index).
    Off tokushu_unit_text{"Sento_GetTokushu unit error text"};
    Off tokushu_part_text{"Sento_GetTokushu part index error text"};
};
