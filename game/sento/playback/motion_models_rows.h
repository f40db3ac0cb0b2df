// The rows of the motion models and their switching: its functions (no
// offsets known), its statics and tables.
#pragma once
#include "game/guest.h"

struct PlaybackMotionModelRows {
    Off SES_ChangeHandModel{"SES_ChangeHandModel"};

    // Each unit's motion models' state (SesUnitMotionModelRec, 3 bytes x
    // 11, by battle unit).
    Off SesUnitMotionModelTbl{"SesUnitMotionModelTbl"};
    // The motion models of a body, 3-byte rows (byte n: the pack entry of
    // motion model n, 0 none): by body item (player bodies, model class 0
    // enemies), and by model type - 268 for one-piece enemy bodies (its rows
    // in the image).
    Off SesMotionModelTbl{"SesMotionModelTbl"};
    Off SesMotionModelTbl268{"SesMotionModelTbl types 268 up"};
    Off SesMotionModelTbl268Rows{"SesMotionModelTbl types 268 up rows"};
    // The node (u8) of the unit's model motion model n is joined at, as
    // parent and as child node.
    Off SesMotionJointNode{"SesMotionJointNode"};
};
