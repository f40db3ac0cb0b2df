// The rows of the boss scripts, the weighted command-class choice, the
// charge support patterns and the charge state test: their functions and
// labels (each named once; the offsets the images know are entered in
// game/sento/sento_offsets.h), module data, tables and call words.
#pragma once
#include "game/guest.h"

struct AiPatternRows {
    Off BLGF_LogicBossScript{"BLGF_LogicBossScript"};
    Off BLGF_LogicBoss_EnemyToBoss{"BLGF_LogicBoss_EnemyToBoss"};
    Off BLGF_LogicBossSearchLabel{"BLGF_LogicBossSearchLabel"};
    Off BLGF_LogicWeightedSelect{"BLGF_LogicWeightedSelect"};
    Off BLGF_LogicChargeHealSelf{"BLGF_LogicChargeHealSelf"};
    Off BLGF_SelectSupportCharge{"BLGF_SelectSupportCharge"};
    Off BLGF_LogicChargeHealAlly{"BLGF_LogicChargeHealAlly"};
    Off BLGF_LogicSpendChargeAtLowHp{"BLGF_LogicSpendChargeAtLowHp"};
    Off BLGF_QueryChargeGrantState{"BLGF_QueryChargeGrantState"};

    // The boss scripts' data. The boss table: s16 enemy pilot record
    // indices, ended by the first negative one; an entry's position is its
    // boss number (a pilot may have several, one per phase).
    Off BlgfBossTbl{"boss table"};
    // u32 script addresses by boss number.
    Off BlgfBossScriptTbl{"boss-script table"};
    // The interrupt tables, one 4-byte row per condition number: the mode
    // (u8 at +1 of the row: 0 or 1, anything else never fires), the
    // technique whose target test defines a mode-0 or a mode-1 condition
    // (u16 at +0), and the command an interrupt decides (u8 +0 kind,
    // u16 +2 id).
    Off BlgfBossIntrModeTbl{"boss interrupt mode table"};
    Off BlgfBossIntrTest0Tbl{"boss interrupt test table 0"};
    Off BlgfBossIntrTest1Tbl{"boss interrupt test table 1"};
    Off BlgfBossIntrCommandTbl{"boss interrupt command table"};

    // The weighted choice's data. The weight table: a row of four s8 class
    // weights per behaviour byte (BlgfLogicData +71).
    Off BlgfWeightTbl{"weight table"};
    // Four routine addresses, the routine of command class 0-3, each
    // called as (E, C) -> 1 when it decided the command.
    Off BlgfClassRoutineTbl{"class-routine table"};
    // Eight label words by behaviour byte 0-7, each one of the four
    // fallbacks below.
    Off BlgfFallbackTbl{"fallback table"};
    // The fallbacks' labels: BLGF_LogicWeaponCharge1 and then, when it
    // declines, BLGF_LogicWeaponCharge0; BLGF_LogicWeaponCharge0 alone;
    // BLGF_LogicWeaponCharge1 alone; BLGF_LogicRandomSelect3.
    Off BLGF_LogicWeightedSelect_fallback0{"BLGF_LogicWeightedSelect fallback 0"};
    Off BLGF_LogicWeightedSelect_fallback1{"BLGF_LogicWeightedSelect fallback 1"};
    Off BLGF_LogicWeightedSelect_fallback2{"BLGF_LogicWeightedSelect fallback 2"};
    Off BLGF_LogicWeightedSelect_fallback3{"BLGF_LogicWeightedSelect fallback 3"};

    // The states the state-giving charge attacks give: 8-byte rows
    // {s32 +0 effect kind, u32 +4 state bits}, ended by the kind -1.
    Off ChargeGrantStateTable{"ChargeGrantStateTable"};
};
