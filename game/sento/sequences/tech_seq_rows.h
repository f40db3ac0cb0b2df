// The rows of the technique sequence: its routine, the commands Setup,
// TechModel and End, the unit commands and the follow-up motions: its
// functions (no offsets known), its statics and tables.
#pragma once
#include "game/guest.h"

struct SequenceTechRows {
    Off SES_PlayTechSeq{"SES_PlayTechSeq"};

    // The f32 steps by which the script's clock goes on and its wait goes
    // down at every call.
    Off TechSeqClockStep{"TechSeqClockStep"};
    Off TechSeqWaitStep{"TechSeqWaitStep"};

    // The opcode table: 19 label words by opcode 0-18, each naming one of
    // the command bodies below (labels of SES_PlayTechSeq, in the order of
    // the program text).
    Off TechSeqOpcodeTbl{"SES_PlayTechSeq opcode table"};
    Off TechSeqCmdSetup{"SES_PlayTechSeq command Setup"};
    Off TechSeqCmdTechModel{"SES_PlayTechSeq command TechModel"};
    Off TechSeqCmdEnd{"SES_PlayTechSeq command End"};
    Off TechSeqCmdUnitMotion{"SES_PlayTechSeq command UnitMotion"};
    Off TechSeqCmdEffect{"SES_PlayTechSeq command Effect"};
    Off TechSeqCmdCamera{"SES_PlayTechSeq command Camera"};
    Off TechSeqCmdSound{"SES_PlayTechSeq command Sound"};
    Off TechSeqCmdSetModelLight{"SES_PlayTechSeq command SetModelLight"};
    Off TechSeqCmdFadeModelLight{"SES_PlayTechSeq command FadeModelLight"};
    Off TechSeqCmdRestoreModelLight{"SES_PlayTechSeq command RestoreModelLight"};
    Off TechSeqCmdFadeBgLight{"SES_PlayTechSeq command FadeBgLight"};
    Off TechSeqCmdRestoreBgLight{"SES_PlayTechSeq command RestoreBgLight"};
    Off TechSeqCmdBlurStart{"SES_PlayTechSeq command BlurStart"};
    Off TechSeqCmdBlurStop{"SES_PlayTechSeq command BlurStop"};
    Off TechSeqCmdApplyDamage{"SES_PlayTechSeq command ApplyDamage"};
    Off TechSeqCmdHideUnits{"SES_PlayTechSeq command HideUnits"};
    Off TechSeqCmdShowUnits{"SES_PlayTechSeq command ShowUnits"};
    Off TechSeqCmdNodeDisp{"SES_PlayTechSeq command NodeDisp"};
    Off TechSeqCmdWait{"SES_PlayTechSeq command Wait"};

    // The technique models: 10 rows of {u16 disc file number, s16 frame
    // count} by variant x 2 + part; a negative count: the part has no model.
    Off TechSeqModelTbl{"TechSeqModelTbl"};
    // The technique model's animation playback, laid out as a SesMotionRec
    // (u16 +0 flags, bit 0 loaded and playing; f32 +16 step, +20 time, +24
    // end, +28; u16 +36).
    Off TechSeqModelMotion{"TechSeqModelMotion"};
    // The routine the technique model's pre-render hook runs (B3DModel
    // +84): it runs the model's callbacks below.
    Off TechSeqModelWork{"TechSeqModelWork"};
    // The technique model's callbacks (u32[20]), cleared when it is loaded.
    Off TechSeqModelCallbacks{"TechSeqModelCallbacks"};
    // The pivot and the axis ({f32 x, y, z} each) of the half turn of the
    // technique model of a player-side actor.
    Off TechSeqModelPivot{"TechSeqModelPivot"};
    Off TechSeqModelAxis{"TechSeqModelAxis"};
};
