// The bodies of the battle presentation control (the scene control, the
// load tasks, the unit models, the turn analysis and conversion, the
// opening, command and winning presentations, the target cursors), one per
// game function, and the function rows of each file's functions (labels as
// size-0 rows of their function's body) over a layout.
#pragma once
#include "game/sento/presentation/present_access.h"
#include "game/sento/sento_layout.h"

// The presentation scene control (scene_control.cpp).
void SES_MainTaskStart_body(EeCtx* c, const SentoLayout& L);
// The command and turn playback tasks poll this once a frame while their steps run. An answer of 3
// (SCENE_PLAYED) means the started steps have played to their end; with other answers the task
// stays in its state and asks again next frame.
void SES_TaskStatGet_body(EeCtx* c, const SentoLayout& L);
void SES_MainTaskEnd_body(EeCtx* c, const SentoLayout& L);
void SES_MainTaskEndCheck_body(EeCtx* c, const SentoLayout& L);
// Starts steps that are already built, so a data-make or conversion call has to come first. The
// swap path also waits for its load task to end before this call, and the victory path waits for
// the end camera's data.
void SES_PlayStart_body(EeCtx* c, const SentoLayout& L);
// Takes an item index, counted from 0 up to the turn's item count. If a load was started for the
// item, the turn task waits for its end check and ends the load task before calling this.
void SES_PlayStartBattle_body(EeCtx* c, const SentoLayout& L);
// The turn task calls this after each item has played out, before it pauses or finishes. The
// command task calls it when it obeys a stop request, ahead of reporting play state 6.
void SES_PlayStop_body(EeCtx* c, const SentoLayout& L);
void SES_ActionStatGet_body(EeCtx* c, const SentoLayout& L);
// Each row holds the address of a layout member, a byte size and an entry point instantiated for
// that layout. L is a template parameter taken by reference, so each layout gets its own table,
// and a layout used here must be a constant with static storage.
template <const SentoLayout& L>
constexpr LayoutFunc scene_control_funcs[] = {
    {&L.SES_MainTaskStart, 264, layout_entry<L, SES_MainTaskStart_body>},
    {&L.SES_TaskStatGet, 68, layout_entry<L, SES_TaskStatGet_body>},
    {&L.SES_MainTaskEnd, 52, layout_entry<L, SES_MainTaskEnd_body>},
    {&L.SES_MainTaskEndCheck, 16, layout_entry<L, SES_MainTaskEndCheck_body>},
    {&L.SES_PlayStart, 236, layout_entry<L, SES_PlayStart_body>},
    {&L.SES_PlayStartBattle, 560, layout_entry<L, SES_PlayStartBattle_body>},
    {&L.SES_PlayStop, 20, layout_entry<L, SES_PlayStop_body>},
    {&L.SES_ActionStatGet, 20, layout_entry<L, SES_ActionStatGet_body>},
};

