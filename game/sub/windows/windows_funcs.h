// The bodies of the sub-menu's information and selection windows, one per
// game function, and the function rows of each file's functions over the
// sub-menu's layout.
#pragma once
#include "game/sub/menu/menu_layout.h"

// The arm choice (arm_window.cpp).
void SUBGAMEN_SelectArmWinInit_body(EeCtx* c, const SubMenuLayout& L);
// The bodies are plain functions that receive the layout as an argument, so each is compiled once
// in its .cpp file and works with whichever layout it is handed. They return nothing in C++; an
// answer, such as that of IsEnd or GetInfo, has to leave through c or through other state the body
// can reach.
void SUBGAMEN_SelectArmWinOpen_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectArmWinClose_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectArmWinIsEnd_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectArmWinReset_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectArmWinGetInfo_body(EeCtx* c, const SubMenuLayout& L);
// Each row joins three things: the address of the layout's member, the size entry, and
// layout_entry specialised for this layout and this body. L is a reference template parameter, so
// its argument must be an object with static storage duration; a local layout does not compile.
// The row is given the member's address and not its value. That address is a constant even while
// the offset behind it is unknown, which is what lets the table be constexpr.
template <const SubMenuLayout& L>
constexpr LayoutFunc arm_window_funcs[] = {
    {&L.SUBGAMEN_SelectArmWinInit, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SelectArmWinInit_body>},
    {&L.SUBGAMEN_SelectArmWinOpen, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SelectArmWinOpen_body>},
    {&L.SUBGAMEN_SelectArmWinClose, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SelectArmWinClose_body>},
    {&L.SUBGAMEN_SelectArmWinIsEnd, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SelectArmWinIsEnd_body>},
    {&L.SUBGAMEN_SelectArmWinReset, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SelectArmWinReset_body>},
    {&L.SUBGAMEN_SelectArmWinGetInfo, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SelectArmWinGetInfo_body>},
};

// The item sort window (item_sort_window.cpp).
void SUBGAMEN_ItemSortWinInit_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_ItemSortWinOpen_body(EeCtx* c, const SubMenuLayout& L);
// The parameter L of a body and the template parameter L of the table are different things with
// the same name. The table's L is fixed at compile time, while a body sees only an ordinary
// reference and cannot use it as a template argument.
void SUBGAMEN_ItemSortWinTask_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_ItemSortWinSuspendON_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_ItemSortWinSuspendOFF_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_ItemSortWinClose_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_ItemSortWinGetInfo_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_ItemSortWinIsEnd_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_ItemSortWinReset_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_ItemSortWinDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_ItemSortWinDrawInit_body(EeCtx* c, const SubMenuLayout& L);
// The bodies are named as template arguments of layout_entry, so their declarations must stand
// above the table. A body that is declared but left out of the table still compiles without
// complaint, and the function is then simply not listed. The count is a quick check: eleven
// declarations above, eleven rows below.
template <const SubMenuLayout& L>
constexpr LayoutFunc item_sort_window_funcs[] = {
    {&L.SUBGAMEN_ItemSortWinInit, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_ItemSortWinInit_body>},
    {&L.SUBGAMEN_ItemSortWinOpen, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_ItemSortWinOpen_body>},
    {&L.SUBGAMEN_ItemSortWinTask, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_ItemSortWinTask_body>},
    {&L.SUBGAMEN_ItemSortWinSuspendON, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_ItemSortWinSuspendON_body>},
    {&L.SUBGAMEN_ItemSortWinSuspendOFF, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_ItemSortWinSuspendOFF_body>},
    {&L.SUBGAMEN_ItemSortWinClose, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_ItemSortWinClose_body>},
    {&L.SUBGAMEN_ItemSortWinGetInfo, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_ItemSortWinGetInfo_body>},
    {&L.SUBGAMEN_ItemSortWinIsEnd, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_ItemSortWinIsEnd_body>},
    {&L.SUBGAMEN_ItemSortWinReset, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_ItemSortWinReset_body>},
    {&L.SUBGAMEN_ItemSortWinDrawDataUnlink, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_ItemSortWinDrawDataUnlink_body>},
    {&L.SUBGAMEN_ItemSortWinDrawInit, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_ItemSortWinDrawInit_body>},
};

