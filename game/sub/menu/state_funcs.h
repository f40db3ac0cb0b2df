// The bodies of the sub-menu's start-up, item, technique and equipment
// states and of the encyclopedia, and the function rows of each file's
// functions over the sub-menu's layout.
#pragma once
#include "game/sub/menu/menu_layout.h"

// The sub-menu start-up state (start_state.cpp).
void SBMF_StartState_body(EeCtx* c, const SubMenuLayout& L);
// A variable template over the layout: each layout object named as L gets its own constant array.
// A row ties the address of an Off in L to a layout_entry instance that has both L and the body
// fixed at compile time, so L must be an object with static storage. All Offs share one type and
// all bodies one signature, so the compiler accepts a row that pairs an Off with the wrong body.
template <const SubMenuLayout& L>
constexpr LayoutFunc start_state_funcs[] = {
    {&L.SBMF_StartState, SIZE_UNKNOWN, layout_entry<L, SBMF_StartState_body>},
};

// The item and technique states (item_tech_states.cpp).
void SBMF_ItemState_body(EeCtx* c, const SubMenuLayout& L);
// The signature shows neither arguments nor answer. A state handler finds the work area in
// argument 0 through arg(c, 0) and answers through ret, so a caller using sub_call or a guest
// address gets no compile-time check of what it passes. The main task ends its frame on answer 1
// and otherwise runs the current state's handler again.
void SBMF_TechState_body(EeCtx* c, const SubMenuLayout& L);
// One row for each body declared above. A body without a row still compiles, but whatever is
// handed this table will not know of it.
template <const SubMenuLayout& L>
constexpr LayoutFunc item_tech_states_funcs[] = {
    {&L.SBMF_ItemState, SIZE_UNKNOWN, layout_entry<L, SBMF_ItemState_body>},
    {&L.SBMF_TechState, SIZE_UNKNOWN, layout_entry<L, SBMF_TechState_body>},
};

// The equipment state (sobi_state.cpp).
void SBMF_SobiState_body(EeCtx* c, const SubMenuLayout& L);
void SBMF_SobiWinSuspend_body(EeCtx* c, const SubMenuLayout& L);
// Rows hold the address of an Off, not the offset inside it, so the array stays a constant
// expression whatever the row's offset is.
template <const SubMenuLayout& L>
constexpr LayoutFunc sobi_state_funcs[] = {
    {&L.SBMF_SobiState, SIZE_UNKNOWN, layout_entry<L, SBMF_SobiState_body>},
    {&L.SBMF_SobiWinSuspend, SIZE_UNKNOWN, layout_entry<L, SBMF_SobiWinSuspend_body>},
};

// The encyclopedia (zukan.cpp).
void ZUKAN_Init_body(EeCtx* c, const SubMenuLayout& L);
// SBMF_StartCommand calls this once straight after ZUKAN_Init and ignores the answer. From then on
// SBMF_ZukanState calls it once per run and takes any nonzero answer as the end of the
// encyclopedia.
void ZUKAN_Main_body(EeCtx* c, const SubMenuLayout& L);
template <const SubMenuLayout& L>
constexpr LayoutFunc zukan_funcs[] = {
    {&L.ZUKAN_Init, SIZE_UNKNOWN, layout_entry<L, ZUKAN_Init_body>},
    {&L.ZUKAN_Main, SIZE_UNKNOWN, layout_entry<L, ZUKAN_Main_body>},
};

// The encyclopedia list window (zukan_list.cpp).
void ZUKAN_ListWinOpen_body(EeCtx* c, const SubMenuLayout& L);
void ZUKAN_ListWinClose_body(EeCtx* c, const SubMenuLayout& L);
void ZUKAN_ListWinGetInfo_body(EeCtx* c, const SubMenuLayout& L);
void ZUKAN_ListWinReset_body(EeCtx* c, const SubMenuLayout& L);
void ZUKAN_ListWinDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L);
void ZUKAN_ListWinDrawInit_body(EeCtx* c, const SubMenuLayout& L);
void ZUKAN_ListWinTask_body(EeCtx* c, const SubMenuLayout& L);
// A new list window function needs three matching edits: an Off in SubStateFuncRows, a body
// declaration above, and a row here joining the two.
template <const SubMenuLayout& L>
constexpr LayoutFunc zukan_list_funcs[] = {
    {&L.ZUKAN_ListWinOpen, SIZE_UNKNOWN, layout_entry<L, ZUKAN_ListWinOpen_body>},
    {&L.ZUKAN_ListWinClose, SIZE_UNKNOWN, layout_entry<L, ZUKAN_ListWinClose_body>},
    {&L.ZUKAN_ListWinGetInfo, SIZE_UNKNOWN, layout_entry<L, ZUKAN_ListWinGetInfo_body>},
    {&L.ZUKAN_ListWinReset, SIZE_UNKNOWN, layout_entry<L, ZUKAN_ListWinReset_body>},
    {&L.ZUKAN_ListWinDrawDataUnlink, SIZE_UNKNOWN, layout_entry<L, ZUKAN_ListWinDrawDataUnlink_body>},
    {&L.ZUKAN_ListWinDrawInit, SIZE_UNKNOWN, layout_entry<L, ZUKAN_ListWinDrawInit_body>},
    {&L.ZUKAN_ListWinTask, SIZE_UNKNOWN, layout_entry<L, ZUKAN_ListWinTask_body>},
};

