// The bodies of the battle main flow, one per game function, and the
// function rows of each file's functions over a layout.
#pragma once
#include "game/sento/flow/flow_layout.h"

// The battle start and the battle main task (main_task.cpp).
void SentoMain_Init_body(EeCtx* c, const SentoFlowLayout& L);
void Sento_MainTask_body(EeCtx* c, const SentoFlowLayout& L);
// Taking the layout as a reference template argument gives each image its own table:
// SFLOW_REGISTER instantiates the template once with sento_flow and once with stest_flow, so one
// set of bodies serves both.
template <const SentoFlowLayout& L>
constexpr LayoutFunc main_task_funcs[] = {
    {&L.SentoMain_Init, SIZE_UNKNOWN, layout_entry<L, SentoMain_Init_body>},
    {&L.Sento_MainTask, SIZE_UNKNOWN, layout_entry<L, Sento_MainTask_body>},
};

// The battle queries (queries.cpp).
void Sento_EndChk_body(EeCtx* c, const SentoFlowLayout& L);
void Sento_GetTekiKodo_body(EeCtx* c, const SentoFlowLayout& L);
void Sento_GetSentoTurn_body(EeCtx* c, const SentoFlowLayout& L);
void Sento_GetSentoKekka_body(EeCtx* c, const SentoFlowLayout& L);
void Sento_GetShagekiChk_body(EeCtx* c, const SentoFlowLayout& L);
void Sento_GetSentoStat_body(EeCtx* c, const SentoFlowLayout& L);
void Sento_SkipWinPose_body(EeCtx* c, const SentoFlowLayout& L);
void Sento_GetTokushu_body(EeCtx* c, const SentoFlowLayout& L);
// Four of these rows come from other bases of SentoFlowLayout. Declaring one again in
// SentoFlowFuncRows would make its L. name ambiguous and stop this table compiling.
template <const SentoFlowLayout& L>
constexpr LayoutFunc queries_funcs[] = {
    {&L.Sento_EndChk, SIZE_UNKNOWN, layout_entry<L, Sento_EndChk_body>},
    {&L.Sento_GetTekiKodo, SIZE_UNKNOWN, layout_entry<L, Sento_GetTekiKodo_body>},
    {&L.Sento_GetSentoTurn, SIZE_UNKNOWN, layout_entry<L, Sento_GetSentoTurn_body>},
    {&L.Sento_GetSentoKekka, SIZE_UNKNOWN, layout_entry<L, Sento_GetSentoKekka_body>},
    {&L.Sento_GetShagekiChk, SIZE_UNKNOWN, layout_entry<L, Sento_GetShagekiChk_body>},
    {&L.Sento_GetSentoStat, SIZE_UNKNOWN, layout_entry<L, Sento_GetSentoStat_body>},
    {&L.Sento_SkipWinPose, SIZE_UNKNOWN, layout_entry<L, Sento_SkipWinPose_body>},
    {&L.Sento_GetTokushu, SIZE_UNKNOWN, layout_entry<L, Sento_GetTokushu_body>},
};

// The battle turn routines (turn_routines.cpp).
void Sento_SenteHantei_body(EeCtx* c, const SentoFlowLayout& L);
void Sento_SetItemNokoriKosu_body(EeCtx* c, const SentoFlowLayout& L);
void Sento_GetKakutokuItem_body(EeCtx* c, const SentoFlowLayout& L);
void Sento_SetKakutokuItemKosu_body(EeCtx* c, const SentoFlowLayout& L);
void Sento_EventExec_body(EeCtx* c, const SentoFlowLayout& L);
// The bodies share one signature, so the compiler accepts a row paired with the wrong body; keep
// the two names in each entry matched.
template <const SentoFlowLayout& L>
constexpr LayoutFunc turn_routines_funcs[] = {
    {&L.Sento_SenteHantei, SIZE_UNKNOWN, layout_entry<L, Sento_SenteHantei_body>},
    {&L.Sento_SetItemNokoriKosu, SIZE_UNKNOWN, layout_entry<L, Sento_SetItemNokoriKosu_body>},
    {&L.Sento_GetKakutokuItem, SIZE_UNKNOWN, layout_entry<L, Sento_GetKakutokuItem_body>},
    {&L.Sento_SetKakutokuItemKosu, SIZE_UNKNOWN, layout_entry<L, Sento_SetKakutokuItemKosu_body>},
    {&L.Sento_EventExec, SIZE_UNKNOWN, layout_entry<L, Sento_EventExec_body>},
};