// The item sort orders (item_sort_orders.cpp).
void SUBGAMEN_ItemSortWinSort_body(EeCtx* c, const SubMenuLayout& L);
// The three orders and their partitions have the same signature as the window functions. Whatever
// range or keys they work on therefore cannot be seen in the C++ parameters; it has to be fetched
// through c and the layout.
void sortItem_Aiueo_body(EeCtx* c, const SubMenuLayout& L);
void sortItem_Count_body(EeCtx* c, const SubMenuLayout& L);
void sortItem_Number_body(EeCtx* c, const SubMenuLayout& L);
// Being bodies of game functions, the partitions have entries in the table as well, so each can be
// reached by its own row and not only from the order it belongs to. Their inputs must stay in the
// form the game function expects, even if the C++ callers change.
void sortItem_AiueoPartition_body(EeCtx* c, const SubMenuLayout& L);
void sortItem_CountPartition_body(EeCtx* c, const SubMenuLayout& L);
void sortItem_NumberPartition_body(EeCtx* c, const SubMenuLayout& L);
void sortItem_WriteBack_body(EeCtx* c, const SubMenuLayout& L);
// A row pairs its member with its body by naming both, so the position of the row does not matter
// to the pairing. Moving the WriteBack row to the top, for instance, would still join
// sortItem_WriteBack to sortItem_WriteBack_body. The rows follow the order of SubWindowsFuncRows,
// which makes the two lists easy to compare.
template <const SubMenuLayout& L>
constexpr LayoutFunc item_sort_orders_funcs[] = {
    {&L.SUBGAMEN_ItemSortWinSort, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_ItemSortWinSort_body>},
    {&L.sortItem_Aiueo, SIZE_UNKNOWN, layout_entry<L, sortItem_Aiueo_body>},
    {&L.sortItem_Count, SIZE_UNKNOWN, layout_entry<L, sortItem_Count_body>},
    {&L.sortItem_Number, SIZE_UNKNOWN, layout_entry<L, sortItem_Number_body>},
    {&L.sortItem_AiueoPartition, SIZE_UNKNOWN, layout_entry<L, sortItem_AiueoPartition_body>},
    {&L.sortItem_CountPartition, SIZE_UNKNOWN, layout_entry<L, sortItem_CountPartition_body>},
    {&L.sortItem_NumberPartition, SIZE_UNKNOWN, layout_entry<L, sortItem_NumberPartition_body>},
    {&L.sortItem_WriteBack, SIZE_UNKNOWN, layout_entry<L, sortItem_WriteBack_body>},
};

