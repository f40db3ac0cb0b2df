// The rows of party members, stock units, built-in parts and experience: their functions (each named once; the offsets the
// images know are entered in game/sento/sento_offsets.h), module data, tables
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

    // The level tables of the image's data, read by ComonNaibu_SetKakutokuExp.
    // u32 by level n: the total experience a pilot needs to reach level n
    // (entries 2-50 are read).
    Off LevelExpTable{"level experience table"};
    // Rows of 6 s8 by growth type (GlbPilotRec +116), one per growing stat
    // (maximum TP, melee, shooting, reaction, intelligence, spirit): the
    // growth parameter handed to ComonNaibu_CulcLvUpParam.
    Off LevelGrowthTable{"level growth table"};
    // Rows of 49 s16 (98 bytes) by learning type (GlbPilotRec +117), entry
    // n - 2 for level n: -1 nothing, 0-110 that charge attack, 111-180 the
    // technique of number value - 111, anything else nothing.
    Off LevelLearnTable{"level learning table"};
};
