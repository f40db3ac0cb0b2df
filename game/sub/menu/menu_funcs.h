// The bodies of the sub-menu core, one per game function, and the function
// rows of each file's functions over a layout.
#pragma once
#include "game/sub/menu/menu_layout.h"

// The sub-menu boot and state flow (sub_main.cpp).
void SBMF_SubMainBoot_body(EeCtx* c, const SubMenuLayout& L);
// The bodies share this one signature. They return nothing and take no game arguments, so whatever
// a function receives or answers has to pass through c, and L serves only to find rows.
void SBMF_SubMainQuery_body(EeCtx* c, const SubMenuLayout& L);
void SBMF_GlbSaveMapItem_body(EeCtx* c, const SubMenuLayout& L);
void SBMF_GlbLoadMapItem_body(EeCtx* c, const SubMenuLayout& L);
void SBMF_SubMainTask_body(EeCtx* c, const SubMenuLayout& L);
// L arrives as a reference to const, so a body can read the rows but cannot change them through
// it. The same body could serve a second SubMenuLayout object, because it names no particular
// layout itself.
void SBMF_StartCommand_body(EeCtx* c, const SubMenuLayout& L);
void SBMF_GetPartyMemberNum_body(EeCtx* c, const SubMenuLayout& L);
void SBMF_OpenTopPanels_body(EeCtx* c, const SubMenuLayout& L);
void SBMF_SuspendTopPanels_body(EeCtx* c, const SubMenuLayout& L);
void SBMF_CloseTopPanels_body(EeCtx* c, const SubMenuLayout& L);
void SBMF_TopMenuState_body(EeCtx* c, const SubMenuLayout& L);
void SBMF_StatusState_body(EeCtx* c, const SubMenuLayout& L);
void SBMF_ChangeMemberState_body(EeCtx* c, const SubMenuLayout& L);
void SBMF_ConfigState_body(EeCtx* c, const SubMenuLayout& L);
// Only the state function is declared here for the zukan. Its list, page and model parts have row
// sets of their own, which menu_rows.h adds to the same layout.
void SBMF_ZukanState_body(EeCtx* c, const SubMenuLayout& L);
void SBMF_ExitState_body(EeCtx* c, const SubMenuLayout& L);
// L is a template parameter of reference type, so the layout must be an object with static
// storage, such as sub_menu. That is also what lets &L.row be a compile-time constant. The table
// holds the address of the row and not its value, so sub_menu need not be constexpr itself.
template <const SubMenuLayout& L>
constexpr LayoutFunc sub_main_funcs[] = {
    {&L.SBMF_SubMainBoot, SIZE_UNKNOWN, layout_entry<L, SBMF_SubMainBoot_body>},
    {&L.SBMF_SubMainQuery, SIZE_UNKNOWN, layout_entry<L, SBMF_SubMainQuery_body>},
    {&L.SBMF_GlbSaveMapItem, SIZE_UNKNOWN, layout_entry<L, SBMF_GlbSaveMapItem_body>},
    {&L.SBMF_GlbLoadMapItem, SIZE_UNKNOWN, layout_entry<L, SBMF_GlbLoadMapItem_body>},
    {&L.SBMF_SubMainTask, SIZE_UNKNOWN, layout_entry<L, SBMF_SubMainTask_body>},
    {&L.SBMF_StartCommand, SIZE_UNKNOWN, layout_entry<L, SBMF_StartCommand_body>},
    {&L.SBMF_GetPartyMemberNum, SIZE_UNKNOWN, layout_entry<L, SBMF_GetPartyMemberNum_body>},
    {&L.SBMF_OpenTopPanels, SIZE_UNKNOWN, layout_entry<L, SBMF_OpenTopPanels_body>},
    {&L.SBMF_SuspendTopPanels, SIZE_UNKNOWN, layout_entry<L, SBMF_SuspendTopPanels_body>},
    {&L.SBMF_CloseTopPanels, SIZE_UNKNOWN, layout_entry<L, SBMF_CloseTopPanels_body>},
    {&L.SBMF_TopMenuState, SIZE_UNKNOWN, layout_entry<L, SBMF_TopMenuState_body>},
    {&L.SBMF_StatusState, SIZE_UNKNOWN, layout_entry<L, SBMF_StatusState_body>},
    {&L.SBMF_ChangeMemberState, SIZE_UNKNOWN, layout_entry<L, SBMF_ChangeMemberState_body>},
    {&L.SBMF_ConfigState, SIZE_UNKNOWN, layout_entry<L, SBMF_ConfigState_body>},
    {&L.SBMF_ZukanState, SIZE_UNKNOWN, layout_entry<L, SBMF_ZukanState_body>},
    {&L.SBMF_ExitState, SIZE_UNKNOWN, layout_entry<L, SBMF_ExitState_body>},
};

