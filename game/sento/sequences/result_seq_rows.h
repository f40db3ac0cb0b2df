// The rows of the result sequence: its entry, dispatch, camera choice,
// defeat, reaction, analysis and wait bodies: its functions (no offsets
// known), its statics and tables.
#pragma once
#include "game/guest.h"

struct SequenceResultRows {
    Off SES_PlayResultSeq{"SES_PlayResultSeq"};

    // Presentation requests the result sequence reads at its camera choice
    // (u8 each): 1 = the step cameras of result steps are skipped; 1 = the
    // command camera is placed (and the request cleared) instead of a step
    // camera; not 0 = every step takes its own camera.
    Off SesCamSkipReq{"SesCamSkipReq"};
    Off SesCmdCameraReq{"SesCmdCameraReq"};
    Off SesPlayCtrlByte{"SesPlayCtrlByte"};
    // The stand motion kind the previous unit returns to (u16[2]: a
    // standard model, an enemy of model class 2).
    Off SesIdleMotionTbl{"SesIdleMotionTbl"};
    // The counter an explosion defeat of model class 2 waits before its
    // voice (u8, by motion group).
    Off SesExplosionDelayTbl{"SesExplosionDelayTbl"};
    // The result-display values that stay with the step from its start-up
    // to its end-condition body: the number display kind (u16) and the
    // delay of the next number (u8).
    Off SesResultDmgKind{"SES_PlayResultSeq dmgKind"};
    Off SesResultDmgDelay{"SES_PlayResultSeq dmgDelay"};

    // The end-condition jump table (9 words, by the kind row's end-condition
    // index) and the labels of its seven bodies.
    Off SesResultEndTbl{"SES_PlayResultSeq end-condition table"};
    Off SesResultEndDefeat{"SES_PlayResultSeq end: defeat"};
    Off SesResultEndReaction{"SES_PlayResultSeq end: hit reaction"};
    Off SesResultEndLateReaction{"SES_PlayResultSeq end: late reaction"};
    Off SesResultEndAnalysis{"SES_PlayResultSeq end: analysis"};
    Off SesResultEndAtOnce{"SES_PlayResultSeq end: at once"};
    Off SesResultEndTimer{"SES_PlayResultSeq end: timer"};
    Off SesResultEndMotion{"SES_PlayResultSeq end: motion end"};
};
