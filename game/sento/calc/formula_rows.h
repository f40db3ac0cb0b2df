// The rows of the turn order, the weapon types, the hit roll, the turn
// set-up, the nullification checks and the formulas: their functions (each
// named once; the offsets the images know are entered in
// game/sento/sento_offsets.h), module data, tables and call words.
#pragma once
#include "game/guest.h"

struct CalcFormulaRows {
    Off SK_TurnUserMake{"SK_TurnUserMake"};
    Off SK_WeaponTypeSet{"SK_WeaponTypeSet"};
    Off SK_ChargeTypeCheck{"SK_ChargeTypeCheck"};
    Off SK_GetCancelEnemy{"SK_GetCancelEnemy"};
    Off SK_GetChargeEnemy{"SK_GetChargeEnemy"};
    Off SK_KogekiKeisan{"SK_KogekiKeisan"};
    Off SK_DamageHosei{"SK_DamageHosei"};
    Off SK_ShagekiWeaponCheck{"SK_ShagekiWeaponCheck"};
    Off SK_KekkaInit{"SK_KekkaInit"};
    Off SK_SentoEndCheck{"SK_SentoEndCheck"};
    Off SK_JyotaiFlagMake{"SK_JyotaiFlagMake"};
    Off SK_MukoCheck1{"SK_MukoCheck1"};
    Off SK_MukoCheck2{"SK_MukoCheck2"};
    Off SK_MukoCheck4{"SK_MukoCheck4"};
    Off SK_MukoCheck8{"SK_MukoCheck8"};
    Off SK_WeaponJyotaiKeisan{"SK_WeaponJyotaiKeisan"};
    Off SK_TechKoukaKeisan{"SK_TechKoukaKeisan"};
    Off SK_TechJyotaiKeisan{"SK_TechJyotaiKeisan"};
    Off SK_ChargeJyotaiKeisan{"SK_ChargeJyotaiKeisan"};
    Off SK_ChargeKogekiKeisan{"SK_ChargeKogekiKeisan"};
    // The calculation's data kept between the actions of a turn: the
    // enemies whose command a special state cancelled and whose gauge a
    // gauge technique raised (bit u - 6 each), the defend bytes by unit,
    // the cover bytes by side, the counter-attack weapons by unit, the
    // barrier bits by side; the turn's result tables (8 main records, 8
    // rows of 8 follow-up records) and the follow-up counts (u8[8]).
    Off SK_CancelEnemy{"SK_CancelEnemy"};
    Off SK_ChargeEnemy{"SK_ChargeEnemy"};
    Off SK_BogyoFlag{"SK_BogyoFlag"};
    Off SK_KabauFlag{"SK_KabauFlag"};
    Off SK_CounterWeapon{"SK_CounterWeapon"};
    Off SK_JinKoukaFlag{"SK_JinKoukaFlag"};
    Off SentoKekkaTbl{"SentoKekkaTbl"};
    Off SentoHangekiKekkaTbl{"SentoHangekiKekkaTbl"};
    Off SentoHangekiCnt{"SentoHangekiCnt"};
    // The overlay's data tables of the turn order: the base charge attack
    // of each variant id (u8 by id - 49, ids 49 up), the five first-strike
    // charge ids and the eight early charge ids (u16 each).
    Off SK_ChargeBaseTbl{"charge base-id table"};
    Off SK_FirstStrikeTbl{"first-strike charge list"};
    Off SK_EarlyTbl{"early charge list"};
    // The dispatch tables of the formulas: the jump tables of the compiled
    // switches, a word per index holding the address of the case label it
    // selects (the labels below, numbered as the rules are).
    //   weapon type rules by mounting position 0-5 (rules 1-6);
    Off SK_WeaponTypeRuleTbl{"SK_WeaponTypeSet position table"};
    //   weapon added-ailment rules by ailment kind 1-10 at kind - 1 (rules
    //   1-8), and the ailment bits each kind asks for (u32 by kind - 1);
    Off SK_WeaponJyotaiRuleTbl{"SK_WeaponJyotaiKeisan kind table"};
    Off SK_WeaponJyotaiBitTbl{"weapon ailment bit table"};
    //   technique damage formulas by amount kind 0-22 (formulas 1-17) and
    //   technique status rules by status kind 0-13 (rules 1-13);
    Off SK_TechKoukaTbl{"SK_TechKoukaKeisan amount table"};
    Off SK_TechJyotaiTbl{"SK_TechJyotaiKeisan status table"};
    //   charge applicability rules by kind 0-4 (rules 1-4) and charge
    //   damage entries by charge kind 0-15 (entries 1-4).
    Off SK_ChargeJyotaiTbl{"SK_ChargeJyotaiKeisan applicability table"};
    Off SK_ChargeDamageTbl{"SK_ChargeKogekiKeisan damage table"};
    // The case labels of the dispatch tables above, each the place of its
    // case's code in the image: a table word is the address of one of
    // them. The weapon type rules 1-6, the weapon added-ailment rules 1-8,
    // the technique damage formulas 1-17 and status rules 1-13, the charge
    // applicability rules 1-4 and the charge damage entries 1-4.
    Off SK_WeaponTypeSet_Rule1{"SK_WeaponTypeSet rule 1"};
    Off SK_WeaponTypeSet_Rule2{"SK_WeaponTypeSet rule 2"};
    Off SK_WeaponTypeSet_Rule3{"SK_WeaponTypeSet rule 3"};
    Off SK_WeaponTypeSet_Rule4{"SK_WeaponTypeSet rule 4"};
    Off SK_WeaponTypeSet_Rule5{"SK_WeaponTypeSet rule 5"};
    Off SK_WeaponTypeSet_Rule6{"SK_WeaponTypeSet rule 6"};
    Off SK_WeaponJyotaiKeisan_Rule1{"SK_WeaponJyotaiKeisan rule 1"};
    Off SK_WeaponJyotaiKeisan_Rule2{"SK_WeaponJyotaiKeisan rule 2"};
    Off SK_WeaponJyotaiKeisan_Rule3{"SK_WeaponJyotaiKeisan rule 3"};
    Off SK_WeaponJyotaiKeisan_Rule4{"SK_WeaponJyotaiKeisan rule 4"};
    Off SK_WeaponJyotaiKeisan_Rule5{"SK_WeaponJyotaiKeisan rule 5"};
    Off SK_WeaponJyotaiKeisan_Rule6{"SK_WeaponJyotaiKeisan rule 6"};
    Off SK_WeaponJyotaiKeisan_Rule7{"SK_WeaponJyotaiKeisan rule 7"};
    Off SK_WeaponJyotaiKeisan_Rule8{"SK_WeaponJyotaiKeisan rule 8"};
    Off SK_TechKoukaKeisan_Formula1{"SK_TechKoukaKeisan formula 1"};
    Off SK_TechKoukaKeisan_Formula2{"SK_TechKoukaKeisan formula 2"};
    Off SK_TechKoukaKeisan_Formula3{"SK_TechKoukaKeisan formula 3"};
    Off SK_TechKoukaKeisan_Formula4{"SK_TechKoukaKeisan formula 4"};
    Off SK_TechKoukaKeisan_Formula5{"SK_TechKoukaKeisan formula 5"};
    Off SK_TechKoukaKeisan_Formula6{"SK_TechKoukaKeisan formula 6"};
    Off SK_TechKoukaKeisan_Formula7{"SK_TechKoukaKeisan formula 7"};
    Off SK_TechKoukaKeisan_Formula8{"SK_TechKoukaKeisan formula 8"};
    Off SK_TechKoukaKeisan_Formula9{"SK_TechKoukaKeisan formula 9"};
    Off SK_TechKoukaKeisan_Formula10{"SK_TechKoukaKeisan formula 10"};
    Off SK_TechKoukaKeisan_Formula11{"SK_TechKoukaKeisan formula 11"};
    Off SK_TechKoukaKeisan_Formula12{"SK_TechKoukaKeisan formula 12"};
    Off SK_TechKoukaKeisan_Formula13{"SK_TechKoukaKeisan formula 13"};
    Off SK_TechKoukaKeisan_Formula14{"SK_TechKoukaKeisan formula 14"};
    Off SK_TechKoukaKeisan_Formula15{"SK_TechKoukaKeisan formula 15"};
    Off SK_TechKoukaKeisan_Formula16{"SK_TechKoukaKeisan formula 16"};
    Off SK_TechKoukaKeisan_Formula17{"SK_TechKoukaKeisan formula 17"};
    Off SK_TechJyotaiKeisan_Rule1{"SK_TechJyotaiKeisan rule 1"};
    Off SK_TechJyotaiKeisan_Rule2{"SK_TechJyotaiKeisan rule 2"};
    Off SK_TechJyotaiKeisan_Rule3{"SK_TechJyotaiKeisan rule 3"};
    Off SK_TechJyotaiKeisan_Rule4{"SK_TechJyotaiKeisan rule 4"};
    Off SK_TechJyotaiKeisan_Rule5{"SK_TechJyotaiKeisan rule 5"};
    Off SK_TechJyotaiKeisan_Rule6{"SK_TechJyotaiKeisan rule 6"};
    Off SK_TechJyotaiKeisan_Rule7{"SK_TechJyotaiKeisan rule 7"};
    Off SK_TechJyotaiKeisan_Rule8{"SK_TechJyotaiKeisan rule 8"};
    Off SK_TechJyotaiKeisan_Rule9{"SK_TechJyotaiKeisan rule 9"};
    Off SK_TechJyotaiKeisan_Rule10{"SK_TechJyotaiKeisan rule 10"};
    Off SK_TechJyotaiKeisan_Rule11{"SK_TechJyotaiKeisan rule 11"};
    Off SK_TechJyotaiKeisan_Rule12{"SK_TechJyotaiKeisan rule 12"};
    Off SK_TechJyotaiKeisan_Rule13{"SK_TechJyotaiKeisan rule 13"};
    Off SK_ChargeJyotaiKeisan_Rule1{"SK_ChargeJyotaiKeisan rule 1"};
    Off SK_ChargeJyotaiKeisan_Rule2{"SK_ChargeJyotaiKeisan rule 2"};
    Off SK_ChargeJyotaiKeisan_Rule3{"SK_ChargeJyotaiKeisan rule 3"};
    Off SK_ChargeJyotaiKeisan_Rule4{"SK_ChargeJyotaiKeisan rule 4"};
    Off SK_ChargeKogekiKeisan_Entry1{"SK_ChargeKogekiKeisan entry 1"};
    Off SK_ChargeKogekiKeisan_Entry2{"SK_ChargeKogekiKeisan entry 2"};
    Off SK_ChargeKogekiKeisan_Entry3{"SK_ChargeKogekiKeisan entry 3"};
    Off SK_ChargeKogekiKeisan_Entry4{"SK_ChargeKogekiKeisan entry 4"};
    // The charge attacks' powers (u16 percent by power code) and the
    // weapon-based charge attacks' hit percents (rows of 8 u16 by hit
    // number, one row per base id from 43 up).
    Off SK_ChargePowerTbl{"charge power table"};
    Off SK_ChargeHitTbl{"charge hit-percent table"};
    // The status word's bits per Vrek ailment code and per pilot ailment
    // code (u32 by code).
    Off SK_VrekJyotaiFlagTbl{"Vrek ailment flag table"};
    Off SK_CharJyotaiFlagTbl{"pilot ailment flag table"};
    // The stop's text for a weapon number past the item table.
    Off SK_WeaponNoErrorMsg{"weapon number error text"};
    // Calls out of the calculation: the battle main task's turn number.
    Off Sento_GetSentoTurn{"Sento_GetSentoTurn"};
};