// The modification-level window (kaizo_lv_window.cpp).
void SUBGAMEN_KaizoLvInfoWinInit_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_KaizoLvInfoWinOpen_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_KaizoLvInfoWinTask_body(EeCtx* c, const SubMenuLayout& L);
// A difference between layouts belongs in the layout object passed as L, not in a second copy of
// the body, since one compiled body serves them all.
void SUBGAMEN_KaizoLvInfoWinChangeChara_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_KaizoLvInfoWinSuspendON_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_KaizoLvInfoWinSuspendOFF_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_KaizoLvInfoWinClose_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_KaizoLvInfoWinIsEnd_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_KaizoLvInfoWinReset_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_KaizoLvInfoWinDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_KaizoLvInfoWinDrawInit_body(EeCtx* c, const SubMenuLayout& L);
// Each layout given as L produces its own array and its own specialisations of layout_entry, while
// the bodies are shared. Using this table with two layouts gives 2 * 11 = 22 specialisations
// around the same eleven bodies. A layout for which the table is not used costs nothing, because a
// variable template is instantiated only on use.
template <const SubMenuLayout& L>
constexpr LayoutFunc kaizo_lv_window_funcs[] = {
    {&L.SUBGAMEN_KaizoLvInfoWinInit, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_KaizoLvInfoWinInit_body>},
    {&L.SUBGAMEN_KaizoLvInfoWinOpen, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_KaizoLvInfoWinOpen_body>},
    {&L.SUBGAMEN_KaizoLvInfoWinTask, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_KaizoLvInfoWinTask_body>},
    {&L.SUBGAMEN_KaizoLvInfoWinChangeChara, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_KaizoLvInfoWinChangeChara_body>},
    {&L.SUBGAMEN_KaizoLvInfoWinSuspendON, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_KaizoLvInfoWinSuspendON_body>},
    {&L.SUBGAMEN_KaizoLvInfoWinSuspendOFF, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_KaizoLvInfoWinSuspendOFF_body>},
    {&L.SUBGAMEN_KaizoLvInfoWinClose, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_KaizoLvInfoWinClose_body>},
    {&L.SUBGAMEN_KaizoLvInfoWinIsEnd, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_KaizoLvInfoWinIsEnd_body>},
    {&L.SUBGAMEN_KaizoLvInfoWinReset, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_KaizoLvInfoWinReset_body>},
    {&L.SUBGAMEN_KaizoLvInfoWinDrawDataUnlink, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_KaizoLvInfoWinDrawDataUnlink_body>},
    {&L.SUBGAMEN_KaizoLvInfoWinDrawInit, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_KaizoLvInfoWinDrawInit_body>},
};

// The mastered technique and charge windows (master_windows.cpp).
void SUBGAMEN_MasterTechWinInit_body(EeCtx* c, const SubMenuLayout& L);
// The Tech bodies come first and the Charge bodies follow with the same eleven suffixes. The two
// sets are declared separately, so a change to the Tech side does not reach the Charge side by
// itself.
void SUBGAMEN_MasterTechWinOpen_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_MasterTechWinTask_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_MasterTechWinChangeChara_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_MasterTechWinSuspendON_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_MasterTechWinSuspendOFF_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_MasterTechWinClose_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_MasterTechWinIsEnd_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_MasterTechWinReset_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_MasterTechWinDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_MasterTechWinDrawInit_body(EeCtx* c, const SubMenuLayout& L);
// From here on the names differ from the block above only in Charge for Tech. Check that word
// first when copying a line from one half to the other.
void SUBGAMEN_MasterChargeWinInit_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_MasterChargeWinOpen_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_MasterChargeWinTask_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_MasterChargeWinChangeChara_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_MasterChargeWinSuspendON_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_MasterChargeWinSuspendOFF_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_MasterChargeWinClose_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_MasterChargeWinIsEnd_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_MasterChargeWinReset_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_MasterChargeWinDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_MasterChargeWinDrawInit_body(EeCtx* c, const SubMenuLayout& L);
// The two windows share one table because their bodies share one source file. Counting from 0, a
// Charge row lies eleven places after its Tech counterpart: Open is at 1 and 12, ChangeChara at 3
// and 14. All bodies have the same type, so a Charge member paired with a Tech body compiles; the
// compiler checks that both names exist, not that they belong together.
template <const SubMenuLayout& L>
constexpr LayoutFunc master_windows_funcs[] = {
    {&L.SUBGAMEN_MasterTechWinInit, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_MasterTechWinInit_body>},
    {&L.SUBGAMEN_MasterTechWinOpen, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_MasterTechWinOpen_body>},
    {&L.SUBGAMEN_MasterTechWinTask, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_MasterTechWinTask_body>},
    {&L.SUBGAMEN_MasterTechWinChangeChara, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_MasterTechWinChangeChara_body>},
    {&L.SUBGAMEN_MasterTechWinSuspendON, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_MasterTechWinSuspendON_body>},
    {&L.SUBGAMEN_MasterTechWinSuspendOFF, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_MasterTechWinSuspendOFF_body>},
    {&L.SUBGAMEN_MasterTechWinClose, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_MasterTechWinClose_body>},
    {&L.SUBGAMEN_MasterTechWinIsEnd, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_MasterTechWinIsEnd_body>},
    {&L.SUBGAMEN_MasterTechWinReset, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_MasterTechWinReset_body>},
    {&L.SUBGAMEN_MasterTechWinDrawDataUnlink, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_MasterTechWinDrawDataUnlink_body>},
    {&L.SUBGAMEN_MasterTechWinDrawInit, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_MasterTechWinDrawInit_body>},
    {&L.SUBGAMEN_MasterChargeWinInit, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_MasterChargeWinInit_body>},
    {&L.SUBGAMEN_MasterChargeWinOpen, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_MasterChargeWinOpen_body>},
    {&L.SUBGAMEN_MasterChargeWinTask, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_MasterChargeWinTask_body>},
    {&L.SUBGAMEN_MasterChargeWinChangeChara, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_MasterChargeWinChangeChara_body>},
    {&L.SUBGAMEN_MasterChargeWinSuspendON, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_MasterChargeWinSuspendON_body>},
    {&L.SUBGAMEN_MasterChargeWinSuspendOFF, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_MasterChargeWinSuspendOFF_body>},
    {&L.SUBGAMEN_MasterChargeWinClose, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_MasterChargeWinClose_body>},
    {&L.SUBGAMEN_MasterChargeWinIsEnd, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_MasterChargeWinIsEnd_body>},
    {&L.SUBGAMEN_MasterChargeWinReset, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_MasterChargeWinReset_body>},
    {&L.SUBGAMEN_MasterChargeWinDrawDataUnlink, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_MasterChargeWinDrawDataUnlink_body>},
    {&L.SUBGAMEN_MasterChargeWinDrawInit, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_MasterChargeWinDrawInit_body>},
};

