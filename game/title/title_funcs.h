// The bodies of the title image's code here, one per game function, and the
// function rows of each file's functions at their offsets and sizes.
#pragma once
#include "game/title/title_layout.h"

// A new game's set-up of the global game data (new_game.cpp).
void GLB_InitGlbData_body(EeCtx* c, const TitleLayout& L);
void GLB_StartGameData_body(EeCtx* c, const TitleLayout& L);
void GLB_SetStartGameItem_body(EeCtx* c, const TitleLayout& L);
void GLB_SetStartPartyMember_body(EeCtx* c, const TitleLayout& L);
void GLB_AddItem_body(EeCtx* c, const TitleLayout& L);
void GLB_AddStockVrek_body(EeCtx* c, const TitleLayout& L);
// Each row ties a function's offset in L to its size in bytes and to the body that layout_entry
// wraps. L is a template argument, so every layout gets its own table at compile time. All bodies
// share one signature, so a row that names the wrong body still compiles; keep the two names in a
// row matched.
template <const TitleLayout& L>
constexpr LayoutFunc new_game_funcs[] = {
    {&L.GLB_InitGlbData, 2512, layout_entry<L, GLB_InitGlbData_body>},
    {&L.GLB_StartGameData, 436, layout_entry<L, GLB_StartGameData_body>},
    {&L.GLB_SetStartGameItem, 140, layout_entry<L, GLB_SetStartGameItem_body>},
    {&L.GLB_SetStartPartyMember, 40, layout_entry<L, GLB_SetStartPartyMember_body>},
    {&L.GLB_AddItem, 140, layout_entry<L, GLB_AddItem_body>},
    {&L.GLB_AddStockVrek, 672, layout_entry<L, GLB_AddStockVrek_body>},
};

// The initial-data file and its load (init_data.cpp).
void GLB_LoadGlbData_body(EeCtx* c, const TitleLayout& L);
void GLB_CheckEndLoadGlbData_body(EeCtx* c, const TitleLayout& L);
void GLB_CopyInitPilotData_body(EeCtx* c, const TitleLayout& L);
void GLB_CopyInitVrekData_body(EeCtx* c, const TitleLayout& L);
void GLB_CopyInitItemData_body(EeCtx* c, const TitleLayout& L);
void GLB_CopyInitUseItemData_body(EeCtx* c, const TitleLayout& L);
void GLB_CopyInitEquipData_body(EeCtx* c, const TitleLayout& L);
void GLB_CopyInitPartsData_body(EeCtx* c, const TitleLayout& L);
void GLB_CopyInitTechData_body(EeCtx* c, const TitleLayout& L);
void GLB_CopyInitChargeData_body(EeCtx* c, const TitleLayout& L);
void GLB_CopyInitEnemyData_body(EeCtx* c, const TitleLayout& L);
void GLB_CopyInitEnemyPilotData_body(EeCtx* c, const TitleLayout& L);
void GLB_CopyInitEnemyVrekData_body(EeCtx* c, const TitleLayout& L);
void GLB_GetInitDataSection_body(EeCtx* c, const TitleLayout& L);
template <const TitleLayout& L>
constexpr LayoutFunc init_data_funcs[] = {
    {&L.GLB_LoadGlbData, 60, layout_entry<L, GLB_LoadGlbData_body>},
    {&L.GLB_CheckEndLoadGlbData, 60, layout_entry<L, GLB_CheckEndLoadGlbData_body>},
    {&L.GLB_CopyInitPilotData, 392, layout_entry<L, GLB_CopyInitPilotData_body>},
    {&L.GLB_CopyInitVrekData, 720, layout_entry<L, GLB_CopyInitVrekData_body>},
    {&L.GLB_CopyInitItemData, 164, layout_entry<L, GLB_CopyInitItemData_body>},
    {&L.GLB_CopyInitUseItemData, 128, layout_entry<L, GLB_CopyInitUseItemData_body>},
    {&L.GLB_CopyInitEquipData, 272, layout_entry<L, GLB_CopyInitEquipData_body>},
    {&L.GLB_CopyInitPartsData, 176, layout_entry<L, GLB_CopyInitPartsData_body>},
    {&L.GLB_CopyInitTechData, 140, layout_entry<L, GLB_CopyInitTechData_body>},
    {&L.GLB_CopyInitChargeData, 148, layout_entry<L, GLB_CopyInitChargeData_body>},
    {&L.GLB_CopyInitEnemyData, 108, layout_entry<L, GLB_CopyInitEnemyData_body>},
    {&L.GLB_CopyInitEnemyPilotData, 400, layout_entry<L, GLB_CopyInitEnemyPilotData_body>},
    {&L.GLB_CopyInitEnemyVrekData, 660, layout_entry<L, GLB_CopyInitEnemyVrekData_body>},
    {&L.GLB_GetInitDataSection, 32, layout_entry<L, GLB_GetInitDataSection_body>},
};

