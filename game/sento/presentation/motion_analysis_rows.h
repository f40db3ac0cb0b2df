// The rows of the unit motion analysis: its functions (their offsets in
// game/sento/sento_offsets.h), its module data, tables and call words.
#pragma once
#include "game/guest.h"

struct PresentMotionRows {
    Off SES_UnitMotionDataAnalysis{"SES_UnitMotionDataAnalysis"};
    Off SES_SpecialMotionDataAnalysis{"SES_SpecialMotionDataAnalysis"};

    // The image's constant tables.
    // Per enemy model type - 268 (u8): the special-model type index, 0xFF
    // none (the turn analysis reads it too). The motion playback calls it
    // SesSpecialAnimSetTbl: the row of SesSpecialAnimFileTbl of the type.
    Off SesEnemyTypeTbl{"SesEnemyTypeTbl"};
    // Standard models. Per step kind (u16): a motion number, or 0xFFFF
    // none, 0xFFFC the weapon's motion, 0xFFFB the damage-state motion,
    // 0xFFFA the id's motion, 0xFFF9 the enemy recoil.
    Off SesMotionOfKind{"SesMotionOfKind"};
    // Per step id (u16): the motion of marker 0xFFFA; 0xFFFC the weapon
    // motion of the second id.
    Off SesMotionOfId{"SesMotionOfId"};
    // The motion table: per motion number (the motion kind) a 12-byte row of
    // 3 entries of 4 bytes, {u8 flags (bit 0 the animation repeats by
    // itself), u8 default start delay, u16 an animation number (0xFFFF
    // ends)}. One table of the image under two names: the turn analysis
    // calls it SesMotionAnimTbl, the motion playback (the motion choice, the
    // builders, the per-frame motion time) SesMotionTbl, a name the units'
    // motion records also go by. Every reader takes it through this row.
    Off SesMotionAnimTbl{"SesMotionAnimTbl"};
    // Per animation number: 4 bytes, {u16 the animation's disc file, which
    // is the animation id the playback looks up, u16 its frame count}. The
    // motion playback calls it SesMotionAnimTbl.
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
    // The special models' motion table: per special motion number a 12-byte
    // row of the motion table's layout, its animation numbers indexing the
    // type's row of SesSpecialAnimFileTbl. The motion playback calls it
    // SesSpecialMotionTbl; every reader takes it through this row.
    Off SesSpecialMotionAnimTbl{"SesSpecialMotionAnimTbl"};
    // Per special-model type index (the animation set): a 136-byte row of
    // 34 entries {u16 file (animation id), 128 none; u16 frame count}. The
    // motion playback calls it SesSpecialMotionAnimTbl.
    Off SesSpecialAnimFileTbl{"SesSpecialAnimFileTbl"};
    // The reaction animation file of a charge attack on a special model (u16).
    Off SesSpecialReactionAnimFile{"SesSpecialReactionAnimFile"};
};
