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

    // The battle windows the defeat and the analysis bodies call (shared
    // with the result sequence's window stage): the analysis window's Vrek
    // and pilot marks of an enemy, the front-line window's Vrek and pilot
    // marks and the status window's Vrek marks of a player unit (unit, mark
    // list ended by 255); the analysis display's start (unit) and its end
    // test (() -> 1 closed); the information window's open (message,
    // parameter words or 0) and close.
    Off SNTANALYSEW_SetVREKStatus{"SNTANALYSEW_SetVREKStatus"};
    Off SNTANALYSEW_SetCharaStatus{"SNTANALYSEW_SetCharaStatus"};
    Off SNTZENEIW_SetVREKStatus{"SNTZENEIW_SetVREKStatus"};
    Off SNTZENEIW_SetCharaStatus{"SNTZENEIW_SetCharaStatus"};
    Off SNTSTW_SetVREKStatus{"SNTSTW_SetVREKStatus"};
    Off SNTANALYSE_Start{"SNTANALYSE_Start"};
    Off SNTANALYSEW_IsEnd{"SNTANALYSEW_IsEnd"};
    Off INFOW_Open{"INFOW_Open"};
    Off INFOW_Close{"INFOW_Close"};
};
