// The rows of the weapon kind tables: its functions (no offsets known), its
// statics and tables.
#pragma once
#include "game/guest.h"

struct PlaybackWeaponKindRows {
    Off SES_WeaponKindCheck{"SES_WeaponKindCheck"};
    Off SES_GetWeaponMotionNo{"SES_GetWeaponMotionNo"};

    // Per weapon kind 5-34 (u8, by kind - 5): 1 when the weapon display
    // changes for the kind, else 0.
    Off SesWeaponKindTbl{"SesWeaponKindTbl"};
    // Per weapon kind 5-34 (30 label words, by kind - 5): the motion rule of
    // the kind, naming the rule labels below.
    Off SesWeaponMotionTbl{"SesWeaponMotionTbl"};
    // Per weapon item from 412 (s8, by item - 412): 7 picks the first motion
    // of the selection rules; and its number of rows.
    Off SesWeaponMotionSelTbl{"SesWeaponMotionSelTbl"};
    Off SesWeaponMotionSelTbl_rows{"SesWeaponMotionSelTbl rows"};

    // The rules of SES_GetWeaponMotionNo (labels in its body): fixed motion
    // numbers, the both-hands rule, the two selections and the default.
    Off SesWeaponRule40{"SES_GetWeaponMotionNo rule fixed 40"};
    Off SesWeaponRule41{"SES_GetWeaponMotionNo rule fixed 41"};
    Off SesWeaponRule42{"SES_GetWeaponMotionNo rule fixed 42"};
    Off SesWeaponRule43{"SES_GetWeaponMotionNo rule fixed 43"};
    Off SesWeaponRule44{"SES_GetWeaponMotionNo rule fixed 44"};
    Off SesWeaponRule45{"SES_GetWeaponMotionNo rule fixed 45"};
    Off SesWeaponRule46{"SES_GetWeaponMotionNo rule fixed 46"};
    Off SesWeaponRule47{"SES_GetWeaponMotionNo rule fixed 47"};
    Off SesWeaponRule48{"SES_GetWeaponMotionNo rule fixed 48"};
    Off SesWeaponRule49{"SES_GetWeaponMotionNo rule fixed 49"};
    Off SesWeaponRule64{"SES_GetWeaponMotionNo rule fixed 64"};
    Off SesWeaponRule65{"SES_GetWeaponMotionNo rule fixed 65"};
    Off SesWeaponRule66{"SES_GetWeaponMotionNo rule fixed 66"};
    Off SesWeaponRule67{"SES_GetWeaponMotionNo rule fixed 67"};
    Off SesWeaponRule68{"SES_GetWeaponMotionNo rule fixed 68"};
    Off SesWeaponRule69{"SES_GetWeaponMotionNo rule fixed 69"};
    Off SesWeaponRuleBothHands{"SES_GetWeaponMotionNo rule both hands"};
    Off SesWeaponRuleSel64{"SES_GetWeaponMotionNo rule selection 64 or 62"};
    Off SesWeaponRuleSel65{"SES_GetWeaponMotionNo rule selection 65 or 63"};
    Off SesWeaponRuleDefault{"SES_GetWeaponMotionNo rule default"};
};