// The values derived after the initial-data load (derived_values.cpp).
void GLB_SetAllCharaUnitStatus_body(EeCtx* c, const TitleLayout& L);
void GLB_SetAllUnitSobiIchi_body(EeCtx* c, const TitleLayout& L);
void GLB_SetEnemyUnitSobiIchi_body(EeCtx* c, const TitleLayout& L);
void GLB_SetAllCharaUnitExSobi_body(EeCtx* c, const TitleLayout& L);
void GLB_SetItemIconKind_body(EeCtx* c, const TitleLayout& L);
// A mounting case of GLB_SetEnemyUnitSobiIchi entered by a jump.
template <u32 Case>
void GLB_SetEnemyUnitSobiIchi_case_body(EeCtx* c, const TitleLayout& L);
// A row of size 0 is a further entry into a function whose own row already carries the full size.
// The six entries of GLB_SetEnemyUnitSobiIchi each get their own instantiation, Case 0 to 5, so
// those six must be defined or instantiated where this table is used. The entries of
// GLB_SetItemIconKind all share the body of its main row.
template <const TitleLayout& L>
constexpr LayoutFunc derived_values_funcs[] = {
    {&L.GLB_SetAllCharaUnitStatus, 76, layout_entry<L, GLB_SetAllCharaUnitStatus_body>},
    {&L.GLB_SetAllUnitSobiIchi, 212, layout_entry<L, GLB_SetAllUnitSobiIchi_body>},
    {&L.GLB_SetEnemyUnitSobiIchi, 720, layout_entry<L, GLB_SetEnemyUnitSobiIchi_body>},
    {&L.GLB_SetEnemyUnitSobiIchi_88, 0, layout_entry<L, GLB_SetEnemyUnitSobiIchi_case_body<0>>},
    {&L.GLB_SetEnemyUnitSobiIchi_98, 0, layout_entry<L, GLB_SetEnemyUnitSobiIchi_case_body<1>>},
    {&L.GLB_SetEnemyUnitSobiIchi_A8, 0, layout_entry<L, GLB_SetEnemyUnitSobiIchi_case_body<2>>},
    {&L.GLB_SetEnemyUnitSobiIchi_B8, 0, layout_entry<L, GLB_SetEnemyUnitSobiIchi_case_body<3>>},
    {&L.GLB_SetEnemyUnitSobiIchi_120, 0, layout_entry<L, GLB_SetEnemyUnitSobiIchi_case_body<4>>},
    {&L.GLB_SetEnemyUnitSobiIchi_130, 0, layout_entry<L, GLB_SetEnemyUnitSobiIchi_case_body<5>>},
    {&L.GLB_SetAllCharaUnitExSobi, 76, layout_entry<L, GLB_SetAllCharaUnitExSobi_body>},
    {&L.GLB_SetItemIconKind, 1036, layout_entry<L, GLB_SetItemIconKind_body>},
    {&L.GLB_SetItemIconKind_8C, 0, layout_entry<L, GLB_SetItemIconKind_body>},
    {&L.GLB_SetItemIconKind_A4, 0, layout_entry<L, GLB_SetItemIconKind_body>},
    {&L.GLB_SetItemIconKind_BC, 0, layout_entry<L, GLB_SetItemIconKind_body>},
    {&L.GLB_SetItemIconKind_110, 0, layout_entry<L, GLB_SetItemIconKind_body>},
    {&L.GLB_SetItemIconKind_1A8, 0, layout_entry<L, GLB_SetItemIconKind_body>},
    {&L.GLB_SetItemIconKind_1C0, 0, layout_entry<L, GLB_SetItemIconKind_body>},
    {&L.GLB_SetItemIconKind_1D8, 0, layout_entry<L, GLB_SetItemIconKind_body>},
    {&L.GLB_SetItemIconKind_25C, 0, layout_entry<L, GLB_SetItemIconKind_body>},
    {&L.GLB_SetItemIconKind_274, 0, layout_entry<L, GLB_SetItemIconKind_body>},
    {&L.GLB_SetItemIconKind_2E0, 0, layout_entry<L, GLB_SetItemIconKind_body>},
    {&L.GLB_SetItemIconKind_338, 0, layout_entry<L, GLB_SetItemIconKind_body>},
    {&L.GLB_SetItemIconKind_350, 0, layout_entry<L, GLB_SetItemIconKind_body>},
    {&L.GLB_SetItemIconKind_368, 0, layout_entry<L, GLB_SetItemIconKind_body>},
    {&L.GLB_SetItemIconKind_380, 0, layout_entry<L, GLB_SetItemIconKind_body>},
    {&L.GLB_SetItemIconKind_398, 0, layout_entry<L, GLB_SetItemIconKind_body>},
    {&L.GLB_SetItemIconKind_3B0, 0, layout_entry<L, GLB_SetItemIconKind_body>},
    {&L.GLB_SetItemIconKind_3C8, 0, layout_entry<L, GLB_SetItemIconKind_body>},
};

