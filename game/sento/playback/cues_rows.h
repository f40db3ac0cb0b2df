// The rows of the delayed sound and blur cues: its functions (no offsets
// known), its statics and tables, and the two request records.
#pragma once
#include "game/guest.h"

struct PlaybackCueRows {
    Off SES_RgstSound{"SES_RgstSound"};
    Off SES_RgstBlur{"SES_RgstBlur"};
    Off SES_SoundReqMain{"SES_SoundReqMain"};
    Off SES_BlurReqMain{"SES_BlurReqMain"};

    // The delayed blur requests: 10 entries of SesBlurReqRec, used in index
    // order 0 to 9 (shared with the effect registration and the action
    // sequences).
    Off SesBlurReq{"SesBlurReq"};
};

// A delayed sound request (the presentation control's SesSoundReq table,
// 10 entries).
struct SesSoundReqRec {
    static constexpr u32 SIZE = 8, COUNT = 10;
    static constexpr Field<u8> flags{0};  // bit 0 in use; the other bits are left alone
    static constexpr Field<u16> sound{2};  // a sound-bank sound number
    static constexpr Field<float> delay{4};  // frame steps left before it starts
};
// A delayed blur request.
struct SesBlurReqRec {
    static constexpr u32 SIZE = 16, COUNT = 10;
    static constexpr Field<u8> flags{0};  // bit 0 in use, bit 1 the blur has been started
    static constexpr Field<u32> preset{4};   // for SWEF_BlurStart
    static constexpr Field<u32> endKind{8};  // for SWEF_BlurStop
    static constexpr Field<u16> duration{12};  // frame steps the blur stays on after its start
    static constexpr Field<u16> delay{14};     // frame steps before it starts
};
