// The rows of the result sequence's step finish, step sound, effect rows,
// end wait, explosions, unit motion and hit spark: its statics, tables and
// jump-table labels (no offsets known).
#pragma once
#include "game/guest.h"

struct SequenceResultStepRows {
    // The motion attributes: 12-byte rows by motion number; u16 +6 is the
    // row of SesMotionTimeTbl (within a block) that gives the motion's length.
    Off SesMotionAttrTbl{"SesMotionAttrTbl"};
    // The step kinds' wait rows: a byte map by step kind (SesKindWaitIdx) to
    // 11-byte effect rows (SesKindWaitTbl) of which only the wait byte +0 is
    // read (steps whose kind row chooses no effects).
    Off SesKindWaitIdx{"SesKindWaitIdx"};
    Off SesKindWaitTbl{"SesKindWaitTbl"};
    // The step kinds' effect rows: a byte map by step kind (SesKindFxIdx) to
    // 11-byte effect rows (SesKindFxTbl): +0 wait, +1 scale by an enemy
    // actor's size, then three entries {s8 kind (-1 ends), s8 delay, s8
    // parameter}.
    Off SesKindFxIdx{"SesKindFxIdx"};
    Off SesKindFxTbl{"SesKindFxTbl"};
    // The 11-byte effect rows of the weapons and of the usable items, by the
    // step's item id as stored.
    Off SesWeaponFxTbl{"SesWeaponFxTbl"};
    Off SesItemFxTbl{"SesItemFxTbl"};
    // 15 model node numbers (u8) of the randomly placed hit effects.
    Off SesFxNodeTbl{"SesFxNodeTbl"};
    // The defeat waits in frames (u8); entries 1-4 are drawn from.
    Off SesDefeatWaitTbl{"SesDefeatWaitTbl"};
    // Per unit (u8[11]): the work bytes of the second lasting status effect
    // (A) and of status 23 (B), cleared when these start.
    Off SesStatusFxWorkA{"SesStatusFxWorkA"};
    Off SesStatusFxWorkB{"SesStatusFxWorkB"};

    // The step sound by weapon kind: 36 label words by the weapon kind
    // (GlbEquipRec +15), each leading to one of the five bodies below.
    Off SesWeaponKindSoundTbl{"SesWeaponKindSoundTbl"};
    Off SesWeaponKindSound286{"SES_PlayResultSeq weapon-kind sound 286"};
    Off SesWeaponKindSound283{"SES_PlayResultSeq weapon-kind sound 283"};
    Off SesWeaponKindSound284{"SES_PlayResultSeq weapon-kind sound 284"};
    Off SesWeaponKindSound302{"SES_PlayResultSeq weapon-kind sound 302"};
    Off SesWeaponKindSoundNone{"SES_PlayResultSeq weapon-kind no sound"};
};
