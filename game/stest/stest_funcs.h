// The bodies of the battle test mode, one per game function, and the
// function rows of each file's functions.
#pragma once
#include "game/stest/stest_layout.h"

// The battle test task (test_task.cpp).
void STST_StartSentoTest_body(EeCtx* c, const StestLayout& L);
void STST_SentoTestIsEnd_body(EeCtx* c, const StestLayout& L);
void STST_TestTask_body(EeCtx* c, const StestLayout& L);
void STST_SetTestCamera_body(EeCtx* c, const StestLayout& L);
// Each table is a variable template over the layout, so the row addresses and the entries that
// bind a body to the layout are fixed at compile time. L is a reference parameter, hence its
// argument has to be an object with static storage, as stest_layout is. Row and body must be
// paired by hand: the bodies share one signature, so a row set beside another function's body
// would still compile.
template <const StestLayout& L>
constexpr LayoutFunc test_task_funcs[] = {
    {&L.STST_StartSentoTest, SIZE_UNKNOWN, layout_entry<L, STST_StartSentoTest_body>},
    {&L.STST_SentoTestIsEnd, SIZE_UNKNOWN, layout_entry<L, STST_SentoTestIsEnd_body>},
    {&L.STST_TestTask, SIZE_UNKNOWN, layout_entry<L, STST_TestTask_body>},
    {&L.STST_SetTestCamera, SIZE_UNKNOWN, layout_entry<L, STST_SetTestCamera_body>},
};

// The test menu (test_menu.cpp).
void STST_TestMenu_body(EeCtx* c, const StestLayout& L);
// Naming a table with a layout is what instantiates it. A source file that includes this header
// for the declarations alone builds nothing from the tables it doesn't name.
template <const StestLayout& L>
constexpr LayoutFunc test_menu_funcs[] = {
    {&L.STST_TestMenu, SIZE_UNKNOWN, layout_entry<L, STST_TestMenu_body>},
};

// The test battle loading (battle_load.cpp).
void STST_LoadBattleData_body(EeCtx* c, const StestLayout& L);
template <const StestLayout& L>
constexpr LayoutFunc battle_load_funcs[] = {
    {&L.STST_LoadBattleData, SIZE_UNKNOWN, layout_entry<L, STST_LoadBattleData_body>},
};

// The party unit parameter rebuild (vrek_param.cpp).
void STST_MakeVrekParam_body(EeCtx* c, const StestLayout& L);
template <const StestLayout& L>
constexpr LayoutFunc vrek_param_funcs[] = {
    {&L.STST_MakeVrekParam, SIZE_UNKNOWN, layout_entry<L, STST_MakeVrekParam_body>},
};

// The camera test and the debug stops (camera_test.cpp).
void SEC_GetCameraFileId_body(EeCtx* c, const StestLayout& L);
void SEC_StartCameraTest_body(EeCtx* c, const StestLayout& L);
void _DebugPrintErr_body(EeCtx* c, const StestLayout& L);
void EVENT_LocalAssert_body(EeCtx* c, const StestLayout& L);
// A function added to a group needs three things in step: its row in StestFuncRows, its body
// declaration and its entry here. Without the entry, the STEST_REGISTER line that names the table
// doesn't pass the function on.
template <const StestLayout& L>
constexpr LayoutFunc camera_test_funcs[] = {
    {&L.SEC_GetCameraFileId, SIZE_UNKNOWN, layout_entry<L, SEC_GetCameraFileId_body>},
    {&L.SEC_StartCameraTest, SIZE_UNKNOWN, layout_entry<L, SEC_StartCameraTest_body>},
    {&L._DebugPrintErr, SIZE_UNKNOWN, layout_entry<L, _DebugPrintErr_body>},
    {&L.EVENT_LocalAssert, SIZE_UNKNOWN, layout_entry<L, EVENT_LocalAssert_body>},
};

// The unit parts page (parts_page.cpp).
void STST_PartsPage_body(EeCtx* c, const StestLayout& L);
template <const StestLayout& L>
constexpr LayoutFunc parts_page_funcs[] = {
    {&L.STST_PartsPage, SIZE_UNKNOWN, layout_entry<L, STST_PartsPage_body>},
};

// The equipment piece page (sobi_page.cpp).
void STST_SobiPage_body(EeCtx* c, const StestLayout& L);
template <const StestLayout& L>
constexpr LayoutFunc sobi_page_funcs[] = {
    {&L.STST_SobiPage, SIZE_UNKNOWN, layout_entry<L, STST_SobiPage_body>},
};

// The enemy group pages (teki_pages.cpp).
void STST_TekiPage_body(EeCtx* c, const StestLayout& L);
// While browsing, the group under the cursor is copied into the shared enemy array every frame;
// the frame after Circle writes that array to the battle set-up. The result is 1 on closing by
// Circle and by Cross alike, so it doesn't tell the caller whether anything was written.
void STST_TekiGroupPage_body(EeCtx* c, const StestLayout& L);
// The two pages meet in StstEnemyArray and in the battle set-up. STST_TekiPage reloads the array
// from the set-up when it opens, so a group accepted on the group page can then be edited enemy by
// enemy.
template <const StestLayout& L>
constexpr LayoutFunc teki_pages_funcs[] = {
    {&L.STST_TekiPage, SIZE_UNKNOWN, layout_entry<L, STST_TekiPage_body>},
    {&L.STST_TekiGroupPage, SIZE_UNKNOWN, layout_entry<L, STST_TekiGroupPage_body>},
};

