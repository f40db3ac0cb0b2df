// The rows of party members, stock units, built-in parts and experience: their functions (each named once; the offsets the
// images know are entered in game/dlls/dll_offsets.h), module data, tables
// and call words.
#pragma once
#include "game/guest.h"

struct UnitPartyRows {
    Off ComonNaibu_AddPartyMember{"ComonNaibu_AddPartyMember"};
    Off ComonNaibu_DelPartyMember{"ComonNaibu_DelPartyMember"};
    Off ComonNaibu_DelPartyMemberSobi{"ComonNaibu_DelPartyMemberSobi"};
    Off ComonNaibu_DelPartyMemberVrek{"ComonNaibu_DelPartyMemberVrek"};
    Off ComonNaibu_DelPartyMemberStock{"ComonNaibu_DelPartyMemberStock"};
    Off ComonNaibu_GetTairetsuIdx{"ComonNaibu_GetTairetsuIdx"};
    Off Naibu_SetStockUnitParts{"Naibu_SetStockUnitParts"};
    Off ComonNaibu_SetStockUnitParam{"ComonNaibu_SetStockUnitParam"};
    Off ComonNaibu_CulcKaizoParam{"ComonNaibu_CulcKaizoParam"};
    Off ComonNaibu_CulcHpUp{"ComonNaibu_CulcHpUp"};
    Off ComonNaibu_GetVrekParam{"ComonNaibu_GetVrekParam"};
    Off ComonNaibu_GetCharaParam{"ComonNaibu_GetCharaParam"};
    Off ComonNaibu_GetCharaKakuto{"ComonNaibu_GetCharaKakuto"};
    Off ComonNaibu_GetCharaShageki{"ComonNaibu_GetCharaShageki"};
    Off ComonNaibu_GetCharaHanno{"ComonNaibu_GetCharaHanno"};
    Off ComonNaibu_GetCharaChiryoku{"ComonNaibu_GetCharaChiryoku"};
    Off ComonNaibu_GetCharaSeishin{"ComonNaibu_GetCharaSeishin"};
    Off ComonNaibu_PutOnNaizoParts{"ComonNaibu_PutOnNaizoParts"};
    Off ComonNaibu_GetSobiAki{"ComonNaibu_GetSobiAki"};
    Off ComonNaibu_GetBukiKind{"ComonNaibu_GetBukiKind"};
    Off ComonNaibu_NaizoPartsChk{"ComonNaibu_NaizoPartsChk"};
    Off ComonNaibu_DelSobi{"ComonNaibu_DelSobi"};
    Off ComonNaibu_SetKakutokuExp{"ComonNaibu_SetKakutokuExp"};
    Off ComonNaibu_CulcLvUpParam{"ComonNaibu_CulcLvUpParam"};
};
