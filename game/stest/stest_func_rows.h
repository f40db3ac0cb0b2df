// The functions of the battle test mode, one row each, by the file that
// holds them.
#pragma once
#include "game/guest.h"

struct StestFuncRows {
    // The battle test task (test_task.cpp)
    Off STST_StartSentoTest{"STST_StartSentoTest"};
    Off STST_SentoTestIsEnd{"STST_SentoTestIsEnd"};
    Off STST_TestTask{"STST_TestTask"};
    Off STST_SetTestCamera{"STST_SetTestCamera"};
    // The test menu (test_menu.cpp)
    Off STST_TestMenu{"STST_TestMenu"};
    // The test battle loading (battle_load.cpp)
    Off STST_LoadBattleData{"STST_LoadBattleData"};
    // The party unit parameter rebuild (vrek_param.cpp)
    Off STST_MakeVrekParam{"STST_MakeVrekParam"};
    // The camera test and the debug stops (camera_test.cpp)
    Off SEC_GetCameraFileId{"SEC_GetCameraFileId"};
    Off SEC_StartCameraTest{"SEC_StartCameraTest"};
    Off _DebugPrintErr{"_DebugPrintErr"};
    Off EVENT_LocalAssert{"EVENT_LocalAssert"};
    // The unit parts page (parts_page.cpp)
    Off STST_PartsPage{"STST_PartsPage"};
    // The equipment piece page (sobi_page.cpp)
    Off STST_SobiPage{"STST_SobiPage"};
    // The enemy group pages (teki_pages.cpp)
    Off STST_TekiPage{"STST_TekiPage"};
    Off STST_TekiGroupPage{"STST_TekiGroupPage"};
    // The technique and charge-attack pages (tech_pages.cpp)
    Off STST_TechPage{"STST_TechPage"};
    Off STST_ChargePage{"STST_ChargePage"};
    // The selection lists (select_lists.cpp)
    Off STST_SelectParts{"STST_SelectParts"};
    Off STST_SelectSobi{"STST_SelectSobi"};
    Off STST_SelectStage{"STST_SelectStage"};
    Off STST_SelectTeki{"STST_SelectTeki"};
    Off STST_SelectOption{"STST_SelectOption"};
    // The part and piece list set-up (list_setup.cpp)
    Off STST_MakePartsList{"STST_MakePartsList"};
    Off STST_MakeSobiList{"STST_MakeSobiList"};
    // The built-in equipment from parts (ex_sobi.cpp)
    Off STST_SetUnitExSobi{"STST_SetUnitExSobi"};
    // The stage and option pages (stage_option_pages.cpp)
    Off STST_StagePage{"STST_StagePage"};
    Off STST_OptionPage{"STST_OptionPage"};
    // The text set-up, titles and row drawers (print_rows.cpp)
    Off STST_PrintInit{"STST_PrintInit"};
    Off STST_DrawPartsTitle{"STST_DrawPartsTitle"};
    Off STST_DrawSobiTitle{"STST_DrawSobiTitle"};
    Off STST_DrawPartsRows{"STST_DrawPartsRows"};
    Off STST_DrawSobiRows{"STST_DrawSobiRows"};
    Off STST_DrawTekiRows{"STST_DrawTekiRows"};
    // The party member fill (party_fill.cpp)
    Off STST_InitPartyMember{"STST_InitPartyMember"};
};