// The technique and charge-attack pages (tech_pages.cpp).
void STST_TechPage_body(EeCtx* c, const StestLayout& L);
// Runs the same code as STST_TechPage_body over another table of rows and sizes: 14 slots and 49
// entries against 28 and 70. A change to the common body reaches both pages.
void STST_ChargePage_body(EeCtx* c, const StestLayout& L);
template <const StestLayout& L>
constexpr LayoutFunc tech_pages_funcs[] = {
    {&L.STST_TechPage, SIZE_UNKNOWN, layout_entry<L, STST_TechPage_body>},
    {&L.STST_ChargePage, SIZE_UNKNOWN, layout_entry<L, STST_ChargePage_body>},
};

// The selection lists (select_lists.cpp).
void STST_SelectParts_body(EeCtx* c, const StestLayout& L);
void STST_SelectSobi_body(EeCtx* c, const StestLayout& L);
void STST_SelectStage_body(EeCtx* c, const StestLayout& L);
// STST_TekiPage calls this function once a frame while its list is open, passing the guest address
// of a result word and the row's present enemy. It takes a return of 1 as closed and a result
// still at 0xFFFF as no choice. The page sets StstTekiListTop and StstTekiListRow beforehand.
void STST_SelectTeki_body(EeCtx* c, const StestLayout& L);
void STST_SelectOption_body(EeCtx* c, const StestLayout& L);
template <const StestLayout& L>
constexpr LayoutFunc select_lists_funcs[] = {
    {&L.STST_SelectParts, SIZE_UNKNOWN, layout_entry<L, STST_SelectParts_body>},
    {&L.STST_SelectSobi, SIZE_UNKNOWN, layout_entry<L, STST_SelectSobi_body>},
    {&L.STST_SelectStage, SIZE_UNKNOWN, layout_entry<L, STST_SelectStage_body>},
    {&L.STST_SelectTeki, SIZE_UNKNOWN, layout_entry<L, STST_SelectTeki_body>},
    {&L.STST_SelectOption, SIZE_UNKNOWN, layout_entry<L, STST_SelectOption_body>},
};

// The part and piece list set-up (list_setup.cpp).
void STST_MakePartsList_body(EeCtx* c, const StestLayout& L);
void STST_MakeSobiList_body(EeCtx* c, const StestLayout& L);
template <const StestLayout& L>
constexpr LayoutFunc list_setup_funcs[] = {
    {&L.STST_MakePartsList, SIZE_UNKNOWN, layout_entry<L, STST_MakePartsList_body>},
    {&L.STST_MakeSobiList, SIZE_UNKNOWN, layout_entry<L, STST_MakeSobiList_body>},
};

// The built-in equipment from parts (ex_sobi.cpp).
void STST_SetUnitExSobi_body(EeCtx* c, const StestLayout& L);
template <const StestLayout& L>
constexpr LayoutFunc ex_sobi_funcs[] = {
    {&L.STST_SetUnitExSobi, SIZE_UNKNOWN, layout_entry<L, STST_SetUnitExSobi_body>},
};

// The stage and option pages (stage_option_pages.cpp).
void STST_StagePage_body(EeCtx* c, const StestLayout& L);
void STST_OptionPage_body(EeCtx* c, const StestLayout& L);
template <const StestLayout& L>
constexpr LayoutFunc stage_option_pages_funcs[] = {
    {&L.STST_StagePage, SIZE_UNKNOWN, layout_entry<L, STST_StagePage_body>},
    {&L.STST_OptionPage, SIZE_UNKNOWN, layout_entry<L, STST_OptionPage_body>},
};

// The text set-up, titles and row drawers (print_rows.cpp).
void STST_PrintInit_body(EeCtx* c, const StestLayout& L);
void STST_DrawPartsTitle_body(EeCtx* c, const StestLayout& L);
void STST_DrawSobiTitle_body(EeCtx* c, const StestLayout& L);
void STST_DrawPartsRows_body(EeCtx* c, const StestLayout& L);
void STST_DrawSobiRows_body(EeCtx* c, const StestLayout& L);
// Called with 0 by the group list and with 1 by the enemy editor, in both cases after the title is
// printed. The group list refills StstEnemyArray earlier in the same frame, so the rows follow the
// cursor without delay.
void STST_DrawTekiRows_body(EeCtx* c, const StestLayout& L);
// STST_PrintInit comes in pairs on the technique, charge and enemy pages: 0 before the title, then
// 1 before the remaining text.
template <const StestLayout& L>
constexpr LayoutFunc print_rows_funcs[] = {
    {&L.STST_PrintInit, SIZE_UNKNOWN, layout_entry<L, STST_PrintInit_body>},
    {&L.STST_DrawPartsTitle, SIZE_UNKNOWN, layout_entry<L, STST_DrawPartsTitle_body>},
    {&L.STST_DrawSobiTitle, SIZE_UNKNOWN, layout_entry<L, STST_DrawSobiTitle_body>},
    {&L.STST_DrawPartsRows, SIZE_UNKNOWN, layout_entry<L, STST_DrawPartsRows_body>},
    {&L.STST_DrawSobiRows, SIZE_UNKNOWN, layout_entry<L, STST_DrawSobiRows_body>},
    {&L.STST_DrawTekiRows, SIZE_UNKNOWN, layout_entry<L, STST_DrawTekiRows_body>},
};

// The party member fill (party_fill.cpp).
void STST_InitPartyMember_body(EeCtx* c, const StestLayout& L);
template <const StestLayout& L>
constexpr LayoutFunc party_fill_funcs[] = {
    {&L.STST_InitPartyMember, SIZE_UNKNOWN, layout_entry<L, STST_InitPartyMember_body>},
};
