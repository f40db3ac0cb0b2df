// The bodies of the battle stage (background and lights, the battle camera
// and its data, the effects, the weapon display and locus, the damage
// numbers), one per game function, and the function rows of each file's
// functions (labels as size-0 rows of their function's body) over a layout.
#pragma once
#include "game/sento/sento_layout.h"
#include "game/sento/stage/stage_access.h"

// The stage's background and lights (lights.cpp).
void SEB_InitBg_body(EeCtx* c, const SentoLayout& L);
// Needs the stage number first, since SEB_InitBg_body only stores it and both light tables are
// indexed by it without a range check: stage 3 takes its background colour at SebBgLightTable + 12
// and its model lights at SebStageLightDef + 108. The wanted flags are ORed into those
// B3D_MakeLight left, so flags already set survive. For the key light the quaternion is converted
// into the light's matrix before the position goes to bytes 48, 52 and 56 of that matrix; keep
// that order, so that the position is the last thing written there.
void SEB_DrawBg_body(EeCtx* c, const SentoLayout& L);
// Undoes the stage in a fixed order: scene 0, then texture dictionary 66, then lights 0, 1 and 2.
// The stage number stays as it was. The colour functions below use the address from B3D_GetLight
// without testing it, so they belong between SEB_DrawBg_body and this call.
void SEB_EndBg_body(EeCtx* c, const SentoLayout& L);
// Runs the same end_bg helper as SEB_EndBg_body and differs only in the function address it hands
// on as the caller. A change to the helper therefore changes both ways of ending the background.
void SEB_KyoseiEndBg_body(EeCtx* c, const SentoLayout& L);
// Writes light 0 only and leaves the stage's table alone, so SEB_ResetBgLightColor_body can bring
// the old colour back. The four arguments are copied to a local array before B3D_GetLight is
// called, because that call takes over the argument registers; read afterwards, they would no
// longer be the caller's colour. An argument of 0x1FF is stored as 0xFF.
void SEB_SetBgLightColor_body(EeCtx* c, const SentoLayout& L);
// Copies all four bytes, alpha included, from the table row of the stage number held at the time
// of the call. If SEB_InitBg_body has stored another number since the lights were made, the colour
// is the new stage's, not the one SEB_DrawBg_body used.
void SEB_ResetBgLightColor_body(EeCtx* c, const SentoLayout& L);
// Loads the light's four colour bytes with one 32-bit read: R 0x10, G 0x20, B 0x30, A 0x40 come
// back as 0x40302010. SEB_SetBgLightColor_body takes four separate arguments instead, so a caller
// that saves this word and restores it later must split it into bytes first.
void SEB_GetBgLightColor_body(EeCtx* c, const SentoLayout& L);
// Changes the models' ambient light, number 2, and leaves key light 1 as it is; of the functions
// in this group only SEB_DrawBg_body writes the key light's colour. The arguments are saved before
// the light is looked up, as for the background light.
void SEB_SetModelLightColor_body(EeCtx* c, const SentoLayout& L);
// Takes the ambient colour from the end of the current stage's 36-byte record, bytes 32 to 35: for
// stage 2 that is 2 * 36 + 32 = 104 bytes into SebStageLightDef. The key light colour in bytes 0
// to 3 of the same record is not used here.
void SEB_ResetModelLightColor_body(EeCtx* c, const SentoLayout& L);
// Reads light 2, so it gives the colour now in use, which differs from the stage's table after
// SEB_SetModelLightColor_body. The byte order is that of SEB_GetBgLightColor_body.
void SEB_GetModelLightColor_body(EeCtx* c, const SentoLayout& L);
// The layout is a reference template parameter, so it must be an object with static storage, and
// each layout gets its own table with pointers to its own rows. Nothing is built until a layout is
// named; lights.cpp passes the bare template name to SENTO_STAGE_REGISTER. A row joins the
// layout's offset, the function's size and the entry that runs the body with that layout. The
// bodies return void: arguments come through arg and results go back through ret, both on the
// context.
template <const SentoLayout& L>
constexpr LayoutFunc lights_funcs[] = {
    {&L.SEB_InitBg, 12, layout_entry<L, SEB_InitBg_body>},
    {&L.SEB_DrawBg, 552, layout_entry<L, SEB_DrawBg_body>},
    {&L.SEB_EndBg, 60, layout_entry<L, SEB_EndBg_body>},
    {&L.SEB_KyoseiEndBg, 60, layout_entry<L, SEB_KyoseiEndBg_body>},
    {&L.SEB_SetBgLightColor, 92, layout_entry<L, SEB_SetBgLightColor_body>},
    {&L.SEB_ResetBgLightColor, 120, layout_entry<L, SEB_ResetBgLightColor_body>},
    {&L.SEB_GetBgLightColor, 124, layout_entry<L, SEB_GetBgLightColor_body>},
    {&L.SEB_SetModelLightColor, 92, layout_entry<L, SEB_SetModelLightColor_body>},
    {&L.SEB_ResetModelLightColor, 124, layout_entry<L, SEB_ResetModelLightColor_body>},
    {&L.SEB_GetModelLightColor, 124, layout_entry<L, SEB_GetModelLightColor_body>},
};

