// The rows of the revision pass: the turn command analysis, the charge-
// attack revision, the charge-attack weapons and the revise flags: their
// functions and labels (each named once; the offsets the images know are
// entered in game/sento/sento_offsets.h), module data, tables and call words.
#pragma once
#include "game/guest.h"

struct AiReviseRows {
    Off BLGF_AnalyzeTurnCommand{"BLGF_AnalyzeTurnCommand"};
    Off BLGF_GetLogicNo{"BLGF_GetLogicNo"};
    Off BLGF_LogicReviseMain{"BLGF_LogicReviseMain"};
    Off BLGF_LogicRevise{"BLGF_LogicRevise"};
    Off BLGF_LogicReviseCharge{"BLGF_LogicReviseCharge"};
    Off BLGF_LogicOrgBoneChargeWeapon{"BLGF_LogicOrgBoneChargeWeapon"};
    Off BLGF_LogicGetOrgBoneChargeWeapon{"BLGF_LogicGetOrgBoneChargeWeapon"};
    Off BLGF_LogicReviseClearFlag{"BLGF_LogicReviseClearFlag"};
    Off BLGF_LogicReviseSetFlag{"BLGF_LogicReviseSetFlag"};
    Off BLGF_LogicReviseTarget{"BLGF_LogicReviseTarget"};
    Off BLGF_LogicReviseTarget_30{"BLGF_LogicReviseTarget+0x30"};
    Off BLGF_LogicReviseTarget_40{"BLGF_LogicReviseTarget+0x40"};
    Off BLGF_LogicReviseTarget_4C{"BLGF_LogicReviseTarget+0x4C"};

    // The charge-weapon table: 41 BlgfChargeWeaponRec rows of 22 bytes
    // (game/sento/ai/charge_weapons.h), by row; read-only.
    Off BlgfChargeWeaponTbl{"charge-weapon table"};
    // The revise patterns: 12 BlgfRevisePatternRec of 12 bytes
    // (revise_records.h), by revise pattern 0..11; read-only.
    Off BlgfRevisePatternTbl{"revise pattern table"};
    // The revise flags: 7 BlgfReviseFlagRec of 12 bytes (revise_records.h),
    // records 0..6; only their flags change.
    Off BlgfReviseFlagTbl{"revise flag table"};
    // The charge-attack target rule: 77 words, one per charge-attack id 15
    // to 91 (word id - 15), each the address of one of the three outcomes
    // of BLGF_LogicReviseTarget (its labels +0x30, +0x40, +0x4C).
    Off BlgfReviseTargetTbl{"charge-attack target rule table"};
};
