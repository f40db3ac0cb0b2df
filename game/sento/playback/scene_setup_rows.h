// The rows of the scene set-up of the unit models and the light filter: its
// functions (no offsets known), its statics and tables.
#pragma once
#include "game/guest.h"

struct PlaybackSetupRows {
    Off SES_InitSceneUnits{"SES_InitSceneUnits"};

    // The point and the axis the player units' models are turned about by
    // half a turn when the scene is placed (three f32 each).
    Off SesPlayerTurnPivot{"SesPlayerTurnPivot"};
    Off SesPlayerTurnAxis{"SesPlayerTurnAxis"};
    // Each unit's common model slot (u32 per unit 0-10), made from the
    // common data pack (shared with the common assets load).
    Off SesUnitCommonModelSlot{"SesUnitCommonModelSlot"};
    // The motion-model tables (shared with the motion models and the
    // battle models' set-up): three bytes per body model type, byte n the
    // body pack entry of motion model n (0 = none); one table for types
    // below 268 (row = type) and one for types 268 and up (row = type -
    // 268), with that table's row count.
    Off SesMotionModelTbl{"SesMotionModelTbl"};
    Off SesMotionModelTbl268{"SesMotionModelTbl types 268 up"};
    Off SesMotionModelTbl268Rows{"SesMotionModelTbl types 268 up rows"};
    // The node of a unit's model at which motion model n is joined (u8[3];
    // shared with the motion models).
    Off SesMotionJointNode{"SesMotionJointNode"};
    // Each unit's motion-model state (SesUnitMotionModelRec, 3 bytes x 11;
    // shared with the motion models).
    Off SesUnitMotionModelTbl{"SesUnitMotionModelTbl"};
    // Two per-unit flag arrays (u8[11] each), reset when the scene is
    // placed.
    Off SesUnitFlagTbl{"SesUnitFlagTbl"};
    Off SesUnitFlagTbl2{"SesUnitFlagTbl second array"};
    // Eight scene references (s32, -1 none), reset when the scene is placed.
    Off SesSceneRefTbl{"SesSceneRefTbl"};
    // The light-filter prim (s32, -1 none; shared with the scene task, whose
    // end phase unlinks it).
    Off SesLFilterPrim{"SesLFilterPrim"};
};
