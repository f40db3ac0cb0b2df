// The rows of the motion-set builders: its functions (no offsets known), its
// statics and tables.
#pragma once
#include "game/guest.h"

struct PlaybackMotionSetRows {
    Off SES_MakeMotionSet{"SES_MakeMotionSet"};
    Off SES_MakeSpecialMotionSet{"SES_MakeSpecialMotionSet"};
};