// The presentation data load tasks (load_tasks.cpp).
void SES_BattleStartDataLoadTaskStart_body(EeCtx* c, const SentoLayout& L);
void SES_BattleStartDataLoadEndCheck_body(EeCtx* c, const SentoLayout& L);
void SES_BattleStartDataLoadTaskEnd_body(EeCtx* c, const SentoLayout& L);
// The command task calls this with 0 right after the swap conversion, then polls the end check
// from the following frame on.
void SES_KotaiDataLoadTaskStart_body(EeCtx* c, const SentoLayout& L);
// An answer of 1 means the swap's data is in. The command task then ends the load task, starts the
// steps and sets the change camera, all in the same frame.
void SES_KotaiDataLoadEndCheck_body(EeCtx* c, const SentoLayout& L);
void SES_KotaiDataLoadTaskEnd_body(EeCtx* c, const SentoLayout& L);
// The turn task starts this load while the current item is playing, and only if the analysis of
// the next item answered 1. It records the start in nextLoad, which later decides whether the
// resume has to wait for data.
void SES_EnshutsuSaiseDataLoadTaskStart_body(EeCtx* c, const SentoLayout& L);
// This check serves item 0 as well as the later ones. The turn task does not start item 0's load
// itself: when SemTurnKodoInfo::loading is 1 it waits here first, otherwise it plays item 0 at
// once.
void SES_EnshutsuSaiseDataLoadEndCheck_body(EeCtx* c, const SentoLayout& L);
void SES_EnshutsuSaiseDataLoadTaskEnd_body(EeCtx* c, const SentoLayout& L);
void SES_WinningDataLoadTaskStart_body(EeCtx* c, const SentoLayout& L);
void SES_WinningDataLoadEndCheck_body(EeCtx* c, const SentoLayout& L);
void SES_WinningDataLoadTaskEnd_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc load_tasks_funcs[] = {
    {&L.SES_BattleStartDataLoadTaskStart, 208, layout_entry<L, SES_BattleStartDataLoadTaskStart_body>},
    {&L.SES_BattleStartDataLoadEndCheck, 24, layout_entry<L, SES_BattleStartDataLoadEndCheck_body>},
    {&L.SES_BattleStartDataLoadTaskEnd, 36, layout_entry<L, SES_BattleStartDataLoadTaskEnd_body>},
    {&L.SES_KotaiDataLoadTaskStart, 88, layout_entry<L, SES_KotaiDataLoadTaskStart_body>},
    {&L.SES_KotaiDataLoadEndCheck, 24, layout_entry<L, SES_KotaiDataLoadEndCheck_body>},
    {&L.SES_KotaiDataLoadTaskEnd, 36, layout_entry<L, SES_KotaiDataLoadTaskEnd_body>},
    {&L.SES_EnshutsuSaiseDataLoadTaskStart, 88, layout_entry<L, SES_EnshutsuSaiseDataLoadTaskStart_body>},
    {&L.SES_EnshutsuSaiseDataLoadEndCheck, 24, layout_entry<L, SES_EnshutsuSaiseDataLoadEndCheck_body>},
    {&L.SES_EnshutsuSaiseDataLoadTaskEnd, 36, layout_entry<L, SES_EnshutsuSaiseDataLoadTaskEnd_body>},
    {&L.SES_WinningDataLoadTaskStart, 88, layout_entry<L, SES_WinningDataLoadTaskStart_body>},
    {&L.SES_WinningDataLoadEndCheck, 24, layout_entry<L, SES_WinningDataLoadEndCheck_body>},
    {&L.SES_WinningDataLoadTaskEnd, 36, layout_entry<L, SES_WinningDataLoadTaskEnd_body>},
};