// The command panel (cmd_panel.cpp).
void SUBGAMEN_CmdPanelInit_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_CmdPanelOpen_body(EeCtx* c, const SubMenuLayout& L);
// The suspend pair has two separate bodies, ON and OFF, and not one body with a flag. Both have
// the same type, so the compiler cannot tell them apart if they are swapped in the table below.
void SUBGAMEN_CmdPanelSuspendON_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_CmdPanelSuspendOFF_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_CmdPanelClose_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_CmdPanelGetInfo_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_CmdPanelIsEnd_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_CmdPanelReset_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_CmdPanelDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_CmdPanelTask_body(EeCtx* c, const SubMenuLayout& L);
// Being a variable template, the table comes into being only where it is used with a layout. A
// file that includes this header just for the declarations does not need the bodies; the file that
// registers the table does, or the link fails. SUBMENU_REGISTER(cmd_panel, "the command panel",
// cmd_panel_funcs) defines cmd_panel_regs and uses cmd_panel_funcs<sub_menu>.
template <const SubMenuLayout& L>
constexpr LayoutFunc cmd_panel_funcs[] = {
    {&L.SUBGAMEN_CmdPanelInit, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_CmdPanelInit_body>},
    {&L.SUBGAMEN_CmdPanelOpen, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_CmdPanelOpen_body>},
    {&L.SUBGAMEN_CmdPanelSuspendON, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_CmdPanelSuspendON_body>},
    {&L.SUBGAMEN_CmdPanelSuspendOFF, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_CmdPanelSuspendOFF_body>},
    {&L.SUBGAMEN_CmdPanelClose, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_CmdPanelClose_body>},
    {&L.SUBGAMEN_CmdPanelGetInfo, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_CmdPanelGetInfo_body>},
    {&L.SUBGAMEN_CmdPanelIsEnd, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_CmdPanelIsEnd_body>},
    {&L.SUBGAMEN_CmdPanelReset, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_CmdPanelReset_body>},
    {&L.SUBGAMEN_CmdPanelDrawDataUnlink, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_CmdPanelDrawDataUnlink_body>},
    {&L.SUBGAMEN_CmdPanelTask, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_CmdPanelTask_body>},
};