// The battle camera: set-up, fixed views, speed, pause and shake (camera.cpp).
void SEC_InitCamera_body(EeCtx* c, const SentoLayout& L);
void SEC_EndCamera_body(EeCtx* c, const SentoLayout& L);
void SEC_KyoseiEndCamera_body(EeCtx* c, const SentoLayout& L);
void SEC_SetCommandCamera_body(EeCtx* c, const SentoLayout& L);
void SEC_SetChangeCamera_body(EeCtx* c, const SentoLayout& L);
void SEC_SetCameraNoScene_body(EeCtx* c, const SentoLayout& L);
void SEC_JikkoIsEndCamera_body(EeCtx* c, const SentoLayout& L);
void SEC_JikkoIsEndOpeningCamera_body(EeCtx* c, const SentoLayout& L);
void SEC_GetCameraTarget_body(EeCtx* c, const SentoLayout& L);
void SEC_SetCameraAnimSpeed_body(EeCtx* c, const SentoLayout& L);
void SEC_CameraPauseOnOff_body(EeCtx* c, const SentoLayout& L);
void SEC_SetStatusCameraFlag_body(EeCtx* c, const SentoLayout& L);
void SEC_StartCameraVibration_body(EeCtx* c, const SentoLayout& L);
void SEC_CameraVibrationTask_body(EeCtx* c, const SentoLayout& L);
// The bodies declared here share one signature, so a row paired with the wrong body still
// compiles. When adding a function, check by eye that the offset, the size and the body in its row
// belong together.
template <const SentoLayout& L>
constexpr LayoutFunc camera_funcs[] = {
    {&L.SEC_InitCamera, 404, layout_entry<L, SEC_InitCamera_body>},
    {&L.SEC_EndCamera, 92, layout_entry<L, SEC_EndCamera_body>},
    {&L.SEC_KyoseiEndCamera, 28, layout_entry<L, SEC_KyoseiEndCamera_body>},
    {&L.SEC_SetCommandCamera, 480, layout_entry<L, SEC_SetCommandCamera_body>},
    {&L.SEC_SetChangeCamera, 336, layout_entry<L, SEC_SetChangeCamera_body>},
    {&L.SEC_SetCameraNoScene, 280, layout_entry<L, SEC_SetCameraNoScene_body>},
    {&L.SEC_JikkoIsEndCamera, 12, layout_entry<L, SEC_JikkoIsEndCamera_body>},
    {&L.SEC_JikkoIsEndOpeningCamera, 12, layout_entry<L, SEC_JikkoIsEndOpeningCamera_body>},
    {&L.SEC_GetCameraTarget, 32, layout_entry<L, SEC_GetCameraTarget_body>},
    {&L.SEC_SetCameraAnimSpeed, 76, layout_entry<L, SEC_SetCameraAnimSpeed_body>},
    {&L.SEC_CameraPauseOnOff, 104, layout_entry<L, SEC_CameraPauseOnOff_body>},
    {&L.SEC_SetStatusCameraFlag, 12, layout_entry<L, SEC_SetStatusCameraFlag_body>},
    {&L.SEC_StartCameraVibration, 536, layout_entry<L, SEC_StartCameraVibration_body>},
    {&L.SEC_CameraVibrationTask, 408, layout_entry<L, SEC_CameraVibrationTask_body>},
};

