// The rows of the motion-set builders: its functions (no offsets known), its
// statics and tables. The loaded-animation table is the presentation's
// SesAnimSlotTbl, the owners of the two rows of special animations its
// SesSpecialEnemyVrek.
#pragma once
#include "game/guest.h"

struct PlaybackMotionSetRows {
    Off SES_MakeMotionSet{"SES_MakeMotionSet"};
    Off SES_MakeSpecialMotionSet{"SES_MakeSpecialMotionSet"};

    // Per weapon item from 412 (s8, by item - 412): the offset, less 1,
    // added to the animation ids of the hand-weapon motions 30 and 35; and
    // its number of rows.
    Off SesBukiAnimOfsTbl{"SesBukiAnimOfsTbl"};
    Off SesBukiAnimOfsTbl_rows{"SesBukiAnimOfsTbl rows"};
    // The number of motion kind rows of SesMotionAnimTbl and of
    // SesSpecialMotionAnimTbl (the loop flag of a three-animation row is
    // the first flags byte of the next row).
    Off SesMotionAnimTbl_rows{"SesMotionAnimTbl rows"};
    Off SesSpecialMotionAnimTbl_rows{"SesSpecialMotionAnimTbl rows"};
    // The stop messages of an animation id that is not loaded (the id and
    // the motion kind are the stop's values).
    Off SesMotionSetMessage{"SES_MakeMotionSet message"};
    Off SesSpecialMotionSetMessage{"SES_MakeSpecialMotionSet message"};
};