// The party panel (chara_panel.cpp).
void SUBGAMEN_CharaPanelInit_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_CharaPanelOpen_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_CharaPanelSelectChara_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_CharaPanelSuspendON_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_CharaPanelSuspendOFF_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_CharaPanelSetChangeMode_body(EeCtx* c, const SubMenuLayout& L);
// Change mode is set and reset by two bodies, each with a row of its own, so a new mode function
// would need its own declaration, row and table line as well.
void SUBGAMEN_CharaPanelResetChangeMode_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_CharaPanelClose_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_CharaPanelGetInfo_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_CharaPanelIsEnd_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_CharaPanelReset_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_CharaPanelTask_body(EeCtx* c, const SubMenuLayout& L);
// Each line pairs a row with a body by hand. Since the bodies have one type, a line that names the
// Open row with the Close body would still compile, and calls to one would reach the other; keep
// both names in a line alike.
template <const SubMenuLayout& L>
constexpr LayoutFunc chara_panel_funcs[] = {
    {&L.SUBGAMEN_CharaPanelInit, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_CharaPanelInit_body>},
    {&L.SUBGAMEN_CharaPanelOpen, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_CharaPanelOpen_body>},
    {&L.SUBGAMEN_CharaPanelSelectChara, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_CharaPanelSelectChara_body>},
    {&L.SUBGAMEN_CharaPanelSuspendON, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_CharaPanelSuspendON_body>},
    {&L.SUBGAMEN_CharaPanelSuspendOFF, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_CharaPanelSuspendOFF_body>},
    {&L.SUBGAMEN_CharaPanelSetChangeMode, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_CharaPanelSetChangeMode_body>},
    {&L.SUBGAMEN_CharaPanelResetChangeMode, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_CharaPanelResetChangeMode_body>},
    {&L.SUBGAMEN_CharaPanelClose, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_CharaPanelClose_body>},
    {&L.SUBGAMEN_CharaPanelGetInfo, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_CharaPanelGetInfo_body>},
    {&L.SUBGAMEN_CharaPanelIsEnd, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_CharaPanelIsEnd_body>},
    {&L.SUBGAMEN_CharaPanelReset, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_CharaPanelReset_body>},
    {&L.SUBGAMEN_CharaPanelTask, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_CharaPanelTask_body>},
};

// The party panel drawing (chara_panel_draw.cpp).
void SUBGAMEN_CharaPanelDrawInit_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_CharaPanelDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L);
// Unlinking one and unlinking all are separate game functions with separate rows, so a change to
// how draw data is linked has to be checked against both bodies.
void SUBGAMEN_CharaPanelDrawDataUnlinkAll_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_CharaPanelSetJyotaiIcon_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_CharaPanelDrawZenei_body(EeCtx* c, const SubMenuLayout& L);
// The drawing functions form a table apart from chara_panel_funcs, though their names share the
// SUBGAMEN_CharaPanel prefix. Registering one table does not bring in the other; each needs its
// own SUBMENU_REGISTER with a different tag, because the tag names the static array.
template <const SubMenuLayout& L>
constexpr LayoutFunc chara_panel_draw_funcs[] = {
    {&L.SUBGAMEN_CharaPanelDrawInit, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_CharaPanelDrawInit_body>},
    {&L.SUBGAMEN_CharaPanelDrawDataUnlink, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_CharaPanelDrawDataUnlink_body>},
    {&L.SUBGAMEN_CharaPanelDrawDataUnlinkAll, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_CharaPanelDrawDataUnlinkAll_body>},
    {&L.SUBGAMEN_CharaPanelSetJyotaiIcon, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_CharaPanelSetJyotaiIcon_body>},
    {&L.SUBGAMEN_CharaPanelDrawZenei, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_CharaPanelDrawZenei_body>},
};