// The camera animation playback and the opening and end cameras (camera_move.cpp).
void SEC_StartCameraMove_body(EeCtx* c, const SentoLayout& L);
void SEC_CameraMoveTask_body(EeCtx* c, const SentoLayout& L);
void SEC_StartOpeningCamera_body(EeCtx* c, const SentoLayout& L);
void SEC_LoadSentoEndCamera_body(EeCtx* c, const SentoLayout& L);
void SEC_SetSentoEndCamera_body(EeCtx* c, const SentoLayout& L);
void SEC_CheckFirstLastEnemyDead_body(EeCtx* c, const SentoLayout& L);
// Six rows lead to SEC_StartCameraMove_body: the function itself with its size of 1168, and five
// labels with size 0. The size is thus given once, and a change to that body affects its labels
// too. The other rows have a body each.
template <const SentoLayout& L>
constexpr LayoutFunc camera_move_funcs[] = {
    {&L.SEC_StartCameraMove, 1168, layout_entry<L, SEC_StartCameraMove_body>},
    {&L.SEC_StartCameraMove_E4, 0, layout_entry<L, SEC_StartCameraMove_body>},
    {&L.SEC_StartCameraMove_F0, 0, layout_entry<L, SEC_StartCameraMove_body>},
    {&L.SEC_StartCameraMove_140, 0, layout_entry<L, SEC_StartCameraMove_body>},
    {&L.SEC_StartCameraMove_150, 0, layout_entry<L, SEC_StartCameraMove_body>},
    {&L.SEC_StartCameraMove_164, 0, layout_entry<L, SEC_StartCameraMove_body>},
    {&L.SEC_CameraMoveTask, 284, layout_entry<L, SEC_CameraMoveTask_body>},
    {&L.SEC_StartOpeningCamera, 748, layout_entry<L, SEC_StartOpeningCamera_body>},
    {&L.SEC_LoadSentoEndCamera, 288, layout_entry<L, SEC_LoadSentoEndCamera_body>},
    {&L.SEC_SetSentoEndCamera, 148, layout_entry<L, SEC_SetSentoEndCamera_body>},
    {&L.SEC_CheckFirstLastEnemyDead, 56, layout_entry<L, SEC_CheckFirstLastEnemyDead_body>},
};

