// The rows of unit numbers and records, HP, TP, charge and item counts,
// parameters, attack values and abilities: their functions (each named
// once; the offsets the images know are entered in
// game/sento/sento_offsets.h), module data, tables and call words.
#pragma once
#include "game/guest.h"

struct UnitRecordRows {
    Off TekiMikataHantei{"TekiMikataHantei"};
    Off RpgNaibu_GetMikataData{"RpgNaibu_GetMikataData"};
    Off RpgNaibu_GetTekiData{"RpgNaibu_GetTekiData"};
    Off GetPartyMemberIdx{"GetPartyMemberIdx"};
    Off ComonNaibu_GetTairetsuNo{"ComonNaibu_GetTairetsuNo"};
    Off Naibu_GetNowHp{"Naibu_GetNowHp"};
    Off Naibu_GetMaxHp{"Naibu_GetMaxHp"};
    Off Naibu_HpZogen{"Naibu_HpZogen"};
    Off Naibu_GetNowTp{"Naibu_GetNowTp"};
    Off Naibu_GetMaxTp{"Naibu_GetMaxTp"};
    Off Naibu_TpZogen{"Naibu_TpZogen"};
    Off SentoNaibu_GetNowCharge{"SentoNaibu_GetNowCharge"};
    Off SentoNaibu_GetMaxCharge{"SentoNaibu_GetMaxCharge"};
    Off SentoNaibu_SetMaxCharge{"SentoNaibu_SetMaxCharge"};
    Off SentoNaibu_ChargeZogen{"SentoNaibu_ChargeZogen"};
    Off Naibu_GetItemKosu{"Naibu_GetItemKosu"};
    Off Naibu_ItemZogen{"Naibu_ItemZogen"};
    Off Naibu_GetVrekKakuto{"Naibu_GetVrekKakuto"};
    Off Naibu_GetVrekShageki{"Naibu_GetVrekShageki"};
    Off Naibu_GetVrekSoko{"Naibu_GetVrekSoko"};
    Off Naibu_GetVrekSpeed{"Naibu_GetVrekSpeed"};
    Off Naibu_GetCharKakuto{"Naibu_GetCharKakuto"};
    Off Naibu_GetCharShageki{"Naibu_GetCharShageki"};
    Off Naibu_GetCharHanno{"Naibu_GetCharHanno"};
    Off Naibu_GetCharChiryoku{"Naibu_GetCharChiryoku"};
    Off Naibu_GetCharSeishin{"Naibu_GetCharSeishin"};
    Off ComonNaibu_GetSobiPos{"ComonNaibu_GetSobiPos"};
    Off ComonNaibu_MakeParam{"ComonNaibu_MakeParam"};
    Off SentoNaibu_GetKakutoKogeki{"SentoNaibu_GetKakutoKogeki"};
    Off SentoNaibu_GetShagekiKogeki{"SentoNaibu_GetShagekiKogeki"};
    Off SentoNaibu_GetHayasa{"SentoNaibu_GetHayasa"};
    Off SentoNaibu_GetKakutoCritical{"SentoNaibu_GetKakutoCritical"};
    Off SentoNaibu_GetShagekiCritical{"SentoNaibu_GetShagekiCritical"};
    Off Naibu_GetVrekTokushu{"Naibu_GetVrekTokushu"};
    Off ComonNaibu_GetVrekTokushu{"ComonNaibu_GetVrekTokushu"};
    // The format text of the stop for a melee weapon number past the item
    // table (printf-style, one value: the weapon number), in the image's data.
    Off SentoNaibu_KakutoWeaponText{"SentoNaibu_GetKakutoKogeki weapon stop text"};
};
