// The rows of the target picks, the weapon, technique and charge queries,
// the confused enemy's target change and the groupings: their functions and
// labels (each named once; the offsets the images know are entered in
// game/sento/sento_offsets.h), module data, tables and call words.
#pragma once
#include "game/guest.h"

struct AiTargetRows {
    Off BLGF_SetTargetRule{"BLGF_SetTargetRule"};
    Off BLGF_SetTargetRule_44{"BLGF_SetTargetRule+0x44"};
    Off BLGF_SetTargetRule_4C{"BLGF_SetTargetRule+0x4C"};
    Off BLGF_SetTargetRule_54{"BLGF_SetTargetRule+0x54"};
    Off BLGF_SetTargetRule_5C{"BLGF_SetTargetRule+0x5C"};
    Off BLGF_SetTargetRule_64{"BLGF_SetTargetRule+0x64"};
    Off BLGF_SetTargetRule_6C{"BLGF_SetTargetRule+0x6C"};
    Off BLGF_SetTargetRule_80{"BLGF_SetTargetRule+0x80"};
    Off BLGF_SetTargetRule_98{"BLGF_SetTargetRule+0x98"};
    Off BLGF_SetTargetRule_A8{"BLGF_SetTargetRule+0xA8"};
    Off BLGF_SetTargetArea{"BLGF_SetTargetArea"};
    Off BLGF_GetCommonTarget{"BLGF_GetCommonTarget"};
    Off BLGF_AddTargetState{"BLGF_AddTargetState"};
    Off BLGF_GetTarget{"BLGF_GetTarget"};
    Off BLGF_QueryWeapon{"BLGF_QueryWeapon"};
    Off BLGF_QueryBullet{"BLGF_QueryBullet"};
    Off BLGF_GetTechnicCategory{"BLGF_GetTechnicCategory"};
    Off BLGF_GetTechnicAttckDamage{"BLGF_GetTechnicAttckDamage"};
    Off BLGF_GetChargeCategory{"BLGF_GetChargeCategory"};
    Off BLGF_QueryHistoryCharge{"BLGF_QueryHistoryCharge"};
    Off BLGF_QueryChargeCategory{"BLGF_QueryChargeCategory"};
    Off BLGF_LogicConfuseTarget{"BLGF_LogicConfuseTarget"};
    Off BLGF_QueryTechnicGroup{"BLGF_QueryTechnicGroup"};
    Off BLGF_QueryTechnicGroup_54{"BLGF_QueryTechnicGroup+0x54"};
    Off BLGF_QueryTechnicGroup_5C{"BLGF_QueryTechnicGroup+0x5C"};
    Off BLGF_QueryTechnicGroup_64{"BLGF_QueryTechnicGroup+0x64"};
    Off BLGF_QueryTechnicGroup_6C{"BLGF_QueryTechnicGroup+0x6C"};
    Off BLGF_QueryTechnicGroup_74{"BLGF_QueryTechnicGroup+0x74"};
    Off BLGF_QueryTechnicGroup_7C{"BLGF_QueryTechnicGroup+0x7C"};
    Off BLGF_QueryTechnicGroup_84{"BLGF_QueryTechnicGroup+0x84"};
    Off BLGF_QueryTechnicGroup_8C{"BLGF_QueryTechnicGroup+0x8C"};
    Off BLGF_QueryTechnicGroup_94{"BLGF_QueryTechnicGroup+0x94"};
    Off BLGF_QueryTechnicGroup_9C{"BLGF_QueryTechnicGroup+0x9C"};
    Off BLGF_QueryTechnicGroup_C4{"BLGF_QueryTechnicGroup+0xC4"};
    Off BLGF_QueryTechnicGroup_CC{"BLGF_QueryTechnicGroup+0xCC"};
    Off BLGF_QueryTechnicGroup_D4{"BLGF_QueryTechnicGroup+0xD4"};
    Off BLGF_QueryTechnicGroup_DC{"BLGF_QueryTechnicGroup+0xDC"};
    Off BLGF_QueryTechnicGroup_E4{"BLGF_QueryTechnicGroup+0xE4"};
    Off BLGF_QueryTechnicGroup_EC{"BLGF_QueryTechnicGroup+0xEC"};
    Off BLGF_QueryTechnicGroup_118{"BLGF_QueryTechnicGroup+0x118"};
    Off BLGF_QueryTechnicGroup_120{"BLGF_QueryTechnicGroup+0x120"};
    Off BLGF_QueryChargeGroup{"BLGF_QueryChargeGroup"};
    Off BLGF_QueryChargeGroup_5C{"BLGF_QueryChargeGroup+0x5C"};
    Off BLGF_QueryChargeGroup_68{"BLGF_QueryChargeGroup+0x68"};
    Off BLGF_QueryChargeGroup_74{"BLGF_QueryChargeGroup+0x74"};
    Off BLGF_QueryChargeGroup_9C{"BLGF_QueryChargeGroup+0x9C"};
    Off BLGF_QueryChargeGroup_AC{"BLGF_QueryChargeGroup+0xAC"};
    Off BLGF_QueryChargeGroup_B8{"BLGF_QueryChargeGroup+0xB8"};
    Off BLGF_QueryChargeGroup_C0{"BLGF_QueryChargeGroup+0xC0"};
    Off BLGF_QueryChargeGroup_C8{"BLGF_QueryChargeGroup+0xC8"};
    Off BLGF_QueryChargeGroup_D0{"BLGF_QueryChargeGroup+0xD0"};
    Off BLGF_QueryChargeGroup_D8{"BLGF_QueryChargeGroup+0xD8"};
    Off BLGF_QueryChargeGroup_E0{"BLGF_QueryChargeGroup+0xE0"};
    Off BLGF_QueryChargeGroup_E8{"BLGF_QueryChargeGroup+0xE8"};
    Off BLGF_QueryEffectKind{"BLGF_QueryEffectKind"};
    Off BLGF_QueryEffectKind_4C{"BLGF_QueryEffectKind+0x4C"};
    Off BLGF_QueryEffectKind_54{"BLGF_QueryEffectKind+0x54"};
    Off BLGF_QueryEffectKind_5C{"BLGF_QueryEffectKind+0x5C"};
    Off BLGF_QueryEffectKind_64{"BLGF_QueryEffectKind+0x64"};
    Off BLGF_QueryEffectKind_6C{"BLGF_QueryEffectKind+0x6C"};
    Off BLGF_QueryEffectKind_74{"BLGF_QueryEffectKind+0x74"};
    Off BLGF_QueryEffectKind_7C{"BLGF_QueryEffectKind+0x7C"};
    Off BLGF_QueryEffectKind_84{"BLGF_QueryEffectKind+0x84"};
    Off BLGF_QueryEffectKind_8C{"BLGF_QueryEffectKind+0x8C"};
    Off BLGF_QueryEffectKind_94{"BLGF_QueryEffectKind+0x94"};
    Off BLGF_QueryEffectKind_9C{"BLGF_QueryEffectKind+0x9C"};
    Off BLGF_QueryEffectKind_A4{"BLGF_QueryEffectKind+0xA4"};
    Off BLGF_QueryEffectKind_AC{"BLGF_QueryEffectKind+0xAC"};
    Off BLGF_QueryEffectKind_B4{"BLGF_QueryEffectKind+0xB4"};
    Off BLGF_QueryEffectKind_BC{"BLGF_QueryEffectKind+0xBC"};
    Off BLGF_QueryEffectKind_C4{"BLGF_QueryEffectKind+0xC4"};
    Off BLGF_QueryEffectKind_CC{"BLGF_QueryEffectKind+0xCC"};
    Off BLGF_QueryEffectKind_D4{"BLGF_QueryEffectKind+0xD4"};
    Off BLGF_QueryEffectKind_DC{"BLGF_QueryEffectKind+0xDC"};
    Off BLGF_QueryEffectKind_E4{"BLGF_QueryEffectKind+0xE4"};
    Off BLGF_QueryEffectKind_EC{"BLGF_QueryEffectKind+0xEC"};
    Off BLGF_QueryEffectKind_F4{"BLGF_QueryEffectKind+0xF4"};
    Off BLGF_QueryEffectKind_FC{"BLGF_QueryEffectKind+0xFC"};
    Off BLGF_QueryEffectKind_104{"BLGF_QueryEffectKind+0x104"};
    Off BLGF_QueryEffectKind_10C{"BLGF_QueryEffectKind+0x10C"};
    Off BLGF_QueryEffectKind_114{"BLGF_QueryEffectKind+0x114"};
    Off BLGF_QueryEffectKind_11C{"BLGF_QueryEffectKind+0x11C"};
    // BLGF_SetTargetRule's jump table: 9 words by rule 0..8, each the
    // address of one of its rule labels.
    Off BlgfTargetRuleTbl{"target-rule table"};
    // BLGF_QueryWeapon's jump table: 37 words by equipment kind 0..36
    // (GlbEquipRec +15), each the address of one of its three outcomes:
    // close combat (0), shooting (1), no weapon class (-1).
    Off BlgfWeaponClassTbl{"weapon-class table"};
    Off BLGF_QueryWeapon_Melee{"BLGF_QueryWeapon outcome 0"};
    Off BLGF_QueryWeapon_Shooting{"BLGF_QueryWeapon outcome 1"};
    Off BLGF_QueryWeapon_None{"BLGF_QueryWeapon outcome -1"};
    // BLGF_QueryTechnicGroup's jump tables: 18 words by group code
    // (GlbTechRec +26), each one of its 18 outcome labels; and 52 words by
    // technique id - 18 (ids 18..69) for the by-id outcome, each one of the
    // other 17.
    Off BlgfTechGroupTbl{"technique group table"};
    Off BlgfTechIdTbl{"technique id table"};
    // BLGF_QueryChargeGroup's jump tables: 16 words by group code
    // (GlbChargeRec +26), each one of its 12 outcome labels; and 56 words by
    // charge-attack id - 44 (ids 44..99) for the by-id outcome, each one of
    // the other 11.
    Off BlgfChargeGroupTbl{"charge group table"};
    Off BlgfChargeIdTbl{"charge id table"};
    // BLGF_QueryEffectKind's jump table: 61 words by effect code 0..60,
    // each one of its 27 outcome labels.
    Off BlgfEffectKindTbl{"effect table"};
};