// The camera data registry and its loading (camera_data.cpp).
void SEC_ClearRgstCamera_body(EeCtx* c, const SentoLayout& L);
void SEC_RgstCameraData_body(EeCtx* c, const SentoLayout& L);
void SEC_StartLoadCameraData_body(EeCtx* c, const SentoLayout& L);
void SEC_LoadIsEndCameraData_body(EeCtx* c, const SentoLayout& L);
void SEC_LoadCameraDataTask_body(EeCtx* c, const SentoLayout& L);
void SEC_GetRgstCameraIdx_body(EeCtx* c, const SentoLayout& L);
void SEC_GetEnemyCameraDef_body(EeCtx* c, const SentoLayout& L);
void SEC_GetEnemyCameraClass_body(EeCtx* c, const SentoLayout& L);
void SEC_GetEnemyWeaponOrder_body(EeCtx* c, const SentoLayout& L);
void SEC_CheckSpecialEnemy_body(EeCtx* c, const SentoLayout& L);
// There are no labels in this table: ten functions, ten rows, each with a size and a body of its
// own.
template <const SentoLayout& L>
constexpr LayoutFunc camera_data_funcs[] = {
    {&L.SEC_ClearRgstCamera, 68, layout_entry<L, SEC_ClearRgstCamera_body>},
    {&L.SEC_RgstCameraData, 2692, layout_entry<L, SEC_RgstCameraData_body>},
    {&L.SEC_StartLoadCameraData, 156, layout_entry<L, SEC_StartLoadCameraData_body>},
    {&L.SEC_LoadIsEndCameraData, 84, layout_entry<L, SEC_LoadIsEndCameraData_body>},
    {&L.SEC_LoadCameraDataTask, 504, layout_entry<L, SEC_LoadCameraDataTask_body>},
    {&L.SEC_GetRgstCameraIdx, 96, layout_entry<L, SEC_GetRgstCameraIdx_body>},
    {&L.SEC_GetEnemyCameraDef, 812, layout_entry<L, SEC_GetEnemyCameraDef_body>},
    {&L.SEC_GetEnemyCameraClass, 224, layout_entry<L, SEC_GetEnemyCameraClass_body>},
    {&L.SEC_GetEnemyWeaponOrder, 216, layout_entry<L, SEC_GetEnemyWeaponOrder_body>},
    {&L.SEC_CheckSpecialEnemy, 408, layout_entry<L, SEC_CheckSpecialEnemy_body>},
};

// The presentation camera choice (camera_choice.cpp).
void SEC_StartEnshutsuCamera_body(EeCtx* c, const SentoLayout& L);
void SEC_DelRgstCamera_body(EeCtx* c, const SentoLayout& L);
void SEC_GetEnemyIdleCamera_body(EeCtx* c, const SentoLayout& L);
void SEC_GetEnemyActionCamera_body(EeCtx* c, const SentoLayout& L);
void SEC_GetWeaponPairKind_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc camera_choice_funcs[] = {
    {&L.SEC_StartEnshutsuCamera, 3036, layout_entry<L, SEC_StartEnshutsuCamera_body>},
    {&L.SEC_DelRgstCamera, 120, layout_entry<L, SEC_DelRgstCamera_body>},
    {&L.SEC_GetEnemyIdleCamera, 196, layout_entry<L, SEC_GetEnemyIdleCamera_body>},
    {&L.SEC_GetEnemyActionCamera, 336, layout_entry<L, SEC_GetEnemyActionCamera_body>},
    {&L.SEC_GetWeaponPairKind, 264, layout_entry<L, SEC_GetWeaponPairKind_body>},
};

