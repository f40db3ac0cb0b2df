// The rows of the unit model builder: its functions, labels, module
// variables, tables, texts, relocated pairs and call words. The town image's
// offset of one function is known (town_window_rows.h); the others stay out
// of the image's table until theirs are, and a test bench gives them
// offsets of its own.
#pragma once
#include "game/guest.h"

// The unit model builder.
struct UnitBuilderRows {
    Off MakeVREK_TaskStart{"MakeVREK_TaskStart"};
    Off MakeVREK_SetCharaUnitNo{"MakeVREK_SetCharaUnitNo"};
    Off MakeVREK_SetStockUnitNo{"MakeVREK_SetStockUnitNo"};
    Off MakeVREK_Reflesh{"MakeVREK_Reflesh"};
    Off MakeVREK_GetStat{"MakeVREK_GetStat"};
    Off MakeVREK_SceneSetModel{"MakeVREK_SceneSetModel"};
    Off MakeVREK_LightDispOFF{"MakeVREK_LightDispOFF"};
    Off MakeVREK_Close{"MakeVREK_Close"};
    Off MakeVREK_Task{"MakeVREK_Task"};
    Off MakeVREK_SetPartsModel{"MakeVREK_SetPartsModel"};
    Off MakeVREK_GetMergeFileAdr{"MakeVREK_GetMergeFileAdr"};
};