// The presentation unit models: queries, placement and callbacks (unit_models.cpp).
void SES_GetModelID_body(EeCtx* c, const SentoLayout& L);
void SES_GetModelUser_body(EeCtx* c, const SentoLayout& L);
void SES_GetModelPosition_body(EeCtx* c, const SentoLayout& L);
void SES_GetModelTagPosition_body(EeCtx* c, const SentoLayout& L);
void SES_GetModelStandPosition_body(EeCtx* c, const SentoLayout& L);
// The battle-end task passes 0xFF rather than a unit number, after setting the camera for battle
// result 2.
void SES_SetModelStatusPosition_body(EeCtx* c, const SentoLayout& L);
void SES_SetModelCallback_body(EeCtx* c, const SentoLayout& L);
void SES_ClearModelCallback_body(EeCtx* c, const SentoLayout& L);
void SES_SetFunnelCallback_body(EeCtx* c, const SentoLayout& L);
void SES_ClearFunnelCallback_body(EeCtx* c, const SentoLayout& L);
// The battle-end task narrows the answer to s8 and reads -1 as no unit. It then takes the first of
// battle slots 0-2 that is filled and has HP above 0. If none qualifies, the focus stays -1, and
// result 2 replaces it with slot 1, or slot 0 when slot 1 is empty.
void SES_GetLastTurnActionPlayer_body(EeCtx* c, const SentoLayout& L);
void SES_KakutoFileLoadCheck_body(EeCtx* c, const SentoLayout& L);
void SES_GetEnemyDeadInfo_body(EeCtx* c, const SentoLayout& L);
void SES_SetTurnRecoverHP_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc unit_models_funcs[] = {
    {&L.SES_GetModelID, 32, layout_entry<L, SES_GetModelID_body>},
    {&L.SES_GetModelUser, 56, layout_entry<L, SES_GetModelUser_body>},
    {&L.SES_GetModelPosition, 96, layout_entry<L, SES_GetModelPosition_body>},
    {&L.SES_GetModelTagPosition, 92, layout_entry<L, SES_GetModelTagPosition_body>},
    {&L.SES_GetModelStandPosition, 60, layout_entry<L, SES_GetModelStandPosition_body>},
    {&L.SES_SetModelStatusPosition, 544, layout_entry<L, SES_SetModelStatusPosition_body>},
    {&L.SES_SetModelCallback, 88, layout_entry<L, SES_SetModelCallback_body>},
    {&L.SES_ClearModelCallback, 44, layout_entry<L, SES_ClearModelCallback_body>},
    {&L.SES_SetFunnelCallback, 68, layout_entry<L, SES_SetFunnelCallback_body>},
    {&L.SES_ClearFunnelCallback, 28, layout_entry<L, SES_ClearFunnelCallback_body>},
    {&L.SES_GetLastTurnActionPlayer, 188, layout_entry<L, SES_GetLastTurnActionPlayer_body>},
    {&L.SES_KakutoFileLoadCheck, 152, layout_entry<L, SES_KakutoFileLoadCheck_body>},
    {&L.SES_GetEnemyDeadInfo, 68, layout_entry<L, SES_GetEnemyDeadInfo_body>},
    {&L.SES_SetTurnRecoverHP, 24, layout_entry<L, SES_SetTurnRecoverHP_body>},
};

// The turn analysis (action_analysis.cpp).
void SES_EnshutsuDataAnalysis_body(EeCtx* c, const SentoLayout& L);
// The turn task calls the analysis with the index of the next item while the current one plays; an
// answer of 1 makes it start that item's data load. The size-0 rows are labels within the
// 4668-byte function and share its body, so a further label needs a row here but no body of its
// own.
template <const SentoLayout& L>
constexpr LayoutFunc action_analysis_funcs[] = {
    {&L.SES_EnshutsuDataAnalysis, 4668, layout_entry<L, SES_EnshutsuDataAnalysis_body>},
    {&L.SES_EnshutsuDataAnalysis_A6C, 0, layout_entry<L, SES_EnshutsuDataAnalysis_body>},
    {&L.SES_EnshutsuDataAnalysis_AA4, 0, layout_entry<L, SES_EnshutsuDataAnalysis_body>},
    {&L.SES_EnshutsuDataAnalysis_AD0, 0, layout_entry<L, SES_EnshutsuDataAnalysis_body>},
    {&L.SES_EnshutsuDataAnalysis_B18, 0, layout_entry<L, SES_EnshutsuDataAnalysis_body>},
    {&L.SES_EnshutsuDataAnalysis_B20, 0, layout_entry<L, SES_EnshutsuDataAnalysis_body>},
    {&L.SES_EnshutsuDataAnalysis_B28, 0, layout_entry<L, SES_EnshutsuDataAnalysis_body>},
    {&L.SES_EnshutsuDataAnalysis_B30, 0, layout_entry<L, SES_EnshutsuDataAnalysis_body>},
    {&L.SES_EnshutsuDataAnalysis_B38, 0, layout_entry<L, SES_EnshutsuDataAnalysis_body>},
    {&L.SES_EnshutsuDataAnalysis_B40, 0, layout_entry<L, SES_EnshutsuDataAnalysis_body>},
    {&L.SES_EnshutsuDataAnalysis_B48, 0, layout_entry<L, SES_EnshutsuDataAnalysis_body>},
    {&L.SES_EnshutsuDataAnalysis_B50, 0, layout_entry<L, SES_EnshutsuDataAnalysis_body>},
    {&L.SES_EnshutsuDataAnalysis_B58, 0, layout_entry<L, SES_EnshutsuDataAnalysis_body>},
    {&L.SES_EnshutsuDataAnalysis_B60, 0, layout_entry<L, SES_EnshutsuDataAnalysis_body>},
    {&L.SES_EnshutsuDataAnalysis_B68, 0, layout_entry<L, SES_EnshutsuDataAnalysis_body>},
    {&L.SES_EnshutsuDataAnalysis_B70, 0, layout_entry<L, SES_EnshutsuDataAnalysis_body>},
    {&L.SES_EnshutsuDataAnalysis_C8C, 0, layout_entry<L, SES_EnshutsuDataAnalysis_body>},
    {&L.SES_EnshutsuDataAnalysis_C94, 0, layout_entry<L, SES_EnshutsuDataAnalysis_body>},
    {&L.SES_EnshutsuDataAnalysis_C9C, 0, layout_entry<L, SES_EnshutsuDataAnalysis_body>},
    {&L.SES_EnshutsuDataAnalysis_CA4, 0, layout_entry<L, SES_EnshutsuDataAnalysis_body>},
    {&L.SES_EnshutsuDataAnalysis_CAC, 0, layout_entry<L, SES_EnshutsuDataAnalysis_body>},
    {&L.SES_EnshutsuDataAnalysis_CB4, 0, layout_entry<L, SES_EnshutsuDataAnalysis_body>},
    {&L.SES_EnshutsuDataAnalysis_CBC, 0, layout_entry<L, SES_EnshutsuDataAnalysis_body>},
};

