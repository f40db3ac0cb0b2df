// The functions of the sub-menu's information and selection windows, one
// row each (no offsets known).
#pragma once
#include "game/guest.h"

// Gives each game function of the sub-menu's windows a named slot for its place in the guest
// program, with a text label that repeats the member name. Nothing is computed here: a member
// starts from its label alone, so a layout built on this struct begins with the functions named
// but not located. The tables in windows_funcs.h take the addresses of these members through
// SubMenuLayout and pair each one with a body, so a rename here has to be made there too. The
// members stand in groups, one per source file, and each group matches one table of that header
// row for row.
struct SubWindowsFuncRows {
    // The arm choice (arm_window.cpp)
    Off SUBGAMEN_SelectArmWinInit{"SUBGAMEN_SelectArmWinInit"};
    // The label is an ordinary string that the compiler does not compare with the member name.
    // When a function is renamed, change both; a label left behind still builds but then reports
    // the wrong function.
    Off SUBGAMEN_SelectArmWinOpen{"SUBGAMEN_SelectArmWinOpen"};
    Off SUBGAMEN_SelectArmWinClose{"SUBGAMEN_SelectArmWinClose"};
    // The arm choice has six rows, while each of the other windows has at least eleven. It has no
    // Task, no suspend pair and no draw rows, so code that walks the windows in a uniform way
    // cannot expect those members here.
    Off SUBGAMEN_SelectArmWinIsEnd{"SUBGAMEN_SelectArmWinIsEnd"};
    Off SUBGAMEN_SelectArmWinReset{"SUBGAMEN_SelectArmWinReset"};
    // GetInfo rows belong to the arm, item sort, town, parts, weapon and character windows. The
    // remaining windows have a ChangeChara row instead, and the parts window is the one that has
    // both.
    Off SUBGAMEN_SelectArmWinGetInfo{"SUBGAMEN_SelectArmWinGetInfo"};
    // The item sort window (item_sort_window.cpp)
    Off SUBGAMEN_ItemSortWinInit{"SUBGAMEN_ItemSortWinInit"};
    Off SUBGAMEN_ItemSortWinOpen{"SUBGAMEN_ItemSortWinOpen"};
    // Task is the third row of a window's group, after Init and Open, except in the parts window,
    // where it comes near the end. Look it up by name, not by counting members.
    Off SUBGAMEN_ItemSortWinTask{"SUBGAMEN_ItemSortWinTask"};
    // SuspendON and SuspendOFF are two separate functions and so need two rows. Each window that
    // has a Task row also has this pair.
    Off SUBGAMEN_ItemSortWinSuspendON{"SUBGAMEN_ItemSortWinSuspendON"};
    Off SUBGAMEN_ItemSortWinSuspendOFF{"SUBGAMEN_ItemSortWinSuspendOFF"};
    Off SUBGAMEN_ItemSortWinClose{"SUBGAMEN_ItemSortWinClose"};
    Off SUBGAMEN_ItemSortWinGetInfo{"SUBGAMEN_ItemSortWinGetInfo"};
    Off SUBGAMEN_ItemSortWinIsEnd{"SUBGAMEN_ItemSortWinIsEnd"};
    Off SUBGAMEN_ItemSortWinReset{"SUBGAMEN_ItemSortWinReset"};
    Off SUBGAMEN_ItemSortWinDrawDataUnlink{"SUBGAMEN_ItemSortWinDrawDataUnlink"};
    // DrawDataUnlink and DrawInit close the window's own group. The sorting functions that follow
    // are a separate group because their bodies are in another source file and have their own
    // table.
    Off SUBGAMEN_ItemSortWinDrawInit{"SUBGAMEN_ItemSortWinDrawInit"};
    // The item sort orders (item_sort_orders.cpp)
    Off SUBGAMEN_ItemSortWinSort{"SUBGAMEN_ItemSortWinSort"};
    // There are three orders, and each takes two rows: the order itself and a Partition row of the
    // same stem. With the one Sort row above and the one WriteBack row below, that gives 1 + 3 * 2
    // + 1 = 8 rows. A further order would add two.
    Off sortItem_Aiueo{"sortItem_Aiueo"};
    Off sortItem_Count{"sortItem_Count"};
    Off sortItem_Number{"sortItem_Number"};
    Off sortItem_AiueoPartition{"sortItem_AiueoPartition"};
    Off sortItem_CountPartition{"sortItem_CountPartition"};
    Off sortItem_NumberPartition{"sortItem_NumberPartition"};
    // There is a single WriteBack row for the three orders, not one for each, so a change to its
    // body has to suit all of them.
    Off sortItem_WriteBack{"sortItem_WriteBack"};
    // The modification-level window (kaizo_lv_window.cpp)
    Off SUBGAMEN_KaizoLvInfoWinInit{"SUBGAMEN_KaizoLvInfoWinInit"};
    Off SUBGAMEN_KaizoLvInfoWinOpen{"SUBGAMEN_KaizoLvInfoWinOpen"};
    Off SUBGAMEN_KaizoLvInfoWinTask{"SUBGAMEN_KaizoLvInfoWinTask"};
    // ChangeChara appears in the groups of the windows for modification level, mastered technique,
    // mastered charge, VREK display, VREK information, parts and equipment. The item sort, arm,
    // town, weapon and character windows have no such row.
    Off SUBGAMEN_KaizoLvInfoWinChangeChara{"SUBGAMEN_KaizoLvInfoWinChangeChara"};
    Off SUBGAMEN_KaizoLvInfoWinSuspendON{"SUBGAMEN_KaizoLvInfoWinSuspendON"};
    Off SUBGAMEN_KaizoLvInfoWinSuspendOFF{"SUBGAMEN_KaizoLvInfoWinSuspendOFF"};
    Off SUBGAMEN_KaizoLvInfoWinClose{"SUBGAMEN_KaizoLvInfoWinClose"};
    Off SUBGAMEN_KaizoLvInfoWinIsEnd{"SUBGAMEN_KaizoLvInfoWinIsEnd"};
    Off SUBGAMEN_KaizoLvInfoWinReset{"SUBGAMEN_KaizoLvInfoWinReset"};
    Off SUBGAMEN_KaizoLvInfoWinDrawDataUnlink{"SUBGAMEN_KaizoLvInfoWinDrawDataUnlink"};
    Off SUBGAMEN_KaizoLvInfoWinDrawInit{"SUBGAMEN_KaizoLvInfoWinDrawInit"};
    // The mastered technique and charge windows (master_windows.cpp)
    Off SUBGAMEN_MasterTechWinInit{"SUBGAMEN_MasterTechWinInit"};
    // This group covers two windows. The eleven Tech rows come first and the eleven Charge rows
    // repeat the same suffixes in the same order, so an addition to one half should be checked
    // against the other.
    Off SUBGAMEN_MasterTechWinOpen{"SUBGAMEN_MasterTechWinOpen"};
    Off SUBGAMEN_MasterTechWinTask{"SUBGAMEN_MasterTechWinTask"};
    Off SUBGAMEN_MasterTechWinChangeChara{"SUBGAMEN_MasterTechWinChangeChara"};
    Off SUBGAMEN_MasterTechWinSuspendON{"SUBGAMEN_MasterTechWinSuspendON"};
    Off SUBGAMEN_MasterTechWinSuspendOFF{"SUBGAMEN_MasterTechWinSuspendOFF"};
    Off SUBGAMEN_MasterTechWinClose{"SUBGAMEN_MasterTechWinClose"};
    Off SUBGAMEN_MasterTechWinIsEnd{"SUBGAMEN_MasterTechWinIsEnd"};
    Off SUBGAMEN_MasterTechWinReset{"SUBGAMEN_MasterTechWinReset"};
    Off SUBGAMEN_MasterTechWinDrawDataUnlink{"SUBGAMEN_MasterTechWinDrawDataUnlink"};
    Off SUBGAMEN_MasterTechWinDrawInit{"SUBGAMEN_MasterTechWinDrawInit"};
    Off SUBGAMEN_MasterChargeWinInit{"SUBGAMEN_MasterChargeWinInit"};
    Off SUBGAMEN_MasterChargeWinOpen{"SUBGAMEN_MasterChargeWinOpen"};
    Off SUBGAMEN_MasterChargeWinTask{"SUBGAMEN_MasterChargeWinTask"};
    Off SUBGAMEN_MasterChargeWinChangeChara{"SUBGAMEN_MasterChargeWinChangeChara"};
    Off SUBGAMEN_MasterChargeWinSuspendON{"SUBGAMEN_MasterChargeWinSuspendON"};
    Off SUBGAMEN_MasterChargeWinSuspendOFF{"SUBGAMEN_MasterChargeWinSuspendOFF"};
    Off SUBGAMEN_MasterChargeWinClose{"SUBGAMEN_MasterChargeWinClose"};
    Off SUBGAMEN_MasterChargeWinIsEnd{"SUBGAMEN_MasterChargeWinIsEnd"};
    Off SUBGAMEN_MasterChargeWinReset{"SUBGAMEN_MasterChargeWinReset"};
    Off SUBGAMEN_MasterChargeWinDrawDataUnlink{"SUBGAMEN_MasterChargeWinDrawDataUnlink"};
    Off SUBGAMEN_MasterChargeWinDrawInit{"SUBGAMEN_MasterChargeWinDrawInit"};
    // The VREK display window (vrek_window.cpp)
    Off SUBGAMEN_VREKWinInit{"SUBGAMEN_VREKWinInit"};
    Off SUBGAMEN_VREKWinOpen{"SUBGAMEN_VREKWinOpen"};
    // The state labels in SubVrekWindowRows carry this function's name in their texts, so those
    // rows and this one describe the same code. The state table there holds one u32 for each of
    // the states 0 to 6, 28 bytes in all; the word for state 3 lies 12 bytes in. The state byte
    // itself is the first field of VREKWinWork.
    Off SUBGAMEN_VREKWinTask{"SUBGAMEN_VREKWinTask"};
    Off SUBGAMEN_VREKWinChangeChara{"SUBGAMEN_VREKWinChangeChara"};
    Off SUBGAMEN_VREKWinSuspendON{"SUBGAMEN_VREKWinSuspendON"};
    Off SUBGAMEN_VREKWinSuspendOFF{"SUBGAMEN_VREKWinSuspendOFF"};
    Off SUBGAMEN_VREKWinClose{"SUBGAMEN_VREKWinClose"};
    Off SUBGAMEN_VREKWinIsEnd{"SUBGAMEN_VREKWinIsEnd"};
    Off SUBGAMEN_VREKWinReset{"SUBGAMEN_VREKWinReset"};
    Off SUBGAMEN_VREKWinDrawDataUnlink{"SUBGAMEN_VREKWinDrawDataUnlink"};
    Off SUBGAMEN_VREKWinDrawInit{"SUBGAMEN_VREKWinDrawInit"};
    // This name lacks the VREKWin part that the rest of the group shares. A search by that prefix
    // finds eleven of the twelve rows and misses this one.
    Off SUBGAMEN_IsChangeVREK{"SUBGAMEN_IsChangeVREK"};
    // The VREK information window (vrek_info_window.cpp)
    Off SUBGAMEN_VREKInfoWinInit{"SUBGAMEN_VREKInfoWinInit"};
    Off SUBGAMEN_VREKInfoWinOpen{"SUBGAMEN_VREKInfoWinOpen"};
    Off SUBGAMEN_VREKInfoWinTask{"SUBGAMEN_VREKInfoWinTask"};
    // SetDispVal is found in this window alone. Without it, the VREK information group has the
    // same eleven suffixes as the modification-level group.
    Off SUBGAMEN_VREKInfoWinSetDispVal{"SUBGAMEN_VREKInfoWinSetDispVal"};
    Off SUBGAMEN_VREKInfoWinChangeChara{"SUBGAMEN_VREKInfoWinChangeChara"};
    Off SUBGAMEN_VREKInfoWinSuspendON{"SUBGAMEN_VREKInfoWinSuspendON"};
    Off SUBGAMEN_VREKInfoWinSuspendOFF{"SUBGAMEN_VREKInfoWinSuspendOFF"};
    Off SUBGAMEN_VREKInfoWinClose{"SUBGAMEN_VREKInfoWinClose"};
    Off SUBGAMEN_VREKInfoWinIsEnd{"SUBGAMEN_VREKInfoWinIsEnd"};
    Off SUBGAMEN_VREKInfoWinReset{"SUBGAMEN_VREKInfoWinReset"};
    Off SUBGAMEN_VREKInfoWinDrawDataUnlink{"SUBGAMEN_VREKInfoWinDrawDataUnlink"};
    Off SUBGAMEN_VREKInfoWinDrawInit{"SUBGAMEN_VREKInfoWinDrawInit"};
    // The town selection window (town_window.cpp)
    Off SUBGAMEN_SelectTownWinInit{"SUBGAMEN_SelectTownWinInit"};
    Off SUBGAMEN_SelectTownWinOpen{"SUBGAMEN_SelectTownWinOpen"};
    Off SUBGAMEN_SelectTownWinTask{"SUBGAMEN_SelectTownWinTask"};
    Off SUBGAMEN_SelectTownWinGetInfo{"SUBGAMEN_SelectTownWinGetInfo"};
    Off SUBGAMEN_SelectTownWinSuspendON{"SUBGAMEN_SelectTownWinSuspendON"};
    Off SUBGAMEN_SelectTownWinSuspendOFF{"SUBGAMEN_SelectTownWinSuspendOFF"};
    Off SUBGAMEN_SelectTownWinClose{"SUBGAMEN_SelectTownWinClose"};
    Off SUBGAMEN_SelectTownWinIsEnd{"SUBGAMEN_SelectTownWinIsEnd"};
    Off SUBGAMEN_SelectTownWinReset{"SUBGAMEN_SelectTownWinReset"};
    Off SUBGAMEN_SelectTownWinDrawDataUnlink{"SUBGAMEN_SelectTownWinDrawDataUnlink"};
    Off SUBGAMEN_SelectTownWinDrawInit{"SUBGAMEN_SelectTownWinDrawInit"};
    // The parts information window (parts_info_window.cpp)
    Off SUBGAMEN_PartsInfoWinInit{"SUBGAMEN_PartsInfoWinInit"};
    Off SUBGAMEN_PartsInfoWinOpen{"SUBGAMEN_PartsInfoWinOpen"};
    // The parts window lists its functions in an order of its own: Close follows Open directly,
    // and Task and DrawInit come after the suspend pair.
    Off SUBGAMEN_PartsInfoWinClose{"SUBGAMEN_PartsInfoWinClose"};
    Off SUBGAMEN_PartsInfoWinIsEnd{"SUBGAMEN_PartsInfoWinIsEnd"};
    Off SUBGAMEN_PartsInfoWinReset{"SUBGAMEN_PartsInfoWinReset"};
    Off SUBGAMEN_PartsInfoWinDrawDataUnlink{"SUBGAMEN_PartsInfoWinDrawDataUnlink"};
    Off SUBGAMEN_PartsInfoWinChangeChara{"SUBGAMEN_PartsInfoWinChangeChara"};
    // One function stands for both directions here, unlike the suspend pairs and the weapon
    // window's DispOFF and DispOn, which take a row for each direction.
    Off SUBGAMEN_PartsInfoWinParamDispON_OFF{"SUBGAMEN_PartsInfoWinParamDispON_OFF"};
    Off SUBGAMEN_PartsInfoWinSetCursor{"SUBGAMEN_PartsInfoWinSetCursor"};
    Off SUBGAMEN_PartsInfoWinGetInfo{"SUBGAMEN_PartsInfoWinGetInfo"};
    Off SUBGAMEN_PartsInfoWinSuspendON{"SUBGAMEN_PartsInfoWinSuspendON"};
    Off SUBGAMEN_PartsInfoWinSuspendOFF{"SUBGAMEN_PartsInfoWinSuspendOFF"};
    Off SUBGAMEN_PartsInfoWinTask{"SUBGAMEN_PartsInfoWinTask"};
    Off SUBGAMEN_PartsInfoWinDrawInit{"SUBGAMEN_PartsInfoWinDrawInit"};
    Off SUBGAMEN_PartsInfoWinGetParamMesNo{"SUBGAMEN_PartsInfoWinGetParamMesNo"};
    // The weapon selection window (buso_window.cpp)
    Off SUBGAMEN_SelectBusoWinInit{"SUBGAMEN_SelectBusoWinInit"};
    Off SUBGAMEN_SelectBusoWinOpen{"SUBGAMEN_SelectBusoWinOpen"};
    Off SUBGAMEN_SelectBusoWinTask{"SUBGAMEN_SelectBusoWinTask"};
    Off SUBGAMEN_SelectBusoWinSuspendON{"SUBGAMEN_SelectBusoWinSuspendON"};
    Off SUBGAMEN_SelectBusoWinSuspendOFF{"SUBGAMEN_SelectBusoWinSuspendOFF"};
    Off SUBGAMEN_SelectBusoWinDispOFF{"SUBGAMEN_SelectBusoWinDispOFF"};
    // The spelling is uneven: OFF is in capitals in the row above, but On is not in this one. The
    // body name and the table row use the same spelling, so "DispON" does not compile.
    Off SUBGAMEN_SelectBusoWinDispOn{"SUBGAMEN_SelectBusoWinDispOn"};
    Off SUBGAMEN_SelectBusoWinClose{"SUBGAMEN_SelectBusoWinClose"};
    Off SUBGAMEN_SelectBusoWinIsEnd{"SUBGAMEN_SelectBusoWinIsEnd"};
    Off SUBGAMEN_SelectBusoWinGetInfo{"SUBGAMEN_SelectBusoWinGetInfo"};
    Off SUBGAMEN_SelectBusoWinReset{"SUBGAMEN_SelectBusoWinReset"};
    Off SUBGAMEN_SelectBusoWinDrawDataUnlink{"SUBGAMEN_SelectBusoWinDrawDataUnlink"};
    Off SUBGAMEN_SelectBusoWinDrawInit{"SUBGAMEN_SelectBusoWinDrawInit"};
    // This name has no Win after SelectBuso, so it too falls outside its group's common prefix.
    Off SUBGAMEN_SelectBusoGetBusoUseNum{"SUBGAMEN_SelectBusoGetBusoUseNum"};
    // The character selection window (chara_window.cpp)
    Off SUBGAMEN_SelectCharaWinInit{"SUBGAMEN_SelectCharaWinInit"};
    Off SUBGAMEN_SelectCharaWinOpen{"SUBGAMEN_SelectCharaWinOpen"};
    Off SUBGAMEN_SelectCharaWinTask{"SUBGAMEN_SelectCharaWinTask"};
    Off SUBGAMEN_SelectCharaWinSuspendON{"SUBGAMEN_SelectCharaWinSuspendON"};
    Off SUBGAMEN_SelectCharaWinSuspendOFF{"SUBGAMEN_SelectCharaWinSuspendOFF"};
    Off SUBGAMEN_SelectCharaWinClose{"SUBGAMEN_SelectCharaWinClose"};
    Off SUBGAMEN_SelectCharaWinIsEnd{"SUBGAMEN_SelectCharaWinIsEnd"};
    Off SUBGAMEN_SelectCharaWinGetInfo{"SUBGAMEN_SelectCharaWinGetInfo"};
    Off SUBGAMEN_SelectCharaWinReset{"SUBGAMEN_SelectCharaWinReset"};
    Off SUBGAMEN_SelectCharaWinDrawDataUnlink{"SUBGAMEN_SelectCharaWinDrawDataUnlink"};
    Off SUBGAMEN_SelectCharaWinDrawInit{"SUBGAMEN_SelectCharaWinDrawInit"};
    // The equipment information window (sobi_info_window.cpp)
    Off SUBGAMEN_SobiInfoWinInit{"SUBGAMEN_SobiInfoWinInit"};
    Off SUBGAMEN_SobiInfoWinOpen{"SUBGAMEN_SobiInfoWinOpen"};
    Off SUBGAMEN_SobiInfoWinTask{"SUBGAMEN_SobiInfoWinTask"};
    Off SUBGAMEN_SobiInfoWinChangeChara{"SUBGAMEN_SobiInfoWinChangeChara"};
    // Only the parts and equipment windows have a SetCursor row.
    Off SUBGAMEN_SobiInfoWinSetCursor{"SUBGAMEN_SobiInfoWinSetCursor"};
    Off SUBGAMEN_SobiInfoWinSuspendON{"SUBGAMEN_SobiInfoWinSuspendON"};
    Off SUBGAMEN_SobiInfoWinSuspendOFF{"SUBGAMEN_SobiInfoWinSuspendOFF"};
    Off SUBGAMEN_SobiInfoWinClose{"SUBGAMEN_SobiInfoWinClose"};
    Off SUBGAMEN_SobiInfoWinIsEnd{"SUBGAMEN_SobiInfoWinIsEnd"};
    Off SUBGAMEN_SobiInfoWinReset{"SUBGAMEN_SobiInfoWinReset"};
    Off SUBGAMEN_SobiInfoWinDrawDataUnlink{"SUBGAMEN_SobiInfoWinDrawDataUnlink"};
    Off SUBGAMEN_SobiInfoWinDrawInit{"SUBGAMEN_SobiInfoWinDrawInit"};
};