// The battle event commands (event_commands.cpp).
void EVENT_funcS_body(EeCtx* c, const SentoFlowLayout& L);
void EVENT_SearchWaitSlot_body(EeCtx* c, const SentoFlowLayout& L);
void EVENT_MessageWaitTask_body(EeCtx* c, const SentoFlowLayout& L);
void EVENT_SoundWaitTask_body(EeCtx* c, const SentoFlowLayout& L);
void EVENT_SoundFadeInTask_body(EeCtx* c, const SentoFlowLayout& L);
void EVENT_SoundFadeOutTask_body(EeCtx* c, const SentoFlowLayout& L);
// A further function needs a row in the layout, a body declaration and an entry here; the
// registration macro then picks it up for both images.
template <const SentoFlowLayout& L>
constexpr LayoutFunc event_commands_funcs[] = {
    {&L.EVENT_funcS, SIZE_UNKNOWN, layout_entry<L, EVENT_funcS_body>},
    {&L.EVENT_SearchWaitSlot, SIZE_UNKNOWN, layout_entry<L, EVENT_SearchWaitSlot_body>},
    {&L.EVENT_MessageWaitTask, SIZE_UNKNOWN, layout_entry<L, EVENT_MessageWaitTask_body>},
    {&L.EVENT_SoundWaitTask, SIZE_UNKNOWN, layout_entry<L, EVENT_SoundWaitTask_body>},
    {&L.EVENT_SoundFadeInTask, SIZE_UNKNOWN, layout_entry<L, EVENT_SoundFadeInTask_body>},
    {&L.EVENT_SoundFadeOutTask, SIZE_UNKNOWN, layout_entry<L, EVENT_SoundFadeOutTask_body>},
};

// The battle results window (results_window.cpp).
void SNTEND_Init_body(EeCtx* c, const SentoFlowLayout& L);
void SNTEND_Start_body(EeCtx* c, const SentoFlowLayout& L);
void SNTEND_IsEnd_body(EeCtx* c, const SentoFlowLayout& L);
void SNTEND_ResultTask_body(EeCtx* c, const SentoFlowLayout& L);
void SNTEND_CountExp_body(EeCtx* c, const SentoFlowLayout& L);
void SNTEND_CountMoney_body(EeCtx* c, const SentoFlowLayout& L);
void SNTEND_SkipExpCount_body(EeCtx* c, const SentoFlowLayout& L);
void SNTEND_SkipMoneyCount_body(EeCtx* c, const SentoFlowLayout& L);
void SNTEND_GetCountFrames_body(EeCtx* c, const SentoFlowLayout& L);
template <const SentoFlowLayout& L>
constexpr LayoutFunc results_window_funcs[] = {
    {&L.SNTEND_Init, SIZE_UNKNOWN, layout_entry<L, SNTEND_Init_body>},
    {&L.SNTEND_Start, SIZE_UNKNOWN, layout_entry<L, SNTEND_Start_body>},
    {&L.SNTEND_IsEnd, SIZE_UNKNOWN, layout_entry<L, SNTEND_IsEnd_body>},
    {&L.SNTEND_ResultTask, SIZE_UNKNOWN, layout_entry<L, SNTEND_ResultTask_body>},
    {&L.SNTEND_CountExp, SIZE_UNKNOWN, layout_entry<L, SNTEND_CountExp_body>},
    {&L.SNTEND_CountMoney, SIZE_UNKNOWN, layout_entry<L, SNTEND_CountMoney_body>},
    {&L.SNTEND_SkipExpCount, SIZE_UNKNOWN, layout_entry<L, SNTEND_SkipExpCount_body>},
    {&L.SNTEND_SkipMoneyCount, SIZE_UNKNOWN, layout_entry<L, SNTEND_SkipMoneyCount_body>},
    {&L.SNTEND_GetCountFrames, SIZE_UNKNOWN, layout_entry<L, SNTEND_GetCountFrames_body>},
};

// The battle results drawing (results_draw.cpp).
void SNTEND_DrawInit_body(EeCtx* c, const SentoFlowLayout& L);
void SNTEND_DrawText_body(EeCtx* c, const SentoFlowLayout& L);
void SNTEND_DrawMember_body(EeCtx* c, const SentoFlowLayout& L);
void SNTEND_LevelUpEffect_body(EeCtx* c, const SentoFlowLayout& L);
void SNTEND_DrawRelease_body(EeCtx* c, const SentoFlowLayout& L);
template <const SentoFlowLayout& L>
constexpr LayoutFunc results_draw_funcs[] = {
    {&L.SNTEND_DrawInit, SIZE_UNKNOWN, layout_entry<L, SNTEND_DrawInit_body>},
    {&L.SNTEND_DrawText, SIZE_UNKNOWN, layout_entry<L, SNTEND_DrawText_body>},
    {&L.SNTEND_DrawMember, SIZE_UNKNOWN, layout_entry<L, SNTEND_DrawMember_body>},
    {&L.SNTEND_LevelUpEffect, SIZE_UNKNOWN, layout_entry<L, SNTEND_LevelUpEffect_body>},
    {&L.SNTEND_DrawRelease, SIZE_UNKNOWN, layout_entry<L, SNTEND_DrawRelease_body>},
};

