// The rows of the action resolution: its entry and the weapon, item, defend, charge-up, swap, escape and no-action branches: their functions (each named once; the offsets the
// images know are entered in game/sento/sento_offsets.h), module data, tables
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
    // code, and a jump table, a word per code 0-66 holding the address of
    // one of the family's handler labels below (numbered 1-56).
    // The ailment codes of the pending bits are the added effects' tables
    // (SK_EffectInflictCode, SK_EffectCureCode), which the item branch reads
    // too.
    Off ItemEffectChanceTbl{"item added-effect chance table"};
    Off ItemEffectHandlerTbl{"item added-effect handler table"};
    // The item family's handler labels, each the place of its code in the
    // image.
    Off ItemEffect_Handler1{"SK_ActionKeisan item added-effect handler 1"};
    Off ItemEffect_Handler2{"SK_ActionKeisan item added-effect handler 2"};
    Off ItemEffect_Handler3{"SK_ActionKeisan item added-effect handler 3"};
    Off ItemEffect_Handler4{"SK_ActionKeisan item added-effect handler 4"};
    Off ItemEffect_Handler5{"SK_ActionKeisan item added-effect handler 5"};
    Off ItemEffect_Handler6{"SK_ActionKeisan item added-effect handler 6"};
    Off ItemEffect_Handler7{"SK_ActionKeisan item added-effect handler 7"};
    Off ItemEffect_Handler8{"SK_ActionKeisan item added-effect handler 8"};
    Off ItemEffect_Handler9{"SK_ActionKeisan item added-effect handler 9"};
    Off ItemEffect_Handler10{"SK_ActionKeisan item added-effect handler 10"};
    Off ItemEffect_Handler11{"SK_ActionKeisan item added-effect handler 11"};
    Off ItemEffect_Handler12{"SK_ActionKeisan item added-effect handler 12"};
    Off ItemEffect_Handler13{"SK_ActionKeisan item added-effect handler 13"};
    Off ItemEffect_Handler14{"SK_ActionKeisan item added-effect handler 14"};
    Off ItemEffect_Handler15{"SK_ActionKeisan item added-effect handler 15"};
    Off ItemEffect_Handler16{"SK_ActionKeisan item added-effect handler 16"};
    Off ItemEffect_Handler17{"SK_ActionKeisan item added-effect handler 17"};
    Off ItemEffect_Handler18{"SK_ActionKeisan item added-effect handler 18"};
    Off ItemEffect_Handler19{"SK_ActionKeisan item added-effect handler 19"};
    Off ItemEffect_Handler20{"SK_ActionKeisan item added-effect handler 20"};
    Off ItemEffect_Handler21{"SK_ActionKeisan item added-effect handler 21"};
    Off ItemEffect_Handler22{"SK_ActionKeisan item added-effect handler 22"};
    Off ItemEffect_Handler23{"SK_ActionKeisan item added-effect handler 23"};
    Off ItemEffect_Handler24{"SK_ActionKeisan item added-effect handler 24"};
    Off ItemEffect_Handler25{"SK_ActionKeisan item added-effect handler 25"};
    Off ItemEffect_Handler26{"SK_ActionKeisan item added-effect handler 26"};
    Off ItemEffect_Handler27{"SK_ActionKeisan item added-effect handler 27"};
    Off ItemEffect_Handler28{"SK_ActionKeisan item added-effect handler 28"};
    Off ItemEffect_Handler29{"SK_ActionKeisan item added-effect handler 29"};
    Off ItemEffect_Handler30{"SK_ActionKeisan item added-effect handler 30"};
    Off ItemEffect_Handler31{"SK_ActionKeisan item added-effect handler 31"};
    Off ItemEffect_Handler32{"SK_ActionKeisan item added-effect handler 32"};
    Off ItemEffect_Handler33{"SK_ActionKeisan item added-effect handler 33"};
    Off ItemEffect_Handler34{"SK_ActionKeisan item added-effect handler 34"};
    Off ItemEffect_Handler35{"SK_ActionKeisan item added-effect handler 35"};
    Off ItemEffect_Handler36{"SK_ActionKeisan item added-effect handler 36"};
    Off ItemEffect_Handler37{"SK_ActionKeisan item added-effect handler 37"};
    Off ItemEffect_Handler38{"SK_ActionKeisan item added-effect handler 38"};
    Off ItemEffect_Handler39{"SK_ActionKeisan item added-effect handler 39"};
    Off ItemEffect_Handler40{"SK_ActionKeisan item added-effect handler 40"};
    Off ItemEffect_Handler41{"SK_ActionKeisan item added-effect handler 41"};
    Off ItemEffect_Handler42{"SK_ActionKeisan item added-effect handler 42"};
    Off ItemEffect_Handler43{"SK_ActionKeisan item added-effect handler 43"};
    Off ItemEffect_Handler44{"SK_ActionKeisan item added-effect handler 44"};
    Off ItemEffect_Handler45{"SK_ActionKeisan item added-effect handler 45"};
    Off ItemEffect_Handler46{"SK_ActionKeisan item added-effect handler 46"};
    Off ItemEffect_Handler47{"SK_ActionKeisan item added-effect handler 47"};
    Off ItemEffect_Handler48{"SK_ActionKeisan item added-effect handler 48"};
    Off ItemEffect_Handler49{"SK_ActionKeisan item added-effect handler 49"};
    Off ItemEffect_Handler50{"SK_ActionKeisan item added-effect handler 50"};
    Off ItemEffect_Handler51{"SK_ActionKeisan item added-effect handler 51"};
    Off ItemEffect_Handler52{"SK_ActionKeisan item added-effect handler 52"};
    Off ItemEffect_Handler53{"SK_ActionKeisan item added-effect handler 53"};
    Off ItemEffect_Handler54{"SK_ActionKeisan item added-effect handler 54"};
    Off ItemEffect_Handler55{"SK_ActionKeisan item added-effect handler 55"};
    Off ItemEffect_Handler56{"SK_ActionKeisan item added-effect handler 56"};
};