// The opening, command and winning presentation data (presentations.cpp).
void SES_OpeningEnshutsuDataMake_body(EeCtx* c, const SentoLayout& L);
// Runs when the command task begins and again after each unit swap, because the swap's steps have
// been played in between and the command scene has to be built anew before SES_PlayStart.
void SES_CommandEnshutsuDataMake_body(EeCtx* c, const SentoLayout& L);
// Called for battle result 1 before the end camera's load is requested. The steps then wait until
// the camera data is in, so that they start in the same frame as the camera.
void SES_WinningEnshutsuDataMake_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc presentations_funcs[] = {
    {&L.SES_OpeningEnshutsuDataMake, 504, layout_entry<L, SES_OpeningEnshutsuDataMake_body>},
    {&L.SES_CommandEnshutsuDataMake, 792, layout_entry<L, SES_CommandEnshutsuDataMake_body>},
    {&L.SES_WinningEnshutsuDataMake, 260, layout_entry<L, SES_WinningEnshutsuDataMake_body>},
};

// The conversion of turn results into playback steps, with its weapon, technique, item and charge-attack steps (conversion.cpp).
void SES_EnshutsuSaiseDataCnv_body(EeCtx* c, const SentoLayout& L);
// Steps are 40-byte records in a table of 100, so step 4 lies 160 bytes in. Action n runs from
// entry n of the first-step table up to, but not including, entry n + 1: with entries 0, 4, 9,
// action 1 is steps 4 to 8.
template <const SentoLayout& L>
constexpr LayoutFunc conversion_funcs[] = {
    {&L.SES_EnshutsuSaiseDataCnv, 17476, layout_entry<L, SES_EnshutsuSaiseDataCnv_body>},
};

// The target cursors (cursors.cpp).
void SES_CursorDisp_body(EeCtx* c, const SentoLayout& L);
void SES_CursorErase_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc cursors_funcs[] = {
    {&L.SES_CursorDisp, 1916, layout_entry<L, SES_CursorDisp_body>},
    {&L.SES_CursorErase, 316, layout_entry<L, SES_CursorErase_body>},
};

// The unit motion analysis (motion_analysis.cpp).
void SES_UnitMotionDataAnalysis_body(EeCtx* c, const SentoLayout& L);
void SES_SpecialMotionDataAnalysis_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc motion_analysis_funcs[] = {
    {&L.SES_UnitMotionDataAnalysis, 2260, layout_entry<L, SES_UnitMotionDataAnalysis_body>},
    {&L.SES_SpecialMotionDataAnalysis, 1604, layout_entry<L, SES_SpecialMotionDataAnalysis_body>},
};