// The VREK display window (vrek_window.cpp).
void SUBGAMEN_VREKWinInit_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_VREKWinOpen_body(EeCtx* c, const SubMenuLayout& L);
// The Task body is tied to the data described in vrek_window_rows.h: the task record, the state
// table and the fields of VREKWinWork. The work record is 56 bytes, and its last field, three
// floats from offset 44, ends exactly there (44 + 3 * 4 = 56), so a further field at the end needs
// a larger SIZE.
void SUBGAMEN_VREKWinTask_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_VREKWinChangeChara_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_VREKWinSuspendON_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_VREKWinSuspendOFF_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_VREKWinClose_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_VREKWinIsEnd_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_VREKWinReset_body(EeCtx* c, const SubMenuLayout& L);
// In the work record, -1 and not 0 means that there is no render target and no model slot. Code
// that handles these fields must compare with -1, since a test for zero would take slot 0 for an
// empty one.
void SUBGAMEN_VREKWinDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_VREKWinDrawInit_body(EeCtx* c, const SubMenuLayout& L);
// The name does not follow the VREKWin pattern, but the function is declared and listed here
// because its body is in the same source file as the window's.
void SUBGAMEN_IsChangeVREK_body(EeCtx* c, const SubMenuLayout& L);
// Using this table refers to all twelve bodies at once. If one of them is declared but has no
// definition, the compiler accepts it and the failure appears at link time as an unresolved
// symbol, even when nobody calls that function directly.
template <const SubMenuLayout& L>
constexpr LayoutFunc vrek_window_funcs[] = {
    {&L.SUBGAMEN_VREKWinInit, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_VREKWinInit_body>},
    {&L.SUBGAMEN_VREKWinOpen, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_VREKWinOpen_body>},
    {&L.SUBGAMEN_VREKWinTask, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_VREKWinTask_body>},
    {&L.SUBGAMEN_VREKWinChangeChara, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_VREKWinChangeChara_body>},
    {&L.SUBGAMEN_VREKWinSuspendON, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_VREKWinSuspendON_body>},
    {&L.SUBGAMEN_VREKWinSuspendOFF, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_VREKWinSuspendOFF_body>},
    {&L.SUBGAMEN_VREKWinClose, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_VREKWinClose_body>},
    {&L.SUBGAMEN_VREKWinIsEnd, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_VREKWinIsEnd_body>},
    {&L.SUBGAMEN_VREKWinReset, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_VREKWinReset_body>},
    {&L.SUBGAMEN_VREKWinDrawDataUnlink, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_VREKWinDrawDataUnlink_body>},
    {&L.SUBGAMEN_VREKWinDrawInit, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_VREKWinDrawInit_body>},
    {&L.SUBGAMEN_IsChangeVREK, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_IsChangeVREK_body>},
};

