// The rows of weapons, charge attacks and command availability: their functions (each named once; the offsets the
// images know are entered in game/sento/sento_offsets.h), module data, tables
// and call words.
#pragma once
#include "game/guest.h"

struct UnitWeaponRows {
    Off SentoNaibu_GetSobiBuki{"SentoNaibu_GetSobiBuki"};
    Off KogekiKanoBukiChk{"KogekiKanoBukiChk"};
    Off ComonNaibu_NaizoKakutoChk{"ComonNaibu_NaizoKakutoChk"};
    Off ComonNaibu_GetNackle{"ComonNaibu_GetNackle"};
    Off ComonNaibu_NackleSobiChk{"ComonNaibu_NackleSobiChk"};
    Off SentoNaibu_KogekiCmdChk{"SentoNaibu_KogekiCmdChk"};
    Off SentoNaibu_BukiShiyoChk{"SentoNaibu_BukiShiyoChk"};
    Off SentoNaibu_SelectBukiTaishoChk{"SentoNaibu_SelectBukiTaishoChk"};
    Off SentoNaibu_GetShutokuCharge{"SentoNaibu_GetShutokuCharge"};
    Off SentoNaibu_ChargeCmdChk{"SentoNaibu_ChargeCmdChk"};
    Off SentoNaibu_ChargeShiyoChk{"SentoNaibu_ChargeShiyoChk"};
    Off SentoNaibu_ChargeJyokenChk{"SentoNaibu_ChargeJyokenChk"};
    Off SentoNaibu_SelectChargeTaishoChk{"SentoNaibu_SelectChargeTaishoChk"};
    Off SentoNaibu_ChargeBukiChk{"SentoNaibu_ChargeBukiChk"};
    Off SentoNaibu_ChargeHangekiChk{"SentoNaibu_ChargeHangekiChk"};
    Off SentoNaibu_BogyoCmdChk{"SentoNaibu_BogyoCmdChk"};
    Off SentoNaibu_TameruCmdChk{"SentoNaibu_TameruCmdChk"};
    Off SentoNaibu_KotaiCmdChk{"SentoNaibu_KotaiCmdChk"};
    Off SentoNaibu_NigeruCmdChk{"SentoNaibu_NigeruCmdChk"};
    Off SentoNaibu_KotaiJikko{"SentoNaibu_KotaiJikko"};
    Off SentoNaibu_SetCommand{"SentoNaibu_SetCommand"};

    // Module data.
    // The knuckle weapon each part provides: u16[87] item numbers (608-617),
    // indexed by part item - 87 for the part items 87-173.
    Off ComonNaibu_NackleTbl{"ComonNaibu_GetNackle knuckle table"};
    // The two dispatch tables of the charge checks: the jump tables of
    // compiled switches, a word per index holding the address of the case
    // label it selects (the labels below).
    //   u32[90] by charge attack - 21: the weapon rule 1-7 of each charge
    //   attack 21-110 (the rules of SentoNaibu_ChargeBukiChk);
    Off SentoNaibu_ChargeBukiTbl{"SentoNaibu_ChargeBukiChk weapon rule table"};
    //   u32[8] by charge kind 0-7: whether the charge kind allows no
    //   counter-attack (case 1) or does when no added effect is 56 (case 2).
    Off SentoNaibu_ChargeHangekiTbl{"SentoNaibu_ChargeHangekiChk counter table"};
    // The case labels of the tables above, each the place of its case's
    // code in the image.
    Off SentoNaibu_ChargeBukiChk_Rule1{"SentoNaibu_ChargeBukiChk rule 1"};
    Off SentoNaibu_ChargeBukiChk_Rule2{"SentoNaibu_ChargeBukiChk rule 2"};
    Off SentoNaibu_ChargeBukiChk_Rule3{"SentoNaibu_ChargeBukiChk rule 3"};
    Off SentoNaibu_ChargeBukiChk_Rule4{"SentoNaibu_ChargeBukiChk rule 4"};
    Off SentoNaibu_ChargeBukiChk_Rule5{"SentoNaibu_ChargeBukiChk rule 5"};
    Off SentoNaibu_ChargeBukiChk_Rule6{"SentoNaibu_ChargeBukiChk rule 6"};
    Off SentoNaibu_ChargeBukiChk_Rule7{"SentoNaibu_ChargeBukiChk rule 7"};
    Off SentoNaibu_ChargeHangekiChk_NoCounter{"SentoNaibu_ChargeHangekiChk no counter"};
    Off SentoNaibu_ChargeHangekiChk_EffectTest{"SentoNaibu_ChargeHangekiChk added-effect test"};
};

// The case labels of each dispatch table in the order of their numbers:
// entry k is the label of case k + 1.
inline constexpr const Off UnitWeaponRows::* const CHARGE_WEAPON_CASES[] = {
    &UnitWeaponRows::SentoNaibu_ChargeBukiChk_Rule1, &UnitWeaponRows::SentoNaibu_ChargeBukiChk_Rule2,
    &UnitWeaponRows::SentoNaibu_ChargeBukiChk_Rule3, &UnitWeaponRows::SentoNaibu_ChargeBukiChk_Rule4,
    &UnitWeaponRows::SentoNaibu_ChargeBukiChk_Rule5, &UnitWeaponRows::SentoNaibu_ChargeBukiChk_Rule6,
    &UnitWeaponRows::SentoNaibu_ChargeBukiChk_Rule7
};
inline constexpr const Off UnitWeaponRows::* const CHARGE_COUNTER_CASES[] = {
    &UnitWeaponRows::SentoNaibu_ChargeHangekiChk_NoCounter, &UnitWeaponRows::SentoNaibu_ChargeHangekiChk_EffectTest
};