// The hero-name entry start (hero_name.cpp).
void INPUTCHARANAME_Start_body(EeCtx* c, const TitleLayout& L);
void INPUTCHARANAME_IsEnd_body(EeCtx* c, const TitleLayout& L);
// The INPUTCHARANAME functions are split over two tables: the start and the end test are here, the
// task is in name_entry_funcs.
template <const TitleLayout& L>
constexpr LayoutFunc hero_name_funcs[] = {
    {&L.INPUTCHARANAME_Start, 100, layout_entry<L, INPUTCHARANAME_Start_body>},
    {&L.INPUTCHARANAME_IsEnd, 32, layout_entry<L, INPUTCHARANAME_IsEnd_body>},
};

// The title screen task (title_task.cpp).
void TITLE_StartTitle_body(EeCtx* c, const TitleLayout& L);
void TITLE_TitleIsEnd_body(EeCtx* c, const TitleLayout& L);
void TITLE_TitleTask_body(EeCtx* c, const TitleLayout& L);
// SIZE_UNKNOWN stands where other tables give a byte count. It is not the same as the 0 in
// derived_values_funcs, which marks an extra entry into a function.
template <const TitleLayout& L>
constexpr LayoutFunc title_task_funcs[] = {
    {&L.TITLE_StartTitle, SIZE_UNKNOWN, layout_entry<L, TITLE_StartTitle_body>},
    {&L.TITLE_TitleIsEnd, SIZE_UNKNOWN, layout_entry<L, TITLE_TitleIsEnd_body>},
    {&L.TITLE_TitleTask, SIZE_UNKNOWN, layout_entry<L, TITLE_TitleTask_body>},
};