// The item and technique usability (usability.cpp).
void SubWinNaibu_ItemCmdChk_body(EeCtx* c, const SubMenuLayout& L);
void SubWinNaibu_TechCmdChk_body(EeCtx* c, const SubMenuLayout& L);
void SubWinNaibu_SobiCmdChk_body(EeCtx* c, const SubMenuLayout& L);
void SubWinNaibu_ChangeCmdChk_body(EeCtx* c, const SubMenuLayout& L);
void SubWinNaibu_ItemUseChk_body(EeCtx* c, const SubMenuLayout& L);
void SubWinNaibu_SelectItemTaishoChk_body(EeCtx* c, const SubMenuLayout& L);
void SubWinNaibu_TechUseChk_body(EeCtx* c, const SubMenuLayout& L);
void SubWinNaibu_SelectTechTaishoChk_body(EeCtx* c, const SubMenuLayout& L);
// This body belongs to the usability group and not to the item use group, despite its name. It is
// the one function declared here whose row is not in SubMenuFuncRows.
void SubWinNaibu_ItemUse_body(EeCtx* c, const SubMenuLayout& L);
template <const SubMenuLayout& L>
constexpr LayoutFunc usability_funcs[] = {
    {&L.SubWinNaibu_ItemCmdChk, SIZE_UNKNOWN, layout_entry<L, SubWinNaibu_ItemCmdChk_body>},
    {&L.SubWinNaibu_TechCmdChk, SIZE_UNKNOWN, layout_entry<L, SubWinNaibu_TechCmdChk_body>},
    {&L.SubWinNaibu_SobiCmdChk, SIZE_UNKNOWN, layout_entry<L, SubWinNaibu_SobiCmdChk_body>},
    {&L.SubWinNaibu_ChangeCmdChk, SIZE_UNKNOWN, layout_entry<L, SubWinNaibu_ChangeCmdChk_body>},
    {&L.SubWinNaibu_ItemUseChk, SIZE_UNKNOWN, layout_entry<L, SubWinNaibu_ItemUseChk_body>},
    {&L.SubWinNaibu_SelectItemTaishoChk, SIZE_UNKNOWN, layout_entry<L, SubWinNaibu_SelectItemTaishoChk_body>},
    {&L.SubWinNaibu_TechUseChk, SIZE_UNKNOWN, layout_entry<L, SubWinNaibu_TechUseChk_body>},
    {&L.SubWinNaibu_SelectTechTaishoChk, SIZE_UNKNOWN, layout_entry<L, SubWinNaibu_SelectTechTaishoChk_body>},
    {&L.SubWinNaibu_ItemUse, SIZE_UNKNOWN, layout_entry<L, SubWinNaibu_ItemUse_body>},
};

// The equipment change rules (sobi_rules.cpp).
void SubWinNaibu_SobiHenkoKanoChk_body(EeCtx* c, const SubMenuLayout& L);
void SubWinNaibu_GetSobiHenkaryo_body(EeCtx* c, const SubMenuLayout& L);
// Setting and deleting are registered as separate functions, so code that goes through the layout
// picks one by its row, L.SubWinNaibu_SetVrekSobi or L.SubWinNaibu_DelVrekSobi.
void SubWinNaibu_SetVrekSobi_body(EeCtx* c, const SubMenuLayout& L);
void SubWinNaibu_DelVrekSobi_body(EeCtx* c, const SubMenuLayout& L);
// A body that is declared above but left out of this table still compiles without an error. It is
// then simply not registered, so compare the two lists after adding or removing a function.
template <const SubMenuLayout& L>
constexpr LayoutFunc sobi_rules_funcs[] = {
    {&L.SubWinNaibu_SobiHenkoKanoChk, SIZE_UNKNOWN, layout_entry<L, SubWinNaibu_SobiHenkoKanoChk_body>},
    {&L.SubWinNaibu_GetSobiHenkaryo, SIZE_UNKNOWN, layout_entry<L, SubWinNaibu_GetSobiHenkaryo_body>},
    {&L.SubWinNaibu_SetVrekSobi, SIZE_UNKNOWN, layout_entry<L, SubWinNaibu_SetVrekSobi_body>},
    {&L.SubWinNaibu_DelVrekSobi, SIZE_UNKNOWN, layout_entry<L, SubWinNaibu_DelVrekSobi_body>},
};