// The effect slots, their id sets and the effect step (effect_slots.cpp).
void SEF_Init_body(EeCtx* c, const SentoLayout& L);
// A registration raises SefEffectCount, which is a u8 and starts from 0 after SEF_Init.
void SEF_FuncRgst_body(EeCtx* c, const SentoLayout& L);
void SEF_FuncRgst2_body(EeCtx* c, const SentoLayout& L);
// Slot 255 stands for no slot, and deleting it is one of the two fatal stops with a message in the
// effect rows. A caller that may hold 255 has to test for it first, because sento_stop does not
// return.
void SEF_FuncDelete_body(EeCtx* c, const SentoLayout& L);
void SEF_GetStat_body(EeCtx* c, const SentoLayout& L);
// The work of a free slot cannot be asked for: that ends in the other fatal stop, not in a null
// address the caller could test. The slot must still be registered at the time of the call.
void SEF_GetWorkPtr_body(EeCtx* c, const SentoLayout& L);
void SEF_Main_body(EeCtx* c, const SentoLayout& L);
// Model ids start at 115 and SefModelIdSet has four 32-bit words, so it covers ids 115 to 242. Id
// 150 is 35 past the base, which is word 1, bit 3.
void SEF_ModelSlotUse_body(EeCtx* c, const SentoLayout& L);
void SEF_ModelSlotFree_body(EeCtx* c, const SentoLayout& L);
void SEF_ModelSlotSearch_body(EeCtx* c, const SentoLayout& L);
// Animation ids start at 73, so SefAnimIdSet covers 73 to 200 and overlaps the model ids in
// number. Id 120 is word 1, bit 15 here but word 0, bit 5 in the model set, so an id means nothing
// without its kind.
void SEF_AnimSlotUse_body(EeCtx* c, const SentoLayout& L);
void SEF_AnimSlotFree_body(EeCtx* c, const SentoLayout& L);
void SEF_AnimSlotSearch_body(EeCtx* c, const SentoLayout& L);
// Texture dictionary ids start at 276, so SefTexDictIdSet covers 276 to 403. Id 310 is 34 past the
// base: word 1, bit 2. The background's dictionary, 66, lies outside this range.
void SEF_TexDictSlotUse_body(EeCtx* c, const SentoLayout& L);
void SEF_TexDictSlotFree_body(EeCtx* c, const SentoLayout& L);
void SEF_TexDictSlotSearch_body(EeCtx* c, const SentoLayout& L);
// Particle system ids start at 0, so the id is itself the bit number in SefPtclIdSet: id 100 is
// word 3, bit 4, and 127 is the last one the four words can hold.
void SEF_PtclSlotUse_body(EeCtx* c, const SentoLayout& L);
void SEF_PtclSlotFree_body(EeCtx* c, const SentoLayout& L);
void SEF_PtclSlotSearch_body(EeCtx* c, const SentoLayout& L);
// The Use, Free and Search rows come in four sets of three, one for each kind of B3D slot. Keep
// each row with the body of its own kind, since the kinds have different id bases and separate id
// sets.
template <const SentoLayout& L>
constexpr LayoutFunc effect_slots_funcs[] = {
    {&L.SEF_Init, 524, layout_entry<L, SEF_Init_body>},
    {&L.SEF_FuncRgst, 308, layout_entry<L, SEF_FuncRgst_body>},
    {&L.SEF_FuncRgst2, 344, layout_entry<L, SEF_FuncRgst2_body>},
    {&L.SEF_FuncDelete, 512, layout_entry<L, SEF_FuncDelete_body>},
    {&L.SEF_GetStat, 68, layout_entry<L, SEF_GetStat_body>},
    {&L.SEF_GetWorkPtr, 96, layout_entry<L, SEF_GetWorkPtr_body>},
    {&L.SEF_Main, 228, layout_entry<L, SEF_Main_body>},
    {&L.SEF_ModelSlotUse, 92, layout_entry<L, SEF_ModelSlotUse_body>},
    {&L.SEF_ModelSlotFree, 96, layout_entry<L, SEF_ModelSlotFree_body>},
    {&L.SEF_ModelSlotSearch, 144, layout_entry<L, SEF_ModelSlotSearch_body>},
    {&L.SEF_AnimSlotUse, 92, layout_entry<L, SEF_AnimSlotUse_body>},
    {&L.SEF_AnimSlotFree, 96, layout_entry<L, SEF_AnimSlotFree_body>},
    {&L.SEF_AnimSlotSearch, 144, layout_entry<L, SEF_AnimSlotSearch_body>},
    {&L.SEF_TexDictSlotUse, 92, layout_entry<L, SEF_TexDictSlotUse_body>},
    {&L.SEF_TexDictSlotFree, 96, layout_entry<L, SEF_TexDictSlotFree_body>},
    {&L.SEF_TexDictSlotSearch, 144, layout_entry<L, SEF_TexDictSlotSearch_body>},
    {&L.SEF_PtclSlotUse, 84, layout_entry<L, SEF_PtclSlotUse_body>},
    {&L.SEF_PtclSlotFree, 88, layout_entry<L, SEF_PtclSlotFree_body>},
    {&L.SEF_PtclSlotSearch, 140, layout_entry<L, SEF_PtclSlotSearch_body>},
};

