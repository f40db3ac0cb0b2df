// The rows of the delayed sound and blur cues: its functions (no offsets
// known), its statics and tables.
#pragma once
#include "game/guest.h"

struct PlaybackCueRows {
    Off SES_RgstSound{"SES_RgstSound"};
    Off SES_RgstBlur{"SES_RgstBlur"};
    Off SES_SoundReqMain{"SES_SoundReqMain"};
    Off SES_BlurReqMain{"SES_BlurReqMain"};
};
