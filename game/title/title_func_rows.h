// The functions of the title image built here, one row each.
#pragma once
#include "game/guest.h"

struct TitleFuncRows {
    // A new game's set-up of the global game data (new_game.cpp)
    Off GLB_InitGlbData{"GLB_InitGlbData"};
    Off GLB_StartGameData{"GLB_StartGameData"};
    Off GLB_SetStartGameItem{"GLB_SetStartGameItem"};
    Off GLB_SetStartPartyMember{"GLB_SetStartPartyMember"};
    Off GLB_AddItem{"GLB_AddItem"};
    Off GLB_AddStockVrek{"GLB_AddStockVrek"};
    // The initial-data file and its load (init_data.cpp)
    Off GLB_LoadGlbData{"GLB_LoadGlbData"};
    Off GLB_CheckEndLoadGlbData{"GLB_CheckEndLoadGlbData"};
    Off GLB_CopyInitPilotData{"GLB_CopyInitPilotData"};
    Off GLB_CopyInitVrekData{"GLB_CopyInitVrekData"};
    Off GLB_CopyInitItemData{"GLB_CopyInitItemData"};
    Off GLB_CopyInitUseItemData{"GLB_CopyInitUseItemData"};
    Off GLB_CopyInitEquipData{"GLB_CopyInitEquipData"};
    Off GLB_CopyInitPartsData{"GLB_CopyInitPartsData"};
    Off GLB_CopyInitTechData{"GLB_CopyInitTechData"};
    Off GLB_CopyInitChargeData{"GLB_CopyInitChargeData"};
    Off GLB_CopyInitEnemyData{"GLB_CopyInitEnemyData"};
    Off GLB_CopyInitEnemyPilotData{"GLB_CopyInitEnemyPilotData"};
    Off GLB_CopyInitEnemyVrekData{"GLB_CopyInitEnemyVrekData"};
    Off GLB_GetInitDataSection{"GLB_GetInitDataSection"};
    // The values derived after the initial-data load (derived_values.cpp)
    Off GLB_SetAllCharaUnitStatus{"GLB_SetAllCharaUnitStatus"};
    Off GLB_SetAllUnitSobiIchi{"GLB_SetAllUnitSobiIchi"};
    Off GLB_SetEnemyUnitSobiIchi{"GLB_SetEnemyUnitSobiIchi"};
    Off GLB_SetAllCharaUnitExSobi{"GLB_SetAllCharaUnitExSobi"};
    Off GLB_SetItemIconKind{"GLB_SetItemIconKind"};
    // The hero-name entry start (hero_name.cpp)
    Off INPUTCHARANAME_Start{"INPUTCHARANAME_Start"};
    Off INPUTCHARANAME_IsEnd{"INPUTCHARANAME_IsEnd"};
    // The title screen task (title_task.cpp)
    Off TITLE_StartTitle{"TITLE_StartTitle"};
    Off TITLE_TitleIsEnd{"TITLE_TitleIsEnd"};
    Off TITLE_TitleTask{"TITLE_TitleTask"};
    // The title pictures and fades (title_images.cpp)
    Off TITLE_GetImageAdr{"TITLE_GetImageAdr"};
    Off TITLE_SetupImages{"TITLE_SetupImages"};
    Off TITLE_SetPrimDisp{"TITLE_SetPrimDisp"};
    Off TITLE_StartFade{"TITLE_StartFade"};
    Off TITLE_FadeTask{"TITLE_FadeTask"};
    Off TITLE_FadeIsEnd{"TITLE_FadeIsEnd"};
    Off TITLE_PulseTask{"TITLE_PulseTask"};
    Off TITLE_ReleaseImages{"TITLE_ReleaseImages"};
    // The memory-card check at start-up (card_check.cpp)
    Off MCK_StartMcCheck{"MCK_StartMcCheck"};
    Off MCK_McCheckIsEnd{"MCK_McCheckIsEnd"};
    Off MCK_McCheckTask{"MCK_McCheckTask"};
    Off MCK_CheckCard{"MCK_CheckCard"};
    // The hero name entry task (name_entry.cpp)
    Off INPUTCHARANAME_Task{"INPUTCHARANAME_Task"};
    // The initial game data load task and the map targets (load_task.cpp)
    Off GLB_LoadGlbDataTask{"GLB_LoadGlbDataTask"};
    Off InitMapTarget{"InitMapTarget"};
    Off InitMapTarget_forward{"InitMapTarget_forward"};
};
