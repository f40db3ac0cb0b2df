// The title image's offsets table (see game/sento/sento_offsets.h for what
// a table holds). The image carries the window toolkit, the save and load
// code, the information and choice windows and the town's name keyboard;
// of its own code the global data's set-up's and its derived values'
// offsets are known.
#pragma once
#include "game/common/choice_window/choice_rows.h"
#include "game/common/info_window/info_rows.h"
#include "game/common/save/save_rows.h"
#include "game/common/window_kit/win_common.h"
#include "game/title/title_rows.h"
#include "game/tmap/tmap.h"

// Gathers image-relative offsets by row name in one compile-time constant, which title_layout is
// built from. Each row group is a base struct here and also a base of TitleLayout, so the layout's
// initialiser can pass the same table once per group and copy out just that base. Code then turns
// a row into an address with L.at, so a wrong number here sends a call or a read to the wrong
// place.
struct TitleOffsets : WinRows, SaveRows, InfoWinRows, ChoiceWinRows, InputNameRows, InputNameDrawRows, TitleRows {};

// Built by a lambda run at compile time, because title_layout is constinit and needs a constant
// initialiser. Rows left unassigned keep the value their own declaration gives them.
inline constexpr TitleOffsets title_offsets = [] {
    TitleOffsets t;
    {
        // Must stay a reference: the writes go into t's own base, and a copy would be dropped at
        // the closing brace.
        TitleFuncRows& r = t;
        r.GLB_InitGlbData.off = 0x003090;
        r.GLB_StartGameData.off = 0x003AE0;
        r.GLB_SetStartGameItem.off = 0x003E18;
        r.GLB_SetStartPartyMember.off = 0x003EA8;
        r.GLB_AddItem.off = 0x004C20;
        r.GLB_AddStockVrek.off = 0x004CB0;
        // On a new game the title task calls this after GLB_InitGlbData, then polls
        // GLB_CheckEndLoadGlbData until it gives 1 before running GLB_StartGameData.
        r.GLB_LoadGlbData.off = 0x003A60;
        r.GLB_CheckEndLoadGlbData.off = 0x003AA0;
        r.GLB_CopyInitPilotData.off = 0x003ED0;
        r.GLB_CopyInitVrekData.off = 0x004058;
        r.GLB_CopyInitItemData.off = 0x004328;
        r.GLB_CopyInitUseItemData.off = 0x0043D0;
        r.GLB_CopyInitEquipData.off = 0x004450;
        r.GLB_CopyInitPartsData.off = 0x004560;
        r.GLB_CopyInitTechData.off = 0x004610;
        r.GLB_CopyInitChargeData.off = 0x0046A0;
        r.GLB_CopyInitEnemyData.off = 0x004738;
        r.GLB_CopyInitEnemyPilotData.off = 0x0047A8;
        r.GLB_CopyInitEnemyVrekData.off = 0x004938;
        r.GLB_GetInitDataSection.off = 0x005778;
        r.GLB_SetAllCharaUnitStatus.off = 0x004BD0;
        r.GLB_SetAllUnitSobiIchi.off = 0x004F50;
        r.GLB_SetEnemyUnitSobiIchi.off = 0x005028;
        r.GLB_SetAllCharaUnitExSobi.off = 0x0052F8;
        r.GLB_SetItemIconKind.off = 0x005348;
        r.INPUTCHARANAME_Start.off = 0x002050;
        r.INPUTCHARANAME_IsEnd.off = 0x0020B8;
        // Handed to SYS_RgstTask as the task's entry address rather than called directly.
        r.TITLE_TitleTask.off = 0x014970;
        r.INPUTCHARANAME_Task.off = 0x0020D8;
        r.GLB_LoadGlbDataTask.off = 0x003C98;
        r.InitMapTarget_forward.off = 0x005758;
    }
    {
        TitleDerivedValuesRows& r = t;
        // The hex suffix is the distance from the start of the named function: 0x005028 + 0x88 =
        // 0x0050B0. If the function's offset changes, these rows must move with it.
        r.GLB_SetEnemyUnitSobiIchi_88.off = 0x0050B0;
        r.GLB_SetEnemyUnitSobiIchi_98.off = 0x0050C0;
        r.GLB_SetEnemyUnitSobiIchi_A8.off = 0x0050D0;
        r.GLB_SetEnemyUnitSobiIchi_B8.off = 0x0050E0;
        r.GLB_SetEnemyUnitSobiIchi_120.off = 0x005148;
        r.GLB_SetEnemyUnitSobiIchi_130.off = 0x005158;
        // Same rule from GLB_SetItemIconKind: 0x005348 + 0x8C = 0x0053D4.
        r.GLB_SetItemIconKind_8C.off = 0x0053D4;
        r.GLB_SetItemIconKind_A4.off = 0x0053EC;
        r.GLB_SetItemIconKind_BC.off = 0x005404;
        r.GLB_SetItemIconKind_110.off = 0x005458;
        r.GLB_SetItemIconKind_1A8.off = 0x0054F0;
        r.GLB_SetItemIconKind_1C0.off = 0x005508;
        r.GLB_SetItemIconKind_1D8.off = 0x005520;
        r.GLB_SetItemIconKind_25C.off = 0x0055A4;
        r.GLB_SetItemIconKind_274.off = 0x0055BC;
        r.GLB_SetItemIconKind_2E0.off = 0x005628;
        r.GLB_SetItemIconKind_338.off = 0x005680;
        r.GLB_SetItemIconKind_350.off = 0x005698;
        r.GLB_SetItemIconKind_368.off = 0x0056B0;
        r.GLB_SetItemIconKind_380.off = 0x0056C8;
        r.GLB_SetItemIconKind_398.off = 0x0056E0;
        r.GLB_SetItemIconKind_3B0.off = 0x0056F8;
        r.GLB_SetItemIconKind_3C8.off = 0x005710;
    }
    return t;
}();
