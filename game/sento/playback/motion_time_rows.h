// The rows of the per-frame motion time of the unit models: its functions
// (no offsets known), its statics and tables. The loop flags it reads are
// those of the motion tables by motion kind, the turn analysis's
// SesMotionAnimTbl and SesSpecialMotionAnimTbl rows, which the motion
// choice and the builders read too.
#pragma once
#include "game/guest.h"

struct PlaybackMotionTimeRows {
    Off SES_MotionAnimMain{"SES_MotionAnimMain"};

    // The scene object's motion record (SesMotionRec layout, 100 bytes),
    // which plays on model slot 22, and its frame step (f32).
    Off SesSceneObjMotion{"SesSceneObjMotion"};
    Off SesSceneObjStep{"SesSceneObjStep"};
};
