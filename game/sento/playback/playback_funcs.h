// The bodies of the battle presentation playback engine (the scene task
// and its sequencer, the units' set-up, motion time, turning and fading,
// the cues, the cursors' animation, the model callbacks, the data load
// tasks, the unit and motion models, the weapon kind tables, the motions
// and their sets, the effect registration), one per game function, and the
// function rows of each file's functions over a layout.
#pragma once
#include <atomic>

#include "game/sento/presentation/present_access.h"
#include "game/sento/sento_layout.h"

// Whether row k of an image table indexed by game data lies below the
// table's row count (the layout row `rows`). A row past it reads as empty
// at every caller; the first such row of each table (its `logged` flag) is
// logged.
inline bool playback_row_in(EeCtx* c, const SentoLayout& L, const Off& rows, u32 k, std::atomic<bool>& logged) {
    u32 n = L.off(c, rows);
    if (k < n) return true;
    if (!logged.exchange(true)) rt_log("sento", "row %u is past the %u of %s: read as empty", k, n, rows.name);
    return false;
}

// The presentation scene task (scene_task.cpp).
void SES_SceneTask_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc scene_task_funcs[] = {
    {&L.SES_SceneTask, SIZE_UNKNOWN, layout_entry<L, SES_SceneTask_body>},
};

// The scene set-up of the unit models and the light filter (scene_setup.cpp).
void SES_InitSceneUnits_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc scene_setup_funcs[] = {
    {&L.SES_InitSceneUnits, SIZE_UNKNOWN, layout_entry<L, SES_InitSceneUnits_body>},
};

// The presentation step sequencer with its action-handler list and the units' refresh at play start (sequencer.cpp).
void SES_PlayMain_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc sequencer_funcs[] = {
    {&L.SES_PlayMain, SIZE_UNKNOWN, layout_entry<L, SES_PlayMain_body>},
};

// The per-frame motion time of the unit models (motion_time.cpp).
void SES_MotionAnimMain_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc motion_time_funcs[] = {
    {&L.SES_MotionAnimMain, SIZE_UNKNOWN, layout_entry<L, SES_MotionAnimMain_body>},
};

// The delayed sound and blur cues (cues.cpp).
void SES_RgstSound_body(EeCtx* c, const SentoLayout& L);
void SES_RgstBlur_body(EeCtx* c, const SentoLayout& L);
void SES_SoundReqMain_body(EeCtx* c, const SentoLayout& L);
void SES_BlurReqMain_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc cues_funcs[] = {
    {&L.SES_RgstSound, SIZE_UNKNOWN, layout_entry<L, SES_RgstSound_body>},
    {&L.SES_RgstBlur, SIZE_UNKNOWN, layout_entry<L, SES_RgstBlur_body>},
    {&L.SES_SoundReqMain, SIZE_UNKNOWN, layout_entry<L, SES_SoundReqMain_body>},
    {&L.SES_BlurReqMain, SIZE_UNKNOWN, layout_entry<L, SES_BlurReqMain_body>},
};

// The unit models' turning and fading (model_turning.cpp).
void SES_ModelRotateMain_body(EeCtx* c, const SentoLayout& L);
void SES_ModelFadeMain_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc model_turning_funcs[] = {
    {&L.SES_ModelRotateMain, SIZE_UNKNOWN, layout_entry<L, SES_ModelRotateMain_body>},
    {&L.SES_ModelFadeMain, SIZE_UNKNOWN, layout_entry<L, SES_ModelFadeMain_body>},
};

// The target cursors' animation and labels (cursor_anim.cpp).
void SES_CursorMain_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc cursor_anim_funcs[] = {
    {&L.SES_CursorMain, SIZE_UNKNOWN, layout_entry<L, SES_CursorMain_body>},
};

// The unit model callbacks (model_callbacks.cpp).
void SES_UnitModelCB_body(EeCtx* c, const SentoLayout& L);
void SES_FunnelCB_body(EeCtx* c, const SentoLayout& L);
void SES_CommonModelCB_body(EeCtx* c, const SentoLayout& L);
void SES_CommonModelAllCB_body(EeCtx* c, const SentoLayout& L);
void SES_LookAtCB_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc model_callbacks_funcs[] = {
    {&L.SES_UnitModelCB, SIZE_UNKNOWN, layout_entry<L, SES_UnitModelCB_body>},
    {&L.SES_FunnelCB, SIZE_UNKNOWN, layout_entry<L, SES_FunnelCB_body>},
    {&L.SES_CommonModelCB, SIZE_UNKNOWN, layout_entry<L, SES_CommonModelCB_body>},
    {&L.SES_CommonModelAllCB, SIZE_UNKNOWN, layout_entry<L, SES_CommonModelAllCB_body>},
    {&L.SES_LookAtCB, SIZE_UNKNOWN, layout_entry<L, SES_LookAtCB_body>},
};

// The battle-start presentation data load task with the battle models' set-up, the common assets and the special enemy animations (battle_start_load.cpp).
void SES_BattleStartDataLoadTask_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc battle_start_load_funcs[] = {
    {&L.SES_BattleStartDataLoadTask, SIZE_UNKNOWN, layout_entry<L, SES_BattleStartDataLoadTask_body>},
};

