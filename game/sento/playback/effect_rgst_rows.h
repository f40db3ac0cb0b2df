// The rows of the effect registration: its functions (no offsets known), its
// statics and tables.
#pragma once
#include "game/guest.h"

struct PlaybackEffectRows {
    Off SES_RgstWeaponHitEffect{"SES_RgstWeaponHitEffect"};
    Off SES_RgstBurstEffect{"SES_RgstBurstEffect"};
    Off SES_RgstExplosionEffect{"SES_RgstExplosionEffect"};
    Off SES_RgstMultiHitEffect{"SES_RgstMultiHitEffect"};

    // The model nodes a burst's three effects sit on: 4 rows of 3 bytes,
    // indexed [row][column].
    Off SesBurstNodeTbl{"SesBurstNodeTbl"};
    // The model nodes of the explosions (u8[10]).
    Off SesExplosionNodeTbl{"SesExplosionNodeTbl"};
    // The colours of the coloured weapon hits: per variant 8 entries of four
    // colour bytes, indexed by the weapon's colour index (bits 5-7 of its
    // equipment record's byte +20). A: effect kind 50, B: 51, C: 49, D: 53.
    Off SesHitColourA{"SesHitColourA"};
    Off SesHitColourB{"SesHitColourB"};
    Off SesHitColourC{"SesHitColourC"};
    Off SesHitColourD{"SesHitColourD"};
    // The weapon hit's dispatch by hit class: 18 label words (u32 per class
    // 0..17), each one of the six cases below.
    Off SesHitClassTbl{"SesHitClassTbl"};
    // The cases of the weapon hit's dispatch (labels in the weapon hit's
    // body; their places are not known).
    Off SesHitCasePlain{"SES_RgstWeaponHitEffect plain hit case"};
    Off SesHitCaseA{"SES_RgstWeaponHitEffect coloured hit A case"};
    Off SesHitCaseB{"SES_RgstWeaponHitEffect coloured hit B case"};
    Off SesHitCaseC{"SES_RgstWeaponHitEffect coloured hit C case"};
    Off SesHitCaseD{"SES_RgstWeaponHitEffect coloured hit D case"};
    Off SesHitCaseNone{"SES_RgstWeaponHitEffect no hit case"};
    // The group-end sound of the coloured hit C by hit class: u16 per class
    // 5..16 (index class - 5), 0xFFFF none.
    Off SesHitClassSoundTbl{"SesHitClassSoundTbl"};
};
