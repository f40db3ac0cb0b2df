// The message windows' record lifecycle: the module's start and end, a
// window's creation and destruction, switching a message on and off, and
// the status queries. One body per function over each map module's layout.
#pragma once
#include "game/fmap/messages/msf_text.h"

// The bodies, over one image's layout.
void MSF_Init_body(EeCtx* c, const MsfLayout& L);
void MSF_Exit_body(EeCtx* c, const MsfLayout& L);
void MSF_MsgCreate_body(EeCtx* c, const MsfLayout& L);
void MSF_MsgDestroy_body(EeCtx* c, const MsfLayout& L);
void MSF_MsgOn_body(EeCtx* c, const MsfLayout& L);
void MSF_MsgOff_body(EeCtx* c, const MsfLayout& L);
void MSF_MsgReqOff_body(EeCtx* c, const MsfLayout& L);
void MSF_MsgGetStatus_body(EeCtx* c, const MsfLayout& L);
void MSF_MsgGeBusy_body(EeCtx* c, const MsfLayout& L);
void MSF_MsgGetWndStatus_body(EeCtx* c, const MsfLayout& L);

// The function and label rows of one image's copy: each body over the layout L.
template <const MsfLayout& L>
constexpr LayoutFunc msf_window_funcs[] = {
    {&L.msf_init, SIZE_UNKNOWN, layout_entry<L, MSF_Init_body>},
    {&L.msf_exit, SIZE_UNKNOWN, layout_entry<L, MSF_Exit_body>},
    {&L.create, SIZE_UNKNOWN, layout_entry<L, MSF_MsgCreate_body>},
    {&L.destroy, SIZE_UNKNOWN, layout_entry<L, MSF_MsgDestroy_body>},
    {&L.msg_on, SIZE_UNKNOWN, layout_entry<L, MSF_MsgOn_body>},
    {&L.msg_off, SIZE_UNKNOWN, layout_entry<L, MSF_MsgOff_body>},
    {&L.req_off, SIZE_UNKNOWN, layout_entry<L, MSF_MsgReqOff_body>},
    {&L.get_status, SIZE_UNKNOWN, layout_entry<L, MSF_MsgGetStatus_body>},
    {&L.ge_busy, SIZE_UNKNOWN, layout_entry<L, MSF_MsgGeBusy_body>},
    {&L.get_wnd_status, SIZE_UNKNOWN, layout_entry<L, MSF_MsgGetWndStatus_body>},
};