// The encyclopedia page window (zukan_page.cpp).
void ZUKAN_OpenPage_body(EeCtx* c, const SubMenuLayout& L);
void ZUKAN_PageWinOpen_body(EeCtx* c, const SubMenuLayout& L);
void ZUKAN_PageWinGetState_body(EeCtx* c, const SubMenuLayout& L);
void ZUKAN_PageWinClose_body(EeCtx* c, const SubMenuLayout& L);
void ZUKAN_PageWinTask_body(EeCtx* c, const SubMenuLayout& L);
void ZUKAN_PageWinDrawInit_body(EeCtx* c, const SubMenuLayout& L);
void ZUKAN_PageWinDraw_body(EeCtx* c, const SubMenuLayout& L);
void ZUKAN_PageWinPrintHeader_body(EeCtx* c, const SubMenuLayout& L);
void ZUKAN_GetElapsedFrames_body(EeCtx* c, const SubMenuLayout& L);
void ZUKAN_SortByValue_body(EeCtx* c, const SubMenuLayout& L);
void ZUKAN_MergeDropItems_body(EeCtx* c, const SubMenuLayout& L);
// The array bound comes from the initializer, so adding or removing a row needs no count changed
// elsewhere in this header.
template <const SubMenuLayout& L>
constexpr LayoutFunc zukan_page_funcs[] = {
    {&L.ZUKAN_OpenPage, SIZE_UNKNOWN, layout_entry<L, ZUKAN_OpenPage_body>},
    {&L.ZUKAN_PageWinOpen, SIZE_UNKNOWN, layout_entry<L, ZUKAN_PageWinOpen_body>},
    {&L.ZUKAN_PageWinGetState, SIZE_UNKNOWN, layout_entry<L, ZUKAN_PageWinGetState_body>},
    {&L.ZUKAN_PageWinClose, SIZE_UNKNOWN, layout_entry<L, ZUKAN_PageWinClose_body>},
    {&L.ZUKAN_PageWinTask, SIZE_UNKNOWN, layout_entry<L, ZUKAN_PageWinTask_body>},
    {&L.ZUKAN_PageWinDrawInit, SIZE_UNKNOWN, layout_entry<L, ZUKAN_PageWinDrawInit_body>},
    {&L.ZUKAN_PageWinDraw, SIZE_UNKNOWN, layout_entry<L, ZUKAN_PageWinDraw_body>},
    {&L.ZUKAN_PageWinPrintHeader, SIZE_UNKNOWN, layout_entry<L, ZUKAN_PageWinPrintHeader_body>},
    {&L.ZUKAN_GetElapsedFrames, SIZE_UNKNOWN, layout_entry<L, ZUKAN_GetElapsedFrames_body>},
    {&L.ZUKAN_SortByValue, SIZE_UNKNOWN, layout_entry<L, ZUKAN_SortByValue_body>},
    {&L.ZUKAN_MergeDropItems, SIZE_UNKNOWN, layout_entry<L, ZUKAN_MergeDropItems_body>},
};

// The encyclopedia unit model view (zukan_model.cpp).
void ZUKAN_ModelView_body(EeCtx* c, const SubMenuLayout& L);
void ZUKAN_LoadMotion_body(EeCtx* c, const SubMenuLayout& L);
// These rows, like those of the other tables here, give SIZE_UNKNOWN, so no row states a length
// for its function.
template <const SubMenuLayout& L>
constexpr LayoutFunc zukan_model_funcs[] = {
    {&L.ZUKAN_ModelView, SIZE_UNKNOWN, layout_entry<L, ZUKAN_ModelView_body>},
    {&L.ZUKAN_LoadMotion, SIZE_UNKNOWN, layout_entry<L, ZUKAN_LoadMotion_body>},
};