// The title pictures and fades (title_images.cpp).
void TITLE_GetImageAdr_body(EeCtx* c, const TitleLayout& L);
// The block is locked before its address is taken and unlocked only after the last texture is
// made. For each picture the offset word itself must lie in the file before TITLE_GetImageAdr
// reads it, as that function checks no bounds; then the unsigned distance from the file's start
// must be below the size, so an address before the file wraps to a large number and fails too. A
// key of -1 gives size 0 and skips every picture. Prims are set up and linked even when their
// picture was skipped.
void TITLE_SetupImages_body(EeCtx* c, const TitleLayout& L);
// Only bit 0 of the flags changes, for example 0x0F80 to 0x0F81 for showing; the other bits are
// kept. TITLE_SetupImages leaves its prims with the bit clear, so a picture appears only after a
// call here.
void TITLE_SetPrimDisp_body(EeCtx* c, const TitleLayout& L);
// The mode argument and the mode in the task's work are reversed: argument 0 stores 1, alpha
// rising from 0, and any other argument stores 0, alpha falling from 255. TitleFadeHandle holds a
// single record, so start another fade only after TITLE_FadeIsEnd has returned 1.
void TITLE_StartFade_body(EeCtx* c, const TitleLayout& L);
// Rising from 0, run 16 writes 240 and run 17 reaches 255; falling from 255, run 16 writes 15 and
// run 17 reaches 0. The work's mode then becomes 2, which makes later runs return early. The task
// does not delete itself but stays registered until TITLE_FadeIsEnd removes it.
void TITLE_FadeTask_body(EeCtx* c, const TitleLayout& L);
// This is more than a query: the call that finds the fade finished also takes the black prim away,
// so after a fade to black the cover goes in that same call. Clearing the handle makes later calls
// return 1 at once.
void TITLE_FadeIsEnd_body(EeCtx* c, const TitleLayout& L);
// The level runs past the visible range so that the pulse rests at both ends, and clamping keeps
// the byte from wrapping: 320 would be stored as 64. From 96 it takes 56 runs to climb to 320 and
// 64 runs to fall to 64, so a full cycle is 128 runs. A turn takes effect on the next run, because
// the direction is read before the level moves.
void TITLE_PulseTask_body(EeCtx* c, const TitleLayout& L);
// This undoes TITLE_SetupImages and expects it to have run, since the record in TitlePulseHandle
// goes straight to SYS_DelTask. A fade is left alone: prim 1523 and TitleFadeHandle belong to
// TITLE_FadeIsEnd.
void TITLE_ReleaseImages_body(EeCtx* c, const TitleLayout& L);
// The two task functions need rows as well: they are not called by name but registered with
// SYS_RgstTask by their address in the layout, and the row links that address to the body.
template <const TitleLayout& L>
constexpr LayoutFunc title_images_funcs[] = {
    {&L.TITLE_GetImageAdr, SIZE_UNKNOWN, layout_entry<L, TITLE_GetImageAdr_body>},
    {&L.TITLE_SetupImages, SIZE_UNKNOWN, layout_entry<L, TITLE_SetupImages_body>},
    {&L.TITLE_SetPrimDisp, SIZE_UNKNOWN, layout_entry<L, TITLE_SetPrimDisp_body>},
    {&L.TITLE_StartFade, SIZE_UNKNOWN, layout_entry<L, TITLE_StartFade_body>},
    {&L.TITLE_FadeTask, SIZE_UNKNOWN, layout_entry<L, TITLE_FadeTask_body>},
    {&L.TITLE_FadeIsEnd, SIZE_UNKNOWN, layout_entry<L, TITLE_FadeIsEnd_body>},
    {&L.TITLE_PulseTask, SIZE_UNKNOWN, layout_entry<L, TITLE_PulseTask_body>},
    {&L.TITLE_ReleaseImages, SIZE_UNKNOWN, layout_entry<L, TITLE_ReleaseImages_body>},
};

// The memory-card check at start-up (card_check.cpp).
void MCK_StartMcCheck_body(EeCtx* c, const TitleLayout& L);
void MCK_McCheckIsEnd_body(EeCtx* c, const TitleLayout& L);
void MCK_McCheckTask_body(EeCtx* c, const TitleLayout& L);
void MCK_CheckCard_body(EeCtx* c, const TitleLayout& L);
template <const TitleLayout& L>
constexpr LayoutFunc card_check_funcs[] = {
    {&L.MCK_StartMcCheck, SIZE_UNKNOWN, layout_entry<L, MCK_StartMcCheck_body>},
    {&L.MCK_McCheckIsEnd, SIZE_UNKNOWN, layout_entry<L, MCK_McCheckIsEnd_body>},
    {&L.MCK_McCheckTask, SIZE_UNKNOWN, layout_entry<L, MCK_McCheckTask_body>},
    {&L.MCK_CheckCard, SIZE_UNKNOWN, layout_entry<L, MCK_CheckCard_body>},
};

// The hero name entry task (name_entry.cpp).
void INPUTCHARANAME_Task_body(EeCtx* c, const TitleLayout& L);
template <const TitleLayout& L>
constexpr LayoutFunc name_entry_funcs[] = {
    {&L.INPUTCHARANAME_Task, SIZE_UNKNOWN, layout_entry<L, INPUTCHARANAME_Task_body>},
};

// The initial game data load task and the map targets (load_task.cpp).
void GLB_LoadGlbDataTask_body(EeCtx* c, const TitleLayout& L);
void InitMapTarget_body(EeCtx* c, const TitleLayout& L);
void InitMapTarget_forward_body(EeCtx* c, const TitleLayout& L);
template <const TitleLayout& L>
constexpr LayoutFunc load_task_funcs[] = {
    {&L.GLB_LoadGlbDataTask, SIZE_UNKNOWN, layout_entry<L, GLB_LoadGlbDataTask_body>},
    {&L.InitMapTarget, SIZE_UNKNOWN, layout_entry<L, InitMapTarget_body>},
    {&L.InitMapTarget_forward, SIZE_UNKNOWN, layout_entry<L, InitMapTarget_forward_body>},
};
