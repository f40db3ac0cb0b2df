// The rows of the technique sequence's effect, camera, sound, light, blur
// and damage display commands: its statics, tables and jump-table labels (no
// offsets known).
#pragma once
#include "game/guest.h"

struct SequenceTechCommandRows {
    // The f32 constants of the light fades: per step each component goes on
    // by its change x the factor and the frames left go down by the
    // decrement; the model light's pair, then the stage light's.
    Off TechSeqModelFadeFactor{"TechSeqModelFadeFactor"};
    Off TechSeqModelFadeStep{"TechSeqModelFadeStep"};
    Off TechSeqBgFadeFactor{"TechSeqBgFadeFactor"};
    Off TechSeqBgFadeStep{"TechSeqBgFadeStep"};
};
