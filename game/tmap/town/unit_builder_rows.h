// The rows of the unit model builder: its functions, labels, module
// variables, tables, texts, relocated pairs and call words. The town image's
// offset of one function is known (town_window_rows.h); the others stay out
// of the image's table until theirs are, and a test fixture gives them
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
    // Module words.
    Off MakeVREK_TaskRec{"MakeVREK_TaskRec"};
    Off MakeVREK_Stat{"MakeVREK_Stat"};
    Off MakeVREK_RenderGroup{"MakeVREK_RenderGroup"};
    Off MakeVREK_Assembled{"MakeVREK_Assembled"};
    Off MakeVREK_BaseModel{"MakeVREK_BaseModel"};
    // The file tables (4-byte rows: model file, texture base file), the
    // light table (3 bytes per body item) and the light joint nodes.
    Off MakeVREK_BodyFileTable{"MakeVREK_BodyFileTable"};
    Off MakeVREK_WeaponFileTable{"MakeVREK_WeaponFileTable"};
    Off MakeVREK_EquipFileTable{"MakeVREK_EquipFileTable"};
    Off MakeVREK_LightTable{"MakeVREK_LightTable"};
    Off MakeVREK_LightJointTable{"MakeVREK_LightJointTable"};
    // The fatal stops' messages.
    Off MakeVREK_CharaUnitNoErrorText{"MakeVREK_CharaUnitNoErrorText"};
    Off MakeVREK_StockUnitNoErrorText{"MakeVREK_StockUnitNoErrorText"};
    Off MakeVREK_RefleshErrorText{"MakeVREK_RefleshErrorText"};
};