// The presentation manager: its operations, its task and the battle-data load task (manager.cpp).
void SEM_InitSentoEnshutsu_body(EeCtx* c, const SentoLayout& L);
void SEM_LoadSentoData_body(EeCtx* c, const SentoLayout& L);
void SEM_CheckEndLoadSentoData_body(EeCtx* c, const SentoLayout& L);
void SEM_LoadTurnKodo1Data_body(EeCtx* c, const SentoLayout& L);
void SEM_StartSentoEnshutsu_body(EeCtx* c, const SentoLayout& L);
void SEM_PlaySentoEnshutsu_body(EeCtx* c, const SentoLayout& L);
void SEM_RestartPlaySentoEnshutsu_body(EeCtx* c, const SentoLayout& L);
// A stop request is play state 5. The command task obeys it in state 1 and the battle-end task in
// state 4; the opening and turn tasks do not test for it.
void SEM_StopSentoEnshutsu_body(EeCtx* c, const SentoLayout& L);
void SEM_EndSentoEnshutsu_body(EeCtx* c, const SentoLayout& L);
void SEM_CheckEndSentoEnshutsu_body(EeCtx* c, const SentoLayout& L);
void SEM_EndSentoEnshutsuCamera_body(EeCtx* c, const SentoLayout& L);
void SEM_GetSentoEnshutsuPlayStat_body(EeCtx* c, const SentoLayout& L);
void SEM_GetSentoEnshutsuPlayKomoku_body(EeCtx* c, const SentoLayout& L);
// A swap request is state 1 in SemCharaChangeRec, with the leaving and entering units beside it.
// The command task picks it up in its own state 1 and clears the record when it begins, so a
// request has to come after that first frame.
void SEM_StartCharaChange_body(EeCtx* c, const SentoLayout& L);
// The command task moves the swap record to 2 when the swap starts playing and to 3 once it has
// played, just before it rebuilds the command scene.
void SEM_CheckEndCharaChange_body(EeCtx* c, const SentoLayout& L);
void SEM_KyoseiEndSentoEnshutsu_body(EeCtx* c, const SentoLayout& L);
void SEM_LoadSentoDataTask_body(EeCtx* c, const SentoLayout& L);
void SEM_EnshutsuMainTask_body(EeCtx* c, const SentoLayout& L);
// SIZE_UNKNOWN stands in for the byte size in these rows, so no function length can be taken from
// them. It is not the same as size 0, which marks a label inside another function.
template <const SentoLayout& L>
constexpr LayoutFunc manager_funcs[] = {
    {&L.SEM_InitSentoEnshutsu, SIZE_UNKNOWN, layout_entry<L, SEM_InitSentoEnshutsu_body>},
    {&L.SEM_LoadSentoData, SIZE_UNKNOWN, layout_entry<L, SEM_LoadSentoData_body>},
    {&L.SEM_CheckEndLoadSentoData, SIZE_UNKNOWN, layout_entry<L, SEM_CheckEndLoadSentoData_body>},
    {&L.SEM_LoadTurnKodo1Data, SIZE_UNKNOWN, layout_entry<L, SEM_LoadTurnKodo1Data_body>},
    {&L.SEM_StartSentoEnshutsu, SIZE_UNKNOWN, layout_entry<L, SEM_StartSentoEnshutsu_body>},
    {&L.SEM_PlaySentoEnshutsu, SIZE_UNKNOWN, layout_entry<L, SEM_PlaySentoEnshutsu_body>},
    {&L.SEM_RestartPlaySentoEnshutsu, SIZE_UNKNOWN, layout_entry<L, SEM_RestartPlaySentoEnshutsu_body>},
    {&L.SEM_StopSentoEnshutsu, SIZE_UNKNOWN, layout_entry<L, SEM_StopSentoEnshutsu_body>},
    {&L.SEM_EndSentoEnshutsu, SIZE_UNKNOWN, layout_entry<L, SEM_EndSentoEnshutsu_body>},
    {&L.SEM_CheckEndSentoEnshutsu, SIZE_UNKNOWN, layout_entry<L, SEM_CheckEndSentoEnshutsu_body>},
    {&L.SEM_EndSentoEnshutsuCamera, SIZE_UNKNOWN, layout_entry<L, SEM_EndSentoEnshutsuCamera_body>},
    {&L.SEM_GetSentoEnshutsuPlayStat, SIZE_UNKNOWN, layout_entry<L, SEM_GetSentoEnshutsuPlayStat_body>},
    {&L.SEM_GetSentoEnshutsuPlayKomoku, SIZE_UNKNOWN, layout_entry<L, SEM_GetSentoEnshutsuPlayKomoku_body>},
    {&L.SEM_StartCharaChange, SIZE_UNKNOWN, layout_entry<L, SEM_StartCharaChange_body>},
    {&L.SEM_CheckEndCharaChange, SIZE_UNKNOWN, layout_entry<L, SEM_CheckEndCharaChange_body>},
    {&L.SEM_KyoseiEndSentoEnshutsu, SIZE_UNKNOWN, layout_entry<L, SEM_KyoseiEndSentoEnshutsu_body>},
    {&L.SEM_LoadSentoDataTask, SIZE_UNKNOWN, layout_entry<L, SEM_LoadSentoDataTask_body>},
    {&L.SEM_EnshutsuMainTask, SIZE_UNKNOWN, layout_entry<L, SEM_EnshutsuMainTask_body>},
};