// The item family's handler labels in the order of their numbers: entry k
// is the label of handler k + 1.
inline constexpr const Off CalcActionRows::* const ITEM_EFFECT_CASES[] = {
    &CalcActionRows::ItemEffect_Handler1, &CalcActionRows::ItemEffect_Handler2, &CalcActionRows::ItemEffect_Handler3,
    &CalcActionRows::ItemEffect_Handler4, &CalcActionRows::ItemEffect_Handler5, &CalcActionRows::ItemEffect_Handler6,
    &CalcActionRows::ItemEffect_Handler7, &CalcActionRows::ItemEffect_Handler8, &CalcActionRows::ItemEffect_Handler9,
    &CalcActionRows::ItemEffect_Handler10, &CalcActionRows::ItemEffect_Handler11,
    &CalcActionRows::ItemEffect_Handler12, &CalcActionRows::ItemEffect_Handler13,
    &CalcActionRows::ItemEffect_Handler14, &CalcActionRows::ItemEffect_Handler15,
    &CalcActionRows::ItemEffect_Handler16, &CalcActionRows::ItemEffect_Handler17,
    &CalcActionRows::ItemEffect_Handler18, &CalcActionRows::ItemEffect_Handler19,
    &CalcActionRows::ItemEffect_Handler20, &CalcActionRows::ItemEffect_Handler21,
    &CalcActionRows::ItemEffect_Handler22, &CalcActionRows::ItemEffect_Handler23,
    &CalcActionRows::ItemEffect_Handler24, &CalcActionRows::ItemEffect_Handler25,
    &CalcActionRows::ItemEffect_Handler26, &CalcActionRows::ItemEffect_Handler27,
    &CalcActionRows::ItemEffect_Handler28, &CalcActionRows::ItemEffect_Handler29,
    &CalcActionRows::ItemEffect_Handler30, &CalcActionRows::ItemEffect_Handler31,
    &CalcActionRows::ItemEffect_Handler32, &CalcActionRows::ItemEffect_Handler33,
    &CalcActionRows::ItemEffect_Handler34, &CalcActionRows::ItemEffect_Handler35,
    &CalcActionRows::ItemEffect_Handler36, &CalcActionRows::ItemEffect_Handler37,
    &CalcActionRows::ItemEffect_Handler38, &CalcActionRows::ItemEffect_Handler39,
    &CalcActionRows::ItemEffect_Handler40, &CalcActionRows::ItemEffect_Handler41,
    &CalcActionRows::ItemEffect_Handler42, &CalcActionRows::ItemEffect_Handler43,
    &CalcActionRows::ItemEffect_Handler44, &CalcActionRows::ItemEffect_Handler45,
    &CalcActionRows::ItemEffect_Handler46, &CalcActionRows::ItemEffect_Handler47,
    &CalcActionRows::ItemEffect_Handler48, &CalcActionRows::ItemEffect_Handler49,
    &CalcActionRows::ItemEffect_Handler50, &CalcActionRows::ItemEffect_Handler51,
    &CalcActionRows::ItemEffect_Handler52, &CalcActionRows::ItemEffect_Handler53,
    &CalcActionRows::ItemEffect_Handler54, &CalcActionRows::ItemEffect_Handler55,
    &CalcActionRows::ItemEffect_Handler56
};
