// The rows of the turn order, weapon types, the hit roll, the turn set-up, nullification and the formulas: their functions (each named once; the offsets the
// images know are entered in game/dlls/dll_offsets.h), module data, tables
// and call words.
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
    // Calls out of the calculation: the battle main task's turn number.
    Off Sento_GetSentoTurn{"Sento_GetSentoTurn"};
};
