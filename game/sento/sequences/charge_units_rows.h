// The rows of the charge script's unit hide and show, light, blur, movement,
// node, motion, hit effect, camera speed, wait and end commands: its
// statics, tables and jump-table labels (no offsets known).
#pragma once
#include "game/guest.h"

struct SequenceChargeUnitRows {
    // The presentation's speed (f32) that CameraSpeed keeps when its flag
    // bit 0 is set: 1.0 or 0.5.
    Off ChargeSeqCameraSpeed{"ChargeSeqCameraSpeed"};
};