// The VREK information window (vrek_info_window.cpp).
void SUBGAMEN_VREKInfoWinInit_body(EeCtx* c, const SubMenuLayout& L);
// These names differ from those of the VREK display window only by the word Info. Both sets are
// visible wherever this header is included, so a dropped Info still names a valid function and
// does not stop the build.
void SUBGAMEN_VREKInfoWinOpen_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_VREKInfoWinTask_body(EeCtx* c, const SubMenuLayout& L);
// SetDispVal takes the same two parameters as its neighbours, so the value it is given is not a
// C++ argument; the body has to obtain it through c.
void SUBGAMEN_VREKInfoWinSetDispVal_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_VREKInfoWinChangeChara_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_VREKInfoWinSuspendON_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_VREKInfoWinSuspendOFF_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_VREKInfoWinClose_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_VREKInfoWinIsEnd_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_VREKInfoWinReset_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_VREKInfoWinDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_VREKInfoWinDrawInit_body(EeCtx* c, const SubMenuLayout& L);
// The member and the body in a row must both carry Info. Pairing SUBGAMEN_VREKInfoWinOpen with
// SUBGAMEN_VREKWinOpen_body would compile, as both bodies have the same signature, and would bind
// the information window's entry to the display window's work.
template <const SubMenuLayout& L>
constexpr LayoutFunc vrek_info_window_funcs[] = {
    {&L.SUBGAMEN_VREKInfoWinInit, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_VREKInfoWinInit_body>},
    {&L.SUBGAMEN_VREKInfoWinOpen, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_VREKInfoWinOpen_body>},
    {&L.SUBGAMEN_VREKInfoWinTask, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_VREKInfoWinTask_body>},
    {&L.SUBGAMEN_VREKInfoWinSetDispVal, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_VREKInfoWinSetDispVal_body>},
    {&L.SUBGAMEN_VREKInfoWinChangeChara, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_VREKInfoWinChangeChara_body>},
    {&L.SUBGAMEN_VREKInfoWinSuspendON, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_VREKInfoWinSuspendON_body>},
    {&L.SUBGAMEN_VREKInfoWinSuspendOFF, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_VREKInfoWinSuspendOFF_body>},
    {&L.SUBGAMEN_VREKInfoWinClose, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_VREKInfoWinClose_body>},
    {&L.SUBGAMEN_VREKInfoWinIsEnd, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_VREKInfoWinIsEnd_body>},
    {&L.SUBGAMEN_VREKInfoWinReset, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_VREKInfoWinReset_body>},
    {&L.SUBGAMEN_VREKInfoWinDrawDataUnlink, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_VREKInfoWinDrawDataUnlink_body>},
    {&L.SUBGAMEN_VREKInfoWinDrawInit, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_VREKInfoWinDrawInit_body>},
};

