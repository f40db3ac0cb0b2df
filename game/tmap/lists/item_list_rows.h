// The rows of one of the town's windows: its functions, labels, module
// variables, tables, texts, relocated pairs and call words. No image knows
// their offsets yet, so they stay out of the town image's table and a test
// bench gives them offsets of its own.
#pragma once
#include "game/guest.h"

// The item list: its calls, its task, its display and the party comparison.
struct ItemListRows {
    Off ItemList_Open{"ItemList_Open"};
    Off ItemList_Refresh{"ItemList_Refresh"};
    Off ItemList_GetStat{"ItemList_GetStat"};
    Off ItemList_GetPressButton{"ItemList_GetPressButton"};
    Off ItemList_GetItemNo{"ItemList_GetItemNo"};
    Off ItemList_GetItemNum{"ItemList_GetItemNum"};
    Off ItemList_GetStockUnitIdx{"ItemList_GetStockUnitIdx"};
    Off ItemList_SuspendOff{"ItemList_SuspendOff"};
    Off ItemList_Jiko{"ItemList_Jiko"};
    Off ItemList_SetBright{"ItemList_SetBright"};
    Off ItemList_Close{"ItemList_Close"};
    Off ItemList_Task{"ItemList_Task"};
    Off ItemList_MakeCompareData{"ItemList_MakeCompareData"};
    Off ItemList_SobiChk{"ItemList_SobiChk"};
    Off ItemList_SearchItemNo{"ItemList_SearchItemNo"};
};
