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
};