// The weapon display on the units (weapon_display.cpp).
void SEF_WeaponDispCustomVREK_body(EeCtx* c, const SentoLayout& L);
void SEF_WeaponEraseCustomVREK_body(EeCtx* c, const SentoLayout& L);
void SEF_WeaponDispChange_body(EeCtx* c, const SentoLayout& L);
void SEF_WeaponChangeEnemyVREK_body(EeCtx* c, const SentoLayout& L);
void SEF_WeaponEraseEnemyVREK_body(EeCtx* c, const SentoLayout& L);
void SEF_SetWeaponLocasDispCB_body(EeCtx* c, const SentoLayout& L);
void SEF_WeaponLocasDispStart_body(EeCtx* c, const SentoLayout& L);
void SEF_WeaponLocasDispEnd_body(EeCtx* c, const SentoLayout& L);
void SEF_WeaponFadeMain_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc weapon_display_funcs[] = {
    {&L.SEF_WeaponDispCustomVREK, 708, layout_entry<L, SEF_WeaponDispCustomVREK_body>},
    {&L.SEF_WeaponEraseCustomVREK, 188, layout_entry<L, SEF_WeaponEraseCustomVREK_body>},
    {&L.SEF_WeaponDispChange, 328, layout_entry<L, SEF_WeaponDispChange_body>},
    {&L.SEF_WeaponChangeEnemyVREK, 164, layout_entry<L, SEF_WeaponChangeEnemyVREK_body>},
    {&L.SEF_WeaponEraseEnemyVREK, 76, layout_entry<L, SEF_WeaponEraseEnemyVREK_body>},
    {&L.SEF_SetWeaponLocasDispCB, 36, layout_entry<L, SEF_SetWeaponLocasDispCB_body>},
    {&L.SEF_WeaponLocasDispStart, 96, layout_entry<L, SEF_WeaponLocasDispStart_body>},
    {&L.SEF_WeaponLocasDispEnd, 36, layout_entry<L, SEF_WeaponLocasDispEnd_body>},
    {&L.SEF_WeaponFadeMain, 388, layout_entry<L, SEF_WeaponFadeMain_body>},
};

// The damage numbers (damage_numbers.cpp).
void SEF_DamageNumDisp_body(EeCtx* c, const SentoLayout& L);
void SEF_DamageNumMain_body(EeCtx* c, const SentoLayout& L);
void SEF_AddTagOffset_body(EeCtx* c, const SentoLayout& L);
void SEF_DamagePrimUse_body(EeCtx* c, const SentoLayout& L);
void SEF_DamagePrimFree_body(EeCtx* c, const SentoLayout& L);
void SEF_DamagePrimSearch_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc damage_numbers_funcs[] = {
    {&L.SEF_DamageNumDisp, 2356, layout_entry<L, SEF_DamageNumDisp_body>},
    {&L.SEF_DamageNumMain, 992, layout_entry<L, SEF_DamageNumMain_body>},
    {&L.SEF_AddTagOffset, 120, layout_entry<L, SEF_AddTagOffset_body>},
    {&L.SEF_DamagePrimUse, 92, layout_entry<L, SEF_DamagePrimUse_body>},
    {&L.SEF_DamagePrimFree, 96, layout_entry<L, SEF_DamagePrimFree_body>},
    {&L.SEF_DamagePrimSearch, 144, layout_entry<L, SEF_DamagePrimSearch_body>},
};

// The weapon locus drawing (weapon_locus.cpp).
void SEF_WeaponLocasDraw_body(EeCtx* c, const SentoLayout& L);
void SEF_LocasPrimUse_body(EeCtx* c, const SentoLayout& L);
void SEF_LocasPrimFree_body(EeCtx* c, const SentoLayout& L);
void SEF_LocasPrimSearch_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc weapon_locus_funcs[] = {
    {&L.SEF_WeaponLocasDraw, 1376, layout_entry<L, SEF_WeaponLocasDraw_body>},
    {&L.SEF_LocasPrimUse, 32, layout_entry<L, SEF_LocasPrimUse_body>},
    {&L.SEF_LocasPrimFree, 36, layout_entry<L, SEF_LocasPrimFree_body>},
    {&L.SEF_LocasPrimSearch, 56, layout_entry<L, SEF_LocasPrimSearch_body>},
};

