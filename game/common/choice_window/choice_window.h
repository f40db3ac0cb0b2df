// The choice window: the one general message box of the sub-menu and the
// title, a framed message with up to three choice lines and a cursor, whose
// front ends (the arm choice, the warning, removal, yes/no and automatic
// equipment boxes) only fill its parameter block. One body per function,
// registered in each image through that image's layout.
#pragma once
#include "game/common/choice_window/choice_rows.h"
#include "game/common/window_kit/win_common.h"
#include "runtime/ee/dll.h"

// What the bodies read: the module, the window toolkit's rows and the
// window's own.
struct ChoiceWinLayout : DllLayout, WinRows, ChoiceWinRows {};
extern ChoiceWinLayout sub_choice;
// The title image's is a variable, as the title layout is (title_layout.h).
extern ChoiceWinLayout title_choice;

void SUBGAMEN_KakuninWinInit_body(EeCtx* c, const ChoiceWinLayout& L);
void SUBGAMEN_KakuninWinOpen_body(EeCtx* c, const ChoiceWinLayout& L);
void SUBGAMEN_KakuninWinClose_body(EeCtx* c, const ChoiceWinLayout& L);
void SUBGAMEN_KakuninWinIsEnd_body(EeCtx* c, const ChoiceWinLayout& L);
void SUBGAMEN_KakuninWinReset_body(EeCtx* c, const ChoiceWinLayout& L);
void SUBGAMEN_KakuninWinGetInfo_body(EeCtx* c, const ChoiceWinLayout& L);
void SUBGAMEN_KakuninWinTask_body(EeCtx* c, const ChoiceWinLayout& L);
void SUBGAMEN_KakuninWinDrawInit_body(EeCtx* c, const ChoiceWinLayout& L);
void SUBGAMEN_KakuninWinDrawDataUnlink_body(EeCtx* c, const ChoiceWinLayout& L);
template <const ChoiceWinLayout& L>
constexpr LayoutFunc choice_window_funcs[] = {
    {&L.SUBGAMEN_KakuninWinInit, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_KakuninWinInit_body>},
    {&L.SUBGAMEN_KakuninWinOpen, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_KakuninWinOpen_body>},
    {&L.SUBGAMEN_KakuninWinClose, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_KakuninWinClose_body>},
    {&L.SUBGAMEN_KakuninWinIsEnd, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_KakuninWinIsEnd_body>},
    {&L.SUBGAMEN_KakuninWinReset, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_KakuninWinReset_body>},
    {&L.SUBGAMEN_KakuninWinGetInfo, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_KakuninWinGetInfo_body>},
    {&L.SUBGAMEN_KakuninWinTask, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_KakuninWinTask_body>},
    {&L.SUBGAMEN_KakuninWinDrawInit, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_KakuninWinDrawInit_body>},
    {&L.SUBGAMEN_KakuninWinDrawDataUnlink, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_KakuninWinDrawDataUnlink_body>},
};

// The yes-no box over the choice window (yes_no.cpp).
void YESNOMESW_Init_body(EeCtx* c, const ChoiceWinLayout& L);
void YESNOMESW_Open_body(EeCtx* c, const ChoiceWinLayout& L);
void YESNOMESW_Close_body(EeCtx* c, const ChoiceWinLayout& L);
void YESNOMESW_GetInfo_body(EeCtx* c, const ChoiceWinLayout& L);
void YESNOMESW_IsEnd_body(EeCtx* c, const ChoiceWinLayout& L);
void YESNOMESW_Reset_body(EeCtx* c, const ChoiceWinLayout& L);
template <const ChoiceWinLayout& L>
constexpr LayoutFunc yes_no_funcs[] = {
    {&L.YESNOMESW_Init, 28, layout_entry<L, YESNOMESW_Init_body>},
    {&L.YESNOMESW_Open, 172, layout_entry<L, YESNOMESW_Open_body>},
    {&L.YESNOMESW_Close, 28, layout_entry<L, YESNOMESW_Close_body>},
    {&L.YESNOMESW_GetInfo, 84, layout_entry<L, YESNOMESW_GetInfo_body>},
    {&L.YESNOMESW_IsEnd, 28, layout_entry<L, YESNOMESW_IsEnd_body>},
    {&L.YESNOMESW_Reset, 28, layout_entry<L, YESNOMESW_Reset_body>},
};