// The opening, command-input, turn playback and battle-end presentation tasks (presentation_tasks.cpp).
void SEM_OpeningEnshutsuTask_body(EeCtx* c, const SentoLayout& L);
// States run 0 to 1, then 2 (swap data loading), 3 (swap playing) and back to 1, or from 1 to 4 on
// a stop. State 1 tests the stop before the swap, so a stop wins when both are pending.
void SEM_CommandEnshutsuTask_body(EeCtx* c, const SentoLayout& L);
// With two items, state 0 plays item 0, state 3 prepares item 1 and falls into state 4. When item
// 0 has played, the item becomes 1 and the task pauses in state 5. Play state 2 resumes it,
// through state 2 if a load was started. After item 1 the item is 2, which equals the count, so
// state 6 finishes.
void SEM_TurnKodoEnshutsuTask_body(EeCtx* c, const SentoLayout& L);
// The battle result becomes the next state, so states 1 to 3 must keep matching results 1 to 3.
// Each waits for its camera data and goes on to state 4, which holds until the stop request.
void SEM_SentoEndEnshutsuTask_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc presentation_tasks_funcs[] = {
    {&L.SEM_OpeningEnshutsuTask, SIZE_UNKNOWN, layout_entry<L, SEM_OpeningEnshutsuTask_body>},
    {&L.SEM_CommandEnshutsuTask, SIZE_UNKNOWN, layout_entry<L, SEM_CommandEnshutsuTask_body>},
    {&L.SEM_TurnKodoEnshutsuTask, SIZE_UNKNOWN, layout_entry<L, SEM_TurnKodoEnshutsuTask_body>},
    {&L.SEM_SentoEndEnshutsuTask, SIZE_UNKNOWN, layout_entry<L, SEM_SentoEndEnshutsuTask_body>},
};

// The unit-swap presentation conversion (swap_conversion.cpp).
void SES_KotaiEnshutsuDataCnv_body(EeCtx* c, const SentoLayout& L);
// Takes the leaving unit, then the entering unit. It must run before the swap's load task is
// started.
template <const SentoLayout& L>
constexpr LayoutFunc swap_conversion_funcs[] = {
    {&L.SES_KotaiEnshutsuDataCnv, SIZE_UNKNOWN, layout_entry<L, SES_KotaiEnshutsuDataCnv_body>},
};
