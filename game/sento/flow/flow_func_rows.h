// The battle main flow's functions, one row each (no offsets known). The
// queries that other battle modules named first keep the rows those modules
// hold (Sento_GetTekiKodo, Sento_GetSentoTurn, Sento_GetSentoKekka,
// Sento_GetShagekiChk).
#pragma once
#include "game/guest.h"

struct SentoFlowFuncRows {
    // The battle start and the battle main task (main_task.cpp)
    Off SentoMain_Init{"SentoMain_Init"};
    Off Sento_MainTask{"Sento_MainTask"};
    // The battle queries (queries.cpp)
    Off Sento_EndChk{"Sento_EndChk"};
    Off Sento_GetSentoStat{"Sento_GetSentoStat"};
    Off Sento_SkipWinPose{"Sento_SkipWinPose"};
    Off Sento_GetTokushu{"Sento_GetTokushu"};
    // The battle turn routines (turn_routines.cpp)
    Off Sento_SenteHantei{"Sento_SenteHantei"};
    Off Sento_SetItemNokoriKosu{"Sento_SetItemNokoriKosu"};
    Off Sento_GetKakutokuItem{"Sento_GetKakutokuItem"};
    Off Sento_SetKakutokuItemKosu{"Sento_SetKakutokuItemKosu"};
    Off Sento_EventExec{"Sento_EventExec"};
    // The battle event commands (event_commands.cpp)
    Off EVENT_funcS{"EVENT_funcS"};
    Off EVENT_SearchWaitSlot{"EVENT_SearchWaitSlot"};
    Off EVENT_MessageWaitTask{"EVENT_MessageWaitTask"};
    Off EVENT_SoundWaitTask{"EVENT_SoundWaitTask"};
    Off EVENT_SoundFadeInTask{"EVENT_SoundFadeInTask (battle event commands)"};
    Off EVENT_SoundFadeOutTask{"EVENT_SoundFadeOutTask (battle event commands)"};
    // The battle results window (results_window.cpp)
    Off SNTEND_Init{"SNTEND_Init"};
    Off SNTEND_Start{"SNTEND_Start"};
    Off SNTEND_IsEnd{"SNTEND_IsEnd"};
    Off SNTEND_ResultTask{"SNTEND_ResultTask"};
    Off SNTEND_CountExp{"SNTEND_CountExp"};
    Off SNTEND_CountMoney{"SNTEND_CountMoney"};
    Off SNTEND_SkipExpCount{"SNTEND_SkipExpCount"};
    Off SNTEND_SkipMoneyCount{"SNTEND_SkipMoneyCount"};
    Off SNTEND_GetCountFrames{"SNTEND_GetCountFrames"};
    // The battle results drawing (results_draw.cpp)
    Off SNTEND_DrawInit{"SNTEND_DrawInit"};
    Off SNTEND_DrawText{"SNTEND_DrawText"};
    Off SNTEND_DrawMember{"SNTEND_DrawMember"};
    Off SNTEND_LevelUpEffect{"SNTEND_LevelUpEffect"};
    Off SNTEND_DrawRelease{"SNTEND_DrawRelease"};
    // The game-over sequence (game_over.cpp)
    Off GAMEOVER_Init{"GAMEOVER_Init"};
    Off GAMEOVER_Start{"GAMEOVER_Start"};
    Off GAMEOVER_IsEnd{"GAMEOVER_IsEnd"};
    Off GAMEOVER_End{"GAMEOVER_End"};
    Off GAMEOVER_Task{"GAMEOVER_Task"};
    Off GAMEOVER_Draw{"GAMEOVER_Draw"};
    Off GAMEOVER_DrawInit{"GAMEOVER_DrawInit"};
    Off GAMEOVER_Release{"GAMEOVER_Release"};
    Off GAMEOVER_BrightenLevel{"GAMEOVER_BrightenLevel"};
    Off GAMEOVER_FadeInAlpha{"GAMEOVER_FadeInAlpha"};
    Off GAMEOVER_FadeOutAlpha{"GAMEOVER_FadeOutAlpha"};
    Off GAMEOVER_ZoomInScale{"GAMEOVER_ZoomInScale"};
    Off GAMEOVER_ZoomOutScale{"GAMEOVER_ZoomOutScale"};
};
