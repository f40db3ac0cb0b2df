// The rows of the unit motion analysis: its functions (their offsets in
// game/dlls/dll_offsets.h), its module data, tables and call words.
#pragma once
#include "game/guest.h"

struct PresentMotionRows {
    Off SES_UnitMotionDataAnalysis{"SES_UnitMotionDataAnalysis"};
    Off SES_SpecialMotionDataAnalysis{"SES_SpecialMotionDataAnalysis"};

    // The image's constant tables.
    // Per enemy model type - 268 (u8): the special-model type index, 0xFF
    // none (the turn analysis reads it too).
    Off SesEnemyTypeTbl{"SesEnemyTypeTbl"};
    // Standard models. Per step kind (u16): a motion number, or 0xFFFF
    // none, 0xFFFC the weapon's motion, 0xFFFB the damage-state motion,
    // 0xFFFA the id's motion, 0xFFF9 the enemy recoil.
    Off SesMotionOfKind{"SesMotionOfKind"};
    // Per step id (u16): the motion of marker 0xFFFA; 0xFFFC the weapon
    // motion of the second id.
    Off SesMotionOfId{"SesMotionOfId"};
    // Per motion number: 3 entries of 4 bytes, u16 +2 an animation number
    // (0xFFFF ends) indexing SesAnimFileTbl (4 bytes each, u16 +0 a file).
    Off SesMotionAnimTbl{"SesMotionAnimTbl"};
    Off SesAnimFileTbl{"SesAnimFileTbl"};
    // Per part master index (s8): the variant added, less 1, to the file of
    // motions 30 and 35.
    Off SesAnimVariantTbl{"SesAnimVariantTbl"};
    // The reaction animation file of a charge attack (u16).
    Off SesReactionAnimFile{"SesReactionAnimFile"};
    // Special models. Per step kind (u16): a motion number, 7 the recoil
    // rule, 0xFFFC the weapon-slot motion, 0xFFFA the id's motion, 0xFFFF
    // none.
    Off SesSpecialMotionOfKind{"SesSpecialMotionOfKind"};
    // Per step id (u16): 0xFFF8 the charge-attack motion, 0xFFFC the
    // weapon-slot motion of the second id.
    Off SesSpecialMotionOfId{"SesSpecialMotionOfId"};
    // Per special motion number: 3 entries of 4 bytes, u16 +2 an animation
    // number (0xFFFF ends) indexing the type's row of SesSpecialAnimFileTbl
    // (136-byte rows of 4-byte entries, u16 +0 a file, 128 none).
    Off SesSpecialMotionAnimTbl{"SesSpecialMotionAnimTbl"};
    Off SesSpecialAnimFileTbl{"SesSpecialAnimFileTbl"};
    // The reaction animation file of a charge attack on a special model (u16).
    Off SesSpecialReactionAnimFile{"SesSpecialReactionAnimFile"};
};