// The item use in the sub-menu (item_use.cpp).
void SBMF_ItemDecide_body(EeCtx* c, const SubMenuLayout& L);
void SBMF_ItemUseOnChara_body(EeCtx* c, const SubMenuLayout& L);
void SBMF_ItemUseOnTown_body(EeCtx* c, const SubMenuLayout& L);
// In field_use::lookup a number that is not listed gives request kind 0, message -1 and the answer
// ON_MEMBER. Kind 0 therefore means that there is no map request, since the real request kinds run
// from 1 to 5.
void SBMF_GetItemFieldUseKind_body(EeCtx* c, const SubMenuLayout& L);
// In the shared request an item is told from a technique by the user field, which is -1 for an
// item, and by the flag beside the request, FLAG_ITEM (1) or FLAG_TECH (2).
void SBMF_ItemUseExec_body(EeCtx* c, const SubMenuLayout& L);
void SBMF_GetItemHelpMsg_body(EeCtx* c, const SubMenuLayout& L);
// layout_entry takes the layout and the body as template arguments, so each line gets an entry of
// its own with both already fixed, and nothing has to look up the layout when the function is
// called.
template <const SubMenuLayout& L>
constexpr LayoutFunc item_use_funcs[] = {
    {&L.SBMF_ItemDecide, SIZE_UNKNOWN, layout_entry<L, SBMF_ItemDecide_body>},
    {&L.SBMF_ItemUseOnChara, SIZE_UNKNOWN, layout_entry<L, SBMF_ItemUseOnChara_body>},
    {&L.SBMF_ItemUseOnTown, SIZE_UNKNOWN, layout_entry<L, SBMF_ItemUseOnTown_body>},
    {&L.SBMF_GetItemFieldUseKind, SIZE_UNKNOWN, layout_entry<L, SBMF_GetItemFieldUseKind_body>},
    {&L.SBMF_ItemUseExec, SIZE_UNKNOWN, layout_entry<L, SBMF_ItemUseExec_body>},
    {&L.SBMF_GetItemHelpMsg, SIZE_UNKNOWN, layout_entry<L, SBMF_GetItemHelpMsg_body>},
};

// The technique use in the sub-menu (tech_use.cpp).
void SBMF_TechDecide_body(EeCtx* c, const SubMenuLayout& L);
void SBMF_TechUseOnChara_body(EeCtx* c, const SubMenuLayout& L);
// The request's town field holds 0xFFFF while no town is chosen, so zero cannot be read as a
// missing town.
void SBMF_TechUseOnTown_body(EeCtx* c, const SubMenuLayout& L);
void SBMF_GetTechFieldUseKind_body(EeCtx* c, const SubMenuLayout& L);
// For a technique the request's user field carries the slot of the member who uses it, where an
// item has -1. Slot 0 is thus a real user, and a test for a technique has to compare with -1 and
// not with zero.
void SBMF_TechUseExec_body(EeCtx* c, const SubMenuLayout& L);
// The lines match the item use table by role except for the help message: SBMF_GetItemHelpMsg has
// no technique counterpart here, which leaves five lines against six.
template <const SubMenuLayout& L>
constexpr LayoutFunc tech_use_funcs[] = {
    {&L.SBMF_TechDecide, SIZE_UNKNOWN, layout_entry<L, SBMF_TechDecide_body>},
    {&L.SBMF_TechUseOnChara, SIZE_UNKNOWN, layout_entry<L, SBMF_TechUseOnChara_body>},
    {&L.SBMF_TechUseOnTown, SIZE_UNKNOWN, layout_entry<L, SBMF_TechUseOnTown_body>},
    {&L.SBMF_GetTechFieldUseKind, SIZE_UNKNOWN, layout_entry<L, SBMF_GetTechFieldUseKind_body>},
    {&L.SBMF_TechUseExec, SIZE_UNKNOWN, layout_entry<L, SBMF_TechUseExec_body>},
};

// The equipment grid and placement (sobi_grid.cpp).
void SBMF_GlbQueryEquipment_body(EeCtx* c, const SubMenuLayout& L);
void SBMF_GlbAddEquipment_body(EeCtx* c, const SubMenuLayout& L);
// The array length comes from the lines themselves, so a function can be added without keeping a
// count in step.
template <const SubMenuLayout& L>
constexpr LayoutFunc sobi_grid_funcs[] = {
    {&L.SBMF_GlbQueryEquipment, SIZE_UNKNOWN, layout_entry<L, SBMF_GlbQueryEquipment_body>},
    {&L.SBMF_GlbAddEquipment, SIZE_UNKNOWN, layout_entry<L, SBMF_GlbAddEquipment_body>},
};