// The unit-swap presentation data load task (swap_load.cpp).
void SES_KotaiDataLoadTask_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc swap_load_funcs[] = {
    {&L.SES_KotaiDataLoadTask, SIZE_UNKNOWN, layout_entry<L, SES_KotaiDataLoadTask_body>},
};

// The playback and victory data load tasks (playback_loads.cpp).
void SES_EnshutsuSaiseDataLoadTask_body(EeCtx* c, const SentoLayout& L);
void SES_WinningDataLoadTask_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc playback_loads_funcs[] = {
    {&L.SES_EnshutsuSaiseDataLoadTask, SIZE_UNKNOWN, layout_entry<L, SES_EnshutsuSaiseDataLoadTask_body>},
    {&L.SES_WinningDataLoadTask, SIZE_UNKNOWN, layout_entry<L, SES_WinningDataLoadTask_body>},
};

// The unit models (unit_model_build.cpp).
void SES_MakeUnitModel_body(EeCtx* c, const SentoLayout& L);
void SES_AddUnitPartsModel_body(EeCtx* c, const SentoLayout& L);
void SES_AddEnemyPartsModel_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc unit_model_build_funcs[] = {
    {&L.SES_MakeUnitModel, SIZE_UNKNOWN, layout_entry<L, SES_MakeUnitModel_body>},
    {&L.SES_AddUnitPartsModel, SIZE_UNKNOWN, layout_entry<L, SES_AddUnitPartsModel_body>},
    {&L.SES_AddEnemyPartsModel, SIZE_UNKNOWN, layout_entry<L, SES_AddEnemyPartsModel_body>},
};

// The motion models and their switching (motion_models.cpp).
void SES_ChangeHandModel_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc motion_models_funcs[] = {
    {&L.SES_ChangeHandModel, SIZE_UNKNOWN, layout_entry<L, SES_ChangeHandModel_body>},
};

// The weapon kind tables (weapon_kinds.cpp).
void SES_WeaponKindCheck_body(EeCtx* c, const SentoLayout& L);
void SES_GetWeaponMotionNo_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc weapon_kinds_funcs[] = {
    {&L.SES_WeaponKindCheck, SIZE_UNKNOWN, layout_entry<L, SES_WeaponKindCheck_body>},
    {&L.SES_GetWeaponMotionNo, SIZE_UNKNOWN, layout_entry<L, SES_GetWeaponMotionNo_body>},
};

// The motion choice and playback (motions.cpp).
void SES_SetMotion_body(EeCtx* c, const SentoLayout& L);
void SES_StartMotion_body(EeCtx* c, const SentoLayout& L);
void SES_PlayMotionAnim_body(EeCtx* c, const SentoLayout& L);
void SES_NextMotionAnim_body(EeCtx* c, const SentoLayout& L);
void SES_SetMotionActive_body(EeCtx* c, const SentoLayout& L);
void SES_GetEnemyModelKind_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc motions_funcs[] = {
    {&L.SES_SetMotion, SIZE_UNKNOWN, layout_entry<L, SES_SetMotion_body>},
    {&L.SES_StartMotion, SIZE_UNKNOWN, layout_entry<L, SES_StartMotion_body>},
    {&L.SES_PlayMotionAnim, SIZE_UNKNOWN, layout_entry<L, SES_PlayMotionAnim_body>},
    {&L.SES_NextMotionAnim, SIZE_UNKNOWN, layout_entry<L, SES_NextMotionAnim_body>},
    {&L.SES_SetMotionActive, SIZE_UNKNOWN, layout_entry<L, SES_SetMotionActive_body>},
    {&L.SES_GetEnemyModelKind, SIZE_UNKNOWN, layout_entry<L, SES_GetEnemyModelKind_body>},
};

// The motion-set builders (motion_sets.cpp).
void SES_MakeMotionSet_body(EeCtx* c, const SentoLayout& L);
void SES_MakeSpecialMotionSet_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc motion_sets_funcs[] = {
    {&L.SES_MakeMotionSet, SIZE_UNKNOWN, layout_entry<L, SES_MakeMotionSet_body>},
    {&L.SES_MakeSpecialMotionSet, SIZE_UNKNOWN, layout_entry<L, SES_MakeSpecialMotionSet_body>},
};

// The effect registration (effect_rgst.cpp).
void SES_RgstWeaponHitEffect_body(EeCtx* c, const SentoLayout& L);
void SES_RgstBurstEffect_body(EeCtx* c, const SentoLayout& L);
void SES_RgstExplosionEffect_body(EeCtx* c, const SentoLayout& L);
void SES_RgstMultiHitEffect_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc effect_rgst_funcs[] = {
    {&L.SES_RgstWeaponHitEffect, SIZE_UNKNOWN, layout_entry<L, SES_RgstWeaponHitEffect_body>},
    {&L.SES_RgstBurstEffect, SIZE_UNKNOWN, layout_entry<L, SES_RgstBurstEffect_body>},
    {&L.SES_RgstExplosionEffect, SIZE_UNKNOWN, layout_entry<L, SES_RgstExplosionEffect_body>},
    {&L.SES_RgstMultiHitEffect, SIZE_UNKNOWN, layout_entry<L, SES_RgstMultiHitEffect_body>},
};
