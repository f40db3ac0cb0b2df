// The rows of the unit models' turning and fading: its functions (no offsets
// known), its statics and tables.
#pragma once
#include "game/guest.h"

struct PlaybackTurningRows {
    Off SES_ModelRotateMain{"SES_ModelRotateMain"};
    Off SES_ModelFadeMain{"SES_ModelFadeMain"};

    // The point the units' models turn about and the two turn axes (three
    // f32 each): the first for a positive turn rate, the second for the
    // others.
    Off SesTurnPivot{"SesTurnPivot"};
    Off SesTurnAxis{"SesTurnAxis"};
    Off SesTurnAxis2{"SesTurnAxis second"};
};