// The case labels of each dispatch table in the order of their numbers:
// entry k is the label of rule (formula, entry) k + 1.
inline constexpr const Off CalcFormulaRows::* const WEAPON_TYPE_CASES[] = {
    &CalcFormulaRows::SK_WeaponTypeSet_Rule1, &CalcFormulaRows::SK_WeaponTypeSet_Rule2,
    &CalcFormulaRows::SK_WeaponTypeSet_Rule3, &CalcFormulaRows::SK_WeaponTypeSet_Rule4,
    &CalcFormulaRows::SK_WeaponTypeSet_Rule5, &CalcFormulaRows::SK_WeaponTypeSet_Rule6
};
inline constexpr const Off CalcFormulaRows::* const WEAPON_AILMENT_CASES[] = {
    &CalcFormulaRows::SK_WeaponJyotaiKeisan_Rule1, &CalcFormulaRows::SK_WeaponJyotaiKeisan_Rule2,
    &CalcFormulaRows::SK_WeaponJyotaiKeisan_Rule3, &CalcFormulaRows::SK_WeaponJyotaiKeisan_Rule4,
    &CalcFormulaRows::SK_WeaponJyotaiKeisan_Rule5, &CalcFormulaRows::SK_WeaponJyotaiKeisan_Rule6,
    &CalcFormulaRows::SK_WeaponJyotaiKeisan_Rule7, &CalcFormulaRows::SK_WeaponJyotaiKeisan_Rule8
};
inline constexpr const Off CalcFormulaRows::* const TECH_AMOUNT_CASES[] = {
    &CalcFormulaRows::SK_TechKoukaKeisan_Formula1, &CalcFormulaRows::SK_TechKoukaKeisan_Formula2,
    &CalcFormulaRows::SK_TechKoukaKeisan_Formula3, &CalcFormulaRows::SK_TechKoukaKeisan_Formula4,
    &CalcFormulaRows::SK_TechKoukaKeisan_Formula5, &CalcFormulaRows::SK_TechKoukaKeisan_Formula6,
    &CalcFormulaRows::SK_TechKoukaKeisan_Formula7, &CalcFormulaRows::SK_TechKoukaKeisan_Formula8,
    &CalcFormulaRows::SK_TechKoukaKeisan_Formula9, &CalcFormulaRows::SK_TechKoukaKeisan_Formula10,
    &CalcFormulaRows::SK_TechKoukaKeisan_Formula11, &CalcFormulaRows::SK_TechKoukaKeisan_Formula12,
    &CalcFormulaRows::SK_TechKoukaKeisan_Formula13, &CalcFormulaRows::SK_TechKoukaKeisan_Formula14,
    &CalcFormulaRows::SK_TechKoukaKeisan_Formula15, &CalcFormulaRows::SK_TechKoukaKeisan_Formula16,
    &CalcFormulaRows::SK_TechKoukaKeisan_Formula17
};
inline constexpr const Off CalcFormulaRows::* const TECH_STATUS_CASES[] = {
    &CalcFormulaRows::SK_TechJyotaiKeisan_Rule1, &CalcFormulaRows::SK_TechJyotaiKeisan_Rule2,
    &CalcFormulaRows::SK_TechJyotaiKeisan_Rule3, &CalcFormulaRows::SK_TechJyotaiKeisan_Rule4,
    &CalcFormulaRows::SK_TechJyotaiKeisan_Rule5, &CalcFormulaRows::SK_TechJyotaiKeisan_Rule6,
    &CalcFormulaRows::SK_TechJyotaiKeisan_Rule7, &CalcFormulaRows::SK_TechJyotaiKeisan_Rule8,
    &CalcFormulaRows::SK_TechJyotaiKeisan_Rule9, &CalcFormulaRows::SK_TechJyotaiKeisan_Rule10,
    &CalcFormulaRows::SK_TechJyotaiKeisan_Rule11, &CalcFormulaRows::SK_TechJyotaiKeisan_Rule12,
    &CalcFormulaRows::SK_TechJyotaiKeisan_Rule13
};
inline constexpr const Off CalcFormulaRows::* const CHARGE_APPLY_CASES[] = {
    &CalcFormulaRows::SK_ChargeJyotaiKeisan_Rule1, &CalcFormulaRows::SK_ChargeJyotaiKeisan_Rule2,
    &CalcFormulaRows::SK_ChargeJyotaiKeisan_Rule3, &CalcFormulaRows::SK_ChargeJyotaiKeisan_Rule4
};
inline constexpr const Off CalcFormulaRows::* const CHARGE_DAMAGE_CASES[] = {
    &CalcFormulaRows::SK_ChargeKogekiKeisan_Entry1, &CalcFormulaRows::SK_ChargeKogekiKeisan_Entry2,
    &CalcFormulaRows::SK_ChargeKogekiKeisan_Entry3, &CalcFormulaRows::SK_ChargeKogekiKeisan_Entry4
};
