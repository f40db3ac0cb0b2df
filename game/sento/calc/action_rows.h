// The rows of the action resolution: its entry and the weapon, item, defend, charge-up, swap, escape and no-action branches: their functions (each named once; the offsets the
// images know are entered in game/dlls/dll_offsets.h), module data, tables
// and call words.
#pragma once
#include "game/guest.h"

struct CalcActionRows {
    Off SK_ActionKeisan{"SK_ActionKeisan"};
    // The item branch's amount tables, by item number: HP (u16, items
    // 852-857 at n - 852), revive HP (u16, items 858-860, also at n - 852),
    // gauge (u8, items 872-874 at n - 872), TP (u16, items 880-882 at
    // n - 880).
    Off ItemHpTbl{"item HP amount table"};
    Off ItemReviveTbl{"item revive HP table"};
    Off ItemChargeTbl{"item gauge amount table"};
    Off ItemTpTbl{"item TP amount table"};
    // The item family of added effects: u8 chance in percent per effect
    // code, and u8 per code 0-66 naming the handler it runs (1-56, 0 none).
    // The ailment codes of the pending bits are the added effects' tables
    // (SK_EffectInflictCode, SK_EffectCureCode), which the item branch reads
    // too.
    Off ItemEffectChanceTbl{"item added-effect chance table"};
    Off ItemEffectHandlerTbl{"item added-effect handler table"};
};
