// The rows of the turn order, the weapon types, the hit roll, the turn
// set-up, the nullification checks and the formulas: their functions (each
// named once; the offsets the images know are entered in
// game/dlls/dll_offsets.h), module data, tables and call words.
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
    // The dispatch tables of the formulas. Each is a word per index
    // holding the number of the rule (1-N) its case carries out; any
    // other word selects no rule.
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
