// The rows of the game-system menu's states, one struct per area, and their
// offsets in the field-map image at delta 0 (the town and third map images
// hold the same code `delta` bytes away, as the map images' tables enter it).
#pragma once
#include "game/guest.h"

// Game-system menu states.
struct MenuGSysRows {
    // Rows come in three kinds: routine starts, places inside a routine with a hexadecimal
    // distance in the name, and single instruction words ending in _hi, _lo or _jal. The kind
    // matters to whoever uses the offset, because a _hi or _lo word carries half an address while
    // a _jal word carries a whole call target.
    Off MNMF_GSysMenuTask{"MNMF_GSysMenuTask"};
    Off MNMF_GSysStart{"MNMF_GSysStart"};
    Off MNMF_GSysEnd{"MNMF_GSysEnd"};
    Off MNMF_GSysBuild{"MNMF_GSysBuild"};
    Off MNMF_GSysBuild_38{"MNMF_GSysBuild+0x38"};
    Off MNMF_GSysBuild_68{"MNMF_GSysBuild+0x68"};
    Off MNMF_GSysBuild_bc{"MNMF_GSysBuild+0xbc"};
    Off MNMF_GSysBuild_17c{"MNMF_GSysBuild+0x17c"};
    Off MNMF_GSysBuild_240{"MNMF_GSysBuild+0x240"};
    Off MNMF_GSysBuild_288{"MNMF_GSysBuild+0x288"};
    Off MNMF_GSysBuild_304{"MNMF_GSysBuild+0x304"};
    Off MNMF_GSysExchange{"MNMF_GSysExchange"};
    Off MNMF_GSysExchange_40{"MNMF_GSysExchange+0x40"};
    Off MNMF_GSysExchange_94{"MNMF_GSysExchange+0x94"};
    Off MNMF_GSysExchange_e8{"MNMF_GSysExchange+0xe8"};
    Off MNMF_GSysExchange_1c4{"MNMF_GSysExchange+0x1c4"};
    Off MNMF_GSysExchange_2b8{"MNMF_GSysExchange+0x2b8"};
    Off MNMF_GSysExchange_300{"MNMF_GSysExchange+0x300"};
    Off MNMF_GSysExchange_33c{"MNMF_GSysExchange+0x33c"};
    Off MNMF_GSysExchange_38c{"MNMF_GSysExchange+0x38c"};
    Off MNMF_GSysExchange_3b4{"MNMF_GSysExchange+0x3b4"};
    Off MNMF_GSysWindows{"MNMF_GSysWindows"};
    Off MNMF_GSysBuildStockUnit{"MNMF_GSysBuildStockUnit"};
    Off MNMF_GSysCreateStockVREK{"MNMF_GSysCreateStockVREK"};
    // The state table, the unit recipes (read in two functions) and the
    // build bonus rows (the pair gives the last row).
    Off MNMF_GSysStateTable_hi{"MNMF_GSysStateTable lui"};
    // As with any lui pair, the upper half has to allow for the sign of the low half, so a new
    // table address must be split for both words at once.
    Off MNMF_GSysStateTable_lo{"MNMF_GSysStateTable low half"};
    Off MNMF_GSysStockRecipe_BuildStockUnit_hi{"MNMF_GSysStockRecipe lui in MNMF_GSysBuildStockUnit"};
    // The recipe address is formed separately in the two routines that read it, so moving the
    // recipes means changing this pair and the MNMF_GSysCreateStockVREK pair alike. Changing one
    // alone would make the routines read different tables.
    Off MNMF_GSysStockRecipe_BuildStockUnit_lo{"MNMF_GSysStockRecipe low half in MNMF_GSysBuildStockUnit"};
    Off MNMF_GSysStockRecipe_CreateStockVREK_hi{"MNMF_GSysStockRecipe lui in MNMF_GSysCreateStockVREK"};
    Off MNMF_GSysStockRecipe_CreateStockVREK_lo{"MNMF_GSysStockRecipe low half in MNMF_GSysCreateStockVREK"};
    Off MNMF_GSysBuildBonus_hi{"MNMF_GSysBuildBonus lui"};
    // Because the pair yields the last row and not the first, the table's start lies lower by the
    // row size times one less than the row count. A moved or resized table needs the address of
    // its new last row here.
    Off MNMF_GSysBuildBonus_lo{"MNMF_GSysBuildBonus low half"};
    // The message insertion words the states fill before a text.
    Off MNMF_MsgInsertValue_GSysExchange_hi{"MNMF_MsgInsertValue lui in MNMF_GSysExchange"};
    // The routine's name is part of the row's name because a pair belongs to one place in the
    // code; another routine using the same word would need a pair of its own.
    Off MNMF_MsgInsertValue_GSysExchange_lo{"MNMF_MsgInsertValue low half in MNMF_GSysExchange"};
    Off MNMF_MsgInsertItem_GSysExchange_hi{"MNMF_MsgInsertItem lui in MNMF_GSysExchange"};
    Off MNMF_MsgInsertItem_GSysExchange_lo{"MNMF_MsgInsertItem low half in MNMF_GSysExchange"};
    Off MNMF_MsgInsertStock_GSysBuild_hi{"MNMF_MsgInsertStock lui in MNMF_GSysBuild"};
    Off MNMF_MsgInsertStock_GSysBuild_lo{"MNMF_MsgInsertStock low half in MNMF_GSysBuild"};
    // The step jump tables of the two modes.
    Off MNMF_GSysBuildSteps{"MNMF_GSysBuild step table"};
    Off MNMF_GSysExchangeSteps{"MNMF_GSysExchange step table"};
    // The other module's routines: a no-argument one at each mode's start
    // and end, and the description line.
    Off MNMF_GSysStart_Import_jal{"import routine call word in MNMF_GSysStart"};
    // The jal rows locate the call instruction in the caller, not the routine being called. The
    // instruction after a jal runs before the callee does, so the word that follows belongs to the
    // call as well.
    Off MNMF_GSysStart_Description_jal{"description routine call word in MNMF_GSysStart"};
    Off MNMF_GSysEnd_Import_jal{"import routine call word in MNMF_GSysEnd"};
    Off MNMF_GSysBuild_Import_jal{"import routine call word in MNMF_GSysBuild"};
    Off MNMF_GSysBuild_Description_jal{"description routine call word in MNMF_GSysBuild"};
    // The number in the name counts the calls to the same routine within one caller in address
    // order, and the first call has no number. All of them have to be given the same target if
    // that routine moves.
    Off MNMF_GSysBuild_Description_2_jal{"description routine call word 2 in MNMF_GSysBuild"};
    Off MNMF_GSysBuild_Import_2_jal{"import routine call word 2 in MNMF_GSysBuild"};
    Off MNMF_GSysBuild_Description_3_jal{"description routine call word 3 in MNMF_GSysBuild"};
    Off MNMF_GSysBuild_Description_4_jal{"description routine call word 4 in MNMF_GSysBuild"};
    Off MNMF_GSysExchange_Import_jal{"import routine call word in MNMF_GSysExchange"};
    Off MNMF_GSysExchange_Description_jal{"description routine call word in MNMF_GSysExchange"};
    Off MNMF_GSysExchange_Description_2_jal{"description routine call word 2 in MNMF_GSysExchange"};
    // The unit-record and item-count services.
    Off MNMF_GSysBuildStockUnit_SetStockUnitParts_jal{"Naibu_SetStockUnitParts call word in MNMF_GSysBuildStockUnit"};
    Off MNMF_GSysCreateStockVREK_GetItemKosu_jal{"Naibu_GetItemKosu call word in MNMF_GSysCreateStockVREK"};
    // MNMF_GSysBuildStockUnit calls the same service from its own word, so a new address for it
    // has to reach both rows.
    Off MNMF_GSysCreateStockVREK_SetStockUnitParts_jal{"Naibu_SetStockUnitParts call word in MNMF_GSysCreateStockVREK"};
    // The yes/no window of the two modes.
    Off MNMF_GSysBuild_Kakunin2_Open_jal{"Kakunin2_Open call word in MNMF_GSysBuild"};
    Off MNMF_GSysBuild_Kakunin2_Close_jal{"Kakunin2_Close call word in MNMF_GSysBuild"};
    Off MNMF_GSysExchange_Kakunin2_Open_jal{"Kakunin2_Open call word in MNMF_GSysExchange"};
    Off MNMF_GSysExchange_Kakunin2_Close_jal{"Kakunin2_Close call word in MNMF_GSysExchange"};
};
// The offsets are absolute positions in the image, including those of the inner places. If a
// routine's start is changed here, its inner places and instruction words do not follow by
// themselves and must be changed too.
constexpr void menu_gsys_offsets(MenuGSysRows& r, s32 delta) {
    r.MNMF_GSysMenuTask.off = shifted(0x0510F0, delta);
    r.MNMF_GSysStart.off = shifted(0x051150, delta);
    r.MNMF_GSysEnd.off = shifted(0x0511D8, delta);
    r.MNMF_GSysBuild.off = shifted(0x051210, delta);
    // 0x051210 + 0x38 = 0x051248, the same word that MNMF_GSysBuild_Import_jal names below.
    // Writing through either row changes what the other one sees.
    r.MNMF_GSysBuild_38.off = shifted(0x051248, delta);
    r.MNMF_GSysBuild_68.off = shifted(0x051278, delta);
    r.MNMF_GSysBuild_bc.off = shifted(0x0512CC, delta);
    r.MNMF_GSysBuild_17c.off = shifted(0x05138C, delta);
    r.MNMF_GSysBuild_240.off = shifted(0x051450, delta);
    r.MNMF_GSysBuild_288.off = shifted(0x051498, delta);
    r.MNMF_GSysBuild_304.off = shifted(0x051514, delta);
    r.MNMF_GSysExchange.off = shifted(0x051550, delta);
    // This is again a shared word: 0x051550 + 0x40 = 0x051590 is also the offset of
    // MNMF_GSysExchange_Import_jal.
    r.MNMF_GSysExchange_40.off = shifted(0x051590, delta);
    r.MNMF_GSysExchange_94.off = shifted(0x0515E4, delta);
    r.MNMF_GSysExchange_e8.off = shifted(0x051638, delta);
    r.MNMF_GSysExchange_1c4.off = shifted(0x051714, delta);
    r.MNMF_GSysExchange_2b8.off = shifted(0x051808, delta);
    r.MNMF_GSysExchange_300.off = shifted(0x051850, delta);
    r.MNMF_GSysExchange_33c.off = shifted(0x05188C, delta);
    r.MNMF_GSysExchange_38c.off = shifted(0x0518DC, delta);
    r.MNMF_GSysExchange_3b4.off = shifted(0x051904, delta);
    r.MNMF_GSysWindows.off = shifted(0x051930, delta);
    r.MNMF_GSysBuildStockUnit.off = shifted(0x051A48, delta);
    r.MNMF_GSysCreateStockVREK.off = shifted(0x051CD0, delta);
    r.MNMF_GSysStateTable_hi.off = shifted(0x0510F4, delta);
    // The pair sits 4 and 0x20 bytes into MNMF_GSysMenuTask, the same distances as the state table
    // pair in MNMF_MapMenuTask.
    r.MNMF_GSysStateTable_lo.off = shifted(0x051110, delta);
    r.MNMF_GSysStockRecipe_BuildStockUnit_hi.off = shifted(0x051A4C, delta);
    r.MNMF_GSysStockRecipe_BuildStockUnit_lo.off = shifted(0x051A60, delta);
    r.MNMF_GSysStockRecipe_CreateStockVREK_hi.off = shifted(0x051CD4, delta);
    // Both recipe readers hold their pair at the same distances, 4 and 0x18 bytes from the start:
    // 0x051CD0 + 0x18 = 0x051CE8 here, and 0x051A48 + 0x18 = 0x051A60 above.
    r.MNMF_GSysStockRecipe_CreateStockVREK_lo.off = shifted(0x051CE8, delta);
    r.MNMF_GSysBuildBonus_hi.off = shifted(0x051B6C, delta);
    // Both halves lie inside MNMF_GSysBuildStockUnit, 0x124 and 0x168 bytes in, with 0x44 bytes
    // between them.
    r.MNMF_GSysBuildBonus_lo.off = shifted(0x051BB0, delta);
    r.MNMF_MsgInsertValue_GSysExchange_hi.off = shifted(0x0516A8, delta);
    // Here the halves are adjacent words, unlike the table pairs above.
    r.MNMF_MsgInsertValue_GSysExchange_lo.off = shifted(0x0516AC, delta);
    r.MNMF_MsgInsertItem_GSysExchange_hi.off = shifted(0x0518A8, delta);
    r.MNMF_MsgInsertItem_GSysExchange_lo.off = shifted(0x0518AC, delta);
    r.MNMF_MsgInsertStock_GSysBuild_hi.off = shifted(0x0514DC, delta);
    r.MNMF_MsgInsertStock_GSysBuild_lo.off = shifted(0x0514E0, delta);
    r.MNMF_GSysStart_Import_jal.off = shifted(0x051180, delta);
    r.MNMF_GSysStart_Description_jal.off = shifted(0x051198, delta);
    r.MNMF_GSysEnd_Import_jal.off = shifted(0x0511E4, delta);
    r.MNMF_GSysBuild_Import_jal.off = shifted(0x051248, delta);
    r.MNMF_GSysBuild_Description_jal.off = shifted(0x05129C, delta);
    r.MNMF_GSysBuild_Description_2_jal.off = shifted(0x0512D8, delta);
    r.MNMF_GSysBuild_Import_2_jal.off = shifted(0x051460, delta);
    r.MNMF_GSysBuild_Description_3_jal.off = shifted(0x0514AC, delta);
    // The third and fourth description calls both fall between MNMF_GSysBuild_288 and
    // MNMF_GSysBuild_304, and the MNMF_MsgInsertStock pair follows this one at 0x0514DC.
    r.MNMF_GSysBuild_Description_4_jal.off = shifted(0x0514D0, delta);
    r.MNMF_GSysExchange_Import_jal.off = shifted(0x051590, delta);
    r.MNMF_GSysExchange_Description_jal.off = shifted(0x051608, delta);
    r.MNMF_GSysExchange_Description_2_jal.off = shifted(0x05164C, delta);
    r.MNMF_GSysBuildStockUnit_SetStockUnitParts_jal.off = shifted(0x051AA4, delta);
    r.MNMF_GSysCreateStockVREK_GetItemKosu_jal.off = shifted(0x051D3C, delta);
    // This call is 0x100 bytes into the routine, after the item count call at 0x6C.
    r.MNMF_GSysCreateStockVREK_SetStockUnitParts_jal.off = shifted(0x051DD0, delta);
}
