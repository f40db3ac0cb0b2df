// The rows of the presentation scene task: its functions (no offsets known),
// its statics and tables.
#pragma once
#include "game/guest.h"

struct PlaybackSceneRows {
    Off SES_SceneTask{"SES_SceneTask"};

    // Nonzero while the per-frame services are suspended (u8); the phases
    // still change. Set outside the scene task.
    Off SesScenePauseFlag{"SesScenePauseFlag"};
    // (shared with the scene set-up) The light-filter prim laid over the
    // screen (s32, -1 none).
    Off SesLFilterPrim{"SesLFilterPrim"};
    // (shared with the load tasks and the scene set-up) Each unit's common
    // model slot and its texture dictionary slot (u32[11], by unit).
    Off SesUnitCommonModelSlot{"SesUnitCommonModelSlot"};
    Off SesUnitCommonTexDictSlot{"SesUnitCommonTexDictSlot"};
    // (shared with the motion models) Each unit's motion-model state
    // (SesUnitMotionModelRec, 3 bytes x 11, by unit).
    Off SesUnitMotionModelTbl{"SesUnitMotionModelTbl"};
    // (shared with the unit and motion models) Three flag bytes per body
    // model type, one per motion model 0-2 (nonzero: the body has it): one
    // table for the types below 268 (by type), one for 268 and up (by type
    // - 268).
    Off SesMotionModelTbl{"SesMotionModelTbl"};
    Off SesMotionModelTblHigh{"SesMotionModelTbl from type 268"};
    // (shared with the battle-start load) The four common texture slots
    // (u32[4]).
    Off SesCommonTexSlot{"SesCommonTexSlot"};
};