// The equipment services and cursor memory (sobi_services.cpp).
void SBMF_GlbMoveEquipment_body(EeCtx* c, const SubMenuLayout& L);
void SBMF_GlbIsArmEquipment_body(EeCtx* c, const SubMenuLayout& L);
void SBMF_GlbAutoEquipment_body(EeCtx* c, const SubMenuLayout& L);
void SBMF_GlbGetVREKParam_body(EeCtx* c, const SubMenuLayout& L);
void SBMF_SobiPreviewParam_body(EeCtx* c, const SubMenuLayout& L);
// Load and save of the cursor memory are two halves of one format, so a change to what one body
// stores or reads has to be made in the other too.
void SBMF_CursorMemoryLoad_body(EeCtx* c, const SubMenuLayout& L);
void SBMF_CursorMemorySave_body(EeCtx* c, const SubMenuLayout& L);
// The three values of a line go by position: the row's address, the function's size and the entry.
// The size is SIZE_UNKNOWN throughout these tables, so do not take it for a byte count.
template <const SubMenuLayout& L>
constexpr LayoutFunc sobi_services_funcs[] = {
    {&L.SBMF_GlbMoveEquipment, SIZE_UNKNOWN, layout_entry<L, SBMF_GlbMoveEquipment_body>},
    {&L.SBMF_GlbIsArmEquipment, SIZE_UNKNOWN, layout_entry<L, SBMF_GlbIsArmEquipment_body>},
    {&L.SBMF_GlbAutoEquipment, SIZE_UNKNOWN, layout_entry<L, SBMF_GlbAutoEquipment_body>},
    {&L.SBMF_GlbGetVREKParam, SIZE_UNKNOWN, layout_entry<L, SBMF_GlbGetVREKParam_body>},
    {&L.SBMF_SobiPreviewParam, SIZE_UNKNOWN, layout_entry<L, SBMF_SobiPreviewParam_body>},
    {&L.SBMF_CursorMemoryLoad, SIZE_UNKNOWN, layout_entry<L, SBMF_CursorMemoryLoad_body>},
    {&L.SBMF_CursorMemorySave, SIZE_UNKNOWN, layout_entry<L, SBMF_CursorMemorySave_body>},
};

// The equipment conditions (sobi_conditions.cpp).
void SBMF_GlbQueryEqu_SobiJokenCAT_body(EeCtx* c, const SubMenuLayout& L);
// The names of the condition functions differ only in their endings, CAT, CATRev, SPC and SPCAll,
// and their types are the same, so a mix-up between them shows only when the game runs.
void SBMF_GlbQueryEqu_SobiJokenCATRev_body(EeCtx* c, const SubMenuLayout& L);
void SBMF_GlbQueryEqu_SobiJokenSPC_body(EeCtx* c, const SubMenuLayout& L);
void SBMF_GlbQueryEqu_SobiJokenSPCAll_body(EeCtx* c, const SubMenuLayout& L);
template <const SubMenuLayout& L>
constexpr LayoutFunc sobi_conditions_funcs[] = {
    {&L.SBMF_GlbQueryEqu_SobiJokenCAT, SIZE_UNKNOWN, layout_entry<L, SBMF_GlbQueryEqu_SobiJokenCAT_body>},
    {&L.SBMF_GlbQueryEqu_SobiJokenCATRev, SIZE_UNKNOWN, layout_entry<L, SBMF_GlbQueryEqu_SobiJokenCATRev_body>},
    {&L.SBMF_GlbQueryEqu_SobiJokenSPC, SIZE_UNKNOWN, layout_entry<L, SBMF_GlbQueryEqu_SobiJokenSPC_body>},
    {&L.SBMF_GlbQueryEqu_SobiJokenSPCAll, SIZE_UNKNOWN, layout_entry<L, SBMF_GlbQueryEqu_SobiJokenSPCAll_body>},
};