// The effect programs (effect_programs.cpp).
void sef_effectMain_body(EeCtx* c, const SentoLayout& L);
void SEF_ElementRgst_body(EeCtx* c, const SentoLayout& L);
void SEF_GetPackDataAdr_body(EeCtx* c, const SentoLayout& L);
// Seven rows run sef_effectMain_body: the function with its size of 9668 and six labels with size
// 0. Renaming or splitting that body means changing all seven.
template <const SentoLayout& L>
constexpr LayoutFunc effect_programs_funcs[] = {
    {&L.sef_effectMain, 9668, layout_entry<L, sef_effectMain_body>},
    {&L.sef_effectMain_1504, 0, layout_entry<L, sef_effectMain_body>},
    {&L.sef_effectMain_15FC, 0, layout_entry<L, sef_effectMain_body>},
    {&L.sef_effectMain_16F8, 0, layout_entry<L, sef_effectMain_body>},
    {&L.sef_effectMain_1774, 0, layout_entry<L, sef_effectMain_body>},
    {&L.sef_effectMain_1790, 0, layout_entry<L, sef_effectMain_body>},
    {&L.sef_effectMain_17E4, 0, layout_entry<L, sef_effectMain_body>},
    {&L.SEF_ElementRgst, 228, layout_entry<L, SEF_ElementRgst_body>},
    {&L.SEF_GetPackDataAdr, 20, layout_entry<L, SEF_GetPackDataAdr_body>},
};

// The effect element placement and follow callbacks (effect_placement.cpp).
void SEF_UnitNodeFollowCB_body(EeCtx* c, const SentoLayout& L);
void SEF_FunnelFollowCB_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc effect_placement_funcs[] = {
    {&L.SEF_UnitNodeFollowCB, 504, layout_entry<L, SEF_UnitNodeFollowCB_body>},
    {&L.SEF_FunnelFollowCB, 500, layout_entry<L, SEF_FunnelFollowCB_body>},
};

// The effect element keys, fades and commands (effect_keys.cpp).
void SEF_UVScrollRgst_body(EeCtx* c, const SentoLayout& L);
void SEF_UVScrollMain_body(EeCtx* c, const SentoLayout& L);
void SEF_NodeScaleRgst_body(EeCtx* c, const SentoLayout& L);
void SEF_NodeScaleMain_body(EeCtx* c, const SentoLayout& L);
void SEF_AlphaFadeRgst_body(EeCtx* c, const SentoLayout& L);
void SEF_AlphaFadeMain_body(EeCtx* c, const SentoLayout& L);
void SEF_ElementDrawCB_body(EeCtx* c, const SentoLayout& L);
template <const SentoLayout& L>
constexpr LayoutFunc effect_keys_funcs[] = {
    {&L.SEF_UVScrollRgst, 296, layout_entry<L, SEF_UVScrollRgst_body>},
    {&L.SEF_UVScrollMain, 172, layout_entry<L, SEF_UVScrollMain_body>},
    {&L.SEF_NodeScaleRgst, 364, layout_entry<L, SEF_NodeScaleRgst_body>},
    {&L.SEF_NodeScaleMain, 424, layout_entry<L, SEF_NodeScaleMain_body>},
    {&L.SEF_AlphaFadeRgst, 212, layout_entry<L, SEF_AlphaFadeRgst_body>},
    {&L.SEF_AlphaFadeMain, 620, layout_entry<L, SEF_AlphaFadeMain_body>},
    {&L.SEF_ElementDrawCB, 484, layout_entry<L, SEF_ElementDrawCB_body>},
};
