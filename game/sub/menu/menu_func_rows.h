// The sub-menu core's functions, one row each (no offsets known);
// SubWinNaibu_ItemUse keeps the row the battle unit data's sub-menu copy
// calls it by.
#pragma once
#include "game/guest.h"

// Gives the sub-menu core's functions one named row each, so that code can refer to a function by
// row and not by a fixed address. SubMenuRows inherits the struct and SubMenuLayout inherits that,
// which makes each row a plain member of the single sub_menu object. Two paths meet here: the
// tables in menu_funcs.h take a row's address to pair it with the C++ body, and sub_call passes a
// row to L.at to find the function to call. A row therefore has to exist before its function can
// be registered or called.
struct SubMenuFuncRows {
    // The sub-menu boot and state flow (sub_main.cpp)
    Off SBMF_SubMainBoot{"SBMF_SubMainBoot"};
    // The member name and its string are written twice by hand. The tables in menu_funcs.h check
    // the member name when they compile, but the string is plain text, so a rename has to change
    // both along with the matching _body function.
    Off SBMF_SubMainQuery{"SBMF_SubMainQuery"};
    Off SBMF_GlbSaveMapItem{"SBMF_GlbSaveMapItem"};
    Off SBMF_GlbLoadMapItem{"SBMF_GlbLoadMapItem"};
    Off SBMF_SubMainTask{"SBMF_SubMainTask"};
    Off SBMF_StartCommand{"SBMF_StartCommand"};
    Off SBMF_GetPartyMemberNum{"SBMF_GetPartyMemberNum"};
    Off SBMF_OpenTopPanels{"SBMF_OpenTopPanels"};
    Off SBMF_SuspendTopPanels{"SBMF_SuspendTopPanels"};
    Off SBMF_CloseTopPanels{"SBMF_CloseTopPanels"};
    Off SBMF_TopMenuState{"SBMF_TopMenuState"};
    Off SBMF_StatusState{"SBMF_StatusState"};
    Off SBMF_ChangeMemberState{"SBMF_ChangeMemberState"};
    Off SBMF_ConfigState{"SBMF_ConfigState"};
    Off SBMF_ZukanState{"SBMF_ZukanState"};
    Off SBMF_ExitState{"SBMF_ExitState"};
    // The command panel (cmd_panel.cpp)
    Off SUBGAMEN_CmdPanelInit{"SUBGAMEN_CmdPanelInit"};
    Off SUBGAMEN_CmdPanelOpen{"SUBGAMEN_CmdPanelOpen"};
    Off SUBGAMEN_CmdPanelSuspendON{"SUBGAMEN_CmdPanelSuspendON"};
    Off SUBGAMEN_CmdPanelSuspendOFF{"SUBGAMEN_CmdPanelSuspendOFF"};
    Off SUBGAMEN_CmdPanelClose{"SUBGAMEN_CmdPanelClose"};
    Off SUBGAMEN_CmdPanelGetInfo{"SUBGAMEN_CmdPanelGetInfo"};
    Off SUBGAMEN_CmdPanelIsEnd{"SUBGAMEN_CmdPanelIsEnd"};
    Off SUBGAMEN_CmdPanelReset{"SUBGAMEN_CmdPanelReset"};
    // The command panel keeps this row among its own, while the party panel's unlink rows stand in
    // a separate drawing group with a table of its own.
    Off SUBGAMEN_CmdPanelDrawDataUnlink{"SUBGAMEN_CmdPanelDrawDataUnlink"};
    Off SUBGAMEN_CmdPanelTask{"SUBGAMEN_CmdPanelTask"};
    // The party panel (chara_panel.cpp)
    Off SUBGAMEN_CharaPanelInit{"SUBGAMEN_CharaPanelInit"};
    Off SUBGAMEN_CharaPanelOpen{"SUBGAMEN_CharaPanelOpen"};
    Off SUBGAMEN_CharaPanelSelectChara{"SUBGAMEN_CharaPanelSelectChara"};
    Off SUBGAMEN_CharaPanelSuspendON{"SUBGAMEN_CharaPanelSuspendON"};
    Off SUBGAMEN_CharaPanelSuspendOFF{"SUBGAMEN_CharaPanelSuspendOFF"};
    Off SUBGAMEN_CharaPanelSetChangeMode{"SUBGAMEN_CharaPanelSetChangeMode"};
    Off SUBGAMEN_CharaPanelResetChangeMode{"SUBGAMEN_CharaPanelResetChangeMode"};
    Off SUBGAMEN_CharaPanelClose{"SUBGAMEN_CharaPanelClose"};
    Off SUBGAMEN_CharaPanelGetInfo{"SUBGAMEN_CharaPanelGetInfo"};
    Off SUBGAMEN_CharaPanelIsEnd{"SUBGAMEN_CharaPanelIsEnd"};
    Off SUBGAMEN_CharaPanelReset{"SUBGAMEN_CharaPanelReset"};
    Off SUBGAMEN_CharaPanelTask{"SUBGAMEN_CharaPanelTask"};
    // The party panel drawing (chara_panel_draw.cpp)
    Off SUBGAMEN_CharaPanelDrawInit{"SUBGAMEN_CharaPanelDrawInit"};
    Off SUBGAMEN_CharaPanelDrawDataUnlink{"SUBGAMEN_CharaPanelDrawDataUnlink"};
    Off SUBGAMEN_CharaPanelDrawDataUnlinkAll{"SUBGAMEN_CharaPanelDrawDataUnlinkAll"};
    Off SUBGAMEN_CharaPanelSetJyotaiIcon{"SUBGAMEN_CharaPanelSetJyotaiIcon"};
    Off SUBGAMEN_CharaPanelDrawZenei{"SUBGAMEN_CharaPanelDrawZenei"};
    // The item and technique usability (usability.cpp)
    Off SubWinNaibu_ItemCmdChk{"SubWinNaibu_ItemCmdChk"};
    Off SubWinNaibu_TechCmdChk{"SubWinNaibu_TechCmdChk"};
    Off SubWinNaibu_SobiCmdChk{"SubWinNaibu_SobiCmdChk"};
    Off SubWinNaibu_ChangeCmdChk{"SubWinNaibu_ChangeCmdChk"};
    // SubWinNaibu_ItemUse must not be added beside this row. SubMenuLayout already gets that name
    // from another of its bases, and a second member of the same name would make
    // L.SubWinNaibu_ItemUse ambiguous in usability_funcs.
    Off SubWinNaibu_ItemUseChk{"SubWinNaibu_ItemUseChk"};
    Off SubWinNaibu_SelectItemTaishoChk{"SubWinNaibu_SelectItemTaishoChk"};
    Off SubWinNaibu_TechUseChk{"SubWinNaibu_TechUseChk"};
    Off SubWinNaibu_SelectTechTaishoChk{"SubWinNaibu_SelectTechTaishoChk"};
    // The equipment change rules (sobi_rules.cpp)
    Off SubWinNaibu_SobiHenkoKanoChk{"SubWinNaibu_SobiHenkoKanoChk"};
    Off SubWinNaibu_GetSobiHenkaryo{"SubWinNaibu_GetSobiHenkaryo"};
    Off SubWinNaibu_SetVrekSobi{"SubWinNaibu_SetVrekSobi"};
    Off SubWinNaibu_DelVrekSobi{"SubWinNaibu_DelVrekSobi"};
    // The item use in the sub-menu (item_use.cpp)
    Off SBMF_ItemDecide{"SBMF_ItemDecide"};
    Off SBMF_ItemUseOnChara{"SBMF_ItemUseOnChara"};
    // Town use is one answer of field_use::lookup. A map row with effect 2 picks EFFECTS[1], which
    // gives ON_TOWN, request kind 1 and message 237; the other four effects answer NO_TARGET.
    Off SBMF_ItemUseOnTown{"SBMF_ItemUseOnTown"};
    Off SBMF_GetItemFieldUseKind{"SBMF_GetItemFieldUseKind"};
    Off SBMF_ItemUseExec{"SBMF_ItemUseExec"};
    Off SBMF_GetItemHelpMsg{"SBMF_GetItemHelpMsg"};
    // The technique use in the sub-menu (tech_use.cpp)
    Off SBMF_TechDecide{"SBMF_TechDecide"};
    Off SBMF_TechUseOnChara{"SBMF_TechUseOnChara"};
    Off SBMF_TechUseOnTown{"SBMF_TechUseOnTown"};
    // The technique part of the field-use table has four rows against three for items, so a lookup
    // over it needs TECH_ROWS and the address of the first technique row.
    Off SBMF_GetTechFieldUseKind{"SBMF_GetTechFieldUseKind"};
    Off SBMF_TechUseExec{"SBMF_TechUseExec"};
    // The equipment grid and placement (sobi_grid.cpp)
    Off SBMF_GlbQueryEquipment{"SBMF_GlbQueryEquipment"};
    Off SBMF_GlbAddEquipment{"SBMF_GlbAddEquipment"};
    // The equipment services and cursor memory (sobi_services.cpp)
    Off SBMF_GlbMoveEquipment{"SBMF_GlbMoveEquipment"};
    Off SBMF_GlbIsArmEquipment{"SBMF_GlbIsArmEquipment"};
    Off SBMF_GlbAutoEquipment{"SBMF_GlbAutoEquipment"};
    Off SBMF_GlbGetVREKParam{"SBMF_GlbGetVREKParam"};
    Off SBMF_SobiPreviewParam{"SBMF_SobiPreviewParam"};
    Off SBMF_CursorMemoryLoad{"SBMF_CursorMemoryLoad"};
    Off SBMF_CursorMemorySave{"SBMF_CursorMemorySave"};
    // The equipment conditions (sobi_conditions.cpp)
    Off SBMF_GlbQueryEqu_SobiJokenCAT{"SBMF_GlbQueryEqu_SobiJokenCAT"};
    Off SBMF_GlbQueryEqu_SobiJokenCATRev{"SBMF_GlbQueryEqu_SobiJokenCATRev"};
    Off SBMF_GlbQueryEqu_SobiJokenSPC{"SBMF_GlbQueryEqu_SobiJokenSPC"};
    Off SBMF_GlbQueryEqu_SobiJokenSPCAll{"SBMF_GlbQueryEqu_SobiJokenSPCAll"};
    // The options window (config_window.cpp)
    Off ConfigWindowOpen{"ConfigWindowOpen"};
    // Members from here on also share one flat set of names with the window, choice and equipment
    // rows that SubMenuLayout inherits, so a new name has to be unique across all those bases.
    Off ConfigWindowGetStat{"ConfigWindowGetStat"};
    Off ConfigWindowGetCursorPos{"ConfigWindowGetCursorPos"};
    Off ConfigWindowTask{"ConfigWindowTask"};
    // The base window (base_window.cpp)
    Off BaseWindowOpen{"BaseWindowOpen"};
    Off BaseWindowTask{"BaseWindowTask"};
    // The pilot information window (pilot_info.cpp)
    Off SUBGAMEN_PilotInfoWinInit{"SUBGAMEN_PilotInfoWinInit"};
    Off SUBGAMEN_PilotInfoWinOpen{"SUBGAMEN_PilotInfoWinOpen"};
    Off SUBGAMEN_PilotInfoWinChangeChara{"SUBGAMEN_PilotInfoWinChangeChara"};
    Off SUBGAMEN_PilotInfoWinClose{"SUBGAMEN_PilotInfoWinClose"};
    Off SUBGAMEN_PilotInfoWinIsEnd{"SUBGAMEN_PilotInfoWinIsEnd"};
    Off SUBGAMEN_PilotInfoWinReset{"SUBGAMEN_PilotInfoWinReset"};
    Off SUBGAMEN_PilotInfoWinDrawInit{"SUBGAMEN_PilotInfoWinDrawInit"};
    Off SUBGAMEN_PilotInfoWinDrawDataUnlink{"SUBGAMEN_PilotInfoWinDrawDataUnlink"};
    // A function added to this struct also needs a _body declaration and a table line in
    // menu_funcs.h. Without the table line the row can still be named in sub_call, but no C++ body
    // is paired with it.
    Off SUBGAMEN_PilotInfoWinTask{"SUBGAMEN_PilotInfoWinTask"};
};
