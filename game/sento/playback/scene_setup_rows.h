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
    // Two per-unit flag arrays (u8[11] each), reset when the scene is
    // placed.
    Off SesUnitFlagTbl{"SesUnitFlagTbl"};
    Off SesUnitFlagTbl2{"SesUnitFlagTbl second array"};
    // Eight scene references (s32, -1 none), reset when the scene is placed.
    Off SesSceneRefTbl{"SesSceneRefTbl"};
};
