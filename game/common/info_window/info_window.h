// The information message window: the help, event and damage lines of the
// battle, which the sub-menu and title overlays carry too. One body per
// function, registered in each image through that image's layout; every
// image keeps its own window.
#pragma once
#include "game/common/info_window/info_rows.h"
#include "game/common/window_kit/win_common.h"
#include "runtime/ee/dll.h"

// What the bodies read: the module, the window toolkit's rows and the
// window's own.
struct InfoWinLayout : DllLayout, WinRows, InfoWinRows {};
extern InfoWinLayout sento_infow, sub_infow;
extern const InfoWinLayout stest_infow;
// The title image's is a variable, as the title layout is (title_layout.h).
extern InfoWinLayout title_infow;

void INFOW_Init_body(EeCtx* c, const InfoWinLayout& L);
void INFOW_Open_body(EeCtx* c, const InfoWinLayout& L);
void INFOW_Reset_body(EeCtx* c, const InfoWinLayout& L);
void INFOW_SuspendON_body(EeCtx* c, const InfoWinLayout& L);
void INFOW_SuspendOFF_body(EeCtx* c, const InfoWinLayout& L);
void INFOW_ChangeMessage_body(EeCtx* c, const InfoWinLayout& L);
void INFOW_SetDamageMessage_body(EeCtx* c, const InfoWinLayout& L);
void INFOW_Close_body(EeCtx* c, const InfoWinLayout& L);
void INFOW_IsEnd_body(EeCtx* c, const InfoWinLayout& L);
void INFOW_Task_body(EeCtx* c, const InfoWinLayout& L);
void INFOW_DrawInit_body(EeCtx* c, const InfoWinLayout& L);
void INFOW_Draw_body(EeCtx* c, const InfoWinLayout& L);
void INFOW_DrawDataUnlink_body(EeCtx* c, const InfoWinLayout& L);
template <const InfoWinLayout& L>
constexpr LayoutFunc info_window_funcs[] = {
    {&L.INFOW_Init, SIZE_UNKNOWN, layout_entry<L, INFOW_Init_body>},
    {&L.INFOW_Open, SIZE_UNKNOWN, layout_entry<L, INFOW_Open_body>},
    {&L.INFOW_Reset, SIZE_UNKNOWN, layout_entry<L, INFOW_Reset_body>},
    {&L.INFOW_SuspendON, SIZE_UNKNOWN, layout_entry<L, INFOW_SuspendON_body>},
    {&L.INFOW_SuspendOFF, SIZE_UNKNOWN, layout_entry<L, INFOW_SuspendOFF_body>},
    {&L.INFOW_ChangeMessage, SIZE_UNKNOWN, layout_entry<L, INFOW_ChangeMessage_body>},
    {&L.INFOW_SetDamageMessage, SIZE_UNKNOWN, layout_entry<L, INFOW_SetDamageMessage_body>},
    {&L.INFOW_Close, SIZE_UNKNOWN, layout_entry<L, INFOW_Close_body>},
    {&L.INFOW_IsEnd, SIZE_UNKNOWN, layout_entry<L, INFOW_IsEnd_body>},
    {&L.INFOW_Task, SIZE_UNKNOWN, layout_entry<L, INFOW_Task_body>},
    {&L.INFOW_DrawInit, SIZE_UNKNOWN, layout_entry<L, INFOW_DrawInit_body>},
    {&L.INFOW_Draw, SIZE_UNKNOWN, layout_entry<L, INFOW_Draw_body>},
    {&L.INFOW_DrawDataUnlink, SIZE_UNKNOWN, layout_entry<L, INFOW_DrawDataUnlink_body>},
};
