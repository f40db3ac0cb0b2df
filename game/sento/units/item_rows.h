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

    // u8[33] by item number - 852: the effect branch of each consumable
    // (ItemBranch in item_common.h: 0 HP 150 ... 31 no effect).
    Off Naibu_ItemUseTbl{"Naibu_ItemUse branch table"};
    // u8[70] by technique number: the target rule of each technique
    // (TechRule in item_common.h: 0 own side ... 8 nobody).
    Off SentoNaibu_TechTaishoTbl{"SentoNaibu_SelectTechTaishoChk rule table"};
    // u8[39] by technique number - 18: the effect branch of each technique
    // (TechBranch in item_common.h: 0 heal ... 11 no effect).
    Off Naibu_TechUseTbl{"Naibu_TechUse branch table"};
};