// The town selection window (town_window.cpp).
void SUBGAMEN_SelectTownWinInit_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectTownWinOpen_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectTownWinTask_body(EeCtx* c, const SubMenuLayout& L);
// In this window GetInfo comes right after Task, whereas the item sort, weapon and character
// windows place it after Close or IsEnd. The difference is one of listing order only.
void SUBGAMEN_SelectTownWinGetInfo_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectTownWinSuspendON_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectTownWinSuspendOFF_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectTownWinClose_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectTownWinIsEnd_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectTownWinReset_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectTownWinDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectTownWinDrawInit_body(EeCtx* c, const SubMenuLayout& L);
// The length of the array comes from its initialiser, eleven rows here. Adding a row is enough to
// make the table longer, and code that walks it should take the length from the array instead of
// repeating the number.
template <const SubMenuLayout& L>
constexpr LayoutFunc town_window_funcs[] = {
    {&L.SUBGAMEN_SelectTownWinInit, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SelectTownWinInit_body>},
    {&L.SUBGAMEN_SelectTownWinOpen, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SelectTownWinOpen_body>},
    {&L.SUBGAMEN_SelectTownWinTask, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SelectTownWinTask_body>},
    {&L.SUBGAMEN_SelectTownWinGetInfo, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SelectTownWinGetInfo_body>},
    {&L.SUBGAMEN_SelectTownWinSuspendON, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SelectTownWinSuspendON_body>},
    {&L.SUBGAMEN_SelectTownWinSuspendOFF, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SelectTownWinSuspendOFF_body>},
    {&L.SUBGAMEN_SelectTownWinClose, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SelectTownWinClose_body>},
    {&L.SUBGAMEN_SelectTownWinIsEnd, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SelectTownWinIsEnd_body>},
    {&L.SUBGAMEN_SelectTownWinReset, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SelectTownWinReset_body>},
    {&L.SUBGAMEN_SelectTownWinDrawDataUnlink, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SelectTownWinDrawDataUnlink_body>},
    {&L.SUBGAMEN_SelectTownWinDrawInit, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SelectTownWinDrawInit_body>},
};

// The parts information window (parts_info_window.cpp).
void SUBGAMEN_PartsInfoWinInit_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_PartsInfoWinOpen_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_PartsInfoWinClose_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_PartsInfoWinIsEnd_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_PartsInfoWinReset_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_PartsInfoWinDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_PartsInfoWinChangeChara_body(EeCtx* c, const SubMenuLayout& L);
// The requested direction is not visible in the signature, since one body serves both ON and OFF.
// A caller in C++ has to set up c in the way the game function expects before the call.
void SUBGAMEN_PartsInfoWinParamDispON_OFF_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_PartsInfoWinSetCursor_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_PartsInfoWinGetInfo_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_PartsInfoWinSuspendON_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_PartsInfoWinSuspendOFF_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_PartsInfoWinTask_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_PartsInfoWinDrawInit_body(EeCtx* c, const SubMenuLayout& L);
// The last body of the group comes after DrawInit, which ends the list in most of the other
// windows. When the group is compared with another, this is an extra function and not a shifted
// row.
void SUBGAMEN_PartsInfoWinGetParamMesNo_body(EeCtx* c, const SubMenuLayout& L);
// Rows must be found through their members and not by a fixed index. In the other tables for a
// single window that has a Task, that row is at index 2, counting from 0; here index 2 is Close
// and Task is at index 12.
template <const SubMenuLayout& L>
constexpr LayoutFunc parts_info_window_funcs[] = {
    {&L.SUBGAMEN_PartsInfoWinInit, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_PartsInfoWinInit_body>},
    {&L.SUBGAMEN_PartsInfoWinOpen, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_PartsInfoWinOpen_body>},
    {&L.SUBGAMEN_PartsInfoWinClose, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_PartsInfoWinClose_body>},
    {&L.SUBGAMEN_PartsInfoWinIsEnd, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_PartsInfoWinIsEnd_body>},
    {&L.SUBGAMEN_PartsInfoWinReset, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_PartsInfoWinReset_body>},
    {&L.SUBGAMEN_PartsInfoWinDrawDataUnlink, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_PartsInfoWinDrawDataUnlink_body>},
    {&L.SUBGAMEN_PartsInfoWinChangeChara, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_PartsInfoWinChangeChara_body>},
    {&L.SUBGAMEN_PartsInfoWinParamDispON_OFF, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_PartsInfoWinParamDispON_OFF_body>},
    {&L.SUBGAMEN_PartsInfoWinSetCursor, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_PartsInfoWinSetCursor_body>},
    {&L.SUBGAMEN_PartsInfoWinGetInfo, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_PartsInfoWinGetInfo_body>},
    {&L.SUBGAMEN_PartsInfoWinSuspendON, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_PartsInfoWinSuspendON_body>},
    {&L.SUBGAMEN_PartsInfoWinSuspendOFF, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_PartsInfoWinSuspendOFF_body>},
    {&L.SUBGAMEN_PartsInfoWinTask, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_PartsInfoWinTask_body>},
    {&L.SUBGAMEN_PartsInfoWinDrawInit, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_PartsInfoWinDrawInit_body>},
    {&L.SUBGAMEN_PartsInfoWinGetParamMesNo, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_PartsInfoWinGetParamMesNo_body>},
};

