// The rows of the effect slots, their id sets and the effect step: its
// functions (their offsets in game/dlls/dll_offsets.h), its module data,
// tables and call words.
#pragma once
#include "game/guest.h"

struct StageEffectSlotRows {
    Off SEF_Init{"SEF_Init"};
    Off SEF_FuncRgst{"SEF_FuncRgst"};
    Off SEF_FuncRgst2{"SEF_FuncRgst2"};
    Off SEF_FuncDelete{"SEF_FuncDelete"};
    Off SEF_GetStat{"SEF_GetStat"};
    Off SEF_GetWorkPtr{"SEF_GetWorkPtr"};
    Off SEF_Main{"SEF_Main"};
    Off SEF_ModelSlotUse{"SEF_ModelSlotUse"};
    Off SEF_ModelSlotFree{"SEF_ModelSlotFree"};
    Off SEF_ModelSlotSearch{"SEF_ModelSlotSearch"};
    Off SEF_AnimSlotUse{"SEF_AnimSlotUse"};
    Off SEF_AnimSlotFree{"SEF_AnimSlotFree"};
    Off SEF_AnimSlotSearch{"SEF_AnimSlotSearch"};
    Off SEF_TexDictSlotUse{"SEF_TexDictSlotUse"};
    Off SEF_TexDictSlotFree{"SEF_TexDictSlotFree"};
    Off SEF_TexDictSlotSearch{"SEF_TexDictSlotSearch"};
    Off SEF_PtclSlotUse{"SEF_PtclSlotUse"};
    Off SEF_PtclSlotFree{"SEF_PtclSlotFree"};
    Off SEF_PtclSlotSearch{"SEF_PtclSlotSearch"};
};
