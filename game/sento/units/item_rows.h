// The rows of items and techniques: their functions (each named once; the offsets the
// images know are entered in game/dlls/dll_offsets.h), module data, tables
// and call words.
#pragma once
#include "game/guest.h"

struct UnitItemRows {
    Off Naibu_ItemUse{"Naibu_ItemUse"};
    Off Naibu_ChargeZogen{"Naibu_ChargeZogen"};
    Off SentoNaibu_SelectItemTaishoChk{"SentoNaibu_SelectItemTaishoChk"};
    Off SentoNaibu_ItemShiyoChk{"SentoNaibu_ItemShiyoChk"};
    Off SentoNaibu_ItemCmdChk{"SentoNaibu_ItemCmdChk"};
    Off SentoNaibu_ItemShojiKanoChk{"SentoNaibu_ItemShojiKanoChk"};
    Off SentoNaibu_GetShutokuTech{"SentoNaibu_GetShutokuTech"};
    Off SentoKanoTechChk{"SentoKanoTechChk"};
    Off SentoNaibu_TechCmdChk{"SentoNaibu_TechCmdChk"};
    Off SentoNaibu_TechShiyoChk{"SentoNaibu_TechShiyoChk"};
    Off SentoNaibu_SelectTechTaishoChk{"SentoNaibu_SelectTechTaishoChk"};
    Off ComonNaibu_GetTechKaihukuryo{"ComonNaibu_GetTechKaihukuryo"};
    Off Naibu_TechUse{"Naibu_TechUse"};
    // The sub-menu's item routine, which only the sub-menu image's copy
    // reaches.
    Off SubWinNaibu_ItemUse{"SubWinNaibu_ItemUse"};
};