// The weapon selection window (buso_window.cpp).
void SUBGAMEN_SelectBusoWinInit_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectBusoWinOpen_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectBusoWinTask_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectBusoWinSuspendON_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectBusoWinSuspendOFF_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectBusoWinDispOFF_body(EeCtx* c, const SubMenuLayout& L);
// This is the other half of DispOFF above. The suspend pair is separate from the display pair, so
// the weapon window has four such switches where the other windows with a Task have two.
void SUBGAMEN_SelectBusoWinDispOn_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectBusoWinClose_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectBusoWinIsEnd_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectBusoWinGetInfo_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectBusoWinReset_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectBusoWinDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectBusoWinDrawInit_body(EeCtx* c, const SubMenuLayout& L);
// The missing Win in this name is repeated in the member and in the table row, so the three have
// to be changed together.
void SUBGAMEN_SelectBusoGetBusoUseNum_body(EeCtx* c, const SubMenuLayout& L);
// Every row gives SIZE_UNKNOWN, so no function length is recorded. Once a length is known it goes
// into the second entry of that row alone; the member, the body and the other rows stay as they
// are. The member names are checked where the template is defined, because the type of L is fixed
// even though its value is not, so a misspelt member is normally reported before any layout uses
// the table.
template <const SubMenuLayout& L>
constexpr LayoutFunc buso_window_funcs[] = {
    {&L.SUBGAMEN_SelectBusoWinInit, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SelectBusoWinInit_body>},
    {&L.SUBGAMEN_SelectBusoWinOpen, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SelectBusoWinOpen_body>},
    {&L.SUBGAMEN_SelectBusoWinTask, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SelectBusoWinTask_body>},
    {&L.SUBGAMEN_SelectBusoWinSuspendON, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SelectBusoWinSuspendON_body>},
    {&L.SUBGAMEN_SelectBusoWinSuspendOFF, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SelectBusoWinSuspendOFF_body>},
    {&L.SUBGAMEN_SelectBusoWinDispOFF, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SelectBusoWinDispOFF_body>},
    {&L.SUBGAMEN_SelectBusoWinDispOn, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SelectBusoWinDispOn_body>},
    {&L.SUBGAMEN_SelectBusoWinClose, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SelectBusoWinClose_body>},
    {&L.SUBGAMEN_SelectBusoWinIsEnd, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SelectBusoWinIsEnd_body>},
    {&L.SUBGAMEN_SelectBusoWinGetInfo, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SelectBusoWinGetInfo_body>},
    {&L.SUBGAMEN_SelectBusoWinReset, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SelectBusoWinReset_body>},
    {&L.SUBGAMEN_SelectBusoWinDrawDataUnlink, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SelectBusoWinDrawDataUnlink_body>},
    {&L.SUBGAMEN_SelectBusoWinDrawInit, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SelectBusoWinDrawInit_body>},
    {&L.SUBGAMEN_SelectBusoGetBusoUseNum, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SelectBusoGetBusoUseNum_body>},
};

