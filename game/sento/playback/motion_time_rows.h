// The rows of the per-frame motion time of the unit models: its functions
// (no offsets known), its statics and tables.
#pragma once
#include "game/guest.h"

struct PlaybackMotionTimeRows {
    Off SES_MotionAnimMain{"SES_MotionAnimMain"};

    // The motion tables by motion kind (shared with the motion choice):
    // 12-byte rows (row = kind), three 4-byte entries {u8 flags (bit 0 the
    // animation loops), u8 start delay, u16 motion animation number}; the
    // standard models' table and the one of enemies of model class 2.
    Off SesMotionKindTbl{"SesMotionTbl motion kinds"};
    Off SesSpecialMotionTbl{"SesSpecialMotionTbl"};
    // The scene object's motion record (SesMotionRec layout, 100 bytes),
    // which plays on model slot 22, and its frame step (f32).
    Off SesSceneObjMotion{"SesSceneObjMotion"};
    Off SesSceneObjStep{"SesSceneObjStep"};
};