// The game-over sequence (game_over.cpp).
void GAMEOVER_Init_body(EeCtx* c, const SentoFlowLayout& L);
// Letter delays are 0, 8, ... 56 frames. The read request and texture start at -1 so that Release
// can tell what is held. The handle is overwritten unconditionally, so start only when no sequence
// is running.
void GAMEOVER_Start_body(EeCtx* c, const SentoFlowLayout& L);
// Tests only the task handle, which is zero after Init and again once the task has faded out,
// released its resources and deleted itself.
void GAMEOVER_IsEnd_body(EeCtx* c, const SentoFlowLayout& L);
// Only resets the fade; the task itself frees the texture and prims. Call it after IsEnd answers
// 1.
void GAMEOVER_End_body(EeCtx* c, const SentoFlowLayout& L);
// Runs one state per call and fetches the work address afresh for each access, since work areas
// can move. The picture's memory block stays locked while the texture is made from it. At the end
// Release must come before the task's deletion, because it still reads the work through the
// handle.
void GAMEOVER_Task_body(EeCtx* c, const SentoFlowLayout& L);
// Call 1 ends letter 0's wait. The last letter waits 56 calls, zooms on calls 57-72 and brightens
// on 73-88; on call 89 all eight switch to echo, which lasts until 104. Call 105 draws nothing and
// answers 1.
void GAMEOVER_Draw_body(EeCtx* c, const SentoFlowLayout& L);
// Needs the texture already made, as its slot is copied into the prims. The 17 prims are one
// backdrop, eight letters and eight echoes; the backdrop gets no texture.
void GAMEOVER_DrawInit_body(EeCtx* c, const SentoFlowLayout& L);
// Relies on the numeric order of the task states: anything below T_DRAW counts as not set up.
// Handles are put back to -1 once freed, so a repeated call does not free them twice.
void GAMEOVER_Release_body(EeCtx* c, const SentoFlowLayout& L);
// Rises from 127 at frame 0 to 255 at frame 15; frame 7 gives 127 + 896 / 15 = 186. Draw scales
// the part's colour by this over 255.
void GAMEOVER_BrightenLevel_body(EeCtx* c, const SentoFlowLayout& L);
// 17 * 15 is exactly 255, so the last frame is full alpha; a frame of 16 would wrap to 16 in the
// byte.
void GAMEOVER_FadeInAlpha_body(EeCtx* c, const SentoFlowLayout& L);
// Falls from 255 to 0, for example 170 at frame 5. Draw applies it to the echo's colour, not to
// its vertex alpha.
void GAMEOVER_FadeOutAlpha_body(EeCtx* c, const SentoFlowLayout& L);
// Shrinks from 3 to 1. Draw scales the letter's offset from the screen centre, so one 50 pixels
// left starts 150 left and lands exactly on its part's position.
void GAMEOVER_ZoomInScale_body(EeCtx* c, const SentoFlowLayout& L);
// Grows from 1 to 4, which moves the echo's top edge from 201 - 37 = 164 up to 201 - 148 = 53.
void GAMEOVER_ZoomOutScale_body(EeCtx* c, const SentoFlowLayout& L);
// Draw reaches the five curve functions through their row addresses, not by direct C++ calls, so
// they are listed here like the others.
template <const SentoFlowLayout& L>
constexpr LayoutFunc game_over_funcs[] = {
    {&L.GAMEOVER_Init, SIZE_UNKNOWN, layout_entry<L, GAMEOVER_Init_body>},
    {&L.GAMEOVER_Start, SIZE_UNKNOWN, layout_entry<L, GAMEOVER_Start_body>},
    {&L.GAMEOVER_IsEnd, SIZE_UNKNOWN, layout_entry<L, GAMEOVER_IsEnd_body>},
    {&L.GAMEOVER_End, SIZE_UNKNOWN, layout_entry<L, GAMEOVER_End_body>},
    {&L.GAMEOVER_Task, SIZE_UNKNOWN, layout_entry<L, GAMEOVER_Task_body>},
    {&L.GAMEOVER_Draw, SIZE_UNKNOWN, layout_entry<L, GAMEOVER_Draw_body>},
    {&L.GAMEOVER_DrawInit, SIZE_UNKNOWN, layout_entry<L, GAMEOVER_DrawInit_body>},
    {&L.GAMEOVER_Release, SIZE_UNKNOWN, layout_entry<L, GAMEOVER_Release_body>},
    {&L.GAMEOVER_BrightenLevel, SIZE_UNKNOWN, layout_entry<L, GAMEOVER_BrightenLevel_body>},
    {&L.GAMEOVER_FadeInAlpha, SIZE_UNKNOWN, layout_entry<L, GAMEOVER_FadeInAlpha_body>},
    {&L.GAMEOVER_FadeOutAlpha, SIZE_UNKNOWN, layout_entry<L, GAMEOVER_FadeOutAlpha_body>},
    {&L.GAMEOVER_ZoomInScale, SIZE_UNKNOWN, layout_entry<L, GAMEOVER_ZoomInScale_body>},
    {&L.GAMEOVER_ZoomOutScale, SIZE_UNKNOWN, layout_entry<L, GAMEOVER_ZoomOutScale_body>},
};
