// The rows of the values derived after the initial-data load: its module data, tables, labels and call
// words.
#pragma once
#include "game/guest.h"

struct TitleDerivedValuesRows {
    // (The party-unit routines over a character's unit record are the
    // image's copy of the map modules', UnitStatusRows.)
    // The mounting-kind switch of an enemy equipment entry: its table (six
    // label words, by mounting kind) and its cases in the order the code
    // holds them.
    Off GLB_SetEnemyUnitSobiIchi_table{"GLB_SetEnemyUnitSobiIchi jump table"};
    Off GLB_SetEnemyUnitSobiIchi_88{"GLB_SetEnemyUnitSobiIchi+0x88"};
    Off GLB_SetEnemyUnitSobiIchi_98{"GLB_SetEnemyUnitSobiIchi+0x98"};
    Off GLB_SetEnemyUnitSobiIchi_A8{"GLB_SetEnemyUnitSobiIchi+0xA8"};
    Off GLB_SetEnemyUnitSobiIchi_B8{"GLB_SetEnemyUnitSobiIchi+0xB8"};
    Off GLB_SetEnemyUnitSobiIchi_120{"GLB_SetEnemyUnitSobiIchi+0x120"};
    Off GLB_SetEnemyUnitSobiIchi_130{"GLB_SetEnemyUnitSobiIchi+0x130"};
    // The icon-kind switches: one table per item class (usable items by
    // item kind 0-7, pieces by mounting kind 0-5, parts by part kind 0-12)
    // and the seventeen cases in the order the code holds them.
    Off GLB_SetItemIconKind_use_table{"GLB_SetItemIconKind usable-item jump table"};
    Off GLB_SetItemIconKind_piece_table{"GLB_SetItemIconKind piece jump table"};
    Off GLB_SetItemIconKind_part_table{"GLB_SetItemIconKind part jump table"};
    Off GLB_SetItemIconKind_8C{"GLB_SetItemIconKind+0x8C"};
    Off GLB_SetItemIconKind_A4{"GLB_SetItemIconKind+0xA4"};
    Off GLB_SetItemIconKind_BC{"GLB_SetItemIconKind+0xBC"};
    Off GLB_SetItemIconKind_110{"GLB_SetItemIconKind+0x110"};
    Off GLB_SetItemIconKind_1A8{"GLB_SetItemIconKind+0x1A8"};
    Off GLB_SetItemIconKind_1C0{"GLB_SetItemIconKind+0x1C0"};
    Off GLB_SetItemIconKind_1D8{"GLB_SetItemIconKind+0x1D8"};
    Off GLB_SetItemIconKind_25C{"GLB_SetItemIconKind+0x25C"};
    Off GLB_SetItemIconKind_274{"GLB_SetItemIconKind+0x274"};
    Off GLB_SetItemIconKind_2E0{"GLB_SetItemIconKind+0x2E0"};
    Off GLB_SetItemIconKind_338{"GLB_SetItemIconKind+0x338"};
    Off GLB_SetItemIconKind_350{"GLB_SetItemIconKind+0x350"};
    Off GLB_SetItemIconKind_368{"GLB_SetItemIconKind+0x368"};
    Off GLB_SetItemIconKind_380{"GLB_SetItemIconKind+0x380"};
    Off GLB_SetItemIconKind_398{"GLB_SetItemIconKind+0x398"};
    Off GLB_SetItemIconKind_3B0{"GLB_SetItemIconKind+0x3B0"};
    Off GLB_SetItemIconKind_3C8{"GLB_SetItemIconKind+0x3C8"};
};
