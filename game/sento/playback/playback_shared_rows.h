// The playback engine's records and tables that several of its parts read.
// None has a known offset.
#pragma once
#include "game/guest.h"

struct PlaybackSharedRows {
    // The light-filter prim laid over the screen (s32, -1 none): the scene
    // set-up makes it, the scene task's end phase unlinks it.
    Off SesLFilterPrim{"SesLFilterPrim"};
    // Each unit's common model slot and its texture dictionary slot (u32[11],
    // by unit), made from the common data pack.
    Off SesUnitCommonModelSlot{"SesUnitCommonModelSlot"};
    Off SesUnitCommonTexDictSlot{"SesUnitCommonTexDictSlot"};
    // Each unit's motion-model state (SesUnitMotionModelRec, 3 bytes x 11).
    Off SesUnitMotionModelTbl{"SesUnitMotionModelTbl"};
    // The motion models of a body: per model type, the body pack entry of
    // motion model n (0 = none); one table for the types below 268 (row =
    // type), one for 268 and up (row = type - 268) with its row count.
    Off SesMotionModelTbl{"SesMotionModelTbl"};
    Off SesMotionModelTbl268{"SesMotionModelTbl types 268 up"};
    Off SesMotionModelTbl268Rows{"SesMotionModelTbl types 268 up rows"};
    // The node of a unit's model at which motion model n is joined (u8[3]).
    Off SesMotionJointNode{"SesMotionJointNode"};
    // The four common texture slots (u32[4]).
    Off SesCommonTexSlot{"SesCommonTexSlot"};
};
