// The rows of the battle-start presentation data load task with the battle
// models' set-up, the common assets and the special enemy animations: its
// functions (no offsets known), its statics and tables.
#pragma once
#include "game/guest.h"

struct PlaybackStartLoadRows {
    Off SES_BattleStartDataLoadTask{"SES_BattleStartDataLoadTask"};

    // The one-piece enemy bodies' files, 4-byte rows {s16 model file, s16
    // texture-dictionary file} by enemy model type.
    Off SesEnemyBodyFileTbl{"SesEnemyBodyFileTbl"};

    // The weapon test of each equipment position 0-5 (u32 label words) and
    // its labels by role: the hand weapon (taken when its melee-motion file
    // is needed), always taken, taken unless the equipment kind is 31-34
    // (positions 2 and 3), never taken.
    Off SesWeaponPosTbl{"SesWeaponPosTbl"};
    Off SesWeaponPosHand{"weapon position: hand weapon"};
    Off SesWeaponPosAlways{"weapon position: always"};
    Off SesWeaponPosKind{"weapon position: by equipment kind"};
    Off SesWeaponPosNever{"weapon position: never"};

    // Mode 2's packed files (u16, 0xFFFF ends, at most 200).
    Off SesPackedFileList{"SesPackedFileList"};

    // The base models cloned for enemies of model class 0 and 1 (u32[2]).
    Off SesBaseModelSlot{"SesBaseModelSlot"};

    // The presentation record that keeps the common animations' files: u16
    // +0xF956 the file in animation slot 34, u16 +0xF95A the one in slot 33.
    Off SesCommonAnimRec{"SesCommonAnimRec"};
    // The four s16 animation files of each special animation set (-1 none);
    // the set of an enemy model type is the turn analysis's SesEnemyTypeTbl
    // entry, as for the motion choice.
    Off SesSpecialAnimSetFiles{"special animation files by set"};
};