// The options window (config_window.cpp).
void ConfigWindowOpen_body(EeCtx* c, const SubMenuLayout& L);
void ConfigWindowGetStat_body(EeCtx* c, const SubMenuLayout& L);
void ConfigWindowGetCursorPos_body(EeCtx* c, const SubMenuLayout& L);
void ConfigWindowTask_body(EeCtx* c, const SubMenuLayout& L);
// The window functions have no common prefix such as SBMF_, and their bodies are declared in the
// global namespace. Another function called ConfigWindowOpen_body with the same parameters would
// clash with this one at link time.
template <const SubMenuLayout& L>
constexpr LayoutFunc config_window_funcs[] = {
    {&L.ConfigWindowOpen, SIZE_UNKNOWN, layout_entry<L, ConfigWindowOpen_body>},
    {&L.ConfigWindowGetStat, SIZE_UNKNOWN, layout_entry<L, ConfigWindowGetStat_body>},
    {&L.ConfigWindowGetCursorPos, SIZE_UNKNOWN, layout_entry<L, ConfigWindowGetCursorPos_body>},
    {&L.ConfigWindowTask, SIZE_UNKNOWN, layout_entry<L, ConfigWindowTask_body>},
};

// The base window (base_window.cpp).
void BaseWindowOpen_body(EeCtx* c, const SubMenuLayout& L);
void BaseWindowTask_body(EeCtx* c, const SubMenuLayout& L);
// Code elsewhere in the image opens this window by its row, as in sub_call(c, self, L,
// L.BaseWindowOpen, ...). That call goes to the address L.at gives for the row and not straight to
// the C++ body, and its result is read as s32 unless another type is named.
template <const SubMenuLayout& L>
constexpr LayoutFunc base_window_funcs[] = {
    {&L.BaseWindowOpen, SIZE_UNKNOWN, layout_entry<L, BaseWindowOpen_body>},
    {&L.BaseWindowTask, SIZE_UNKNOWN, layout_entry<L, BaseWindowTask_body>},
};

// The pilot information window (pilot_info.cpp).
void SUBGAMEN_PilotInfoWinInit_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_PilotInfoWinOpen_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_PilotInfoWinChangeChara_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_PilotInfoWinClose_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_PilotInfoWinIsEnd_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_PilotInfoWinReset_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_PilotInfoWinDrawInit_body(EeCtx* c, const SubMenuLayout& L);
// The pilot window's drawing functions are registered together with its control functions, unlike
// the party panel's, so one registration covers the whole window.
void SUBGAMEN_PilotInfoWinDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_PilotInfoWinTask_body(EeCtx* c, const SubMenuLayout& L);
// As with the other tables, this one is constant data and registers nothing by itself.
// Registration happens through the static array that SUBMENU_REGISTER defines, which also links
// the table to sub_registry and sub_menu.
template <const SubMenuLayout& L>
constexpr LayoutFunc pilot_info_funcs[] = {
    {&L.SUBGAMEN_PilotInfoWinInit, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_PilotInfoWinInit_body>},
    {&L.SUBGAMEN_PilotInfoWinOpen, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_PilotInfoWinOpen_body>},
    {&L.SUBGAMEN_PilotInfoWinChangeChara, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_PilotInfoWinChangeChara_body>},
    {&L.SUBGAMEN_PilotInfoWinClose, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_PilotInfoWinClose_body>},
    {&L.SUBGAMEN_PilotInfoWinIsEnd, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_PilotInfoWinIsEnd_body>},
    {&L.SUBGAMEN_PilotInfoWinReset, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_PilotInfoWinReset_body>},
    {&L.SUBGAMEN_PilotInfoWinDrawInit, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_PilotInfoWinDrawInit_body>},
    {&L.SUBGAMEN_PilotInfoWinDrawDataUnlink, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_PilotInfoWinDrawDataUnlink_body>},
    {&L.SUBGAMEN_PilotInfoWinTask, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_PilotInfoWinTask_body>},
};
