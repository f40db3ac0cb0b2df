// The rows of the motion models and their switching: its functions (no
// offsets known), its statics and tables.
#pragma once
#include "game/guest.h"

struct PlaybackMotionModelRows {
    Off SES_ChangeHandModel{"SES_ChangeHandModel"};

};
