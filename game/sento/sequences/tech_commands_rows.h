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

    // The battle windows' functions ApplyDamage calls (shared with the
    // result sequence and the charge sequence): the information window's
    // damage message (row, amount), the front line's rolling HP (unit, HP)
    // and the analysis window's enemy HP (unit, HP).
    Off INFOW_SetDamageMessage{"INFOW_SetDamageMessage"};
    Off SNTZENEIW_ChangeHP{"SNTZENEIW_ChangeHP"};
    Off SNTANALYSEW_SetEnemyHP{"SNTANALYSEW_SetEnemyHP"};
};
