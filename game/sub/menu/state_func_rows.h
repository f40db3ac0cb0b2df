// The functions of the sub-menu's start-up, item, technique and equipment
// states and of the encyclopedia, one row each (no offsets known).
#pragma once
#include "game/guest.h"

struct SubStateFuncRows {
    // The sub-menu start-up state (start_state.cpp)
    Off SBMF_StartState{"SBMF_StartState"};
    // The item and technique states (item_tech_states.cpp)
    Off SBMF_ItemState{"SBMF_ItemState"};
    Off SBMF_TechState{"SBMF_TechState"};
    // The equipment state (sobi_state.cpp)
    Off SBMF_SobiState{"SBMF_SobiState"};
    Off SBMF_SobiWinSuspend{"SBMF_SobiWinSuspend"};
    // The encyclopedia (zukan.cpp)
    Off ZUKAN_Init{"ZUKAN_Init"};
    Off ZUKAN_Main{"ZUKAN_Main"};
    // The encyclopedia list window (zukan_list.cpp)
    Off ZUKAN_ListWinOpen{"ZUKAN_ListWinOpen"};
    Off ZUKAN_ListWinClose{"ZUKAN_ListWinClose"};
    Off ZUKAN_ListWinGetInfo{"ZUKAN_ListWinGetInfo"};
    Off ZUKAN_ListWinReset{"ZUKAN_ListWinReset"};
    Off ZUKAN_ListWinDrawDataUnlink{"ZUKAN_ListWinDrawDataUnlink"};
    Off ZUKAN_ListWinDrawInit{"ZUKAN_ListWinDrawInit"};
    Off ZUKAN_ListWinTask{"ZUKAN_ListWinTask"};
    // The encyclopedia page window (zukan_page.cpp)
    Off ZUKAN_OpenPage{"ZUKAN_OpenPage"};
    Off ZUKAN_PageWinOpen{"ZUKAN_PageWinOpen"};
    Off ZUKAN_PageWinGetState{"ZUKAN_PageWinGetState"};
    Off ZUKAN_PageWinClose{"ZUKAN_PageWinClose"};
    Off ZUKAN_PageWinTask{"ZUKAN_PageWinTask"};
    Off ZUKAN_PageWinDrawInit{"ZUKAN_PageWinDrawInit"};
    Off ZUKAN_PageWinDraw{"ZUKAN_PageWinDraw"};
    Off ZUKAN_PageWinPrintHeader{"ZUKAN_PageWinPrintHeader"};
    Off ZUKAN_GetElapsedFrames{"ZUKAN_GetElapsedFrames"};
    Off ZUKAN_SortByValue{"ZUKAN_SortByValue"};
    Off ZUKAN_MergeDropItems{"ZUKAN_MergeDropItems"};
    // The encyclopedia unit model view (zukan_model.cpp)
    Off ZUKAN_ModelView{"ZUKAN_ModelView"};
    Off ZUKAN_LoadMotion{"ZUKAN_LoadMotion"};
};