// The character selection window (chara_window.cpp).
void SUBGAMEN_SelectCharaWinInit_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectCharaWinOpen_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectCharaWinTask_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectCharaWinSuspendON_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectCharaWinSuspendOFF_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectCharaWinClose_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectCharaWinIsEnd_body(EeCtx* c, const SubMenuLayout& L);
// GetInfo returns void like the rest, so a C++ caller cannot use the call as an expression and has
// to read the outcome from where the body leaves it.
void SUBGAMEN_SelectCharaWinGetInfo_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectCharaWinReset_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectCharaWinDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SelectCharaWinDrawInit_body(EeCtx* c, const SubMenuLayout& L);
// This table has the same element type as the others, but the length is part of an array's type:
// eleven rows here and fourteen in the weapon table make two different types. Code meant to accept
// any of these tables needs a pointer with a count, or a template over the length.
template <const SubMenuLayout& L>
constexpr LayoutFunc chara_window_funcs[] = {
    {&L.SUBGAMEN_SelectCharaWinInit, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SelectCharaWinInit_body>},
    {&L.SUBGAMEN_SelectCharaWinOpen, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SelectCharaWinOpen_body>},
    {&L.SUBGAMEN_SelectCharaWinTask, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SelectCharaWinTask_body>},
    {&L.SUBGAMEN_SelectCharaWinSuspendON, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SelectCharaWinSuspendON_body>},
    {&L.SUBGAMEN_SelectCharaWinSuspendOFF, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SelectCharaWinSuspendOFF_body>},
    {&L.SUBGAMEN_SelectCharaWinClose, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SelectCharaWinClose_body>},
    {&L.SUBGAMEN_SelectCharaWinIsEnd, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SelectCharaWinIsEnd_body>},
    {&L.SUBGAMEN_SelectCharaWinGetInfo, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SelectCharaWinGetInfo_body>},
    {&L.SUBGAMEN_SelectCharaWinReset, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SelectCharaWinReset_body>},
    {&L.SUBGAMEN_SelectCharaWinDrawDataUnlink, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SelectCharaWinDrawDataUnlink_body>},
    {&L.SUBGAMEN_SelectCharaWinDrawInit, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SelectCharaWinDrawInit_body>},
};

// The equipment information window (sobi_info_window.cpp).
void SUBGAMEN_SobiInfoWinInit_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SobiInfoWinOpen_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SobiInfoWinTask_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SobiInfoWinChangeChara_body(EeCtx* c, const SubMenuLayout& L);
// SetCursor is declared between ChangeChara and the suspend pair, the same place it has in
// SubWindowsFuncRows.
void SUBGAMEN_SobiInfoWinSetCursor_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SobiInfoWinSuspendON_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SobiInfoWinSuspendOFF_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SobiInfoWinClose_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SobiInfoWinIsEnd_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SobiInfoWinReset_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SobiInfoWinDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L);
void SUBGAMEN_SobiInfoWinDrawInit_body(EeCtx* c, const SubMenuLayout& L);
// A new function of this window needs four matching pieces: a member with its label in
// SubWindowsFuncRows, a body declaration above, a row in this table and the definition in the
// source file. A missing member or declaration stops the compiler and a missing definition stops
// the linker, but a missing row is reported by neither. There are twelve declarations and twelve
// rows at present.
template <const SubMenuLayout& L>
constexpr LayoutFunc sobi_info_window_funcs[] = {
    {&L.SUBGAMEN_SobiInfoWinInit, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SobiInfoWinInit_body>},
    {&L.SUBGAMEN_SobiInfoWinOpen, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SobiInfoWinOpen_body>},
    {&L.SUBGAMEN_SobiInfoWinTask, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SobiInfoWinTask_body>},
    {&L.SUBGAMEN_SobiInfoWinChangeChara, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SobiInfoWinChangeChara_body>},
    {&L.SUBGAMEN_SobiInfoWinSetCursor, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SobiInfoWinSetCursor_body>},
    {&L.SUBGAMEN_SobiInfoWinSuspendON, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SobiInfoWinSuspendON_body>},
    {&L.SUBGAMEN_SobiInfoWinSuspendOFF, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SobiInfoWinSuspendOFF_body>},
    {&L.SUBGAMEN_SobiInfoWinClose, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SobiInfoWinClose_body>},
    {&L.SUBGAMEN_SobiInfoWinIsEnd, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SobiInfoWinIsEnd_body>},
    {&L.SUBGAMEN_SobiInfoWinReset, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SobiInfoWinReset_body>},
    {&L.SUBGAMEN_SobiInfoWinDrawDataUnlink, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SobiInfoWinDrawDataUnlink_body>},
    {&L.SUBGAMEN_SobiInfoWinDrawInit, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_SobiInfoWinDrawInit_body>},
};

