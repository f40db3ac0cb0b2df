// The rows of the enemy analysis window: its module data, tables and strings
// (no offsets known).
#pragma once
#include "game/guest.h"

struct BwinAnalysisWindowRows {
    // u32: the window's task record, 0 = no window.
    Off SNTANALYSEW_TaskHandle{"SNTANALYSEW_TaskHandle"};
    // SntAnalyseEnemy[5] (14 bytes): the analysis entries, entry i for enemy
    // unit i + 6.
    Off SNTANALYSEW_EnemyTbl{"SNTANALYSEW_EnemyTbl"};
    // u8[28]: the part kinds, 12 of the summary frame, then 16 of the list
    // frame.
    Off anaw_kinds{"analysis window part kinds"};
    // WINF4Part[] (18 bytes): the summary frame's flat parts, then from the
    // eleventh part on the list frame's.
    Off anaw_f4{"analysis window F4 parts"};
    // WINFT4Part[] (16 bytes): the summary frame's flat textured parts.
    Off anaw_ft4{"analysis window FT4 parts"};
    // WINUVRect[] (10 bytes): the UV table, indexed by the FT4 parts' UV index.
    Off anaw_uv{"analysis window UV table"};
    // s16[8]: the list frame's x + 240, indexed by open level - 1.
    Off anaw_slide{"analysis list frame slide table"};
    // Texts of the summary frame.
    Off anaw_name_fmt{"analysis name format"};            // one string argument, the name
    Off anaw_hp_label{"analysis HP label"};
    Off anaw_separator{"analysis HP separator"};
    Off anaw_hidden_value{"analysis hidden value text"};  // class 8 or more
    Off anaw_unknown_value{"analysis unanalysed value text"};
    Off anaw_charge_label{"analysis charge label"};
    Off anaw_line2_label{"analysis second-line label"};
    Off anaw_unknown_attr{"analysis unanalysed attribute text"};
    // u32[4]: the addresses of attribute texts 1-4 (index 0-3).
    Off anaw_attr_texts{"analysis attribute texts"};
    // Formats with one string argument, the status text.
    Off anaw_chara_status_fmt{"analysis pilot status format"};
    Off anaw_vrek_status_fmt{"analysis Vrek status format"};
    // u32[]: the addresses of the status texts, indexed by status code.
    Off anaw_chara_status_texts{"analysis pilot status texts"};
    Off anaw_vrek_status_texts{"analysis Vrek status texts"};
};
