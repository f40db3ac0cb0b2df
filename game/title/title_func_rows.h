// The functions of the title image built here, one row each, and the
// functions of the image's other code they reach.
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
};

// The image's other functions that the code here calls or registers.
struct TitleNeighbourRows {
    Off GLB_LoadGlbDataTask{"GLB_LoadGlbDataTask"};
    Off INPUTCHARANAME_Task{"INPUTCHARANAME_Task"};
    Off InitMapTarget{"InitMapTarget"};
    Off TITLE_MainTask{"TITLE_MainTask"};
};
