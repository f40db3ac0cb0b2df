// The rows of weapons, charge attacks and command availability: their functions (each named once; the offsets the
// images know are entered in game/dlls/dll_offsets.h), module data, tables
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
    // The weapon rule of each charge attack 21-110: u8[90] indexed by
    // charge attack - 21, each 1-7 (the rules of SentoNaibu_ChargeBukiChk).
    Off SentoNaibu_ChargeBukiTbl{"SentoNaibu_ChargeBukiChk weapon rule table"};
    // Whether a charge kind 0-7 allows a counter-attack: u8[8] indexed by
    // the charge kind; 0 never, any other value when no added effect is 56.
    Off SentoNaibu_ChargeHangekiTbl{"SentoNaibu_ChargeHangekiChk counter table"};
};
